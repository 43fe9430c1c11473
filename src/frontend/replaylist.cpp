/*
 * Builds and runs the replay list screen. listreplays scans the replays folder for names ending in
 * .vxrep and sorts them in reverse so the newest comes first. It then reads each file's header
 * into one TReplayEntry of the global replaylist. replaylistframe handles one frame of keys, keeps
 * chosen and top inside the list, hands the chosen file to watchreplay on Return, and redraws
 * through drawlist and row. replaylistscreen clears keys, lists the folder, and runs frames until
 * Escape makes replaylistframe return 0.
 */
#include "frontend/replaylist.h"

#include <algorithm>
#include <ctime>

#include "assets/assets.h"
#include "frontend/afis.h"
#include "frontend/replayview.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/input.h"
#include "world/replaymatch.h"
#include "world/world.h"

TReplayList replaylist;

namespace {

// Sixteen rows of 22 pixels are shown, the first at y 80; top scrolls so that chosen stays among
// them.
enum { ROWS = 16, ROWH = 22, TOP = 80 };

std::string players(const TReplayHeader &h)
{
    std::string s;
    for (const TReplayPlayerInfo &p : h.players) {
        if (p.spectator)
            continue;
        // Spectators are left out and the ids are joined with commas; a recording with only
        // spectators, or no players, reads as a dash.
        s += (s.empty() ? "" : ", ") + p.id;
    }
    return s.empty() ? "-" : s;
}

TReplayEntry entry(const std::string &name)
{
    TReplayEntry e;
    e.file = name;
    std::string why;
    auto f = ReadReplay(std::string(REPLAYFOLDER) + "/" + name, why);
    // A file ReadReplay refuses still gets an entry, but only file and refused are filled; row
    // tells such entries apart by their empty date.
    if (!f) {
        e.refused = why;
        return e;
    }
    std::time_t t = std::time_t(f->header.when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &tm);
    e.date = date;
    e.map = f->header.map;
    e.players = players(f->header);
    e.length = replayclock(f->frames);
    // A readable file from another build keeps its date, map and players but is marked refused, so
    // row draws it in full with the reason beside it.
    if (f->header.build != ReplayBuildId())
        e.refused = "another build";
    return e;
}

void row(const TReplayEntry &e, int y, bool chosen)
{
    int glow = chosen ? 255 : 150;
    SetColor(glow, glow, chosen ? 255 : 200);
    if (chosen)
        DrawString(">", 14, float(y));
    if (!e.refused.empty() && e.date.empty()) {
        DrawString(e.file + ": " + e.refused, 30, float(y));
        return;
    }
    DrawString(e.date, 30, float(y));
    DrawString(e.map, 170, float(y));
    // A player list over 34 characters is cut to 32 plus two dots, so the column never holds more
    // than 34 characters.
    std::string who = e.players.size() > 34 ? e.players.substr(0, 32) + ".." : e.players;
    DrawString(who, 290, float(y));
    DrawString(e.length, 580, float(y));
    if (!e.refused.empty()) {
        SetColor(160, 60, 60);
        // The reason is right-aligned to end at x 520, before the length column at 580.
        DrawString("(" + e.refused + ")", 520 - StringWidth("(" + e.refused + ")"), float(y));
    }
}

void drawlist()
{
    TReplayList &L = replaylist;
    SetDrawOrigin(0, 0);
    SetFont(textfont);
    SetColor(128, 255, 255);
    DrawString("replays", 30, 30);
    SetFont(smallfont);
    SetColor(90, 90, 90);
    DrawString("up/down choose   return watch   esc back", 30, 56);
    if (L.entries.empty()) {
        SetColor(150, 150, 150);
        DrawString("no replays yet: every match is recorded into the folder \"" REPLAYFOLDER "\"", 30, TOP);
    }
    // At most ROWS entries are drawn, starting from top; entry i is drawn (i - top) rows below
    // TOP.
    for (int i = L.top; i < int(L.entries.size()) && i < L.top + ROWS; i++)
        row(L.entries[size_t(i)], TOP + (i - L.top) * ROWH, i == L.chosen);
    SetColor(255, 255, 255);
    updateafises();
}

void watchchosen()
{
    TReplayList &L = replaylist;
    if (L.chosen < 0 || L.chosen >= int(L.entries.size()))
        return;
    std::string why;
    // Keys are cleared before watching and again after, so the Return that opened the replay and
    // the keys pressed while watching do not reach the other screen.
    ClearKeys();
    if (!watchreplay(std::string(REPLAYFOLDER) + "/" + L.entries[size_t(L.chosen)].file, why))
        tafis::cafis("cannot watch this replay: " + why, 255, 80, 80, 1, 0);
    ClearKeys();
    ClearMouse();
}

} // namespace

void listreplays()
{
    // A fresh TReplayList also puts chosen and top back on the first row.
    replaylist = TReplayList();
    std::vector<std::string> names;
    // Only names longer than the six-character extension, not starting with a dot and ending in
    // .vxrep are kept.
    for (const std::string &n : ListFolder(REPLAYFOLDER))
        if (n.size() > 6 && n[0] != '.' && n.compare(n.size() - 6, 6, ".vxrep") == 0)
            names.push_back(n);
    std::sort(names.rbegin(), names.rend()); // the names start with the date
    for (const std::string &n : names)
        replaylist.entries.push_back(entry(n));
}

int replaylistframe()
{
    TReplayList &L = replaylist;
    if (KeyPressed(VK_ESCAPE))
        return 0;
    int n = int(L.entries.size());
    if (KeyPressed(VK_DOWN))
        L.chosen = std::min(L.chosen + 1, n - 1);
    if (KeyPressed(VK_UP))
        L.chosen = std::max(L.chosen - 1, 0);
    // With an empty list, Down makes chosen -1 (min of 1 and -1); this puts it back to 0, and
    // watchchosen then finds no entry to open.
    L.chosen = std::max(L.chosen, 0);
    // top is kept between chosen - ROWS + 1 (not below 0) and chosen, so the chosen row stays on
    // screen; with chosen 20 and top 0, top becomes 5 and rows 5..20 are shown.
    L.top = std::clamp(L.top, std::max(L.chosen - ROWS + 1, 0), L.chosen);
    if (KeyPressed(VK_RETURN))
        watchchosen();
    drawlist();
    ShowFrame(-1);
    Cls();
    return 1;
}

void replaylistscreen()
{
    ClearKeys();
    listreplays();
    while (replaylistframe()) {
    }
    ClearKeys();
}
