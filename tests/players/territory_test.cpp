/*
 * Checks claimterritory and releaseterritory. A claim marks the square of tiles 7 around a point's
 * tile (300,300 is tile 10,10, so 3..17) with the owner in tilemark. tilemark2 counts the claims
 * of the tile's current owner. The first owner keeps a tile against later claimers. Each release
 * undoes one claim and never goes below zero. Squares are clipped to 0..mapw and 0..maph
 * inclusive.
 */
#include "world/worldfixture.h"

#include "players/territory.h"

using Territory = WorldTest;

TEST_F(Territory, ClaimTwiceReleaseTwice)
{
    claimterritory(1, 300, 300); // tile 10,10: square 3..17
    claimterritory(1, 300, 300);
    EXPECT_EQ(tilemark[3][17], 1);
    EXPECT_EQ(tilemark2[10][10], 2);
    EXPECT_EQ(tilemark[2][10], 0);
    EXPECT_EQ(tilemark[18][10], 0);
    releaseterritory(1, 300, 300);
    EXPECT_EQ(tilemark[10][10], 1);
    releaseterritory(1, 300, 300);
    EXPECT_EQ(tilemark[10][10], 0);
    EXPECT_EQ(tilemark2[10][10], 0);
    releaseterritory(1, 300, 300);
    EXPECT_EQ(tilemark2[10][10], 0);
}

TEST_F(Territory, CornersAreClippedToTheMap)
{
    mapw = maph = 20;
    tilemark[21][21] = 9; // beyond the map: must stay untouched
    claimterritory(3, 5, 5);
    claimterritory(3, 20 * 30 + 10, 20 * 30 + 10);
    EXPECT_EQ(tilemark[0][0], 3);
    EXPECT_EQ(tilemark[7][7], 3);
    EXPECT_EQ(tilemark[8][0], 0);
    EXPECT_EQ(tilemark[20][20], 3);
    EXPECT_EQ(tilemark[13][13], 3);
    EXPECT_EQ(tilemark[21][21], 9);
    // The largest map reaches the last grid cell and no further.
    mapw = maph = 200;
    // 6020 / 30 = 200, the tile at index mapw itself.
    claimterritory(4, 6020, 6020);
    EXPECT_EQ(tilemark[200][200], 4);
}

TEST_F(Territory, FirstOwnerKeepsATile)
{
    claimterritory(2, 300, 300);
    claimterritory(3, 300, 300);
    EXPECT_EQ(tilemark[10][10], 2);
    EXPECT_EQ(tilemark2[10][10], 1);
    releaseterritory(3, 300, 300);
    EXPECT_EQ(tilemark[10][10], 2);
    releaseterritory(2, 300, 300);
    EXPECT_EQ(tilemark[10][10], 0);
}
