// The read of a whole document's HTML that never waits on the page: its
// answers are taken as they come on the event loop.

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include "platform_qt/html_read_flow.h"
#include "platform_qt/web_engine_automation.h"

namespace {

// One document read under way: its answers come one by one, each on the
// event loop.
struct DocumentRead {
    std::function<void(std::optional<Text>)> done;
    HtmlReadFlow flow;
    bool finished = false;
    // The document lacked the bridge and was given it.
    bool bridgeGiven = false;

    void finish(std::optional<Text> written)
    {
        if (finished)
            return;
        finished = true;
        flow.giveUp();
        done(std::move(written));
    }
    void finish() { finish(flow.written()); }
};

} // namespace

void WebEngineAutomation::readDocumentHtml(std::function<void(std::optional<Text>)> done)
{
    auto read = std::make_shared<DocumentRead>();
    read->done = std::move(done);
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
        const qint64 bound = ::htmlReadTimeoutMs(isNumber ? std::optional<double>(count) : std::nullopt);
        if (read->flow.takeFirstAnswer(reply.value(QStringLiteral("h")), bound) == HtmlReadFlow::Next::Nothing)
            return read->finish();
        QTimer::singleShot(static_cast<int>(read->flow.millisecondsLeft()), self, [read] { read->finish(std::nullopt); });
        const QStringList requests = self->markupPartRequests(read->flow.parts());
        for (std::size_t part = 1; part < read->flow.parts().partCount(); ++part) {
            const QString& request = requests[static_cast<qsizetype>(part - 1)];
            self->page_->runJavaScript(request, kProgramScriptWorld, [read, part, self](const QVariant& text) {
                if (read->finished || !self)
                    return;
                if (read->flow.takePart(part, text) == HtmlReadFlow::Next::Nothing)
                    read->finish();
            });
        }
    };
    page_->runJavaScript(first, kProgramScriptWorld, [firstAnswer](const QVariant& value) { (*firstAnswer)(value); });
}
