#pragma once
// One read of an element's HTML across the bridge, the same whether the
// program waits for the page's answers or takes them as they come on the
// event loop: the first answer brings the whole markup, or the first of its
// parts and what the writer needs beside it; the other parts are asked for
// together and may come in any order; all of it within one bound counted
// from the read's start, which the document's size sets.

#include <QElapsedTimer>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform_qt/legacy_html_reply.h"
#include "text/text.h"

class HtmlReadFlow {
public:
    HtmlReadFlow() { elapsed_.start(); }

    // What the read waits for after an answer.
    enum class Next { Nothing, Parts };

    // The page's first answer to the read; `boundMs` is the read's whole
    // bound. After Parts, ask for partCount() - 1 parts.
    Next takeFirstAnswer(const QVariant& answer, qint64 boundMs);
    // Only after Parts.
    const MarkupParts& parts() const { return *parts_; }
    // Milliseconds left of the bound; 0 once it has run out.
    qint64 millisecondsLeft() const;
    // Part `index` (1 to partCount() - 1) as the page answered it; Nothing
    // once the read is over, every part in or one that cannot be.
    Next takePart(std::size_t index, const QVariant& text);

    // The written HTML; nothing when the read failed or a part is missing.
    // The read is over then.
    std::optional<Text> written();
    // Over before its end: the parts still on their way are not written.
    void giveUp() { html_.reset(); }

private:
    QElapsedTimer elapsed_;
    qint64 boundMs_ = 0;
    std::optional<MarkupParts> parts_;
    std::unique_ptr<PartedHtmlAnswer> html_;
    std::optional<Text> written_;
};
