// The display: one window (or full screen) and frame presentation.
#pragma once
#include <string>

enum class BackendKind { Headless, Sdl };
// Chosen once at start-up, before anything is drawn: the game uses Sdl,
// tests and the simulator Headless. A switch resets the drawing state and
// stops every sound channel, so each test starts clean.
void UseBackend(BackendKind kind);
BackendKind CurrentBackendKind();

// depth 0 = window, 16 = full screen 16-bit; returns 1 on success.
int OpenDisplay(int w, int h, int depth, int hz);
void CloseDisplay();
// Changes the mode of the open display (window or full screen, depth) in
// place: images, fonts and playing sounds carry on. 0 when the mode is
// refused; the display then stays as it was.
int ChangeDisplayMode(int w, int h, int depth, int hz);
// Presents the frame. sync -1 paces to the rate given to OpenDisplay
// (vsync in full screen at a real 60 Hz, else a software clock); 0 = no wait.
void ShowFrame(int sync = -1);
// Runs at the start of every ShowFrame, before the frame is shown (the
// replay bar draws itself over the match there); when it returns false the
// frame is not shown at all (a fast playback shows one frame in several).
// Null: none.
void SetShowHook(bool (*hook)());
int DisplayWidth();
int DisplayHeight();
void SetWindowTitle(const std::string &title);
void SetMouseVisible(bool visible);
// A modal yes/no question; works before the display opens. 1 = yes.
int AskYesNo(const std::string &text);
