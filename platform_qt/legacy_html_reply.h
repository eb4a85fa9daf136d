#pragma once
// HTML reads across the bridge. The page answers an outerHTML, innerHTML or
// htmlText read with the engine's own markup of the element and the facts the
// legacy-style writer needs beside it (automation_bridge.js, "markup"); the
// text is written here, on the program's side.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "text/text.h"

// The page's answer written out; "" for what is no such answer.
Text writtenLegacyHtml(const QVariant& reply);

// The names of the raw-text elements, whose content lengths the page sends.
QStringList rawTextNames();
