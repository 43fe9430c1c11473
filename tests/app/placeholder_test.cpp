/*
 * Drives the placeholder screen on the headless backend: each frame returns 1 until Escape is
 * down, and then returns 0 while still being shown.
 */
#include <gtest/gtest.h>

#include "app/placeholder.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"

TEST(Placeholder, RunsUntilEscape)
{
    UseBackend(BackendKind::Headless);
    OpenDisplay(640, 480, 0, 60);
    InputReset();
    int before = HeadlessFramesShown();
    EXPECT_EQ(placeholderframe(), 1);
    EXPECT_EQ(placeholderframe(), 1);
    InputKeyDown(VK_ESCAPE);
    EXPECT_EQ(placeholderframe(), 0);
    EXPECT_EQ(HeadlessFramesShown(), before + 3);
    InputReset();
}
