// A clean world with two sides for the unit tests: player 1 is the local
// user ("home"), player 2 a computer of this machine ("away"). Units are made
// by their factories and driven frame by frame through unitframe.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/startup.h"
#include "assets/assets.h"
#include "assets/catalogue.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "players/player.h"
#include "units/deployunit.h"
#include "units/effects.h"
#include "units/kinds.h"
#include "units/path.h"
#include "world/geometry.h"
#include "world/world.h"

// Loads the named assets into their handles (the effects compare strips).
inline void loadunitassets()
{
    static bool registered = false;
    if (!registered)
        registerembeddedfiles();
    registered = true;
    static const char *names[] = {"tel.bmp", "bexp.png", "biexp.bmp", "texp.bmp", "unitexp.bmp",
                                  "unitiexp.bmp", "click.bmp", "genexp.bmp", "lexp.bmp",
                                  "laserbeam.bmp", "selection1.bmp", "mitrafront.bmp",
                                  "blip.wav", "unitexp.wav", "bum.wav", "lastexp.wav",
                                  "kamexp.wav", "mitexp.wav"};
    for (const char *n : names) {
        const TAsset *a = FindAsset(n);
        if (!a)
            continue;
        if (a->kind == ASSET_STRIP && a->image && !*a->image)
            *a->image = LoadSpriteStrip(a->name, a->cellw, a->cellh, 0, a->frames, a->flags);
        else if (a->kind == ASSET_IMAGE && a->image && !*a->image)
            *a->image = LoadSprite(a->name, a->flags);
        else if (a->kind == ASSET_SOUND && a->sound && !*a->sound)
            *a->sound = LoadSoundEffect(a->name, a->flags ? SOUND_LOOP : 0);
    }
}

class UnitsTest : public ::testing::Test {
protected:
    TPlayerRef home, away;

    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        OpenDisplay(640, 480, 0, 60);
        InputReset();
        ResetSound();
        resetworld();
        resetpath();
        SeedRandom(7);
        loadunitassets();
        myr = 0;
        myg = 200;
        myb = 0;
        home = TPlayer::CPlayer(300, 300, 0, 0, 200, 0, 0, 0, nullptr);
        home->Name = home->id = "home";
        localplayer = home;
        away = TPlayer::CPlayer(3000, 3000, 1, 200, 0, 0, 1, 0, nullptr);
        away->Name = away->id = "away";
        HeadlessAdvanceClock(10000); // the clock well past every timer's 0
    }
    void TearDown() override
    {
        InputReset();
        resetworld();
        resetpath();
        ResetSound();
    }
    // A deployed unit of kind `type` (1..5) for player p at (x, y).
    TUnitRef unit(int type, const TPlayerRef &p, float x, float y) { return deployunit(type, *p, x, y); }
    // A building of p with the given kind tag and life, entered in
    // buildings and its cell; barracks hold units in Units.
    TUnitRef building(const std::string &tag, const TPlayerRef &p, float x, float y,
                      float life = 1000)
    {
        auto b = std::make_shared<TUnit>();
        b->isbuilding = 1;
        b->unittype = tag;
        b->player = p->Name;
        b->compowned = p->place;
        b->x = x;
        b->y = y;
        b->life = life;
        b->maxlife = int(life);
        b->place = tableadd(buildings, nobuildings, TUnitRef(b));
        b->rt = b->place;
        entercell(*b);
        return b;
    }
    void frame(std::initializer_list<TUnitRef> us)
    {
        pathms = 0;
        for (const TUnitRef &u : us)
            if (u)
                unitframe(*u);
        ShowFrame(-1);
    }
};
