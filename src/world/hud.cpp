/*
 * Draws the match's heads-up layer each frame and keeps the values it fades between frames.
 * drawinterface runs the parts in a fixed order. The local barracks fill prodtime and prodcount
 * through feedproduction before it runs, drawproduction reads them, and drawinterface then zeroes
 * them. Once the local player has won or lost, drawbanner records the high scores and shows the
 * table. starthud resets the fades and per-match score flags; resethud also empties the table and
 * the buttons.
 */
#include "world/hud.h"

#include <algorithm>
#include <cstdint>

#include "assets/assets.h"
#include "frontend/afis.h"
#include "platform/clock.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "players/player.h"
#include "world/geometry.h"
#include "world/hiscores.h"
#include "world/hudtext.h"
#include "world/screen.h"
#include "world/world.h"

float boardslide;
float buildbar;
float colfade[HUDTYPES];
int prodtime[HUDTYPES];
int prodcount[HUDTYPES];

void starthud()
{
    starthiscores();
    boardslide = 0;
    buildbar = 0;
    for (int k = 0; k < HUDTYPES; k++) {
        colfade[k] = 0;
        prodtime[k] = prodcount[k] = 0;
    }
}

void resethud()
{
    starthud();
    resethiscores();
    clearhudbuttons();
}

void drawmessages()
{
    // The previous font is restored so that the small font does not carry over to later text.
    TFontRef before = GetFont();
    SetFont(smallfont);
    updateafises();
    SetFont(before);
}

// Fades of the interface move by a fixed step per frame, whatever the
// frame time.
static float fadetoward(float v, int up, float step, float top)
{
    if (up)
        return v < top ? v + step : v;
    // Going down clamps at 0. Going up stops only once v reaches top, so it may pass top by less
    // than one step; callers cap that with min.
    return v > 0 ? std::max(0.0f, v - step) : v;
}

void drawscoreboard()
{
    // Holding Tab slides the board in by 5 per frame up to 30, and the names are drawn that far
    // right of 290.
    boardslide = fadetoward(boardslide, KeyHeld(VK_TAB), 5, 30);
    if (boardslide <= 0)
        return;
    int y = 40;
    int last = tablelast(players, noplayers);
    for (int i = 1; i <= last; i++) {
        const TPlayerRef &p = players[i];
        if (!p)
            continue;
        // Dead players keep only the red part of their colour.
        SetColor(p->ur, p->IsDead ? 0 : p->ug, p->IsDead ? 0 : p->ub);
        centretext(p->id + " & " + p->Name, 290 + boardslide, float(y));
        y += 12;
    }
}

// Whole seconds since the match clock started, at least 1.
static int64_t matchseconds()
{
    return std::max<int64_t>(int64_t(Milliseconds() - matchclock) / 1000, 1);
}

void drawclock()
{
    // The clock shares the top of the screen with the build bar and is hidden while the bar shows.
    if (buildbar > 0)
        return;
    int ms = Milliseconds() - matchclock;
    int m = ms / 60000;
    // For example, 125000 ms gives m = 2 and s = 125 - 120 = 5.
    int s = ms / 1000 - 60 * m;
    centretext("[ " + std::to_string(m) + " : " + std::to_string(s) + " ]", 320, 0);
}

int teamof(const std::string &name)
{
    // The key comes from other machines: the whole number after "team ",
    // bounded so that it fits.
    const std::string prefix = "team ";
    // At most 9 digits after the prefix keep t below 10^9, inside int. An empty number or any
    // non-digit gives 0; "team 12" gives 12.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() ||
        name.size() > prefix.size() + 9)
        return 0;
    int t = 0;
    for (size_t i = prefix.size(); i < name.size(); i++) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        t = t * 10 + (name[i] - '0');
    }
    return t;
}

int spectatorwinner(int *living)
{
    int winner = 0, count = 0;
    int last = tablelast(players, noplayers);
    for (int i = 1; i <= last; i++) {
        const TPlayerRef &p = players[i];
        if (!p || p->IsDead)
            continue;
        int t = teamof(p->Name);
        if (t < 1)
            continue;
        // Players without a team key are ignored; a winner exists only when every living keyed
        // player shares one team.
        if (winner && t != winner)
            return 0; // two teams still stand
        winner = t;
        count++;
    }
    // Living is written only when there is a winner.
    if (winner && living)
        *living = count;
    return winner;
}

void drawspectatorline()
{
    int team = spectatorwinner(nullptr);
    if (!team)
        return;
    centretext("team " + std::to_string(team) + " won!", 320, 240);
    SetColor(40, 40, 40);
    centretext("press f7 to exit", 320, 250);
}

static void drawreadout()
{
    if (buildbar > 0)
        return;
    // This dereferences localplayer; drawinterface reaches drawoutcome only when localplayer is
    // set.
    const TPlayer &p = *localplayer;
    SetColor(128, 128, 0);
    centretext("Money : " + std::to_string(int64_t(p.Money)), 320, 10);
    SetColor(0, 128, 128);
    centretext("Energy : " + std::to_string(int64_t(p.energy)), 320, 20);
    SetColor(128, 0, 128);
    // Points per minute, as in the high scores: 900 points after 30 s show 900 / 30 x 60 = 1800.
    centretext("Points : " + std::to_string(p.points / matchseconds() * 60), 320, 30);
}

