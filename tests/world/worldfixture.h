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
