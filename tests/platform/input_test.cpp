/*
 * Tests the input state: key and mouse counters that feed presses in and are read back, a queue of
 * typed characters, and how frame boundaries and the clear calls reset them. Each test starts with
 * InputReset, so no state carries over from an earlier test.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

TEST(Input, KeyPressedCountsEveryKeyDownAndResets)
{
    InputReset();
    InputKeyDown(VK_A);
    InputKeyDown(VK_A); // auto-repeat
    InputKeyUp(VK_A);
    // Both key-downs count, the auto-repeat included, and reading the count resets it to 0.
    EXPECT_EQ(KeyPressed(VK_A), 2);
    EXPECT_EQ(KeyPressed(VK_A), 0);
    // The key was released, so it is no longer held, even though its presses were counted.
    EXPECT_EQ(KeyHeld(VK_A), 0);
}

TEST(Input, ClearKeysForgetsHeldPressesAndCharacters)
{
    InputReset();
    InputKeyDown(VK_LCONTROL);
    InputChar('x');
    // ClearKeys empties the held keys, the press counts and the character queue together.
    ClearKeys();
    EXPECT_EQ(KeyHeld(VK_LCONTROL), 0);
    EXPECT_EQ(KeyPressed(VK_LCONTROL), 0);
    EXPECT_EQ(NextChar(), 0);
}

TEST(Input, CharactersComeOutInOrder)
{
    InputReset();
    for (char c : std::string("Ab1"))
        InputChar(c);
    EXPECT_EQ(NextChar(), 'A');
    EXPECT_EQ(NextChar(), 'b');
    EXPECT_EQ(NextChar(), '1');
    EXPECT_EQ(NextChar(), 0);
}

TEST(Input, OutOfRangeKeysAndButtonsAreIgnored)
{
    InputReset();
    // Key codes outside the table, and mouse button 7, must be ignored rather than stored.
    InputKeyDown(-1);
    InputKeyDown(100000);
    InputMouseDown(7);
    EXPECT_EQ(KeyHeld(-1), 0);
    EXPECT_EQ(KeyPressed(100000), 0);
    EXPECT_EQ(MouseClicked(7), 0);
}

TEST(Input, MouseClicksCountAndClearMouseForgets)
{
    InputReset();
    InputPointer(320, 240);
    InputMouseDown(1);
    InputMouseUp(1);
    InputMouseDown(1);
    InputMouseDown(2);
    EXPECT_EQ(PointerX(), 320);
    EXPECT_EQ(PointerY(), 240);
    EXPECT_EQ(MouseHeld(1), 1);
    // Two downs give two clicks. Button 1 is still held, because its last event was a down.
    EXPECT_EQ(MouseClicked(1), 2);
    EXPECT_EQ(MouseClicked(1), 0);
    ClearMouse();
    EXPECT_EQ(MouseHeld(2), 0);
    EXPECT_EQ(MouseClicked(2), 0);
    EXPECT_EQ(PointerX(), 320); // the pointer stays where it is
}

// MousePushed reports a press made within the current frame, or a button still held. Reading it
// does not reset it; only the next frame does.
TEST(Input, APressCountsUntilTheNextFrameEvenWhenReleased)
{
    InputReset();
    EXPECT_EQ(MousePushed(1), 0);
    InputMouseDown(1);
    InputMouseUp(1);
    EXPECT_EQ(MousePushed(1), 1);
    EXPECT_EQ(MousePushed(1), 1) << "reading does not consume it";
    EXPECT_EQ(MousePushed(2), 0);
    EXPECT_EQ(MousePushed(9), 0);
    InputNewFrame();
    EXPECT_EQ(MousePushed(1), 0);
    InputMouseDown(1);
    InputNewFrame();
    // A button held across the frame boundary still counts as pushed.
    EXPECT_EQ(MousePushed(1), 1) << "still held";
    ClearMouse();
    EXPECT_EQ(MousePushed(1), 0);
    InputMouseDown(2);
    InputMouseUp(2);
    InputReset();
    EXPECT_EQ(MousePushed(2), 0);
}

TEST(Input, TypedCharacterQueueIsBounded)
{
    InputReset();
    // 1000 characters are queued, far more than the queue holds.
    for (int i = 0; i < 1000; i++)
        InputChar('a' + i % 26);
    InputChar(0); // never queued: 0 means "nothing typed"
    int n = 0;
    while (NextChar() && n < 2000)
        n++;
    EXPECT_GT(n, 0);
    // Some characters are kept, but never more than 256.
    EXPECT_LE(n, 256);
}
