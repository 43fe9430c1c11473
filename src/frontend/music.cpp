/*
 * Loads, checks and plays the WAV files of the music folder. loadmusic lists the folder into the
 * songs table and keeps only the files whose header checksong passes. Once per frame, musicstep
 * picks a song at random when the channel is idle, decodes it on another thread through a future,
 * and starts it on a later frame once the future is ready. resetmusic waits out any decode and
 * empties everything.
 */
#include "frontend/music.h"

#include <chrono>
#include <cstdio>
#include <future>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/replay.h"
#include "platform/sound.h"
#include "platform/wav.h"

std::shared_ptr<TChannel> musicchannel;
int musicskipped;
std::string musicnote;

static std::future<std::shared_ptr<TSound>> decoding;

void allocatemusicchannel()
{
    if (!musicchannel)
        musicchannel = AllocateChannel();
}

std::string checksong(const std::string &path, int *frames)
{
    std::string why;
    auto file = MapFile(path, MAXSONGBYTES, &why);
    if (!file)
        return why == "is too large" ? "is larger than 256 MiB" : why;
    TWavInfo info;
    if (!ParseWAV(file->data, file->size, info))
        return "is not a PCM WAV file";
    // A header that claims more sample data than the file holds marks a file that is cut short.
    if (info.claimed > info.pcmsize)
        return "is cut short";
    if (info.Frames() == 0)
        return "holds no samples";
    if (frames)
        *frames = int(std::min<size_t>(info.Frames(), 0x7fffffff));
    return "";
}

static bool endswithwav(const std::string &name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".wav") == 0;
}

static void skipsong(const std::string &name, const std::string &why)
{
    fprintf(stderr, "vexidor: MUSIC/%s %s: skipped\n", name.c_str(), why.c_str());
    musicskipped++;
}

void loadmusic()
{
    std::string folder = CurrentFolder() + "/MUSIC";
    tablereset(songs, nosongs);
    musicskipped = 0;
    musicnote = "";
    if (FileType(folder) != FILETYPE_DIR && !CreateFolder(folder)) {
        fprintf(stderr, "vexidor: cannot create the folder %s: no music\n", folder.c_str());
        musicnote = "no MUSIC folder and none can be made: no music";
        return;
    }
    for (const std::string &name : ListFolder(folder)) {
        if (name.empty())
            break;
        if (!endswithwav(name))
            continue;
        auto song = std::make_shared<tsong>();
        song->path = folder + "/" + name;
        std::string why = checksong(song->path, &song->frames);
        // A good file found once the table holds MAXSONGS - 1 songs is skipped and counted like a
        // bad one.
        if (why.empty() && nosongs >= MAXSONGS - 1)
            why = "is one song too many (300 are played)";
        if (!why.empty()) {
            skipsong(name, why);
            continue;
        }
        tableadd(songs, nosongs, song);
    }
    if (musicskipped)
        musicnote = std::to_string(musicskipped) + (musicskipped == 1 ? " file" : " files") + " in MUSIC skipped";
}

static std::shared_ptr<TSound> decodesong(std::string path)
{
    auto file = MapFile(path, MAXSONGBYTES);
    auto sound = std::make_shared<TSound>();
    if (file)
        file->WillReadAll();
    if (!file || !DecodeWAV(file->data, file->size, *sound) || sound->Frames() == 0)
        return nullptr;
    return sound;
}

// The music's draws come when the audio device finishes a song: a sequence
// of their own, so the match's sequence does not depend on audio timing.
static TRandomStream musicdraws;

void musicstep()
{
    // nothing here changes the match: a replay neither logs it nor answers it
    TReplayOutside outside;
    if (!musicchannel || nosongs <= 0)
        return;
    if (decoding.valid()) {
        // A zero wait only polls the decode, so a frame never stalls on it.
        if (decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // a file changed since start-up decodes to Null: the next step picks another
        PlaySoundEffect(decoding.get(), musicchannel);
        return;
    }
    if (musicchannel->Playing())
        return;
    // the song that ended goes before the next one is decoded
    musicchannel->Stop();
    musicchannel->sound = nullptr;
    static bool seeded;
    if (!seeded) {
        seeded = true;
        musicdraws.Seed(uint32_t(Milliseconds()));
    }
    // A cleared slot yields null and nothing starts; the next frame draws again.
    auto song = tableget(songs, musicdraws.Int(1, tablelast(songs, nosongs)));
    if (song)
        decoding = std::async(std::launch::async, decodesong, song->path);
}

void resetmusic()
{
    if (decoding.valid())
        decoding.wait();
    decoding = {};
    if (musicchannel) {
        musicchannel->Stop();
        musicchannel->sound = nullptr;
    }
    tablereset(songs, nosongs);
    musicskipped = 0;
    musicnote = "";
}
