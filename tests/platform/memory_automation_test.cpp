#include "doubles/memory_automation.h"

#include <gtest/gtest.h>

TEST(memory_automation, names_resolve_exactly_first_then_without_letter_case)
{
    auto peer = MemoryAutomation::create();
    const auto id = peer->newObject();
    // Two names that differ in case alone stay two members, so an exact match has to win over a
    // looser one.
    peer->setValue(id, "value", AutoVariant("lower"));
    peer->setValue(id, "Value", AutoVariant("upper"));
    peer->setValue(id, "innerText", AutoVariant("text"));
    const AutoObject object = peer->handleOf(id);
    EXPECT_EQ(object.readText("Value"), "upper");
    EXPECT_EQ(object.readText("value"), "lower");
    EXPECT_EQ(object.readText("INNERTEXT"), "text");
    // The write finds the member despite the other case and changes it, rather than adding a
    // second one.
    EXPECT_TRUE(object.write("InnerText", AutoVariant("new")));
    EXPECT_EQ(peer->value(id, "innerText").text(), "new");
    EXPECT_FALSE(object.write("missing", AutoVariant("x")));
    EXPECT_FALSE(object.callBool("missing")); // a refused call
}

TEST(memory_automation, collections_answer_length_and_item_as_a_page_does)
{
    auto peer = MemoryAutomation::create();
    const auto a = peer->newObject(), b = peer->newObject();
    peer->setValue(a, "name", AutoVariant("a"));
    peer->setValue(b, "name", AutoVariant("b"));
    const AutoObject list = peer->handleOf(peer->newCollection({a, b}));
    EXPECT_EQ(list.readNumber("length"), 2);
    EXPECT_EQ(list.callObject("item", {AutoVariant(1.0)}).readText("name"), "b");
    EXPECT_EQ(list.callObject("item").readText("name"), "a"); // no argument: the first
    // Positions count from 0, so 2 is just past the end of a list of two; outside the list the
    // answer is an empty object, not a failure.
    EXPECT_TRUE(list.callObject("item", {AutoVariant(2.0)}).isEmpty());
    EXPECT_TRUE(list.callObject("item", {AutoVariant(-1.0)}).isEmpty());
}

TEST(memory_automation, handles_are_counted_until_released)
{
    auto peer = MemoryAutomation::create();
    const auto id = peer->newObject();
    {
        const AutoObject first = peer->handleOf(id);
        const AutoObject copy = first;
        const AutoObject second = peer->handleOf(id);
        // Three objects but two handles: the copy shares the handle of the first, while a second
        // handleOf counts anew.
        EXPECT_EQ(peer->handleCount(), 2u);
        EXPECT_EQ(peer->idOf(copy), id);
    }
    EXPECT_EQ(peer->handleCount(), 0u);
}
