#include "web_engine_automation.h"

#include <QElapsedTimer>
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

#include "platform/wait_scope.h"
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
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] { unresponsive_ = true; });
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

std::vector<WebEngineAutomation::Reply> WebEngineAutomation::runAll(const QStringList& scripts, int timeoutMs)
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
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    state->replies.resize(replies.size());
    state->unanswered = scripts.size();
    QPointer<WebEngineAutomation> self(this);
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        page_->runJavaScript(scripts[i], kProgramScriptWorld, [state, self, i](const QVariant& value) {
            Reply& reply = state->replies[static_cast<std::size_t>(i)];
            reply.answered = true;
            reply.value = value;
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
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        connect(page_, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        connect(page_, &QObject::destroyed, &loop, &QEventLoop::quit);
        ++waitingCalls;
        // User input waits: a click must not start another handler in the
        // middle of this one.
        const WaitScope waiting;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        --waitingCalls;
    }
    if (state->unanswered > 0) {
        state->abandoned = true;
        unresponsive_ = true;
        return replies;
    }
    return state->replies;
}

void WebEngineAutomation::releaseUnclaimed(const QVariant& reply)
{
    const QVariantMap map = reply.toMap();
    if (map.value(QStringLiteral("t")).toString() != QLatin1String("o"))
        return;
    AutoHandle handle;
    handle.id = map.value(QStringLiteral("id")).toLongLong();
    handle.token = map.value(QStringLiteral("k")).toString().toStdString();
    release(handle);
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
    return QStringLiteral("(function(a){var b=window.__bulkrateAutomation;return b?b.%1.apply(null,a):{t:'m'};})(%2)")
        .arg(QString::fromLatin1(op), QString::fromUtf8(json));
}

AutomationPeer::Result WebEngineAutomation::decode(const QVariant& reply)
{
    const QVariantMap map = reply.toMap();
    const QString kind = map.value(QStringLiteral("t")).toString();
    Result result;
    if (kind == QLatin1String("s"))
        result.value = AutoVariant(fromQString(map.value(QStringLiteral("v")).toString()));
    else if (kind == QLatin1String("n"))
        result.value = AutoVariant(map.value(QStringLiteral("v")).toDouble());
    else if (kind == QLatin1String("b"))
        result.value = AutoVariant(map.value(QStringLiteral("v")).toBool());
    else if (kind == QLatin1String("h"))
        result.value = AutoVariant(writtenLegacyHtml(reply));
    else if (kind == QLatin1String("o")) {
        auto handle = std::make_shared<AutoHandle>();
        handle->peer = weak_from_this();
        handle->id = map.value(QStringLiteral("id")).toLongLong();
        handle->token = map.value(QStringLiteral("k")).toString().toStdString();
        result.value = AutoVariant(AutoObject(std::move(handle)));
    } else if (kind != QLatin1String("e"))
        result.refused = true;
    return result;
}

AutoObject WebEngineAutomation::document()
{
    // Reached through the page, which the wait may see deleted.
    const std::shared_ptr<WebEngineAutomation> keepAlive = shared_from_this();
    Reply reply = run(operation("root", {}));
    if (reply.answered && reply.value.toMap().value(QStringLiteral("t")).toString() == QLatin1String("m")) {
        // A document made before the scripts were installed: give it the
        // bridge now.
        run(legacyMembersSource() + QLatin1Char('\n') + bridgeSource() +
            QStringLiteral(";0"));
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
    QElapsedTimer elapsed;
    elapsed.start();
    const int timeoutMs = htmlReadTimeoutMs();
    const Reply reply = run(operation("html", {handleJson(object), toQString(name), rawTextNames()}), timeoutMs);
    if (!reply.answered)
        return {true, {}};
    QVariantMap answer = reply.value.toMap();
    if (answer.value(QStringLiteral("t")).toString() != QLatin1String("h") ||
        answer.value(QStringLiteral("p")).toDouble() == 1)
        return decode(reply.value);
    // Every number of the answer is checked before it sizes the markup or
    // the requests for its parts.
    QString markup = answer.value(QStringLiteral("m")).toString();
    std::optional<MarkupParts> parts = MarkupParts::announced(
        answer.value(QStringLiteral("l")).toDouble(), answer.value(QStringLiteral("p")).toDouble(),
        answer.value(QStringLiteral("r")).toDouble(), static_cast<std::size_t>(markup.size()));
    if (!parts)
        return {true, {}};
    const qint64 left = timeoutMs - elapsed.elapsed();
    if (left <= 0)
        return {true, {}};
    QStringList requests;
    for (std::size_t part = 1; part < parts->partCount(); ++part)
        requests.push_back(operation("markupPart", {static_cast<qlonglong>(parts->read()), static_cast<qlonglong>(part)}));
    markup.reserve(static_cast<qsizetype>(parts->length()));
    for (const Reply& part : runAll(requests, static_cast<int>(left))) {
        // The document went away meanwhile, or the page does not answer.
        if (!part.answered || part.value.typeId() != QMetaType::QString)
            return {true, {}};
        const QString text = part.value.toString();
        if (!parts->take(static_cast<std::size_t>(text.size())))
            return {true, {}};
        markup += text;
    }
    if (!parts->complete())
        return {true, {}};
    answer.insert(QStringLiteral("m"), markup);
    return decode(answer);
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
    // like a popup's show, finds the place here.
    const QWebEngineView* view = page_ ? QWebEngineView::forPage(page_) : nullptr;
    if (view == nullptr)
        return {};
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("window.__bulkrateViewOrigin={x:%1,y:%2};").arg(origin.x()).arg(origin.y());
}

void WebEngineAutomation::release(const AutoHandle& object)
{
    // Nobody waits for a release. It is sent even to a page marked
    // unresponsive: a page that answers late still holds the object, and a
    // stuck one drops the message with its document.
    if (page_)
        page_->runJavaScript(operation("release", {handleJson(object)}), kProgramScriptWorld);
}
