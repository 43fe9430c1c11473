// The replay file: "VXREPLAY", the format version, a header (the build that
// recorded it, when, the map's name and file bytes, the players and teams,
// the world at the match start), then zlib-compressed chunks of frame
// records each with the world's checksum after its last frame, and an end
// record with the number of frames. Every part carries a CRC-32, so a cut
// or damaged file is refused before anything plays.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/replay.h"

enum { REPLAY_FORMAT = 1 };

struct TReplayPlayerInfo {
    std::string id;   // the name shown
    std::string team; // alliance key
    int dif = 0, remote = 0, local = 0, spectator = 0;
    int r = 0, g = 0, b = 0;
};

struct TReplayHeader {
    uint32_t format = REPLAY_FORMAT;
    std::string build;
    int64_t when = 0; // seconds since 1970 when the match started
    std::string map;
    std::vector<uint8_t> mapbytes;
    std::vector<TReplayPlayerInfo> players;
    std::vector<uint8_t> world; // the world layer's own snapshot of the match start
};

struct TReplayChunkRef {
    size_t offset = 0, size = 0; // the compressed bytes within the file
    uint32_t frames = 0, rawsize = 0, checksum = 0;
};

struct TReplayFile {
    TReplayHeader header;
    std::vector<uint8_t> bytes;
    std::vector<TReplayChunkRef> chunks;
    long long frames = 0;
    // Decompresses chunk i; false and why when its bytes do not inflate to
    // what the chunk says.
    bool Inflate(size_t i, TReplayChunk &out, std::string &why) const;
};

// This build's id: a replay of another build may not play the same.
std::string ReplayBuildId();

// Checks a whole file; false with one line for the user in `why`.
bool ParseReplay(std::vector<uint8_t> bytes, TReplayFile &out, std::string &why);
std::shared_ptr<TReplayFile> ReadReplay(const std::string &path, std::string &why);

// The bytes of a file, part by part (tests and the fuzz corpus build files with these).
std::vector<uint8_t> EncodeReplayStart(const TReplayHeader &h);
std::vector<uint8_t> EncodeReplayChunk(const TReplayChunk &c);
std::vector<uint8_t> EncodeReplayEnd(long long frames);

// Writes a recording as it is made into a hidden file beside `path`, renamed
// to `path` only when finished: no half-written file ever has the final name.
class TReplayWriter {
public:
    ~TReplayWriter();
    bool Open(const std::string &path, const TReplayHeader &h);
    bool Chunk(const TReplayChunk &c);
    bool Finish(long long frames);
    void Abandon(); // removes the hidden file
    bool Failed() const { return failed; }
    std::string Why() const { return why; }
    size_t Written() const { return written; }

private:
    bool put(const std::vector<uint8_t> &b);
    std::FILE *f = nullptr;
    std::string path, temp, why;
    bool failed = false;
    size_t written = 0;
};
