// Replays at the platform boundary. While a match records, every value the
// platform API hands the game inside a match frame (clock, keys, pointer,
// typed characters, sound channel state, files read, what the replication
// layer received) is logged, frame by frame, in one stream per kind. During
// playback the same calls return the logged values in the same order
// instead of asking the outside world, and writes and sends go nowhere, so
// the same code makes the same match. The world's checksum after every
// REPLAY_CHECKEVERY frames says whether, and where, a playback diverged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum { REPLAY_OFF = 0, REPLAY_RECORD = 1, REPLAY_PLAY = 2 };
enum { RS_CLOCK, RS_INPUT, RS_SOUND, RS_FILES, RS_NET, RS_COUNT };
enum { REPLAY_CHECKEVERY = 60 };
enum { PLAY_ON = 0, PLAY_ENDED = 1, PLAY_DIVERGED = 2 };

// Frames as the recorder hands them on: the frame records one after another
// (per stream a varint length and the bytes) and the world's checksum after
// the last of them.
struct TReplayChunk {
    uint32_t frames = 0;
    std::vector<uint8_t> raw;
    uint32_t checksum = 0;
};
using TReplaySink = std::function<void(const TReplayChunk &)>;
using TReplayChecksum = std::function<uint32_t()>;

int ReplayMode();
// True where a call is logged or answered from the log: inside a match
// frame, on the thread that started recording or playback, outside any
// TReplayOutside, and (playback) while the log has not ended or diverged.
bool ReplayTapping();

// The taps. Recording logs `live` and returns it; playback returns the
// logged value and ignores `live`; otherwise `live` passes through.
int ReplayInt(int stream, int live);
int ReplayClock(int live); // logged as the change since the last reading
// `bytes` and whether there were any (a file that could not be opened).
bool ReplayBytes(int stream, std::vector<uint8_t> &bytes, bool present);
std::string ReplayString(int stream, const std::string &live);
std::vector<std::string> ReplayNames(int stream, const std::vector<std::string> &live);
// Playback: the game did something the log cannot answer; it stops here.
void ReplayDiverge(const std::string &why);
// Recording only: bytes logged without a copy (received packets).
void ReplayPutBytes(int stream, const uint8_t *data, size_t size);

// A match frame: taps are live inside; the outermost scope's end closes the
// frame record (and compares the checksum when a chunk of frames is full).
struct TReplayScope {
    TReplayScope();
    ~TReplayScope();
    TReplayScope(const TReplayScope &) = delete;
    TReplayScope &operator=(const TReplayScope &) = delete;
};
// Taps off inside: code that never changes the match (the music, the replay
// bar) reads the real world even in the middle of a frame.
struct TReplayOutside {
    TReplayOutside();
    ~TReplayOutside();
    TReplayOutside(const TReplayOutside &) = delete;
    TReplayOutside &operator=(const TReplayOutside &) = delete;
};

// Starts logging on this thread; chunks of REPLAY_CHECKEVERY frames go to
// `sink` as they fill.
void ReplayRecord(TReplaySink sink, TReplayChecksum sum);
// Ends logging: the frames not yet handed on go to the sink with the
// checksum of the world now. Returns the frames recorded.
long long ReplayStopRecording();

// Playback of decoded chunks, pulled one at a time from `next` (false when
// there are no more or a chunk is damaged, `why` then says which).
using TReplaySource = std::function<bool(TReplayChunk &chunk, std::string &why)>;
void ReplayPlay(TReplaySource next, TReplayChecksum sum);
int ReplayPlayState();
// Frames recorded or played so far.
long long ReplayFrames();
// The first frame that did not match the log (-1 while none), and why.
long long ReplayDivergedAt();
std::string ReplayWhy();
// Back to the real world; writes count again.
void ReplayStop();
