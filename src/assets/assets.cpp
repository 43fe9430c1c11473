// Storage of the asset handles declared in assets.h.
#include "assets/assets.h"

// Every handle starts as an empty shared pointer. Start-up's loadasset writes each one through the
// pointer held by its catalogue entry, and resetstartup empties them again.
TFontRef smallfont, font, textfont, bigfont;
TSoundRef mittrsnd, placesnd, salsnd, denysnd, bumsnd, tantexpsnd, sniexpsnd, cantexpsnd,
    genexpssnd, towerexpsnd, blipsnd, rssnd, rs2snd, lastexpsnd, unitexpsnd, mitexpsnd, kamexpsnd;
TImageRef mouse, mouse2, mouse3, bar, bkg, bkg2, cerc, title, mapedim, lum, bkg3, hostgameim,
    joingameim, vxservim, rock2, rembarcolor, colim, mapbar, cgame, jgame, mapinc, mapname,
    savemapim, clearmapim, bookmark, spawnim, lighttrim, stripe, plus, minus, towrem, tilecor,
    closeim, spectateim, addcomputer, playerinfo, lobbyimage, playercolor, blink, timerbar,
    teleporting, shield, sag2, star, sag, start, bat, upi, upgfront, upgback, start2, mine,
    laserbeam, factory, light1, generatorfront, generatorback, baracks, laserfront, laserback,
    kamifront, kamiback, bam, towerback, tower, grid, gridb, mitraback, mitrafront, tankfront,
    tankback, sniperback, sniperfront, selection1, selection2, ub, lb, mb, block1, block2, block3,
    block4, block5, block6, block7, block8, block9, block10, block11, block12, block13, block14,
    block15, block16, block17, block18, block19, block20, block22, block23, block24, block25,
    block26, block27, block28, block29, block30, block31, block32, light19, track, mitupg, lasupg,
    dmgupg, speedupg, lifeupg, mitraintel, kamikazeintel, tankintel, sniperintel, laserintel,
    buibar;
// Loaded in the background, a strip's handle is set by deferpreloaded before all its pages have
// arrived.
TImageRef scolcre, towput, genput, genexp, tel, iexp, minei, bzexp, bexp, lexp, texp, biexp,
    unitexp, unitiexp, click, buyetxp1, buyetxp2;
// fillblockkinds fills these from blockkindfiles by copying the block handles, so a kind shares
// the same image as its blockN handle. A kind whose file has no entry or no handle stays empty.
TImageRef blockkinds[NOBLOCKKINDS];
