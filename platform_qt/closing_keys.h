#pragma once
// Esc and Ctrl+W close a window of the program's other than the main one,
// as they close a dialog or a tab elsewhere on the desktop.

class QWidget;

void closeWithEscapeOrCtrlW(QWidget& window);
