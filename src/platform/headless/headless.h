// The headless backend: no window, no sound device. Its clock is virtual
// (ShowFrame advances it by 1000/60 ms, and the sound channels with it),
// tests inject input through the Input* functions of input.h, every draw call
// is recorded, and GrabScreen renders the frame in software.
#pragma once
#include "platform/backend.h"

#include <memory>
#include <string>
#include <vector>

std::unique_ptr<Backend> CreateHeadlessBackend();

// Test hooks; they act on the current backend when it is headless.
const std::vector<DrawRecord> &HeadlessDrawList(); // draws since the last ShowFrame
const std::vector<DrawRecord> &HeadlessLastFrame(); // draws of the last shown frame
void HeadlessSetAnswer(int yesno);                  // what AskYesNo answers
void HeadlessAdvanceClock(int ms);
// Off: draw calls are neither recorded nor rasterised (the simulator never
// looks at its frames); screen reads then see only the clear colour.
void HeadlessRecordDraws(bool on);
int HeadlessFramesShown();
void HeadlessSetMaxTextureSize(int side); // default 4096, as small GL drivers
int HeadlessTextureCount();               // textures alive, to spot leaks
// What the game asked of the display: depth and rate given to OpenDisplay,
// the window title, the last yes/no question, whether the pointer shows.
int HeadlessDisplayDepth();
// The window the picture shows in (window and drawable sizes), and the
// pointer moved to a point of that window: the SDL backend's mapping.
void HeadlessSetWindow(int windoww, int windowh, int drawablew, int drawableh);
void HeadlessPointerAt(int wx, int wy);
int HeadlessDisplayRate();
void HeadlessRefuseDepth(int depth); // ChangeDisplayMode fails for it; -1 none
std::string HeadlessWindowTitle();
std::string HeadlessLastQuestion();
bool HeadlessMouseVisible();
