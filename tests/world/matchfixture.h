// A match on an empty 200 x 200 field with a local player, driven frame by
// frame on the headless backend.
#pragma once
#include "world/worldfixture.h"

#include "maps/maps_fixture.h"

#include "platform/draw.h"
#include "platform/headless/headless.h"
#include "players/player.h"
#include "world/match.h"

class MatchTest : public WorldTest {
protected:
    // A match may end and write the high-score file: each test in its own folder.
    ScratchFolder folder;

    void SetUp() override
    {
        WorldTest::SetUp();
        myr = 200;
        myg = 100;
        myb = 50;
        localplayer = TPlayer::CPlayer(3000, 3000, 0, myr, myg, myb, 0, 0, nullptr);
        InputPointer(320, 240); // away from the scrolling edges
        startmatch();
    }
    // Runs n frames; false as soon as one asks to leave.
    bool frames(int n)
    {
        for (int i = 0; i < n; i++) {
            if (!matchframe())
                return false;
        }
        return true;
    }
    void tap(int vk)
    {
        InputKeyDown(vk);
        frames(1);
        InputKeyUp(vk);
    }
    void type(const std::string &text)
    {
        // The chat line takes one character per frame.
        for (char c : text) {
            InputChar(c);
            frames(1);
        }
    }
};
