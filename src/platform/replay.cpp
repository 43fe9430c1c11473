/*
 * Records and replays the nondeterministic inputs of each frame. While recording, ReplayInt,
 * ReplayBytes and their kin append values to one byte stream per RS_* kind. When the outermost
 * TReplayScope on the owning thread ends, the streams are packed as length-prefixed blocks into a
 * chunk, and each chunk of REPLAY_CHECKEVERY frames goes to the sink with a world checksum.
 * Playback splits each frame record back into per-stream readers, the same calls return logged
 * values, and any mismatch marks the play diverged. All state sits in the global R, which begin
 * and the stop functions reset.
 */
#include "platform/replay.h"
#include "platform/replay_bytes.h"

#include <thread>

namespace {

// MAXNAMES caps the name count read by ReplayNames, and MAXLOGBYTES caps a blob read by
// ReplayBytes.
enum { MAXNAMES = 100000, MAXLOGBYTES = 64 << 20 };

struct TReplayState {
    int mode = REPLAY_OFF;
    std::thread::id owner;
    // scopes counts nested TReplayScope objects on the owner thread. While outside is above 0,
    // nothing is logged or read.
    int scopes = 0, outside = 0;
    long long frames = 0;
    // Clock values are logged as differences from this value.
    int lastclock = 0;
    TReplayChecksum sum;
    // recording
    TReplaySink sink;
    TBytesOut streams[RS_COUNT];
    TReplayChunk chunk;
    // playback
    TReplaySource source;
    int state = PLAY_ON;
    TReplayChunk playing;
    size_t chunkpos = 0;   // next frame record in playing.raw
    uint32_t chunkframe = 0; // frames of the chunk played
    TBytesIn in[RS_COUNT];
    long long diverged = -1;
    std::string why;
};

TReplayState R;

// Only the first divergence is kept, and nothing changes once playback has ended.
void diverge(const std::string &why)
{
    if (R.state != PLAY_ON)
        return;
    R.state = PLAY_DIVERGED;
    R.diverged = R.frames;
    R.why = why;
}

const char *streamname(int s)
{
    static const char *names[RS_COUNT] = {"clock", "input", "sound", "files", "network"};
    return s >= 0 && s < RS_COUNT ? names[s] : "?";
}

// The next frame record of the playing chunk, pulling the next chunk when
// this one is done; the state is PLAY_ENDED when there is none.
void loadframe()
{
    // An exhausted chunk is replaced from the source. A false return with a reason is a
    // divergence, and one without a reason is the normal end.
    if (R.chunkframe >= R.playing.frames) {
        std::string why;
        R.playing = TReplayChunk();
        R.chunkpos = 0;
        R.chunkframe = 0;
        if (!R.source || !R.source(R.playing, why)) {
            if (!why.empty())
                diverge(why);
            else if (R.state == PLAY_ON)
                R.state = PLAY_ENDED;
            return;
        }
    }
    // A frame record holds, for each stream in order, a varint length and then that many bytes.
    // The readers point into playing.raw, so playing must stay unchanged until the frame is read.
    TBytesIn frame(R.playing.raw.data() + R.chunkpos, R.playing.raw.size() - R.chunkpos);
    for (auto &s : R.in) {
        uint64_t len = frame.var();
        if (frame.failed || len > frame.left()) {
            diverge("damaged frame record");
            return;
        }
        s = TBytesIn(frame.p + frame.pos, size_t(len));
        frame.pos += size_t(len);
    }
    R.chunkpos += frame.pos;
    R.chunkframe++;
}

void endplayframe()
{
    // Bytes left over in any stream mean the game took another path than the recording.
    for (int s = 0; s < RS_COUNT; s++)
        if (R.in[s].left() > 0)
            diverge(std::string("the game read less ") + streamname(s) + " than was recorded");
    if (R.state != PLAY_ON)
        return;
    // The checksum is compared only after a chunk's last frame, where endrecordframe computed it.
    bool lastofchunk = R.chunkframe == R.playing.frames;
    if (lastofchunk && R.sum && R.sum() != R.playing.checksum) {
        diverge("world checksum differs");
        return;
    }
    R.frames++;
    loadframe();
}

void endrecordframe()
{
    // Every stream writes its length even when empty, so loadframe can split the frame record by
    // position alone.
    for (auto &s : R.streams) {
        TBytesOut len;
        len.var(s.b.size());
        R.chunk.raw.insert(R.chunk.raw.end(), len.b.begin(), len.b.end());
        R.chunk.raw.insert(R.chunk.raw.end(), s.b.begin(), s.b.end());
        s.b.clear();
    }
    R.chunk.frames++;
    R.frames++;
    // Chunks go out only every REPLAY_CHECKEVERY frames; ReplayStopRecording sends a last partial
    // chunk.
    if (R.chunk.frames < REPLAY_CHECKEVERY)
        return;
    R.chunk.checksum = R.sum ? R.sum() : 0;
    if (R.sink)
        R.sink(R.chunk);
    R.chunk = TReplayChunk();
}

// The stream a logged value comes from, or Null when the log ran dry.
TBytesIn *source(int stream)
{
    TBytesIn &in = R.in[stream];
    if (in.left() == 0) {
        diverge(std::string("the game read more ") + streamname(stream) + " than was recorded");
        return nullptr;
    }
    return &in;
}

} // namespace

int ReplayMode() { return R.mode; }

void ReplayDiverge(const std::string &why)
{
    if (R.mode == REPLAY_PLAY)
        diverge(why);
}

bool ReplayTapping()
{
    // Values are logged or replayed only inside a scope, outside any TReplayOutside, on the thread
    // that started the mode, and during playback only while it runs. Otherwise callers get their
    // live value.
    return R.mode != REPLAY_OFF && R.scopes > 0 && R.outside == 0 &&
           (R.mode == REPLAY_RECORD || R.state == PLAY_ON) && std::this_thread::get_id() == R.owner;
}

