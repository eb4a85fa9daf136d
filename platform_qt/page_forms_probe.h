#pragma once
// What a page's forms hold, asked of the page in the program's script world
// (the page's scripts cannot answer for it): whether a field takes a
// password, and where each form posts, resolved as the page resolves it;
// and, in the same answer, the page's text as a reader sees it.

#include <QString>
#include <QVariant>

#include "platform/controls.h"

// The script that asks; its answer goes to pageFormsOf.
QString pageFormsScript();
// The answer read, within bounds: a page says nothing that sizes the
// program's memory beyond a few forms' addresses.
PageForms pageFormsOf(const QVariant& answer);
// The page's text from the same answer, Browser::kLongestAnswerText
// characters at most, in GBK.
Text answerTextOf(const QVariant& answer);