static void drawbanner(const std::string &text, int won)
{
    // Called on every frame the banner shows; after the first call in a match, recordhiscores
    // returns at once.
    recordhiscores();
    if (!hidescores)
        drawhiscoretable(won);
    SetColor(255, 255, 255);
    centretext(text, 320, 240);
    SetColor(40, 40, 40);
    centretext("press f7 to exit", 320, 250);
    centretext("press f8 to hide", 320, 260);
    // hidescores is cleared by resethud but not by starthud, so the choice lasts into the next
    // match.
    if (KeyPressed(VK_F8))
        hidescores = 1 - hidescores;
}

void drawoutcome()
{
    const TPlayer &me = *localplayer;
    int e = 0, d = 0;
    int last = tablelast(players, noplayers);
    for (int i = 1; i <= last; i++) {
        const TPlayerRef &p = players[i];
        // Opponents are told apart by Name, so any player sharing the local Name is skipped as
        // well.
        if (!p || p->Name == me.Name)
            continue;
        e++;
        // Dead opponents are counted only while the local player lives. With no opponents, e and d
        // are both 0 and the win banner shows.
        if (p->IsDead && !me.IsDead)
            d++;
    }
    if (me.IsDead) {
        drawbanner("You lost!", 0);
        return;
    }
    drawreadout();
    if (d == e)
        drawbanner("You won!", 1);
}

void feedproduction(int type, int waiting, int elapsed, int living)
{
    if (type < 1 || type >= HUDTYPES)
        return;
    prodcount[type] += waiting;
    // Keeps the largest elapsed time still below the type's full build time, and only from
    // barracks with fewer than 3 living units.
    if (living < 3 && elapsed > prodtime[type] && float(elapsed) < buildtime(type))
        prodtime[type] = elapsed;
}

static const TImageRef *const intel[HUDTYPES] = {nullptr, &mitraintel, &kamikazeintel, &tankintel,
                                                 &sniperintel, &laserintel};

void drawproduction()
{
    for (int k = 1; k < HUDTYPES; k++) {
        float y0 = float(100 + 70 * (k - 1));
        // A column fades in by 0.1 per frame while any barracks reported progress this frame, and
        // fades out when none did.
        colfade[k] = fadetoward(colfade[k], prodtime[k] != 0, 0.1f, 1);
        SetColor(myr, myg, myb);
        if (*intel[k])
            DrawSprite(*intel[k], screenx(605), screeny(y0));
        DrawString(std::to_string(prodcount[k]), screenx(615), screeny(y0 + 20));
        if (colfade[k] <= 0)
            continue;
        float f = std::min(colfade[k], 1.0f);
        SetColor(int(myr * f), int(myg * f), int(myb * f));
        if (timerbar)
            DrawSprite(timerbar, screenx(605), screeny(y0 + 30));
        // The bar grows toward 28 pixels as production nears buildtime; half of type 1's 11250 ms
        // gives 14.
        float w = buildtime(k) > 0 ? float(prodtime[k]) * 28 / buildtime(k) : 0;
        DrawRect(screenx(591), screeny(y0 + 29), w, 2);
    }
}

// The tile under the pointer holds something.
static int overobject()
{
    // Negative offsets are rejected before tileat is used, because the division alone would
    // truncate -5 toward 0.
    int i = (mx - camx) / tilesize, j = (my - camy) / tilesize;
    return mx - camx >= 0 && my - camy >= 0 && tileat(i, j) != nullptr;
}

// Draws an image centred on the screen point whatever its handle.
static void drawcentred(const TImageRef &im, float x, float y)
{
    if (!im)
        return;
    // With handle 0, an image 20 wide drawn at x = 100 starts at 90.
    DrawSprite(im, screenx(x - float(SpriteWidth(im) / 2) + SpriteHandleX(im)),
               screeny(y - float(SpriteHeight(im) / 2) + SpriteHandleY(im)));
}

void drawpointer()
{
    SetColor(255, 255, 255);
    // Left Control takes precedence over both other pointers.
    if (KeyHeld(VK_LCONTROL)) {
        drawcentred(plus, float(mx), float(my));
    } else if (!overobject() && attackmode == 0) {
        if (mouse)
            DrawSprite(mouse, screenx(float(mx) + SpriteHandleX(mouse)),
                       screeny(float(my) + SpriteHandleY(mouse)));
    } else {
        // Attack mode shows mouse3; otherwise the pointer is over an object and shows mouse2.
        drawcentred(attackmode ? mouse3 : mouse2, float(mx), float(my));
    }
}

void drawinterface()
{
    drawmessages();
    SetColor(myr, myg, myb);
    drawscoreboard();
    SetColor(myr, myg, myb);
    drawclock();
    // Spectators get only the winning-team line; the outcome and production parts need a local
    // player.
    if (spectating == 1) {
        drawspectatorline();
    } else if (localplayer) {
        drawoutcome();
        drawproduction();
    }
    // These are cleared after drawproduction so that the barracks fill them afresh before the next
    // frame's HUD.
    for (int k = 0; k < HUDTYPES; k++)
        prodtime[k] = prodcount[k] = 0;
    drawbuildbar();
    drawpanel();
    drawpointer();
}
