#pragma once
// What the browser engine and the toolkit say at start-up: a dump of the
// engine's context, graphics notes and GPU-channel "ERROR" lines that are
// harmless here; the pages' console lines. A user's terminal should show
// only what he needs.

#include <QtGlobal>

class QString;

// True for a message that is the engine's or the toolkit's note to its own
// developers rather than news for the user.
bool isEngineNote(QtMsgType type, const char* category, const QString& message);

// Call before the application object is created: keeps the engine's notes
// (see isEngineNote) and Chromium's own log lines out of the terminal.
// Real warnings and errors still show.
void keepEngineNotesQuiet();
