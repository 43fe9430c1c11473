// Asset handles: one global per loaded picture, strip, sound and font, set
// once by start-up and kept for the whole process. Images and strips are
// named after their file ("bkg.bmp" -> bkg, "bexp.png" -> bexp), sounds after
// their file plus "snd" ("deny.wav" -> denysnd). Exceptions: close.bmp ->
// closeim (close() is taken), START2.bmp -> start2, the second load of
// grid.bmp -> gridb. Names that are loaded but not embedded have no handle.
#pragma once
#include <memory>

struct TImage;
struct TSound;
struct TFont;

using TImageRef = std::shared_ptr<TImage>;
using TSoundRef = std::shared_ptr<TSound>;
using TFontRef = std::shared_ptr<TFont>;

// Fonts: smallfont ca.ttf 12 px, font font.ttf 12 px (not used), textfont
// font.ttf 12 px, bigfont font33.ttf 18 px.
extern TFontRef smallfont, font, textfont, bigfont;

// Sound effects; mittrsnd and lastexpsnd loop.
extern TSoundRef mittrsnd, placesnd, salsnd, denysnd, bumsnd, tantexpsnd, sniexpsnd, cantexpsnd,
    genexpssnd, towerexpsnd, blipsnd, rssnd, rs2snd, lastexpsnd, unitexpsnd, mitexpsnd, kamexpsnd;

// Single images.
extern TImageRef mouse, mouse2, mouse3, bar, bkg, bkg2, cerc, title, mapedim, lum, bkg3,
    hostgameim, joingameim, vxservim, rock2, rembarcolor, colim, mapbar, cgame, jgame, mapinc,
    mapname, savemapim, clearmapim, bookmark, spawnim, lighttrim, stripe, plus, minus, towrem,
    tilecor, closeim, spectateim, addcomputer, playerinfo, lobbyimage, playercolor, blink,
    timerbar, teleporting, shield, sag2, star, sag, start, bat, upi, upgfront, upgback, start2,
    mine, laserbeam, factory, light1, generatorfront, generatorback, baracks, laserfront,
    laserback, kamifront, kamiback, bam, towerback, tower, grid, gridb, mitraback, mitrafront,
    tankfront, tankback, sniperback, sniperfront, selection1, selection2, ub, lb, mb, block1,
    block2, block3, block4, block5, block6, block7, block8, block9, block10, block11, block12,
    block13, block14, block15, block16, block17, block18, block19, block20, block22, block23,
    block24, block25, block26, block27, block28, block29, block30, block31, block32, light19,
    track, mitupg, lasupg, dmgupg, speedupg, lifeupg, mitraintel, kamikazeintel, tankintel,
    sniperintel, laserintel, buibar;

// Animation strips.
extern TImageRef scolcre, towput, genput, genexp, tel, iexp, minei, bzexp, bexp, lexp, texp, biexp,
    unitexp, unitiexp, click, buyetxp1, buyetxp2;

// Picture of each terrain block kind 0..28.
enum { NOBLOCKKINDS = 29 };
extern TImageRef blockkinds[NOBLOCKKINDS];
