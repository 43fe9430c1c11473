/*
 * createunitexp builds effects and stores them in the unitexps ring. Each frame, updateunitexps
 * calls update on every entry, which draws the strip while it is in view, sets the sound's volume
 * from viewvolume, and clears the entry once frame reaches iframe. viewvolume also sets the beam
 * sound's volume in combat.
 */
#include "units/effects.h"

#include <cmath>

#include "platform/draw.h"
#include "world/geometry.h"
#include "world/world.h"

std::shared_ptr<tunitexp> createunitexp(int x, int y, int r, int g, int b, const TImageRef &anim,
                                        float frames, int rot, float sp, const TSoundRef &sound,
                                        float sc)
{
    auto e = std::make_shared<tunitexp>();
    e->x = x;
    e->y = y;
    e->r = r;
    e->g = g;
    e->b = b;
    e->anim = anim;
    e->iframe = int(frames);
    e->rot = rot;
    e->sp = sp;
    e->sc = sc;
    TSoundRef snd = sound;
    // Some strips imply their sound or settings. A missing picture implies nothing.
    if (anim && anim == unitexp) {
        snd = unitexpsnd;
    } else if (anim && anim == tel) {
        snd = blipsnd;
    } else if (anim && anim == genexp) {
        e->sp = 1;
        snd = genexpssnd;
    } else if (anim && anim == bexp) {
        e->iframe = 60;
        e->rot = 0;
        e->r = e->g = e->b = 255;
    }
    // Every effect gets a channel, even a silent one, which update then stops and sets volumes on.
    e->ch = AllocateChannel();
    if (snd) {
        // The sound starts silent, and the first update sets its real volume.
        e->ch->SetVolume(0);
        PlaySoundEffect(snd, e->ch);
        PlaySoundEffect(bumsnd);
    }
    e->place = addunitexp(e);
    return e;
}

float viewvolume(float x, float y, float padw, float padh)
{
    if (x >= -camx - padw && x <= SCREENW - camx + padw && y >= -camy - padh &&
        y <= SCREENH - camy + padh)
        return 1;
    // Outside the view, the volume falls with distance from (320 - camx, 240 - camy) in steps of
    // 400 pixels: 800 pixels gives 0.25, and 1000 or more gives silence.
    float q = distance(x, y, 320.0f - camx, 240.0f - camy) / 400;
    if (q <= 0 || 1 / q <= 0.4f)
        return 0;
    return 0.5f / q;
}

int tunitexp::update()
{
    if (frame >= iframe) {
        // The slot is cleared only if it still holds this effect, since the ring may already have
        // reused it.
        if (tableget(unitexps, place).get() == this)
            tableclear(unitexps, place);
        if (ch)
            ch->Stop();
        return 0;
    }
    float w = float(SpriteWidth(anim)), h = float(SpriteHeight(anim));
    float v = viewvolume(float(x), float(y), w, h);
    if (v >= 1) {
        SetColor(r, g, b);
        SetDrawRotation(float(rot));
        int f = (int(frame) / 2) * 2;
        DrawSprite(anim, float(x), float(y), f);
        if (anim && anim == genexp)
            DrawSprite(anim, float(x), float(y), f);
        SetDrawRotation(0);
        SetColor(255, 255, 255);
    }
    if (ch)
        ch->SetVolume(v);
    // The advance grows with the square of timescale, so sp 1 at timescale 2 moves 4 frames.
    frame += sp * timescale * timescale;
    return 1;
}

void updateunitexps()
{
    // Every used entry, not only those up to nounitexps: after the ring
    // wraps, the older effects above it must still run out.
    for (int i = 1; i <= UNITEXPRING; i++) {
        std::shared_ptr<tunitexp> e = unitexps[i];
        if (e)
            e->update();
    }
}

void clickmarker(int x, int y) { createunitexp(x, y, myr, myg, myb, click, 60, 0, 1, nullptr, 1); }
