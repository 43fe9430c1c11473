// Slots and states of replicated objects on one host, without a network; a
// copy is made by feeding the owner's create record to a second host.
#include "platform/net_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// What a listening host's copy of `o` reads like after its create record.
TNetObjectRef CopyOf(const TNetObjectRef &o)
{
    // The peer is made by NetFakeHost, so the create record is handed straight to NetHandlePacket
    // without any socket or sync.
    auto peer = NetFakeHost(HOST_PEER, 2);
    std::vector<uint8_t> b;
    // The record carries the owner's whole slot array with its written mask, under origin
    // NET_HOSTID and id 1, so a slot reaches the copy only if a write marked it.
    PutObjectRecord(b, REC_CREATE, NET_HOSTID, 1, o->slots, o->written);
    // The test fails here unless the packet handler returns 1 for this single create record.
    EXPECT_EQ(NetHandlePacket(*peer, NET_HOSTID, b.data(), b.size()), 1);
    // An empty created list gives null, which every caller catches with ASSERT_TRUE before reading
    // any slot.
    return peer->created.empty() ? nullptr : peer->created[0];
}

// One write to the test slot: type picks which of i, f or s is used, and the other two fields are
// ignored.
struct Write {
    char type; // 'i', 'f', 's'
    int i;
    float f;
    const char *s;
};
// One table row: the writes to make, then what GetInt, GetFloat and GetString must return from
// slot 5 afterwards, on the owner and on its copy alike.
struct SlotCase {
    const char *name;
    std::vector<Write> writes; // in order, all to slot 5
    int wantint;
    float wantfloat;
    const char *wantstring;
};

