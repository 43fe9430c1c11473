// Music: the WAV files of the folder MUSIC beside the game, played one after
// another in random order on a channel of their own. The folder is the
// user's, so every file is checked at start-up and a bad one is left out;
// a song is decoded only when it is chosen, on a thread of its own, and only
// one decoded song is held at a time.
#pragma once
#include <memory>
#include <string>

#include "world/world.h"

class TChannel;

// A playable file of the music folder.
struct tsong {
    std::string path;
    int frames = 0; // sample frames its header promises
};

enum { MAXSONGBYTES = 256 << 20 };

extern std::shared_ptr<TChannel> musicchannel; // reserved at start-up
// Files of MUSIC left out at start-up, and the line the main menu shows
// about them (or about a folder that could not be made); "" when all is well.
extern int musicskipped;
extern std::string musicnote;

// Reserves the music channel.
void allocatemusicchannel();
// Lists and checks the music folder into `songs`; creates the folder when
// it does not exist.
void loadmusic();
// Once per frame: when nothing plays, choose the next song, and start it as
// soon as its decoding is done.
void musicstep();
// Why `path` cannot be played, "" when it can; reads only the file's header.
std::string checksong(const std::string &path, int *frames = nullptr);
// Waits for a decoding in flight, stops the music and forgets the songs.
void resetmusic();
