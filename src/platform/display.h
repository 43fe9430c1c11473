// The display: one window (or full screen) and frame presentation.
#pragma once
#include <string>

enum class BackendKind { Headless, Sdl };
// Chosen once at start-up, before anything is drawn: the game uses Sdl,
// tests and the simulator Headless. A switch resets the drawing state and
// stops every sound channel, so each test starts clean.
void UseBackend(BackendKind kind);
BackendKind CurrentBackendKind();

// 0 when there is no screen to open a window on (a text console, ssh).
int HaveDisplay();
// w x h is the picture the game draws; the window shows it scaled. depth 0 =
// window, 16 or 32 = full screen (the desktop's own mode) with the picture
// drawn at that colour depth; returns 1 on success.
int OpenDisplay(int w, int h, int depth, int hz);
void CloseDisplay();
// Runs first whenever an open display closes (Escape, the window's close
// button): the game keeps what it wants of the window then.
void SetDisplayClosingHook(void (*hook)());
// Changes the mode of the open display (window or full screen, depth) in
// place: images, fonts and playing sounds carry on. 0 when the mode is
// refused; the display then stays as it was.
int ChangeDisplayMode(int w, int h, int depth, int hz);
// The window's size when not full screen; 0 x 0 lets the backend choose
// (the largest whole multiple of the picture that fits the desktop). Set
// before OpenDisplay; read whenever, also while full screen.
void SetWindowedSize(int w, int h);
void WindowedSize(int &w, int &h);
int DisplayFullScreen(); // 1 while the display covers the screen
// Alt+Enter: window <-> full screen at the last full-screen depth (16 until
// one is chosen). The game learns of it from TakeDisplayToggle.
void ToggleFullScreen();
void SetFullScreenDepth(int depth);
// The depth the display was toggled to since the last call; -1 when none.
int TakeDisplayToggle();
// Presents the frame. sync -1 paces to the rate given to OpenDisplay
// (vsync in full screen at a real 60 Hz, else a software clock); 0 = no wait.
void ShowFrame(int sync = -1);
int DisplayWidth();
int DisplayHeight();
void SetWindowTitle(const std::string &title);
void SetMouseVisible(bool visible);
// A modal yes/no question; works before the display opens. 1 = yes.
int AskYesNo(const std::string &text);
