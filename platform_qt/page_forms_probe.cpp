/*
 * Builds one script that reports a page's password field, form addresses and text under the keys
 * p, a and t, and reads that map back in two independent functions. The script's caps are applied
 * again on reading. A script that throws answers null, which reads as no password field, no
 * addresses and empty text.
 */
#include "page_forms_probe.h"

#include <QVariantList>
#include <QVariantMap>

#include "platform_qt/unicode_text.h"

namespace {

constexpr qsizetype kMostForms = 64;
constexpr qsizetype kLongestAction = 4096;

} // namespace

// A form without an action resolves '' against the base address; one that does not parse is
// skipped, so positions in the list need not match the forms.
QString pageFormsScript()
{
    // Through the prototypes and attributes: a control named "action" or
    // "querySelector" stands in for the form's or the document's own member.
    return QStringLiteral(
        "(function(){try{"
        "var d=document,q=Document.prototype.querySelector,all=Document.prototype.querySelectorAll,"
        "get=Element.prototype.getAttribute;"
        "var forms=all.call(d,'form'),actions=[];"
        "for(var i=0;i<forms.length&&i<%1;i++){"
        "var a=get.call(forms[i],'action');"
        "try{actions.push(new URL(a===null?'':a,d.baseURI).href);}catch(e){}}"
        "var t='';try{var b=Object.getOwnPropertyDescriptor(Document.prototype,'body').get.call(d);"
        "if(b)t=String(Object.getOwnPropertyDescriptor(HTMLElement.prototype,'innerText').get.call(b))"
        ".slice(0,%2);}catch(e){}"
        "return {p:q.call(d,'input[type=password]')!==null,a:actions,t:t};"
        "}catch(e){return null;}})()")
        .arg(kMostForms)
        .arg(Browser::kLongestAnswerText);
}

PageForms pageFormsOf(const QVariant& answer)
{
    PageForms forms;
    const QVariantMap map = answer.toMap();
    forms.passwordField = map.value(QStringLiteral("p")).toBool();
    const QVariantList actions = map.value(QStringLiteral("a")).toList();
    for (qsizetype i = 0; i < actions.size() && i < kMostForms; ++i) {
        const QString action = actions[i].toString();
        // Dropped whole when too long: a cut address would name another place.
        if (!action.isEmpty() && action.size() <= kLongestAction)
            forms.actions.push_back(fromQString(action));
    }
    return forms;
}

Text answerTextOf(const QVariant& answer)
{
    // Cut before the conversion, so the limit counts UTF-16 units, not GBK bytes.
    const QString text = answer.toMap().value(QStringLiteral("t")).toString().left(Browser::kLongestAnswerText);
    return fromQString(text);
}
