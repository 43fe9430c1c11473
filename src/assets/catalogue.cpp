/*
 * Lists every file start-up loads, one entry per loading step, indexed from 1 so that an entry's
 * index equals its order number. Small constexpr builders fill in each kind's fields, keeping the
 * table to one line per file. Each entry points at the global handle that loadassets writes.
 * Missing and MissingStrip stand for names with no embedded file: they still take a loading step
 * but fill no handle. blockkindfiles maps terrain kinds to file names, and FindAsset resolves a
 * name to its entry.
 */
#include "assets/catalogue.h"

#include <cstring>

#include "assets/assets.h"

namespace {

// A font entry carries its pixel size in the size field and its handle in the last (font) slot.
// With both handle coordinates at -1, setfixedhandles passes it by, and with null image and sound
// slots loadasset writes only the font.
constexpr TAsset Font(int order, const char *name, int size, TFontRef *handle)
{
    // Field order: order, name, kind, format, the whole picture's width and height, one frame's
    // width and height, the frame count, flags, font size, handle x and y, then the image, sound
    // and font handles.
    return {order, name, ASSET_FONT, FMT_TTF, 0, 0, 0, 0, 0, 0, size, -1, -1, nullptr, nullptr, handle};
}

// loop is stored in flags, and loadasset turns any non-zero value into SOUND_LOOP. Here only
// mittr.wav and lastexp.wav pass 1.
constexpr TAsset Sound(int order, const char *name, int loop, TSoundRef *handle)
{
    return {order, name, ASSET_SOUND, FMT_WAV, 0, 0, 0, 0, 0, loop, 0, -1, -1, nullptr, handle, nullptr};
}

// A single picture is one frame covering the whole image, so the frame size repeats w and h and
// the count is 1. hx and hy of -1 set no fixed handle. Values of 0 or more are applied after
// loading by setfixedhandles, for example 28, 22 for laserfront.
constexpr TAsset Image(int order, const char *name, int format, int w, int h, int flags, int hx,
                       int hy, TImageRef *handle)
{
    // flags pass through unchanged; bkg2.png is the only image that sets them, to 3.
    return {order, name, ASSET_IMAGE, format, w, h, w, h, 1, flags, 0, hx, hy, handle, nullptr, nullptr};
}

// Strips are a single column of square cells, PNG RGB.
constexpr TAsset Strip(int order, const char *name, int cell, int frames, int sheeth, int hx,
                       int hy, TImageRef *handle)
{
    // The sheet is cell pixels wide and sheeth tall, holding frames cells of cell x cell each. In
    // every strip but lexp.bmp, sheeth is one cell more than the frames take: scolcre.bmp has 30 x
    // 100 + 100 = 3100, and bzexp.bmp has 180 x 200 + 200 = 36200.
    return {order, name, ASSET_STRIP, FMT_PNGRGB, cell, sheeth, cell, cell, frames, 0, 0, hx, hy,
            handle, nullptr, nullptr};
}

// An image name with no embedded file has FMT_NONE, no size and no handle. loadasset finds a null
// image pointer and loads nothing, yet loadassets still counts a step for it.
constexpr TAsset Missing(int order, const char *name)
{
    return {order, name, ASSET_IMAGE, FMT_NONE, 0, 0, 0, 0, 1, 0, 0, -1, -1, nullptr, nullptr, nullptr};
}

// Like Missing, but for a strip: it keeps its frame count and a 100 x 100 cell, while the sheet
// size stays 0 and there is no handle.
constexpr TAsset MissingStrip(int order, const char *name, int frames)
{
    return {order, name, ASSET_STRIP, FMT_NONE, 0, 0, 100, 100, frames, 0, 0, -1, -1, nullptr, nullptr,
            nullptr};
}

} // namespace

