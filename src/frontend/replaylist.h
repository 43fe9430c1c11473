// The list of recorded matches in the replays folder, newest first: date,
// map, players and length. Up and Down choose, Return watches, Escape goes
// back to the main menu.
#pragma once
#include <string>
#include <vector>

struct TReplayEntry {
    std::string file;  // name in the replays folder
    std::string date;  // "YYYY-MM-DD HH:MM"
    std::string map, players, length;
    std::string refused; // why it cannot be watched, "" when it can
};

struct TReplayList {
    std::vector<TReplayEntry> entries;
    int chosen = 0;
    int top = 0; // first row shown
};
extern TReplayList replaylist;

// Reads the folder into `replaylist`, newest first.
void listreplays();
// One frame of the list screen; 0 once Escape is pressed.
int replaylistframe();
// The screen: listreplays, frames until Escape.
void replaylistscreen();
