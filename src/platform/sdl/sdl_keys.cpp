/*
 * Maps SDL key codes, scancodes, text and mouse buttons to the game's Windows-style codes. A key
 * code is tried first, by ranges for letters, digits, function keys and keypad digits, then
 * through the table. Only when that gives 0 are letter and digit scancodes used, which give the
 * key's position. Text is decoded from UTF-8 one sequence at a time, and only code points 32 to
 * 255 other than 127 are passed on.
 */
#include "platform/sdl/sdl_keys.h"
#include "platform/keys.h"

struct KeyPair {
    SDL_Keycode key;
    int vk;
};

// Both Enter keys give VK_RETURN. Any key not listed here or in the ranges gives 0.
static const KeyPair keytable[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB}, {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},
    {SDLK_PAUSE, VK_PAUSE}, {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_END, VK_END}, {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT}, {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_LSHIFT}, {SDLK_RSHIFT, VK_RSHIFT},
    {SDLK_LCTRL, VK_LCONTROL}, {SDLK_RCTRL, VK_RCONTROL},
    {SDLK_LALT, VK_LMENU}, {SDLK_RALT, VK_RMENU},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD}, {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1}, {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3}, {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
};

static int vkfromkeycode(SDL_Keycode key)
{
    // Relies on both code sets being contiguous for these ranges: 'c' gives VK_A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return VK_A + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return VK_0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    // SDL puts keypad 0 after keypad 9, so it is handled on its own; keypad 5 gives VK_NUMPAD0 +
    // 5.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0)
        return VK_NUMPAD0;
    for (const KeyPair &p : keytable)
        if (p.key == key)
            return p.vk;
    return 0;
}

int VkFromSdl(SDL_Keycode key, SDL_Scancode scancode)
{
    int vk = vkfromkeycode(key);
    if (vk)
        return vk;
    // A layout whose letter keys type non-ASCII characters: use the position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return VK_A + (scancode - SDL_SCANCODE_A);
    // As with key codes, SDL's digit scancodes run 1 to 9 and then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VK_0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return VK_0;
    return 0;
}

int VkGeneric(int vk)
{
    switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return 0;
    }
}

void Latin1FromUtf8(const std::string &text, void (*emit)(int ch))
{
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned c = (unsigned char)text[i];
        // The lead byte sets the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A
        // continuation byte or any other lead gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            i++; // stray continuation byte or cut sequence
            continue;
        }
        // Keeps the lead byte's payload bits. For "é" (C3 A9), 0x7f >> 2 keeps 0x03, and the loop
        // makes (0x03 << 6) | 0x29 = 0xE9, which is 233 and is passed on.
        unsigned cp = len == 1 ? c : c & (0x7f >> len);
        bool ok = true;
        for (int k = 1; k < len; k++) {
            unsigned cc = (unsigned char)text[i + k];
            // Every following byte must be 10xxxxxx.
            ok = ok && (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the next byte is tried as a new start.
            i++;
            continue;
        }
        i += len;
        // C1 81 decodes to 0x41, 'A', and is dropped here.
        if (len > 1 && cp < 0x80)
            continue; // overlong form of an ASCII character
        // Control characters and DEL are dropped, and code points above 255 are not Latin-1.
        if (cp >= 32 && cp <= 255 && cp != 127)
            emit(int(cp));
    }
}

int ButtonFromSdl(int button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    // Other buttons give 0, and SdlPumpEvents ignores them.
    default: return 0;
    }
}
