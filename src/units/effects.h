// The one animated effect behind every explosion, flash, spark and click
// marker: a strip played once at a world point, in a colour, with a rotation
// and a sound whose volume follows the camera. Effects live in the ring
// `unitexps` and leave nothing behind.
#pragma once
#include <memory>

#include "assets/assets.h"
#include "platform/sound.h"

struct tunitexp {
    int x = 0, y = 0; // world position
    float frame = 0;
    int place = 0; // index in unitexps
    int r = 255, g = 255, b = 255;
    TImageRef anim;
    int iframe = 0; // frame position at which the effect ends
    int rot = 0;
    float sp = 1; // frame advance per frame at timescale 1
    float sc = 1; // stored, not used
    std::shared_ptr<TChannel> ch;

    // Advances, draws and ends the effect; 0 once it has left the list.
    int update();
};

// Creates and registers an effect. Some strips bring their own sound or
// settings (unitexp, tel, genexp, bexp); a sounded effect also plays
// "bum.wav" at full volume.
std::shared_ptr<tunitexp> createunitexp(int x, int y, int r, int g, int b, const TImageRef &anim,
                                        float frames, int rot, float sp, const TSoundRef &sound,
                                        float sc);
// Every live effect, once per frame.
void updateunitexps();
// The marker at an order point, in the local user's colour.
void clickmarker(int x, int y);
// The volume of a sound at a world point: 1 inside the view widened by
// (padw, padh), fading with the distance from the view centre outside it.
float viewvolume(float x, float y, float padw, float padh);
