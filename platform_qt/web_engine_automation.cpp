#include "web_engine_automation.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <limits>
#include <optional>

#include "platform/wait_scope.h"
#include "platform_qt/html_read_flow.h"
#include "platform_qt/legacy_html_reply.h"
#include "platform_qt/unicode_text.h"

namespace {

QString scriptSource(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

const QString& bridgeSource()
{
    static const QString source = scriptSource(QStringLiteral(":/bulkrate/automation_bridge.js"));
    return source;
}

const QString& legacyMembersSource()
{
    static const QString source = scriptSource(QStringLiteral(":/bulkrate/legacy_members.js"));
    return source;
}

} // namespace

void WebEngineAutomation::installPageScripts(QWebEnginePage* page)
{
    QWebEngineScriptCollection& scripts = page->scripts();
    if (!scripts.find(QStringLiteral("bulkrate-automation")).isEmpty())
        return;
    auto add = [&scripts](const QString& name, const QString& source) {
        QWebEngineScript script;
        script.setName(name);
        script.setSourceCode(source);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(kProgramScriptWorld);
        script.setRunsOnSubFrames(true);
        scripts.insert(script);
    };
    add(QStringLiteral("bulkrate-legacy-members"), legacyMembersSource());
    add(QStringLiteral("bulkrate-automation"), bridgeSource());
}

// A document can lack what the page's documents get at their creation: one
// made before the scripts were installed, and any document of a kept page
// once a few hundred pages with scripts of their own came and went in the
// same renderer (the engine then stops running the kept page's scripts).
// Each script guards against running twice.
QString WebEngineAutomation::creationScripts() const
{
    // The bridge and the legacy members always, also for a page whose
    // scripts were never installed; then what else the page's documents get.
    QString source = legacyMembersSource() + QStringLiteral("\n;") + bridgeSource() + QStringLiteral("\n;");
    if (!page_)
        return source;
    for (const QWebEngineScript& script : page_->scripts().toList()) {
        const bool bridgeOrMembers = script.name() == QLatin1String("bulkrate-automation") ||
                                     script.name() == QLatin1String("bulkrate-legacy-members");
        if (!bridgeOrMembers && script.worldId() == kProgramScriptWorld &&
            script.injectionPoint() == QWebEngineScript::DocumentCreation)
            source += script.sourceCode() + QStringLiteral("\n;");
    }
    return source;
}

void WebEngineAutomation::installNoLayoutStyle(QWebEnginePage* page)
{
    QWebEngineScriptCollection& scripts = page->scripts();
    const QString name = QStringLiteral("bulkrate-no-layout");
    if (!scripts.find(name).isEmpty())
        return;
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(QStringLiteral(
        "(function () { try {"
        " if (window.__bulkrateUnlaidOut) return; window.__bulkrateUnlaidOut = true;"
        " const sheet = new CSSStyleSheet(); sheet.replaceSync('html { display: none !important }');"
        " document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);"
        " } catch (e) { /* a document without adopted sheets is laid out as any */ } })();"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(kProgramScriptWorld);
    script.setRunsOnSubFrames(true);
    scripts.insert(script);
}

std::shared_ptr<WebEngineAutomation> WebEngineAutomation::create(QWebEnginePage* page)
{
    return std::shared_ptr<WebEngineAutomation>(new WebEngineAutomation(page));
}

WebEngineAutomation::WebEngineAutomation(QWebEnginePage* page) : page_(page)
{
    connect(page, &QWebEnginePage::loadStarted, this, [this] { unresponsive_ = false; });
    // Connected once, not per call: a call's wait ends when the renderer
    // goes or the page is deleted.
    auto endWaits = [this] {
        for (QEventLoop* loop : waits_)
            loop->quit();
    };
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this, endWaits] {
        unresponsive_ = true;
        endWaits();
    });
    connect(page, &QObject::destroyed, this, endWaits);
}

WebEngineAutomation::~WebEngineAutomation() = default;

namespace {
// Calls waiting on any page of the program: a page dialog opened meanwhile
// would run its own modal loop inside theirs and hold them until closed.
int waitingCalls = 0;
} // namespace

bool WebEngineAutomation::anyCallWaiting() { return waitingCalls > 0; }

WebEngineAutomation::Reply WebEngineAutomation::run(const QString& script, int timeoutMs)
{
    return runAll({script}, timeoutMs).front();
}

std::vector<WebEngineAutomation::Reply> WebEngineAutomation::runAll(const QStringList& scripts, int timeoutMs,
                                                                    const AnswerTaker& onAnswer)
{
    std::vector<Reply> replies(static_cast<std::size_t>(scripts.size()));
    if (!page_ || unresponsive_ || scripts.isEmpty())
        return replies;
    // Deleting the page during the wait drops the page's reference to this
    // peer; the call still has to finish on a live object.
    const std::shared_ptr<WebEngineAutomation> keepAlive = shared_from_this();
    struct State {
        std::vector<Reply> replies;
        qsizetype unanswered = 0;
        bool abandoned = false;
        const AnswerTaker* onAnswer = nullptr; // while the call waits
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    state->replies.resize(replies.size());
    state->unanswered = scripts.size();
    if (onAnswer)
        state->onAnswer = &onAnswer;
    QPointer<WebEngineAutomation> self(this);
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        page_->runJavaScript(scripts[i], kProgramScriptWorld, [state, self, i](const QVariant& value) {
            Reply& reply = state->replies[static_cast<std::size_t>(i)];
            reply.answered = true;
            reply.value = value;
            if (state->onAnswer && !state->abandoned)
                (*state->onAnswer)(i, value);
            if (--state->unanswered == 0 && state->loop)
                state->loop->quit();
            if (!self)
                return;
            self->unresponsive_ = false; // a late answer: the page is alive
            if (state->abandoned)
                self->releaseUnclaimed(value);
        });
    }
    if (state->unanswered > 0) {
        QEventLoop loop;
        state->loop = &loop;
        // A timer of the call's own, gone with it: a single shot would stay
        // registered for its whole bound after the answer, and every timer
        // of the thread is looked up among all the registered ones.
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        bound.start(timeoutMs);
        waits_.push_back(&loop);
        ++waitingCalls;
        // User input waits: a click must not start another handler in the
        // middle of this one.
        const WaitScope waiting;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        --waitingCalls;
        waits_.erase(std::find(waits_.begin(), waits_.end(), &loop));
    }
    state->onAnswer = nullptr;
    if (state->unanswered > 0) {
        state->abandoned = true;
        unresponsive_ = true;
        return replies;
    }
    return state->replies;
}

namespace {

// The number and token of the handle an answer "o12:token" brings (see
// automation_bridge.js). Not an AutoHandle: one of those releases its
// object when it goes.
struct HandleAnswer {
    std::int64_t id = 0;
    std::string token;
};

std::optional<HandleAnswer> handleOf(QStringView answer)
{
    const qsizetype colon = answer.indexOf(u':');
    if (!answer.startsWith(u'o') || colon < 0)
        return std::nullopt;
    bool isNumber = false;
    const qlonglong id = answer.mid(1, colon - 1).toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return HandleAnswer{id, answer.mid(colon + 1).toString().toStdString()};
}

double numberOf(QStringView written)
{
    if (written == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (written == u"Infinity")
        return std::numeric_limits<double>::infinity();
    if (written == u"-Infinity")
        return -std::numeric_limits<double>::infinity();
    return written.toDouble();
}

} // namespace

void WebEngineAutomation::releaseUnclaimed(const QVariant& reply)
{
    if (reply.typeId() != QMetaType::QString)
        return;
    if (const std::optional<HandleAnswer> answer = handleOf(reply.toString())) {
        AutoHandle handle; // without a peer: it releases nothing when it goes
        handle.id = answer->id;
        handle.token = answer->token;
        release(handle);
    }
}

QVariant WebEngineAutomation::handleJson(const AutoHandle& object) const
{
    return QVariantMap{{QStringLiteral("id"), static_cast<qlonglong>(object.id)},
                       {QStringLiteral("k"), QString::fromStdString(object.token)}};
}

QVariant WebEngineAutomation::argumentJson(const AutoVariant& value) const
{
    switch (value.kind()) {
    case AutoVariant::Kind::String: return toQString(value.text());
    case AutoVariant::Kind::Number: return value.number();
    case AutoVariant::Kind::Boolean: return value.boolean();
    case AutoVariant::Kind::Object: {
        const AutoObject object = value.object();
        const auto& handle = object.handle();
        // An object of another page cannot cross into this one.
        if (handle->peer.lock().get() != this)
            return QVariant();
        QVariantMap map = handleJson(*handle).toMap();
        map.insert(QStringLiteral("t"), QStringLiteral("o"));
        return map;
    }
    default: return QVariant();
    }
}

QVariantList WebEngineAutomation::argumentsJson(const std::vector<AutoVariant>& arguments) const
{
    QVariantList list;
    for (const auto& argument : arguments)
        list.push_back(argumentJson(argument));
    return list;
}

QString WebEngineAutomation::operation(const char* op, const QVariantList& arguments) const
{
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(arguments)).toJson(QJsonDocument::Compact);
    return QStringLiteral("(function(a){var b=window.__bulkrateAutomation;return b?b.%1.apply(null,a):'m';})(%2)")
        .arg(QString::fromLatin1(op), QString::fromUtf8(json));
}

AutomationPeer::Result WebEngineAutomation::decode(const QVariant& reply)
{
    Result result;
    if (reply.typeId() != QMetaType::QString) {
        // Only an HTML read answers with an object.
        const QString kind = reply.toMap().value(QStringLiteral("t")).toString();
        if (kind == QLatin1String("h") || kind == QLatin1String("s"))
            result.value = AutoVariant(writtenLegacyHtml(reply));
        else
            result.refused = true;
        return result;
    }
    const QString answer = reply.toString();
    const QStringView rest = QStringView(answer).mid(1);
    switch (answer.isEmpty() ? u'\0' : answer.front().unicode()) {
    case u's': result.value = AutoVariant(fromQString(rest)); break;
    case u'n': result.value = AutoVariant(numberOf(rest)); break;
    case u'b': result.value = AutoVariant(rest == u"1"); break;
    case u'o':
        if (std::optional<HandleAnswer> handleAnswer = handleOf(answer)) {
            auto handle = std::make_shared<AutoHandle>();
            handle->id = handleAnswer->id;
            handle->token = std::move(handleAnswer->token);
            handle->peer = weak_from_this();
            result.value = AutoVariant(AutoObject(std::move(handle)));
        } else {
            result.refused = true;
        }
        break;
    case u'e': break;
    default: result.refused = true; break;
    }
    return result;
}

AutoObject WebEngineAutomation::document()
{
    // Reached through the page, which the wait may see deleted.
    const std::shared_ptr<WebEngineAutomation> keepAlive = shared_from_this();
    Reply reply = run(operation("root", {}));
    if (reply.answered && reply.value.typeId() == QMetaType::QString && reply.value.toString() == QLatin1String("m")) {
        run(creationScripts() + QStringLiteral(";0"));
        reply = run(operation("root", {}));
    }
    return reply.answered ? decode(reply.value).value.object() : AutoObject{};
}

namespace {

// Reads whose text the program writes from the page's markup.
bool isHtmlRead(std::string_view name)
{
    const QString folded = toQString(name).toLower();
    return folded == QLatin1String("outerhtml") || folded == QLatin1String("innerhtml") ||
           folded == QLatin1String("htmltext");
}

} // namespace

// The bound of an HTML read, from the size of the document: a large page is
// not cut off by the one-second bound of other calls, and a read that still
// runs out of time is refused, never an empty text.
int WebEngineAutomation::htmlReadTimeoutMs()
{
    const Reply elements = run(operation("elementCount", {}));
    bool isNumber = false;
    const double count = elements.answered ? elements.value.toDouble(&isNumber) : 0;
    return ::htmlReadTimeoutMs(isNumber ? std::optional<double>(count) : std::nullopt);
}

AutomationPeer::Result WebEngineAutomation::get(const AutoHandle& object, std::string_view name,
                                                const std::vector<AutoVariant>& arguments)
{
    if (isHtmlRead(name))
        return readHtml(object, name);
    const Reply reply = run(operation("get", {handleJson(object), toQString(name), argumentsJson(arguments)}));
    return reply.answered ? decode(reply.value) : Result{true, {}};
}

// An HTML read: the page answers with the element's markup, a long one in
// parts, all asked for at once and all within the read's one bound.
AutomationPeer::Result WebEngineAutomation::readHtml(const AutoHandle& object, std::string_view name)
{
    HtmlReadFlow read;
    const int timeoutMs = htmlReadTimeoutMs();
    const Reply reply = run(operation("html", {handleJson(object), toQString(name), rawTextNames()}), timeoutMs);
    if (!reply.answered)
        return {true, {}};
    if (reply.value.typeId() == QMetaType::QString)
        return decode(reply.value);
    if (read.takeFirstAnswer(reply.value, timeoutMs) == HtmlReadFlow::Next::Parts)
        runAll(markupPartRequests(read.parts()), static_cast<int>(read.millisecondsLeft()),
               [&read](qsizetype index, const QVariant& text) { read.takePart(static_cast<std::size_t>(index) + 1, text); });
    std::optional<Text> written = read.written();
    if (!written)
        return {true, {}};
    return {false, AutoVariant(std::move(*written))};
}

QStringList WebEngineAutomation::markupPartRequests(const MarkupParts& parts) const
{
    QStringList requests;
    for (std::size_t part = 1; part < parts.partCount(); ++part)
        requests.push_back(operation("markupPart", {static_cast<qlonglong>(parts.read()), static_cast<qlonglong>(part)}));
    return requests;
}

bool WebEngineAutomation::put(const AutoHandle& object, std::string_view name, const AutoVariant& value)
{
    const Reply reply = run(operation("put", {handleJson(object), toQString(name), argumentJson(value)}));
    return reply.answered && reply.value.toBool();
}

AutomationPeer::Result WebEngineAutomation::call(const AutoHandle& object, std::string_view name,
                                                 const std::vector<AutoVariant>& arguments)
{
    const Reply reply =
        run(viewPlacement() + operation("call", {handleJson(object), toQString(name), argumentsJson(arguments)}));
    return reply.answered ? decode(reply.value) : Result{true, {}};
}

QString WebEngineAutomation::viewPlacement() const
{
    // Only the program knows where the view is on the screen (the engine
    // knows its top-level window); a method that takes screen coordinates,
    // like a popup's show, finds the place here,
    const QWebEngineView* view = page_ ? QWebEngineView::forPage(page_) : nullptr;
    if (view == nullptr)
        return {};
    // and the page's zoom, by which a screen pixel is more or less than one
    // of the page's.
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("window.__bulkrateViewOrigin={x:%1,y:%2,zoom:%3};")
        .arg(origin.x())
        .arg(origin.y())
        .arg(view->zoomFactor());
}

void WebEngineAutomation::release(const AutoHandle& object)
{
    // Nobody waits for a release. It is sent even to a page marked
    // unresponsive: a page that answers late still holds the object, and a
    // stuck one drops the message with its document.
    if (page_)
        page_->runJavaScript(operation("release", {handleJson(object)}), kProgramScriptWorld);
}
