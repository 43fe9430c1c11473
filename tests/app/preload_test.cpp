// Start-up with the strips left to load in the background: every handle is
// there at once, single pictures complete, strips wait until the menu is
// left, then complete between frames or as soon as something needs them,
// exactly as a synchronous load.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/preload.h"
#include "app/startup.h"
#include "assets/assets.h"
#include "assets/catalogue.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/embedded.h"
#include "platform/headless/headless.h"
#include "platform/image.h"
#include "world/world.h"

class PreloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        ClearFiles();
        resetstartup();
        registerembeddedfiles();
        OpenDisplay(640, 480, 0, 60);
    }
    void TearDown() override
    {
        resetstartup();
        ClearFiles();
    }
};

static bool stilloading()
{
    for (int i = 1; i <= NOASSETS; i++)
        if (catalogue[i].image && *catalogue[i].image && (*catalogue[i].image)->loading)
            return true;
    return false;
}

TEST_F(PreloadTest, StripsFinishInTheBackgroundAsASynchronousLoadWould)
{
    loadassets(true);
    for (int i = 1; i <= NOASSETS; i++) {
        const TAsset &a = catalogue[i];
        if (!a.image || !AssetEmbedded(a))
            continue;
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(*a.image);
        EXPECT_EQ(SpriteFrames(*a.image), a.frames);
        EXPECT_EQ(SpriteWidth(*a.image), a.cellw);
        if (a.kind != ASSET_STRIP) {
            EXPECT_FALSE((*a.image)->loading); // the menu draws them at once
        }
    }
    for (int i = 0; i < 20; i++) { // the main menu: no strip moves on
        ShowFrame(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 1; i <= NOASSETS; i++)
        if (catalogue[i].kind == ASSET_STRIP && AssetEmbedded(catalogue[i]) && *catalogue[i].image)
            EXPECT_TRUE((*catalogue[i].image)->loading) << catalogue[i].name;
    BeginImageLoads(); // the menu is left for a match or the editor
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (stilloading() && std::chrono::steady_clock::now() < until) {
        ShowFrame(0); // the menu's frames move the loading on
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(stilloading());
    for (TImageRef *strip : {&buyetxp1, &minei, &texp}) {
        const TAsset *a = nullptr;
        for (int i = 1; i <= NOASSETS; i++)
            if (catalogue[i].image == strip)
                a = &catalogue[i];
        ASSERT_NE(a, nullptr);
        SCOPED_TRACE(a->name);
        auto same = LoadSpriteStrip(a->name, a->cellw, a->cellh, 0, a->frames, a->flags);
        ASSERT_TRUE(same);
        ASSERT_EQ((*strip)->pages.size(), same->pages.size());
        for (int k = 0; k < a->frames; k++) {
            const TImageFrame &x = (*strip)->frames[k], &y = same->frames[k];
            EXPECT_TRUE(x.page == y.page && x.ox == y.ox && x.oy == y.oy && x.w == y.w && x.h == y.h &&
                        x.u0 == y.u0 && x.v0 == y.v0 && x.rest == y.rest)
                << "frame " << k;
        }
    }
}

TEST_F(PreloadTest, DrawingAStripStillLoadingCompletesIt)
{
    loadassets(true);
    AutoCentreSprites(false);
    SetSpriteHandle(buyetxp2, 0, 0);
    DrawSprite(buyetxp2, 0, 0, 200);
    EXPECT_FALSE(buyetxp2->loading);
    EXPECT_FALSE(stilloading()); // the match start does the same for all of them
    ASSERT_FALSE(HeadlessDrawList().empty());
    EXPECT_EQ(HeadlessDrawList().back().name, "buyetxp2.bmp");
}

TEST_F(PreloadTest, ADamagedStripEndsAsNull)
{
    static const uint8_t junk[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    RegisterFile("tel.bmp", junk, sizeof junk);
    loadassets(true);
    FinishImageLoads();
    EXPECT_FALSE(tel);
    EXPECT_TRUE(texp); // the rest of the strips load
    EXPECT_FALSE(stilloading());
}
