/*
 * Draws one lobby row: a glow sprite when glow is positive, then the frame and colour swatch in
 * the row's colour, the label ending just left of x and the number centred on x.
 */
#include <string>

#include "assets/assets.h"
#include "net/lobby.h"
#include "platform/draw.h"

void drawlobbyrow(float x, float y, int, const std::string &label, int number, int r, int g, int b, float glow,
                  int spectator)
{
    if (glow > 0) {
        // glow scales each component, so glow 128 turns 255 into 128.
        SetColor(int(r * glow / 255), int(g * glow / 255), int(b * glow / 255));
        DrawSprite(blink, x, y);
    }
    SetColor(r, g, b);
    DrawSprite(playerinfo, x - 140, y);
    DrawSprite(playercolor, x + 150, y + 3);
    SetFont(bigfont);
    std::string text = spectator ? "OBS!  " + label : label;
    DrawString(text, x - 45 - float(StringWidth(text)), y - float(StringHeight(text) / 2));
    if (number >= 0) { // none for a machine that has no team yet
        std::string n = std::to_string(number);
        DrawString(n, x - float(StringWidth(n) / 2), y - float(StringHeight(n) / 2));
    }
    // Back to white so later drawing is not tinted by this row's colour.
    SetColor(255, 255, 255);
}