// Entry 0 is empty so that catalogue[i] has order i; the loops over the table run from 1 to
// NOASSETS and never meet its null name. Start-up loads the entries in this order. ca.ttf must
// stay first, since it is loaded before the loop so that the loading screen can write, and images
// from bkg.bmp on are drawn about their centre. grid.bmp is listed twice, for grid and gridb, and
// font.ttf twice at the same size, for font and textfont.
const TAsset catalogue[NOASSETS + 1] = {
    {},
    Font(1, "ca.ttf", 12, &smallfont),
    Sound(2, "mittr.wav", 1, &mittrsnd),
    Sound(3, "place.wav", 0, &placesnd),
    Sound(4, "sal.wav", 0, &salsnd),
    Sound(5, "deny.wav", 0, &denysnd),
    Sound(6, "bum.wav", 0, &bumsnd),
    Sound(7, "tantexp.wav", 0, &tantexpsnd),
    Sound(8, "sniexp.wav", 0, &sniexpsnd),
    Sound(9, "cantexp.wav", 0, &cantexpsnd),
    Sound(10, "genexps.wav", 0, &genexpssnd),
    Sound(11, "towerexp.wav", 0, &towerexpsnd),
    Sound(12, "blip.wav", 0, &blipsnd),
    Sound(13, "rs.wav", 0, &rssnd),
    Sound(14, "rs2.wav", 0, &rs2snd),
    Sound(15, "lastexp.wav", 1, &lastexpsnd),
    Sound(16, "unitexp.wav", 0, &unitexpsnd),
    Sound(17, "mitexp.wav", 0, &mitexpsnd),
    Sound(18, "kamexp.wav", 0, &kamexpsnd),
    Font(19, "font.ttf", 12, &font),
    Font(20, "font.ttf", 12, &textfont),
    Font(21, "font33.ttf", 18, &bigfont),
    Missing(22, "map.bmp"),
    Missing(23, "inter.bmp"),
    Image(24, "mouse.bmp", FMT_BMP8, 4, 11, 0, -1, -1, &mouse),
    Image(25, "mouse2.bmp", FMT_BMP8, 30, 60, 0, -1, -1, &mouse2),
    Image(26, "mouse3.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &mouse3),
    Missing(27, "selbox.bmp"),
    Missing(28, "creatingunit.bmp"),
    Image(29, "bar.bmp", FMT_BMP8, 100, 40, 0, -1, -1, &bar),
    Image(30, "bkg.bmp", FMT_BMP8, 640, 480, 0, -1, -1, &bkg),
    Image(31, "bkg2.png", FMT_PNGPAL, 640, 480, 3, -1, -1, &bkg2),
    Image(32, "cerc.bmp", FMT_BMP8, 225, 225, 0, -1, -1, &cerc),
    Image(33, "title.bmp", FMT_BMP8, 400, 50, 0, -1, -1, &title),
    Image(34, "mapedim.bmp", FMT_BMP8, 200, 50, 0, -1, -1, &mapedim),
    Image(35, "lum.bmp", FMT_BMP8, 140, 100, 0, -1, -1, &lum),
    Image(36, "bkg3.png", FMT_PNGPAL, 640, 480, 0, -1, -1, &bkg3),
    Image(37, "hostgameim.bmp", FMT_BMP8, 200, 50, 0, -1, -1, &hostgameim),
    Image(38, "joingameim.bmp", FMT_BMP8, 200, 50, 0, -1, -1, &joingameim),
    Image(39, "vxservim.bmp", FMT_BMP8, 200, 50, 0, -1, -1, &vxservim),
    Image(40, "rock2.bmp", FMT_BMP8, 100, 100, 0, -1, -1, &rock2),
    Image(41, "rembarcolor.bmp", FMT_BMP8, 30, 10, 0, -1, -1, &rembarcolor),
    Image(42, "colim.bmp", FMT_BMP8, 100, 82, 0, -1, -1, &colim),
    Image(43, "mapbar.bmp", FMT_BMP8, 510, 40, 0, -1, -1, &mapbar),
    Image(44, "cgame.bmp", FMT_BMP8, 280, 230, 0, -1, -1, &cgame),
    Image(45, "jgame.bmp", FMT_BMP8, 280, 230, 0, -1, -1, &jgame),
    Image(46, "mapinc.bmp", FMT_BMP8, 120, 120, 0, -1, -1, &mapinc),
    Image(47, "mapname.bmp", FMT_BMP8, 150, 35, 0, -1, -1, &mapname),
    Image(48, "savemapim.bmp", FMT_BMP8, 80, 30, 0, -1, -1, &savemapim),
    Image(49, "clearmapim.bmp", FMT_BMP8, 80, 30, 0, -1, -1, &clearmapim),
    Image(50, "bookmark.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &bookmark),
    Image(51, "spawnim.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &spawnim),
    Image(52, "lighttrim.bmp", FMT_BMP8, 73, 29, 0, -1, -1, &lighttrim),
    Image(53, "stripe.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &stripe),
    Image(54, "plus.bmp", FMT_BMP8, 12, 12, 0, -1, -1, &plus),
    Image(55, "minus.bmp", FMT_BMP8, 12, 12, 0, -1, -1, &minus),
    Image(56, "towrem.bmp", FMT_BMP8, 59, 60, 0, -1, -1, &towrem),
    Image(57, "tilecor.bmp", FMT_BMP8, 360, 220, 0, -1, -1, &tilecor),
    Image(58, "close.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &closeim),
    Strip(59, "scolcre.bmp", 100, 30, 3100, -1, -1, &scolcre),
    Image(60, "spectateim.bmp", FMT_BMP8, 105, 36, 0, -1, -1, &spectateim),
    Image(61, "addcomputer.bmp", FMT_BMP8, 106, 37, 0, -1, -1, &addcomputer),
    Image(62, "playerinfo.bmp", FMT_BMP8, 240, 40, 0, -1, -1, &playerinfo),
    Image(63, "lobbyimage.bmp", FMT_BMP24, 640, 480, 0, -1, -1, &lobbyimage),
    Image(64, "playercolor.bmp", FMT_BMP8, 200, 50, 0, -1, -1, &playercolor),
    Image(65, "blink.bmp", FMT_BMP8, 545, 72, 0, -1, -1, &blink),
    Missing(66, "layer.bmp"),
    Missing(67, "leftbar.bmp"),
    Image(68, "timerbar.bmp", FMT_BMP8, 30, 4, 0, -1, -1, &timerbar),
    Image(69, "teleporting.bmp", FMT_BMP8, 50, 80, 0, -1, -1, &teleporting),
    Image(70, "shield.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &shield),
    Image(71, "sag2.bmp", FMT_PNGPAL, 20, 100, 0, -1, -1, &sag2),
    Missing(72, "rock.bmp"),
    Image(73, "star.bmp", FMT_BMP8, 17, 17, 0, -1, -1, &star),
    Missing(74, "bonus.bmp"),
    Image(75, "sag.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &sag),
    Image(76, "start.bmp", FMT_BMP8, 200, 50, 0, -1, -1, &start),
    Image(77, "bat.bmp", FMT_BMP8, 170, 38, 0, -1, -1, &bat),
    Image(78, "upi.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &upi),
    Image(79, "upgfront.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &upgfront),
    Image(80, "upgback.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &upgback),
    Image(81, "START2.bmp", FMT_BMP24, 152, 53, 0, -1, -1, &start2),
    Image(82, "mine.bmp", FMT_BMP8, 50, 50, 0, -1, -1, &mine),
    Strip(83, "towput.bmp", 100, 30, 3100, -1, -1, &towput),
    Strip(84, "genput.bmp", 100, 30, 3100, -1, -1, &genput),
    Strip(85, "genexp.bmp", 100, 120, 12100, -1, -1, &genexp),
    Strip(86, "tel.bmp", 100, 60, 6100, -1, -1, &tel),
    MissingStrip(87, "tree.bmp", 10),
    Strip(88, "iexp.bmp", 100, 30, 3100, -1, -1, &iexp),
    Image(89, "laserbeam.bmp", FMT_BMP8, 5, 15, 0, -1, -1, &laserbeam),
    MissingStrip(90, "gras.bmp", 10),
    Image(91, "factory.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &factory),
    Strip(92, "minei.bmp", 100, 625, 62600, -1, -1, &minei),
    Strip(93, "bzexp.bmp", 200, 180, 36200, -1, -1, &bzexp),
    Image(94, "light1.bmp", FMT_BMP8, 180, 90, 0, -1, -1, &light1),
    Missing(95, "light2.bmp"),
    Image(96, "generatorfront.bmp", FMT_BMP8, 50, 50, 0, -1, -1, &generatorfront),
    Image(97, "generatorback.bmp", FMT_BMP8, 80, 80, 0, -1, -1, &generatorback),
    MissingStrip(98, "cargo.bmp", 60),
    MissingStrip(99, "cargoexp.bmp", 60),
    Image(100, "baracks.bmp", FMT_PNGPAL, 80, 80, 0, -1, -1, &baracks),
    Missing(101, "selm.bmp"),
    Missing(102, "colector.bmp"),
    Image(103, "laserfront.bmp", FMT_BMP8, 98, 44, 0, 28, 22, &laserfront),
    Image(104, "laserback.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &laserback),
    Image(105, "kamifront.bmp", FMT_BMP8, 103, 47, 0, 28, 23, &kamifront),
    Missing(106, "sel.bmp"),
    Image(107, "kamiback.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &kamiback),
    Image(108, "bam.bmp", FMT_BMP8, 664, 50, 0, -1, -1, &bam),
    Image(109, "towerback.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &towerback),
    Image(110, "tower.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &tower),
    Strip(111, "bexp.png", 100, 180, 18100, -1, -1, &bexp),
    Strip(112, "lexp.bmp", 100, 60, 12100, -1, -1, &lexp),
    Strip(113, "texp.bmp", 100, 30, 3100, 50, 65, &texp),
    Strip(114, "biexp.bmp", 100, 300, 30100, -1, -1, &biexp),
    Image(115, "grid.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &grid),
    Image(116, "grid.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &gridb),
    Image(117, "mitraback.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &mitraback),
    Missing(118, "lights.bmp"),
    Image(119, "mitrafront.bmp", FMT_BMP8, 96, 46, 0, 25, 23, &mitrafront),
    Image(120, "tankfront.bmp", FMT_BMP8, 96, 44, 0, 25, 22, &tankfront),
    Image(121, "tankback.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &tankback),
    Missing(122, "smiley.bmp"),
    Missing(123, "part.bmp"),
    Image(124, "sniperback.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &sniperback),
    Image(125, "sniperfront.bmp", FMT_BMP8, 100, 44, 0, 28, 22, &sniperfront),
    Missing(126, "barr.bmp"),
    Missing(127, "bullet1.bmp"),
    MissingStrip(128, "unitcreationf.bmp", 144),
    Strip(129, "unitexp.bmp", 100, 300, 30100, -1, -1, &unitexp),
    Strip(130, "unitiexp.bmp", 100, 300, 30100, -1, -1, &unitiexp),
    Missing(131, "partc.bmp"),
    Missing(132, "flame.bmp"),
    Missing(133, "select.bmp"),
    Image(134, "selection1.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &selection1),
    Image(135, "selection2.bmp", FMT_BMP8, 120, 120, 0, -1, -1, &selection2),
    Strip(136, "click.bmp", 100, 60, 6100, -1, -1, &click),
    Image(137, "ub.bmp", FMT_BMP8, 10, 4, 0, -1, -1, &ub),
    Image(138, "lb.bmp", FMT_BMP8, 10, 4, 0, -1, -1, &lb),
    Image(139, "mb.bmp", FMT_BMP8, 10, 4, 0, -1, -1, &mb),
    Missing(140, "move.bmp"),
    Missing(141, "attack.bmp"),
    Missing(142, "stop.bmp"),
    Missing(143, "gather.bmp"),
    Missing(144, "port.bmp"),
    Missing(145, "point.bmp"),
    Missing(146, "fl.bmp"),
    Missing(147, "remin.bmp"),
    Missing(148, "remubar.bmp"),
    Missing(149, "remsbar.bmp"),
    Missing(150, "remul.bmp"),
    Strip(151, "buyetxp1.bmp", 200, 420, 84200, -1, -1, &buyetxp1),
    Strip(152, "buyetxp2.bmp", 200, 420, 84200, -1, -1, &buyetxp2),
    Image(153, "block1.bmp", FMT_BMP8, 40, 30, 0, -1, -1, &block1),
    Image(154, "block2.bmp", FMT_BMP8, 40, 30, 0, -1, -1, &block2),
    Image(155, "block3.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block3),
    Image(156, "block4.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block4),
    Image(157, "block5.bmp", FMT_BMP8, 30, 40, 0, -1, -1, &block5),
    Image(158, "block6.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block6),
    Image(159, "block7.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block7),
    Image(160, "block8.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block8),
    Image(161, "block9.bmp", FMT_BMP8, 40, 30, 0, -1, -1, &block9),
    Image(162, "block10.bmp", FMT_BMP8, 30, 40, 0, -1, -1, &block10),
    Image(163, "block11.bmp", FMT_BMP8, 30, 40, 0, -1, -1, &block11),
    Image(164, "block12.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block12),
    Image(165, "block13.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block13),
    Image(166, "block14.bmp", FMT_BMP8, 40, 40, 0, -1, -1, &block14),
    Image(167, "block15.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &block15),
    Image(168, "block16.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &block16),
    Image(169, "block17.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &block17),
    Image(170, "block18.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &block18),
    Image(171, "block19.bmp", FMT_BMP8, 90, 90, 0, -1, -1, &block19),
    Image(172, "block20.bmp", FMT_BMP8, 60, 60, 0, -1, -1, &block20),
    Image(173, "block22.bmp", FMT_BMP8, 30, 40, 0, -1, -1, &block22),
    Image(174, "block23.bmp", FMT_BMP8, 40, 30, 0, -1, -1, &block23),
    Image(175, "block24.bmp", FMT_BMP8, 30, 40, 0, -1, -1, &block24),
    Image(176, "block25.bmp", FMT_BMP8, 40, 30, 0, -1, -1, &block25),
    Image(177, "block26.bmp", FMT_BMP8, 30, 40, 0, -1, -1, &block26),
    Image(178, "block27.bmp", FMT_BMP8, 40, 30, 0, -1, -1, &block27),
    Image(179, "block28.bmp", FMT_BMP8, 30, 40, 0, -1, -1, &block28),
    Image(180, "block29.bmp", FMT_BMP8, 40, 30, 0, -1, -1, &block29),
    Image(181, "block30.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &block30),
    Image(182, "block31.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &block31),
    Image(183, "block32.bmp", FMT_BMP8, 30, 30, 0, -1, -1, &block32),
    Image(184, "light19.bmp", FMT_BMP8, 120, 120, 0, -1, -1, &light19),
    Missing(185, "light3.bmp"),
    Image(186, "track.bmp", FMT_BMP8, 10, 10, 0, -1, -1, &track),
    Image(187, "mitupg.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &mitupg),
    Image(188, "lasupg.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &lasupg),
    Image(189, "dmgupg.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &dmgupg),
    Image(190, "speedupg.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &speedupg),
    Image(191, "lifeupg.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &lifeupg),
    Image(192, "mitraintel.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &mitraintel),
    Image(193, "kamikazeintel.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &kamikazeintel),
    Image(194, "tankintel.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &tankintel),
    Image(195, "sniperintel.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &sniperintel),
    Image(196, "laserintel.bmp", FMT_BMP8, 70, 70, 0, -1, -1, &laserintel),
    Image(197, "buibar.bmp", FMT_BMP8, 520, 60, 0, -1, -1, &buibar),
    Missing(198, "barrem.bmp"),
    Missing(199, "upgrades.bmp"),
};

// Terrain kind k is drawn with the picture named at index k, which fillblockkinds looks up with
// FindAsset. The list follows the kinds, not the file numbers: kind 1 is block5.bmp and kind 3 is
// block10.bmp. block19.bmp and block20.bmp are catalogued but belong to no kind.
const char *const blockkindfiles[NOBLOCKKINDFILES] = {
    "block1.bmp",  "block5.bmp",  "block2.bmp",  "block10.bmp", "block9.bmp",  "block11.bmp",
    "block3.bmp",  "block6.bmp",  "block7.bmp",  "block8.bmp",  "block4.bmp",  "block12.bmp",
    "block14.bmp", "block13.bmp", "block15.bmp", "block16.bmp", "block17.bmp", "block18.bmp",
    "block22.bmp", "block23.bmp", "block24.bmp", "block25.bmp", "block26.bmp", "block27.bmp",
    "block28.bmp", "block29.bmp", "block30.bmp", "block31.bmp", "block32.bmp",
};

// A linear search by exact name with strcmp that returns the first match. For grid.bmp that is
// entry 115 (grid), never gridb.
const TAsset *FindAsset(const char *name)
{
    // A null name matches nothing; without this check strcmp would be handed a null pointer.
    if (!name)
        return nullptr;
    // Starting at 1 skips entry 0, whose name is null.
    for (int i = 1; i <= NOASSETS; i++)
        if (strcmp(catalogue[i].name, name) == 0)
            return &catalogue[i];
    // An unknown name gives null, which fillblockkinds turns into an empty kind.
    return nullptr;
}
