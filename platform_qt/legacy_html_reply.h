#pragma once
// HTML reads across the bridge. The page answers an outerHTML, innerHTML or
// htmlText read with the engine's own markup of the element and the facts the
// legacy-style writer needs beside it (automation_bridge.js, "markup"); the
// text is written here, on the program's side.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "legacy_html/background_html_writer.h"
#include "legacy_html/legacy_html_writer.h"
#include "platform/page_answers.h"
#include "text/text.h"

// The page's answer written out; "" for what is no such answer.
Text writtenLegacyHtml(const QVariant& reply);

// The names of the raw-text elements, whose content lengths the page sends.
QStringList rawTextNames();

// What a first answer ("h") announced of a markup that comes in parts,
// every number checked before it sizes the markup or the requests for its
// parts; nothing when the answer cannot describe such a markup.
std::optional<MarkupParts> announcedParts(const QVariantMap& answer);

// An HTML answer whose markup comes in parts: the page's first answer
// brings the facts and the first part, the others follow one answer each.
// Each part is written, on a thread of the writer's own, as soon as the
// parts before it are in, while the next ones are still on their way, so
// little is left to write once the last one came.
class PartedHtmlAnswer {
public:
    // From the first answer ("h") and what it announced.
    PartedHtmlAnswer(const QVariantMap& answer, const MarkupParts& parts);
    ~PartedHtmlAnswer();
    PartedHtmlAnswer(const PartedHtmlAnswer&) = delete;
    PartedHtmlAnswer& operator=(const PartedHtmlAnswer&) = delete;

    // Part `index` (1 to the part count less one) as the page answered it,
    // in any order. False when it cannot be that part: the read has failed.
    bool arrived(std::size_t index, const QVariant& text);
    // Every part came.
    bool allArrived() const { return nextPart_ == parts_.partCount(); }
    // The written HTML once every part came and they make the announced
    // length; nothing otherwise.
    std::optional<Text> finish();

private:
    // The strings the writer's views point into.
    QString localName_;
    QString encoding_;
    QStringList ancestors_;
    QStringList rawNames_;
    MarkupParts parts_;
    std::size_t nextPart_ = 1;
    std::vector<std::optional<QString>> early_; // parts that came before the one next in order
    std::unique_ptr<BackgroundHtmlWriter> writer_;
    bool failed_ = false;
};
