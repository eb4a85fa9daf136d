#pragma once
// The Automation bridge over Qt WebEngine: each operation is one script run
// in the program's own script world, waited for in a nested event loop for
// at most about a second (an HTML read, whose long markup comes in parts,
// within one longer bound for all its scripts). A page that does not
// answer, whose renderer died or that is destroyed meanwhile gives the
// empty result.
//
// The program's world is an isolated one: it shares the page's document
// but none of its script objects, so the page's scripts can neither see
// the bridge and the legacy members nor replace what they call (apply,
// push, getElementsByTagName ...), and the page's own globals and the
// properties its scripts put on elements are not seen by the program.
// Code that execScript runs goes to the page's own world.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWebEngineScript>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/auto_object.h"
#include "platform/page_answers.h"

class QEventLoop;
class QWebEnginePage;

// The script world the bridge and the legacy members live in.
inline constexpr quint32 kProgramScriptWorld = QWebEngineScript::ApplicationWorld;

class WebEngineAutomation final : public QObject,
                                  public AutomationPeer,
                                  public std::enable_shared_from_this<WebEngineAutomation> {
    Q_OBJECT
public:
    // The scripts every page of the browser profile gets at document creation.
    static void installPageScripts(QWebEnginePage* page);
    // A style, put into every document of the page (its frames too) before
    // the page's own, that leaves the document without layout: its root is
    // not displayed. A style sheet adopted by the document from the
    // program's world: it is not in the page's markup.
    static void installNoLayoutStyle(QWebEnginePage* page);

    static std::shared_ptr<WebEngineAutomation> create(QWebEnginePage* page);
    ~WebEngineAutomation() override;

    // The page's document, or an empty object when the page does not answer.
    AutoObject document();

    // True while a call waits on any page of the program.
    static bool anyCallWaiting();

    // Reads the HTML of the whole document (its root's outerHTML, written
    // as every HTML read is) without waiting: `done` gets the text, or
    // nothing when the page has no document or did not answer within the
    // read's bound. Called once, later, on the event loop; never once this
    // peer is gone.
    void readDocumentHtml(std::function<void(std::optional<Text>)> done);

    Result get(const AutoHandle& object, std::string_view name, const std::vector<AutoVariant>& arguments) override;
    bool put(const AutoHandle& object, std::string_view name, const AutoVariant& value) override;
    Result call(const AutoHandle& object, std::string_view name, const std::vector<AutoVariant>& arguments) override;
    void release(const AutoHandle& object) override;

private:
    explicit WebEngineAutomation(QWebEnginePage* page);
    struct Reply {
        bool answered = false;
        QVariant value;
    };
    Reply run(const QString& script, int timeoutMs = kAutomationTimeoutMs);
    // The scripts run one after another without waiting between them; their
    // answers are waited for together. `onAnswer` gets each answer as it
    // comes, while the call waits.
    using AnswerTaker = std::function<void(qsizetype index, const QVariant& value)>;
    std::vector<Reply> runAll(const QStringList& scripts, int timeoutMs, const AnswerTaker& onAnswer = {});
    int htmlReadTimeoutMs();
    Result readHtml(const AutoHandle& object, std::string_view name);
    // The requests for the parts of a markup after its first.
    QStringList markupPartRequests(const MarkupParts& parts) const;
    // Releases the handle a late answer brought after its call gave up.
    void releaseUnclaimed(const QVariant& reply);
    QVariant handleJson(const AutoHandle& object) const;
    QVariant argumentJson(const AutoVariant& value) const;
    QVariantList argumentsJson(const std::vector<AutoVariant>& arguments) const;
    Result decode(const QVariant& reply);
    QString operation(const char* op, const QVariantList& arguments) const;
    // Script that tells the page where its view is on the screen.
    QString viewPlacement() const;
    // The scripts the page's documents get in the program's world at their
    // creation, as one script, for a document that lacks them.
    QString creationScripts() const;

    QPointer<QWebEnginePage> page_;
    // Set when a call ran out of time or the renderer went away: later calls
    // give up at once instead of each waiting, until the page answers again
    // or loads anew.
    bool unresponsive_ = false;
    // The waits of this page's calls under way, innermost last.
    std::vector<QEventLoop*> waits_;
};
