#pragma once
// The dialog that edits the list of counterparts never rated: their QQ
// numbers, one a line.

#include "window/list_edit_dialog.h"

class SkipListDialog final : public ListEditDialog {
public:
    SkipListDialog(std::filesystem::path settingsFile, QWidget* parent = nullptr);

private:
    Stored store(const std::string& typedUtf8) override;
};
