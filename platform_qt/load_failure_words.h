#pragma once
// Why a page did not load, in the words a person reads wherever a failure
// is told: the run's log ("没有取得评价列表（对方拒绝连接）"), the window's
// page over a site it could not reach, and the desktop's notification of a
// run's end. One table from the engine's failures (Chromium's net error
// numbers and HTTP status codes) to Chinese words; the engine's own name
// for a failure is for the details only.

#include <QString>

#include "text/text.h"

// The reason in Chinese words (GBK), e.g. "对方拒绝连接", "网页不存在，HTTP 404".
// A failure the table does not know says the engine's name for it after
// the words, or its number when the engine gives none (a renderer that
// died mid-load says nothing).
Text loadFailureReason(bool httpStatus, int code, const Text& engineWords);

// The engine's own name of a network failure and its number, for the
// details: "net::ERR_CONNECTION_REFUSED（-102）", or the number alone.
QString engineFailureName(int code);
