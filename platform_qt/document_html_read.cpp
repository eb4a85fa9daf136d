// The read of a whole document's HTML that never waits on the page: its
// answers are taken as they come on the event loop.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include "platform_qt/legacy_html_reply.h"
#include "platform_qt/web_engine_automation.h"

namespace {

// One document read under way: its answers come one by one, each on the
// event loop.
struct DocumentRead {
    std::function<void(std::optional<Text>)> done;
    QElapsedTimer elapsed;
    QVariantMap answer;
    std::unique_ptr<PartedHtmlAnswer> html;
    bool finished = false;
    // The document lacked the bridge and was given it.
    bool bridgeGiven = false;

    void finish(std::optional<Text> written)
    {
        if (finished)
            return;
        finished = true;
        html.reset();
        done(std::move(written));
    }
};

} // namespace

void WebEngineAutomation::readDocumentHtml(std::function<void(std::optional<Text>)> done)
{
    auto read = std::make_shared<DocumentRead>();
    read->done = std::move(done);
    read->elapsed.start();
    if (!page_)
        return QTimer::singleShot(0, this, [read] { read->finish(std::nullopt); });
    // The longest any read may take; the page's element count may set a
    // shorter bound once its first answer has come.
    QTimer::singleShot(kHtmlReadTimeoutCapMs, this, [read] { read->finish(std::nullopt); });
    const QByteArray names =
        QJsonDocument(QJsonArray::fromStringList(rawTextNames())).toJson(QJsonDocument::Compact);
    // 'm': the document lacks the bridge.
    const QString first = QStringLiteral(
        "(function(n){var b=window.__bulkrateAutomation;if(!b)return 'm';if(!document.documentElement)return null;"
        "try{return {c:b.elementCount(),h:b.markup(document.documentElement,'outer',n)};}catch(e){return null;}})(%1)")
        .arg(QString::fromUtf8(names));
    QPointer<WebEngineAutomation> self(this);
    using Answer = std::function<void(const QVariant&)>;
    auto firstAnswer = std::make_shared<Answer>();
    // Weak: the answer to the script that gives the bridge is this answer again.
    *firstAnswer = [read, self, first, again = std::weak_ptr<Answer>(firstAnswer)](const QVariant& value) {
        if (read->finished || !self || !self->page_)
            return;
        if (value.typeId() == QMetaType::QString && value.toString() == QLatin1String("m")) {
            const std::shared_ptr<Answer> answer = again.lock();
            if (read->bridgeGiven || !answer)
                return read->finish(std::nullopt);
            read->bridgeGiven = true;
            return self->page_->runJavaScript(self->creationScripts() + first, kProgramScriptWorld,
                                              [answer](const QVariant& retried) { (*answer)(retried); });
        }
        const QVariantMap reply = value.toMap();
        bool isNumber = false;
        const double count = reply.value(QStringLiteral("c")).toDouble(&isNumber);
        const qint64 left = ::htmlReadTimeoutMs(isNumber ? std::optional<double>(count) : std::nullopt) -
                            read->elapsed.elapsed();
        read->answer = reply.value(QStringLiteral("h")).toMap();
        if (left <= 0 || read->answer.value(QStringLiteral("t")).toString() != QLatin1String("h"))
            return read->finish(std::nullopt);
        if (read->answer.value(QStringLiteral("p")).toDouble() == 1)
            return read->finish(writtenLegacyHtml(read->answer));
        const std::optional<MarkupParts> parts = announcedParts(read->answer);
        if (!parts)
            return read->finish(std::nullopt);
        QTimer::singleShot(static_cast<int>(left), self, [read] { read->finish(std::nullopt); });
        read->html = std::make_unique<PartedHtmlAnswer>(read->answer, *parts);
        const QStringList requests = self->markupPartRequests(*parts);
        for (std::size_t part = 1; part < parts->partCount(); ++part) {
            const QString& request = requests[static_cast<qsizetype>(part - 1)];
            self->page_->runJavaScript(request, kProgramScriptWorld, [read, part, self](const QVariant& text) {
                if (read->finished || !self)
                    return;
                // The document went away meanwhile, or the page answers
                // otherwise than it cut.
                if (!read->html->arrived(part, text))
                    return read->finish(std::nullopt);
                if (read->html->allArrived())
                    read->finish(read->html->finish());
            });
        }
    };
    page_->runJavaScript(first, kProgramScriptWorld, [firstAnswer](const QVariant& value) { (*firstAnswer)(value); });
}
