// Cells, tiles, sounds and tables stay sound: a charging kamikaze keeps one
// cell entry, waiting replicas hold no tile, laser loops fall silent, replica
// entries are reused, an owner that turns up later is found.
#include "units/unitsfixture.h"

#include <algorithm>

using Faults = UnitsTest;

// Counts how often u appears across the whole 60 x 60 cell grid. A deployed unit should appear
// exactly once and a unit that is not standing should not appear at all.
static int cellentries(const TUnitRef &u)
{
    int n = 0;
    for (int i = 0; i < 60; i++)
        for (int j = 0; j < 60; j++)
            n += int(std::count(cells[i][j].begin(), cells[i][j].end(), u));
    return n;
}

TEST_F(Faults, ChargingKamikazeKeepsOneCellEntry)
{
    // The kamikaze starts just left of x = 240, which the assertion below treats as the next
    // square. The target gets a huge life so it survives the charge.
    TUnitRef k = unit(2, home, 232, 300);
    TUnitRef t = unit(3, away, 290, 300);
    t->life = 1e6f;
    k->CanAttack = 1;
    for (int i = 0; i < 4; i++)
        frame({k});
    ASSERT_GT(k->x, 240) << "crossed into the next square";
    ASSERT_GT(k->life, 0);
    EXPECT_EQ(cellentries(k), 1);
    TList *l = cellat(k->x, k->y);
    EXPECT_TRUE(std::find(l->begin(), l->end(), k) != l->end());
}

// Builds a network object the way a remote peer publishes one. Field 0 is the deployed flag. Field
// 17 is matched against a player's id, as the unknown-owner test shows.
static TNetObjectRef peerobject(const char *tag, int x, int y, int deployed, const char *owner)
{
    auto o = CreateObject(host);
    SetString(o, netkind, tag);
    SetInt(o, netx, x);
    SetInt(o, nety, y);
    SetInt(o, 0, deployed);
    SetInt(o, 10, 100);
    SetString(o, netowner, "farside");
    SetString(o, 17, owner);
    return o;
}

TEST_F(Faults, WaitingReplicaHoldsNoTileAndNoCell)
{
    auto o = peerobject("tank", 300, 300, 0, "far");
    TUnitRef r = crtank(o);
    // A replica that is still waiting (field 0 is 0) must not claim the tile (10, 10) under (300,
    // 300) or any cell entry, however often it is drawn.
    for (int i = 0; i < 3; i++)
        r->Draw();
    EXPECT_EQ(tileat(10, 10), nullptr);
    EXPECT_EQ(cellentries(r), 0);
    // Setting field 0 to 1 makes the next Draw claim the tile and one cell entry. Setting it back
    // to 0 releases both.
    SetInt(o, 0, 1);
    r->Draw();
    EXPECT_EQ(tileat(10, 10), r);
    EXPECT_EQ(cellentries(r), 1);
    SetInt(o, 0, 0);
    r->Draw();
    EXPECT_EQ(tileat(10, 10), nullptr);
    EXPECT_EQ(cellentries(r), 0);
}

TEST_F(Faults, LaserLoopsFallSilent)
{
    // Stun is turned off and the victim gets a huge life, so the laser is still firing after 20
    // frames.
    away->LaserStun = 0;
    TUnitRef l = unit(5, away, 300, 300);
    TUnitRef v = unit(3, home, 400, 300);
    v->life = 1e6f;
    for (int i = 0; i < 20; i++)
        frame({l});
    ASSERT_GT(l->ch->volume, 0) << "hums while firing";
    recallunit(*l);
    frame({l});
    EXPECT_FLOAT_EQ(l->ch->volume, 0) << "recalled mid-fire";
    auto ch = l->ch;
    EXPECT_TRUE(ch->active);
    // The channel stays active until the last reference to the unit is dropped, so its lifetime
    // follows the unit's.
    l = nullptr; // match end drops the last reference
    EXPECT_FALSE(ch->active);

    auto o = peerobject("laser", 300, 300, 1, "far");
    TUnitRef r = crlaser(o);
    auto rch = r->ch;
    r->Draw();
    EXPECT_FLOAT_EQ(rch->volume, 0) << "silent unless firing";
    EXPECT_TRUE(rch->active);
    // Once the peer object closes, the next Draw stops the replica's channel.
    CloseObject(o);
    r->Draw();
    EXPECT_FALSE(rch->active) << "stops with the replica";
}

TEST_F(Faults, ReplicaEntriesAreReused)
{
    // The count sits one short of MAXRUNITS, yet the new replica takes the free slot 1 instead of
    // going past the table's end.
    norunits = MAXRUNITS - 1; // a long match: the count reached the end
    TUnitRef r = crmitra(peerobject("mitra", 300, 300, 1, "far"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->place, 1);
    EXPECT_EQ(runits[1], r);
}

TEST_F(Faults, UnknownOwnerIsSoughtAgainAndRaisesNoAlert)
{
    // Tile (10, 10) is marked as home's, so a foreign unit standing there can raise home's alert.
    tilemark[10][10] = home->place;
    auto o = peerobject("mitra", 300, 300, 1, "late");
    TUnitRef r = crmitra(o);
    r->Draw();
    EXPECT_EQ(r->compowned, 0);
    EXPECT_EQ(home->atk, 0) << "no alert for an unknown owner";
    // This player is created after the replica and its id matches field 17. The next Draw then
    // finds the owner and raises the alert, with xa set to 300.
    TPlayerRef late = TPlayer::CPlayer(0, 0, 0, 1, 2, 3, 0, 1, nullptr);
    late->id = "late";
    late->Name = "farside";
    r->Draw();
    EXPECT_EQ(r->compowned, late->place);
    EXPECT_EQ(home->atk, 1) << "its intrusion now alerts";
    EXPECT_EQ(home->xa, 300);
}

TEST_F(Faults, ReplicaOfADeadKamikazeDoesNotBlast)
{
    TUnitRef near = unit(3, home, 320, 300);
    auto o = peerobject("kamikaze", 300, 300, 1, "far");
    SetFloat(o, 30, 80);
    TUnitRef r = crkamikaze(o);
    // Field 10 drops to 0 before the object closes. The nearby unit must still have its full 200
    // life afterwards.
    SetInt(o, 10, 0);
    r->Draw();
    CloseObject(o);
    r->Draw();
    EXPECT_FLOAT_EQ(near->life, 200);
}

TEST_F(Faults, RecalledLaserStopsPublishingItsBeam)
{
    TUnitRef l = unit(5, home, 300, 300);
    TUnitRef v = unit(3, away, 400, 300);
    v->life = 1e6f;
    for (int i = 0; i < 5; i++)
        frame({l});
    // While firing, field 11 of the laser's own object carries the victim's x of 400. After a
    // recall, fields 11 and 12 are both 0.
    ASSERT_EQ(GetInt(l->obj, 11), 400) << "firing";
    recallunit(*l);
    frame({l});
    EXPECT_EQ(GetInt(l->obj, 11), 0);
    EXPECT_EQ(GetInt(l->obj, 12), 0);
}
