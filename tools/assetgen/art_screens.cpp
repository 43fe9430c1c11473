// Screen backgrounds, the title and the labelled buttons.
#include <cmath>

#include "art.h"

// Drawn additively over every frame, so it stays faint: a thin frame, corner
// brackets and the box of the minimap corner (0,380)-(100,480).
static void Bkg(cairo_t *cr, int w, int h)
{
    // A thin border 1.5 pixels in from every edge.
    cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
    NeonStroke(cr, 0.12, 0.16, 0.22, 1, 2);
    cairo_new_path(cr);
    const double c = 22;
    double corners[4][2] = {{4, 4}, {w - 4.0, 4}, {w - 4.0, h - 4.0}, {4, h - 4.0}};
    // Corners go top-left, top-right, bottom-right, bottom-left, with arms 22 long. Indices 1 and
    // 2 send the horizontal arm left, and 2 and 3 send the vertical arm up. So i = 2 runs from (w
    // - 26, h - 4) to (w - 4, h - 4) to (w - 4, h - 26).
    for (int i = 0; i < 4; i++) {
        double x = corners[i][0], y = corners[i][1];
        double dx = i == 1 || i == 2 ? -c : c, dy = i >= 2 ? -c : c;
        cairo_move_to(cr, x + dx, y);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x, y + dy);
    }
    NeonStroke(cr, 0.25, 0.35, 0.5, 1.5, 3);
    cairo_new_path(cr);
    // Uses fixed coordinates, not scaled by w or h.
    cairo_rectangle(cr, 0.5, 380.5, 100, 99);
    NeonStroke(cr, 0.22, 0.3, 0.45, 1, 3);
    cairo_new_path(cr);
}

static void Stars(cairo_t *cr, int w, int h, int n, uint64_t seed, double bright)
{
    // Each star is one pixel at a truncated random position. Its brightness is 0.2 to 1 times
    // bright, with blue raised by 10%.
    TRng rng(seed);
    for (int i = 0; i < n; i++) {
        double x = rng.Range(0, w), y = rng.Range(0, h), b = rng.Range(0.2, 1) * bright;
        cairo_rectangle(cr, (int)x, (int)y, 1, 1);
        SetRGB(cr, b, b, b * 1.1);
        cairo_fill(cr);
    }
}

