/*
 * Checks how gameportfromenv reads VEXIDOR_GAMEPORT: each case sets the variable, calls the
 * function and expects either that number or GAME_PORT. A final check removes the variable and
 * expects the default.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "net/connect.h"
#include "platform/net.h"

// VEXIDOR_GAMEPORT moves the game port only for a plain number in range.
TEST(GamePortTest, EnvironmentOverrideIsChecked)
{
    struct {
        const char *text;
        int port;
    } cases[] = {{"23456", 23456}, {"1024", 1024}, {"65535", 65535}, {"80", GAME_PORT},     {"65536", GAME_PORT},
                 {"", GAME_PORT},  {"12ab", GAME_PORT}, {"-2000", GAME_PORT}, {"123456", GAME_PORT}, {" 3000", GAME_PORT}};
    for (auto &c : cases) {
        // Reset before each case, so a rejected value shows as GAME_PORT and not as the previous
        // case's port.
        gameport = GAME_PORT;
        setenv("VEXIDOR_GAMEPORT", c.text, 1);
        gameportfromenv();
        EXPECT_EQ(gameport, c.port) << '"' << c.text << '"';
    }
    gameport = GAME_PORT;
    unsetenv("VEXIDOR_GAMEPORT");
    gameportfromenv();
    EXPECT_EQ(gameport, GAME_PORT);
}
