// Polled keyboard and mouse. Keys are Windows virtual-key codes (keys.h).
// Backends feed events through the Input* functions at the bottom; the game
// only reads.
#pragma once
#include "platform/keys.h"

int KeyHeld(int vk);
int KeyPressed(int vk); // presses since its last query (auto-repeat counts), then zero
int NextChar();         // next typed character (Latin-1) or 0
void ClearKeys();       // forgets held keys, presses and typed characters
int PointerX();
int PointerY();
int MouseHeld(int button);    // 1 left, 2 right, 3 middle
int MouseClicked(int button); // clicks since its last query, then zero
// 1 while the button is down, or when it went down since the last shown
// frame: a press and release that both fall between two frames of a busy
// machine still count. Not consumed by reading; ClearMouse forgets it.
int MousePushed(int button);
void ClearMouse();

// Event entry points for backends and tests.
void InputKeyDown(int vk); // also for auto-repeat key-downs
void InputKeyUp(int vk);
void InputChar(int ch);
void InputPointer(int x, int y);
void InputMouseDown(int button);
void InputMouseUp(int button);
void InputReset(); // everything released and forgotten
void InputNewFrame(); // ShowFrame: presses from now on belong to the next frame
