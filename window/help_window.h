#pragma once
// "使用说明": the program's own help, in Chinese: the steps of a first run,
// what each control does, what the end words mean and where the files are.

#include <QTextBrowser>

class HelpWindow final : public QTextBrowser {
public:
    explicit HelpWindow(QWidget* parent = nullptr);
};
