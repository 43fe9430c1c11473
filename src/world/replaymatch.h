// Recording every match and playing one back. Recording starts where the
// match starts: the header keeps the world as the lobby left it (map,
// players, the replicated objects, the random sequence, the options), the
// platform layer logs what the frames then take from outside. Playback
// rebuilds that world and runs the same match frames on the logged values.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/replay_file.h"

enum { REPLAYKEEP = 100 };        // recordings kept in the replays folder
#define REPLAYFOLDER "replays"

// Set by the game: every match is recorded into REPLAYFOLDER. Tests and the
// simulator leave it off, or name one file in `replayrecordpath`.
extern int recordmatches;
extern std::string replayrecordpath;

// Players' money, energy, score and state, then every building, unit and
// replica's position and life, in table order.
uint32_t worldchecksum();

// The match loop's hooks: the first thing of startmatch and of endmatch.
void replaymatchstart();
void replaymatchend();

// "YYYY-MM-DD_HHMM_MAP.vxrep" for a match started at `when` (local time).
std::string replayfilename(int64_t when, const std::string &map);
// Keeps the newest `keep` recordings of the folder, removing older ones.
void prunereplays(const std::string &folder, int keep);

// Opens a recording and puts the world where its match started; false with
// one line for the user. `anybuild`: play a recording of another build too.
bool replayopen(const std::string &path, bool anybuild, std::string &why);
bool replayopenfile(const std::shared_ptr<TReplayFile> &file, bool anybuild, std::string &why);
// The header of the open recording.
const TReplayHeader &replayheader();
long long replaylength(); // frames
// Playback of the whole match: startmatch, frames until the log ends or
// diverges, endmatch. Returns ReplayPlayState().
int replayrun();
// Clears the playback and recording state (tests).
void resetreplay();
