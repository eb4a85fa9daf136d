#pragma once
// The legacy-style writer on a thread of its own, fed the markup as its
// parts come: the thread that receives the parts only copies each one in,
// so receiving the next part and writing the last one go on together.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "legacy_html/legacy_html_writer.h"
#include "text/text.h"

class BackgroundHtmlWriter {
public:
    // `element`: the facts, as for LegacyHtmlWriter (the markup comes by
    // add); `length`: the whole markup's length.
    BackgroundHtmlWriter(const EngineMarkup& element, std::size_t length);
    // A writer not finished stops after the piece it is writing.
    ~BackgroundHtmlWriter();
    BackgroundHtmlWriter(const BackgroundHtmlWriter&) = delete;
    BackgroundHtmlWriter& operator=(const BackgroundHtmlWriter&) = delete;

    // The next part of the markup; false, and nothing added, when it goes
    // beyond the length.
    bool add(std::u16string_view part);
    // The written HTML of the markup added, once its thread wrote the rest.
    Text finish();

private:
    void writeAsItComes();

    const std::size_t length_;
    std::unique_ptr<char16_t[]> markup_;
    std::size_t added_ = 0; // the adding thread's own count
    LegacyHtmlWriter writer_; // the writing thread's alone until it ends

    std::mutex mutex_;
    std::condition_variable more_;
    std::size_t published_ = 0; // markup the writing thread may read
    bool complete_ = false;
    bool abandoned_ = false;

    Text written_;
    std::thread thread_;
};