// Main menu: a neon grid floor running to a glowing horizon under stars.
static void Bkg2(cairo_t *cr, int w, int h)
{
    // h * 0.55 is cut to an int on the call, so the stars stay above the horizon at 0.58 h.
    Stars(cr, w, h * 0.55, 160, 2, 0.8);
    double horizon = h * 0.58, vx = w / 2.0;
    GlowDot(cr, vx, horizon, 260, 0.5, 0.1, 0.6, 0.6);
    // 29 rays leave the horizon 6 pixels apart around the centre and reach the bottom 90 apart,
    // which gives the perspective fan.
    for (int i = -14; i <= 14; i++) {
        cairo_move_to(cr, vx + i * 6, horizon);
        cairo_line_to(cr, vx + i * 90, h);
    }
    NeonStroke(cr, 0.1, 0.5, 0.8, 1, 2);
    cairo_new_path(cr);
    for (int i = 0; i < 12; i++) {
        // t = (i / 11)^2.2 crowds the cross lines toward the horizon. i = 0 lies on it and i = 11
        // at the bottom; i = 5 gives t ≈ 0.18, about 36 pixels below it when h = 480.
        double t = pow(i / 11.0, 2.2), y = horizon + t * (h - horizon);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    NeonStroke(cr, 0.6, 0.15, 0.7, 1, 2);
    cairo_new_path(cr);
    // The horizon line goes last so it lies over the rays and cross lines.
    cairo_move_to(cr, 0, horizon);
    cairo_line_to(cr, w, horizon);
    NeonStroke(cr, 0.9, 0.4, 1, 1.5, 6);
    cairo_new_path(cr);
}

// Map chooser: a faint hexagon lattice with a cool vignette.
static void Bkg3(cairo_t *cr, int w, int h)
{
    // Pointy-topped hexagons of radius 26: columns are r√3 apart, rows 1.5r apart, and odd rows
    // shift by half a column. col starts at -1 and both loops run one cell past the edge, so the
    // border cells are covered.
    const double r = 26, dx = r * 1.732;
    for (int row = 0; row * r * 1.5 < h + r; row++)
        for (int col = -1; col * dx < w + dx; col++) {
            double x = col * dx + (row % 2) * dx / 2, y = row * r * 1.5;
            for (int i = 0; i < 6; i++) {
                // Vertices sit at 30 + 60i degrees; since y grows downward, the 90-degree vertex
                // is the bottom point.
                double a = M_PI / 6 + i * M_PI / 3;
                if (i == 0)
                    cairo_move_to(cr, x + cos(a) * r, y + sin(a) * r);
                else
                    cairo_line_to(cr, x + cos(a) * r, y + sin(a) * r);
            }
            cairo_close_path(cr);
        }
    // All hexagons share one path and one stroke.
    cairo_set_line_width(cr, 1);
    SetRGB(cr, 0.05, 0.16, 0.22);
    cairo_stroke(cr);
    GlowDot(cr, w / 2.0, h / 2.0, 380, 0.05, 0.2, 0.3, 0.5);
}

// Lobby: two dark panels under a violet glow.
static void LobbyImage(cairo_t *cr, int w, int h)
{
    Stars(cr, w, h, 120, 3, 0.5);
    GlowDot(cr, w / 2.0, 0, 420, 0.35, 0.1, 0.45, 0.55);
    // The panels sit at fixed heights: y 60 to 310 and 330 to 460.
    RoundRect(cr, 20, 60, w - 40, 250, 10);
    SolidFill(cr, 0.04, 0.03, 0.08);
    NeonStroke(cr, 0.35, 0.2, 0.6, 1, 4);
    cairo_new_path(cr);
    RoundRect(cr, 20, 330, w - 40, 130, 10);
    SolidFill(cr, 0.03, 0.04, 0.08);
    NeonStroke(cr, 0.2, 0.3, 0.6, 1, 4);
    cairo_new_path(cr);
}

static void Title(cairo_t *cr, int w, int h)
{
    cairo_move_to(cr, 20, h - 5.5);
    cairo_line_to(cr, w - 20, h - 5.5);
    NeonStroke(cr, 0.9, 0.2, 0.8, 1, 4);
    cairo_new_path(cr);
    NeonText(cr, "VEXIDOR", FACE_BOLD, 40, w / 2.0, h / 2.0 - 3, 0.2, 0.85, 1, 9);
}

// The colour arrives as 0..255 template arguments and is scaled to 0..1 for Button; 60, 255, 140
// gives about 0.24, 1, 0.55.
template <int R, int G, int B> static void Buttoned(cairo_t *cr, int w, int h, const char *label)
{
    Button(cr, w, h, label, R / 255.0, G / 255.0, B / 255.0);
}

// Defines a static draw function with the (cr, w, h) signature the table expects, fixing the label
// and colour.
#define BUTTON(fn, label, r, g, b) \
    static void fn(cairo_t *cr, int w, int h) { Buttoned<r, g, b>(cr, w, h, label); }
BUTTON(Start, "start", 60, 255, 140)
BUTTON(Start2, "START", 60, 255, 140)
BUTTON(MapEd, "map editor", 80, 200, 255)
BUTTON(HostGame, "host game", 255, 170, 60)
BUTTON(JoinGame, "join game", 80, 200, 255)
BUTTON(VxServ, "server list", 200, 120, 255)
BUTTON(AddComputer, "add computer", 255, 170, 60)
BUTTON(Spectate, "spectate", 200, 120, 255)
BUTTON(SaveMap, "save", 60, 255, 140)
BUTTON(ClearMap, "clear", 255, 80, 90)
#undef BUTTON

// A panel with a title bar, for the create and join boxes.
static void Panel(cairo_t *cr, int w, int h, const char *label, double r, double g, double b)
{
    // The title divider at y = 40.5 sits below the label drawn at y = 24.
    RoundRect(cr, 6, 6, w - 12, h - 12, 10);
    SolidFill(cr, r * 0.06, g * 0.06, b * 0.06);
    NeonStroke(cr, r, g, b, 1.2, 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 40.5);
    cairo_line_to(cr, w - 14, 40.5);
    NeonStroke(cr, r * 0.5, g * 0.5, b * 0.5, 1, 2);
    cairo_new_path(cr);
    NeonText(cr, label, FACE_BOLD, 18, w / 2.0, 24, r, g, b, 3);
}

static void CGame(cairo_t *cr, int w, int h) { Panel(cr, w, h, "create game", 1, 0.65, 0.25); }
static void JGame(cairo_t *cr, int w, int h) { Panel(cr, w, h, "join game", 0.3, 0.8, 1); }

// Same layout as the other tables, ended by an all-null entry.
const TArt screenart[] = {
    {"bkg.bmp", Bkg, nullptr, nullptr},
    {"bkg2.png", Bkg2, nullptr, nullptr},
    {"bkg3.png", Bkg3, nullptr, nullptr},
    {"lobbyimage.bmp", LobbyImage, nullptr, nullptr},
    {"title.bmp", Title, nullptr, nullptr},
    {"start.bmp", Start, nullptr, nullptr},
    {"START2.bmp", Start2, nullptr, nullptr},
    {"mapedim.bmp", MapEd, nullptr, nullptr},
    {"hostgameim.bmp", HostGame, nullptr, nullptr},
    {"joingameim.bmp", JoinGame, nullptr, nullptr},
    {"vxservim.bmp", VxServ, nullptr, nullptr},
    {"addcomputer.bmp", AddComputer, nullptr, nullptr},
    {"spectateim.bmp", Spectate, nullptr, nullptr},
    {"savemapim.bmp", SaveMap, nullptr, nullptr},
    {"clearmapim.bmp", ClearMap, nullptr, nullptr},
    {"cgame.bmp", CGame, nullptr, nullptr},
    {"jgame.bmp", JGame, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};
