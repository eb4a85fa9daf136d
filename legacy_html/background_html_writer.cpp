/*
 * Runs a LegacyHtmlWriter on its own thread over a buffer that add fills from the front.
 * published_ and the two flags pass between the threads under mutex_, and more_ wakes the writer
 * after a change to them. The calls to add must be over before finish, and the first finish takes
 * the result.
 */
#include "background_html_writer.h"

#include <algorithm>

BackgroundHtmlWriter::BackgroundHtmlWriter(const EngineMarkup& element, std::size_t length)
    : length_(length), markup_(new char16_t[std::max<std::size_t>(length, 1)]), writer_(element, length)
{
    thread_ = std::thread([this] { writeAsItComes(); });
}

BackgroundHtmlWriter::~BackgroundHtmlWriter()
{
    {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
    }
    more_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

bool BackgroundHtmlWriter::add(std::u16string_view part)
{
    // added_ never exceeds length_, so the subtraction can't wrap: with a length of 10 and 7
    // added, a part of 4 is refused.
    if (part.size() > length_ - added_)
        return false;
    // Beyond what the writing thread may read: no lock while copying.
    std::copy(part.begin(), part.end(), markup_.get() + added_);
    added_ += part.size();
    {
        const std::lock_guard lock(mutex_);
        published_ = added_;
    }
    more_.notify_one();
    return true;
}

Text BackgroundHtmlWriter::finish()
{
    {
        const std::lock_guard lock(mutex_);
        // A second finish gets an empty text instead of joining the thread twice.
        if (complete_ || abandoned_)
            return {};
        complete_ = true;
    }
    more_.notify_one();
    thread_.join();
    // The join has to come first: the writing thread sets written_ without holding the lock.
    return std::move(written_);
}

void BackgroundHtmlWriter::writeAsItComes()
{
    std::size_t written = 0;
    for (;;) {
        std::size_t length = 0;
        bool complete = false;
        {
            std::unique_lock lock(mutex_);
            more_.wait(lock, [&] { return published_ > written || complete_ || abandoned_; });
            if (abandoned_)
                return;
            length = published_;
            complete = complete_;
        }
        // The view starts at the buffer's beginning each time, so the writer is given the whole
        // markup so far, not just the new part.
        const std::u16string_view markup(markup_.get(), length);
        if (complete) {
            written_ = writer_.finish(markup);
            return;
        }
        writer_.write(markup);
        written = length;
    }
}
