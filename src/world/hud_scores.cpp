// The high-score table under the end-of-match banner.
#include "world/hud.h"

#include "platform/draw.h"
#include "platform/random.h"
#include "world/hiscores.h"
#include "world/hudtext.h"
#include "world/world.h"

static void rankcolour(int rank)
{
    // MAXSCORES is 10, so only rank 10 reaches the last colour.
    if (rank <= 3)
        SetColor(255, 255, 64);
    else if (rank <= 6)
        SetColor(192, 192, 192);
    else if (rank <= 9)
        SetColor(128, 64, 64);
    else
        SetColor(0, 128, 64);
}

// The local player's row flickers: green after a win, any colour after a loss.
static void flicker(int won)
{
    if (won)
        SetColor(0, int(255 * RandomFloat(0.75f, 1)), 0);
    else
        SetColor(RandomInt(100, 255), RandomInt(100, 255), RandomInt(100, 255));
}

void drawhiscoretable(int won)
{
    for (int r = 1; r <= hiscorecount && r < MAXHISCORES; r++) {
        const ths *h = hiscores[r].get();
        if (!h)
            continue;
        // Rows are matched by score, not by player, so every row equal to the local score
        // flickers. None flicker when myscoreset is 0.
        if (myscoreset && h->score == myscore)
            flicker(won);
        else
            rankcolour(r);
        // Rows start at 285 and sit 15 apart, below the banner lines at 240 to 260.
        float y = float(270 + 15 * r);
        int seconds = h->time / 1000;
        righttext(std::to_string(r) + ".   " + h->name, 220, y);
        // Time is in ms: 125000 gives 125 s, printed as 2:5 because the seconds are not padded.
        centretext(std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60), 320, y);
        lefttext(std::to_string(h->score), 370, y);
    }
}
