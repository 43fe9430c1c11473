// --replay: a recorded match played on the headless backend as fast as the
// CPU allows, its outcome printed as for a played match. With --verify the
// exit status says whether every checksum matched.
#include <cstdio>

#include "platform/replay.h"
#include "platform/replay_file.h"
#include "sim.h"
#include "world/replaymatch.h"

int simreplay(const TSimArgs &given)
{
    std::string why;
    auto file = ReadReplay(given.replay, why);
    if (!file) {
        std::fprintf(stderr, "vexidor-sim: %s: %s\n", given.replay.c_str(), why.c_str());
        return 2;
    }
    // checking another build against a recording is what this is for
    if (file->header.build != ReplayBuildId())
        std::fprintf(stderr, "vexidor-sim: recorded by build %s, this is %s\n", file->header.build.c_str(),
                     ReplayBuildId().c_str());
    if (!replayopenfile(file, true, why)) {
        std::fprintf(stderr, "vexidor-sim: %s: %s\n", given.replay.c_str(), why.c_str());
        return 2;
    }
    TSimArgs a = given;
    a.frames = file->frames + 1;
    a.speed = 0;
    TSimResult r = runsimmatch(a, file->header.map, 0, 0);
    int state = ReplayPlayState();
    long long at = ReplayDivergedAt();
    std::string reason = ReplayWhy();
    ReplayStop();
    printresult(r, a.json);
    if (state == PLAY_DIVERGED) {
        std::fprintf(stderr, "vexidor-sim: the playback diverged at frame %lld of %lld: %s\n", at, file->frames,
                     reason.c_str());
        return given.verify ? 1 : 0;
    }
    if (given.verify)
        std::fprintf(stderr, "vexidor-sim: %lld frames, every checksum matches\n", file->frames);
    return 0;
}