int ReplayInt(int stream, int live)
{
    if (!ReplayTapping())
        return live;
    if (R.mode == REPLAY_RECORD) {
        R.streams[stream].svar(live);
        return live;
    }
    TBytesIn *in = source(stream);
    if (!in)
        return live;
    int64_t v = in->svar();
    if (in->failed) {
        diverge(std::string("damaged ") + streamname(stream) + " record");
        return live;
    }
    return int(v);
}

int ReplayClock(int live)
{
    if (!ReplayTapping())
        return live;
    // Example: with lastclock 1000 and live 1016, 16 is logged. Playback adds the logged 16 to its
    // own lastclock, so the clock follows the recording.
    int v = ReplayInt(RS_CLOCK, int(int64_t(live) - R.lastclock));
    // v would then be the live difference, so lastclock is left as it was.
    if (R.mode == REPLAY_PLAY && !ReplayTapping())
        return live; // the log ran dry or diverged just now
    R.lastclock = int(int64_t(R.lastclock) + v);
    return R.lastclock;
}

bool ReplayBytes(int stream, std::vector<uint8_t> &bytes, bool present)
{
    if (!ReplayTapping())
        return present;
    if (R.mode == REPLAY_RECORD) {
        // A presence byte comes first, and absent data is logged as 0 with no bytes.
        R.streams[stream].u8(present ? 1 : 0);
        if (present)
            R.streams[stream].blob(bytes);
        return present;
    }
    TBytesIn *in = source(stream);
    if (!in)
        return present;
    bool was = in->u8() != 0;
    std::vector<uint8_t> logged = was ? in->blob(MAXLOGBYTES) : std::vector<uint8_t>();
    if (in->failed) {
        diverge(std::string("damaged ") + streamname(stream) + " record");
        return present;
    }
    // bytes takes the logged contents, and the recorded presence is returned instead of the
    // caller's.
    bytes.swap(logged);
    return was;
}

void ReplayPutBytes(int stream, const uint8_t *data, size_t size)
{
    if (!ReplayTapping() || R.mode != REPLAY_RECORD)
        return;
    // Writes a presence byte, length and bytes straight from the pointer, without building a
    // vector.
    R.streams[stream].u8(1);
    R.streams[stream].var(size);
    R.streams[stream].raw(data, size);
}

std::string ReplayString(int stream, const std::string &live)
{
    std::vector<uint8_t> b(live.begin(), live.end());
    // While recording, the live string is returned; in playback, the logged one.
    if (!ReplayBytes(stream, b, true) || R.mode != REPLAY_PLAY)
        return live;
    return std::string(b.begin(), b.end());
}

std::vector<std::string> ReplayNames(int stream, const std::vector<std::string> &live)
{
    if (!ReplayTapping())
        return live;
    // The count is logged before the names. Playback stops at that count, at MAXNAMES, or once
    // tapping ends, and a read cut short returns live.
    int n = ReplayInt(stream, int(live.size()));
    if (R.mode == REPLAY_RECORD) {
        for (auto &s : live)
            ReplayString(stream, s);
        return live;
    }
    std::vector<std::string> out;
    for (int i = 0; i < n && i < MAXNAMES && ReplayTapping(); i++)
        out.push_back(ReplayString(stream, ""));
    return ReplayTapping() ? out : live;
}

TReplayScope::TReplayScope()
{
    if (R.mode != REPLAY_OFF && std::this_thread::get_id() == R.owner)
        R.scopes++;
}

TReplayScope::~TReplayScope()
{
    if (R.mode == REPLAY_OFF || std::this_thread::get_id() != R.owner || R.scopes == 0)
        return;
    // Only the end of the outermost scope closes the frame.
    if (--R.scopes > 0)
        return;
    if (R.mode == REPLAY_RECORD)
        endrecordframe();
    else if (R.state == PLAY_ON)
        endplayframe();
}

// The counter is not tied to a thread, unlike the scope count.
TReplayOutside::TReplayOutside() { R.outside++; }
TReplayOutside::~TReplayOutside() { R.outside--; }

static void begin(int mode, TReplayChecksum sum)
{
    // Resetting R discards any recording in progress along with its unsent chunk.
    R = TReplayState();
    R.mode = mode;
    R.owner = std::this_thread::get_id();
    R.sum = std::move(sum);
}

void ReplayRecord(TReplaySink sink, TReplayChecksum sum)
{
    begin(REPLAY_RECORD, std::move(sum));
    R.sink = std::move(sink);
}

long long ReplayStopRecording()
{
    if (R.mode != REPLAY_RECORD)
        return 0;
    // A partial chunk is sent with the checksum of the world at this moment.
    if (R.chunk.frames > 0) {
        R.chunk.checksum = R.sum ? R.sum() : 0;
        if (R.sink)
            R.sink(R.chunk);
    }
    long long frames = R.frames;
    R = TReplayState();
    return frames;
}

void ReplayPlay(TReplaySource next, TReplayChecksum sum)
{
    begin(REPLAY_PLAY, std::move(sum));
    R.source = std::move(next);
    // The first frame is loaded at once, so the first scope already reads logged values.
    loadframe();
}

// Outside playback, this reports PLAY_ENDED.
int ReplayPlayState() { return R.mode == REPLAY_PLAY ? R.state : PLAY_ENDED; }
long long ReplayFrames() { return R.frames; }
long long ReplayDivergedAt() { return R.diverged; }
std::string ReplayWhy() { return R.why; }
void ReplayStop() { R = TReplayState(); }
