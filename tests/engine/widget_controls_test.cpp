// The Qt adapters on real widgets, offscreen: an adapter outlives its
// widget without harm.

#include "platform_qt/widget_controls.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>

TEST(widget_controls, the_adapter_survives_the_widget)
{
    auto edit = std::make_unique<QPlainTextEdit>();
    auto box = std::make_unique<TextEditBox>(edit.get());
    edit.reset();
    EXPECT_EQ(box->text(), "");
    box->setText("abc");
    box->appendText("d");
}
