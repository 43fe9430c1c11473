// Feeds arbitrary bytes to the replay reader: the file check, the world
// snapshot of the match start, the chunks and the frame records read value
// by value. Whatever the bytes, nothing crashes or reads past a buffer.
#include "platform/replay.h"
#include "platform/replay_file.h"
#include "world/replaymatch.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto file = std::make_shared<TReplayFile>();
    std::string why;
    if (!ParseReplay(std::vector<uint8_t>(data, data + size), *file, why) || !replayopenfile(file, true, why)) {
        resetreplay();
        return 0;
    }
    // Each frame asks every stream once; a mismatch just ends the playback.
    for (int frame = 0; frame < 5000 && ReplayPlayState() == PLAY_ON; frame++) {
        TReplayScope scope;
        ReplayClock(0);
        ReplayInt(RS_INPUT, 0);
        ReplayInt(RS_SOUND, 0);
        std::vector<uint8_t> bytes;
        ReplayBytes(RS_FILES, bytes, false);
        ReplayNames(RS_NET, {});
    }
    resetreplay();
    return 0;
}
