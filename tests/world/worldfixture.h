// A clean world on the headless backend for every test.
#pragma once
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/net.h"
#include "world/world.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBackend(BackendKind::Headless);
        OpenDisplay(640, 480, 0, 60);
        InputReset();
        resetworld();
    }
    void TearDown() override
    {
        InputReset();
        resetworld();
    }
};

// True once the replication layer keeps slot values (the placeholder does not).
inline bool netslotswork()
{
    auto h = CreateHost();
    auto o = CreateObject(h);
    SetInt(o, 5, 42);
    bool works = GetInt(o, 5) == 42;
    CloseHost(h);
    return works;
}
