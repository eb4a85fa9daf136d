#pragma once
// The dialog that edits the list of rating texts: one text a line, each
// within the rating text box's limit.

#include "window/list_edit_dialog.h"

class RatingTextsDialog final : public ListEditDialog {
public:
    RatingTextsDialog(std::filesystem::path settingsFile, QWidget* parent = nullptr);

private:
    Stored store(const std::string& typedUtf8) override;
};
