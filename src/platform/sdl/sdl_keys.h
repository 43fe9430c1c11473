// SDL key events to the Windows virtual-key codes the game reads. Pure
// functions, so the mapping is testable without a window.
#pragma once
#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_mouse.h>

#include <string>

// The virtual-key code for an SDL key, or 0 when the game has no use for it.
// Letters and digits follow the keyboard layout (the key code); keys that
// type nothing ASCII on the current layout fall back to their position.
int VkFromSdl(SDL_Keycode key, SDL_Scancode scancode);
// The side-less code Windows also reports for a modifier (Shift 16 for both
// shifts), or 0 for other keys.
int VkGeneric(int vk);
// Calls `emit` with each Latin-1 character of a UTF-8 text; others are dropped,
// and a malformed sequence is skipped without reading past the string.
void Latin1FromUtf8(const std::string &text, void (*emit)(int ch));
// SDL mouse button to the game's numbering (1 left, 2 right, 3 middle), or 0.
int ButtonFromSdl(int button);