TEST(NetSlots, LastWrittenTypeWinsHereAndOnCopies)
{
    // Reads follow the last write: a float reads as an int truncated toward zero (-7.75 gives -7),
    // a string reads as a number only when it parses ("12" gives 12, "go" gives 0), and a number
    // reads as its shortest text (2.5 gives "2.5"); 1e30 clamps to 2147483647 as an int.
    const SlotCase cases[] = {
        {"unwritten", {}, 0, 0, ""},
        {"int", {{'i', -42, 0, ""}}, -42, -42, "-42"},
        {"float truncates toward zero", {{'f', 0, -7.75f, ""}}, -7, -7.75f, "-7.75"},
        {"string", {{'s', 0, 0, "tank"}}, 0, 0, "tank"},
        {"numeric string", {{'s', 0, 0, "12"}}, 12, 12, "12"},
        {"int then string", {{'i', 9, 0, ""}, {'s', 0, 0, "go"}}, 0, 0, "go"},
        {"string then float", {{'s', 0, 0, "x"}, {'f', 0, 2.5f, ""}}, 2, 2.5f, "2.5"},
        {"float then int", {{'f', 0, 2.5f, ""}, {'i', 3, 0, ""}}, 3, 3, "3"},
        {"huge float clamps", {{'f', 0, 1e30f, ""}}, 2147483647, 1e30f, "1e+30"},
        {"extreme int", {{'i', -2147483647 - 1, 0, ""}}, -2147483647 - 1, -2147483648.0f, "-2147483648"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh host and object, so an earlier row's writes cannot leak into the
        // next.
        auto h = CreateHost();
        auto o = CreateObject(h);
        for (auto &w : c.writes) {
            if (w.type == 'i')
                SetInt(o, 5, w.i);
            else if (w.type == 'f')
                SetFloat(o, 5, w.f);
            else
                SetString(o, 5, w.s);
        }
        auto copy = CopyOf(o);
        ASSERT_TRUE(copy);
        // Owner and copy must agree, so the record has to carry the type of the last write and not
        // just one of its readings.
        for (auto &x : {o, copy}) {
            EXPECT_EQ(GetInt(x, 5), c.wantint);
            EXPECT_FLOAT_EQ(GetFloat(x, 5), c.wantfloat);
            EXPECT_EQ(GetString(x, 5), c.wantstring);
            // Neighbouring slots 4 and 6 must keep their defaults, showing that each write touched
            // slot 5 only.
            EXPECT_EQ(GetInt(x, 4), 0);
            EXPECT_EQ(GetString(x, 6), "");
        }
    }
}

TEST(NetSlots, OutOfRangeSlotsAndNullObjectsAreIgnored)
{
    auto h = CreateHost();
    auto o = CreateObject(h);
    // Syncing first moves o to OBJ_SENT, so the state check below shows that the out-of-range
    // writes did not mark it modified.
    SyncHost(h);
    // -1 is below the first slot and 32 and 1000 lie past the last, so both writes and reads at
    // these slots are ignored.
    for (int slot : {-1, 32, 1000}) {
        SetInt(o, slot, 1);
        SetString(o, slot, "x");
        EXPECT_EQ(GetInt(o, slot), 0);
        EXPECT_EQ(GetString(o, slot), "");
    }
    EXPECT_EQ(ObjectState(o), OBJ_SENT);
    // A default-constructed ref is null; each call below must accept it, with a null object
    // reading as closed, not local and 0.
    TNetObjectRef none;
    SetInt(none, 0, 1);
    CloseObject(none);
    EXPECT_EQ(GetInt(none, 0), 0);
    EXPECT_EQ(ObjectState(none), OBJ_CLOSED);
    EXPECT_EQ(ObjectIsLocal(none), 0);
}

TEST(NetSlots, NonFiniteFloatsReadAsZeroAndLongStringsAreCut)
{
    auto h = CreateHost();
    auto o = CreateObject(h);
    // Slot 1 gets NaN and slot 2 infinity; the checks read them through GetFloat and GetInt
    // respectively, and both give 0.
    SetFloat(o, 1, std::nanf(""));
    SetFloat(o, 2, 1.0f / 0.0f);
    // Ten characters past NET_MAXSTRING, so the stored string is cut to exactly NET_MAXSTRING
    // characters.
    SetString(o, 3, std::string(NET_MAXSTRING + 10, 'a'));
    EXPECT_EQ(GetFloat(o, 1), 0);
    EXPECT_EQ(GetInt(o, 2), 0);
    EXPECT_EQ(GetString(o, 3).size(), size_t(NET_MAXSTRING));
    // The copy must receive the cut string, not the longer one that was written.
    auto copy = CopyOf(o);
    ASSERT_TRUE(copy);
    EXPECT_EQ(GetString(copy, 3), GetString(o, 3));
}

TEST(NetStates, OwnObjectLifecycle)
{
    auto h = CreateHost();
    auto o = CreateObject(h);
    // A new object stays OBJ_CREATED through writes until its first sync; only after that does a
    // write make it OBJ_MODIFIED, and the next sync makes it OBJ_SENT again.
    EXPECT_EQ(ObjectState(o), OBJ_CREATED);
    SetInt(o, 0, 1);
    EXPECT_EQ(ObjectState(o), OBJ_CREATED); // still unsent
    SyncHost(h);
    EXPECT_EQ(ObjectState(o), OBJ_SENT);
    SetInt(o, 0, 2);
    EXPECT_EQ(ObjectState(o), OBJ_MODIFIED);
    SyncHost(h);
    EXPECT_EQ(ObjectState(o), OBJ_SENT);
    EXPECT_EQ(HostObjects(h, HOSTOBJ_ALL).size(), 1u);
    // Closing a sent object makes it OBJ_CLOSED, drops it from HOSTOBJ_ALL at once and freezes its
    // slots at their last values.
    CloseObject(o);
    EXPECT_EQ(ObjectState(o), OBJ_CLOSED);
    SetInt(o, 0, 3); // closed: no more writes
    EXPECT_EQ(GetInt(o, 0), 2);
    EXPECT_TRUE(HostObjects(h, HOSTOBJ_ALL).empty());
    SyncHost(h);
    EXPECT_EQ(ObjectState(o), OBJ_CLOSED);
    EXPECT_TRUE(HostObjects(h, HOSTOBJ_CLOSED).empty()); // lists hold other machines' objects

    // Closed before any sync, this object was never announced, so it becomes OBJ_DISCARDED instead
    // of OBJ_CLOSED and stays so through later syncs.
    auto early = CreateObject(h);
    CloseObject(early);
    EXPECT_EQ(ObjectState(early), OBJ_DISCARDED);
    SyncHost(h);
    EXPECT_EQ(ObjectState(early), OBJ_DISCARDED);
    EXPECT_TRUE(HostObjects(h, HOSTOBJ_ALL).empty());
}

TEST(NetStates, CloseHostClosesEverything)
{
    auto h = CreateHost();
    auto a = CreateObject(h), b = CreateObject(h);
    SyncHost(h);
    // Closing the host closes each object it had sent and leaves its list empty.
    CloseHost(h);
    EXPECT_EQ(ObjectState(a), OBJ_CLOSED);
    EXPECT_EQ(ObjectState(b), OBJ_CLOSED);
    EXPECT_TRUE(HostObjects(h, HOSTOBJ_ALL).empty());
    CloseHost(h); // twice is harmless
    // Null hosts are accepted by each host call here: they do nothing and report empty lists.
    CloseHost(nullptr);
    SyncHost(nullptr);
    EXPECT_TRUE(HostObjects(nullptr, HOSTOBJ_ALL).empty());
    EXPECT_TRUE(HostMessages(nullptr).empty());
}

TEST(NetStates, HostObjectsAllKeepsCreationOrder)
{
    auto h = CreateHost();
    std::vector<TNetObjectRef> made;
    for (int i = 0; i < 5; i++)
        made.push_back(CreateObject(h));
    // made[1] is discarded before its first sync, so four remain, in creation order 0, 2, 3, 4.
    CloseObject(made[1]);
    SyncHost(h);
    auto all = HostObjects(h, HOSTOBJ_ALL);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], made[0]);
    EXPECT_EQ(all[1], made[2]);
    EXPECT_EQ(all[3], made[4]);
    // A kind value HostObjects does not know gives an empty list.
    EXPECT_TRUE(HostObjects(h, 7).empty());
}

TEST(NetMessages, OnlyToOpenObjectsOfTheSameHost)
{
    auto h = CreateHost(), other = CreateHost();
    auto target = CreateObject(h), elsewhere = CreateObject(other), closed = CreateObject(h);
    CloseObject(closed);
    auto m = CreateMessage(h);
    SetInt(m, 1, 5);
    // Each of these sends must be dropped: the target is another host's, closed, the message
    // itself or null, and a null message goes nowhere.
    SendMessage(m, elsewhere);
    SendMessage(m, closed);
    SendMessage(m, m);
    SendMessage(m, nullptr);
    SendMessage(nullptr, target);
    SyncHost(h);
    // With every send refused, the sync delivers nothing.
    EXPECT_TRUE(HostMessages(h).empty());
    // The same message can still be sent after its refused sends.
    SendMessage(m, target);
    SyncHost(h);
    ASSERT_EQ(HostMessages(h).size(), 1u);
    EXPECT_EQ(GetInt(HostMessages(h)[0], 1), 5);
    EXPECT_EQ(ObjectIsLocal(m), 0); // a message is no object of the host
    SyncHost(h);
    // A delivered message shows for one sync only; the next sync clears the list.
    EXPECT_TRUE(HostMessages(h).empty());
}

} // namespace
