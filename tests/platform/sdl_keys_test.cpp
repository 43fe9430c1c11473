// SDL keys and text to the game's virtual-key codes and Latin-1 characters.
#include "platform/keys.h"
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each row pairs an SDL keycode with its scancode and the expected virtual-key number. Keypad
// Enter and Return both give 13. When the keycode is outside ASCII, as the layout rows show, the
// scancode's position decides. A keycode SDL does not know, with an unknown scancode, gives 0.
TEST(SdlKeys, MapsToWindowsVirtualKeys)
{
    struct {
        SDL_Keycode key;
        SDL_Scancode scancode;
        int vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 65}, {SDLK_z, SDL_SCANCODE_Z, 90}, {SDLK_m, SDL_SCANCODE_M, 77},
        {SDLK_0, SDL_SCANCODE_0, 48}, {SDLK_9, SDL_SCANCODE_9, 57}, {SDLK_5, SDL_SCANCODE_5, 53},
        {SDLK_F1, SDL_SCANCODE_F1, 112}, {SDLK_F7, SDL_SCANCODE_F7, 118}, {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37}, {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39}, {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8}, {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32}, {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160}, {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 162}, {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 163},
        {SDLK_LALT, SDL_SCANCODE_LALT, 164}, {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 96}, {SDLK_KP_7, SDL_SCANCODE_KP_7, 103},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 107},
        // A layout whose key types a non-ASCII letter still gives the key's position.
        {0x00e9, SDL_SCANCODE_2, 50}, {0x0444, SDL_SCANCODE_A, 65},
        {SDLK_CAPSLOCK + 100000, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VkFromSdl(c.key, c.scancode), c.vk) << "key " << c.key;
}

// VkGeneric folds the left and right codes of Shift, Control and Alt onto their sideless code, and
// gives 0 for a key that is no modifier, such as VK_A.
TEST(SdlKeys, ModifiersAlsoHaveTheirSidelessCode)
{
    EXPECT_EQ(VkGeneric(VK_LSHIFT), VK_SHIFT);
    EXPECT_EQ(VkGeneric(VK_RSHIFT), VK_SHIFT);
    EXPECT_EQ(VkGeneric(VK_LCONTROL), VK_CONTROL);
    EXPECT_EQ(VkGeneric(VK_RMENU), VK_MENU);
    EXPECT_EQ(VkGeneric(VK_A), 0);
}

// SDL's left, right and middle buttons become 1, 2 and 3; any other button, here X1, maps to 0.
TEST(SdlKeys, MouseButtonsAreLeftRightMiddle)
{
    EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_LEFT), 1);
    EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_RIGHT), 2);
    EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_MIDDLE), 3);
    EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_X1), 0);
}

// typed gathers what Latin1FromUtf8 hands to its callback; it is a static so the plain function
// collect can reach it, and each case clears it first.
static std::vector<int> typed;
static void collect(int ch) { typed.push_back(ch); }

// Well-formed two-byte sequences inside Latin-1 arrive as one value each. Code points above 0xFF,
// a sequence cut at the end, stray or bad continuation bytes, and overlong forms are all dropped.
// A bad continuation byte is not swallowed with its lead, so '(' still comes through. Control
// characters such as 0x01 and 0x7f are dropped even though they are valid.
TEST(SdlKeys, TextBecomesLatin1AndDropsTheRest)
{
    struct {
        const char *name;
        std::string utf8;
        std::vector<int> latin1;
    } cases[] = {
        {"ascii", "Ab1 ", {'A', 'b', '1', ' '}},
        {"latin-1 letters", "\xc3\xa9\xc3\xbf", {0xe9, 0xff}},
        {"outside latin-1 dropped", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80", {'a', 'b'}},
        {"cut sequence at the end", "a\xc3", {'a'}},
        {"stray continuation bytes", "\x80\xbf" "c", {'c'}},
        {"bad continuation", "\xc3(d", {'(', 'd'}},
        {"overlong ascii", "\xc1\x81" "e", {'e'}},
        {"control characters", "\x01\x7f" "f", {'f'}},
    };
    for (const auto &c : cases) {
        typed.clear();
        Latin1FromUtf8(c.utf8, collect);
        EXPECT_EQ(typed, c.latin1) << c.name;
    }
}
