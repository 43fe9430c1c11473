// The host/join screen and the server browser, frame by frame: hosting,
// joining off the frame thread, the list fetched without blocking a frame,
// marking and joining, scrolling, hosting from the browser.
#include "net/lobbyfixture.h"

#include "frontend/onscreen.h"
#include "frontend/screen_assets.h"
#include "frontend/textbox.h"
#include "net/browser.h"
#include "net/hostjoin.h"
#include "net/listpeer.h"
#include "net/serverlist.h"

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

// The lobby a browser game runs, left with R in its first frame.
static int lobbiesrun;
static int leavelobbyatonce()
{
    lobbiesrun++;
    enterlobby();
    InputKeyDown('R');
    int r = LOBBY_ON;
    for (int i = 0; i < 10 && r == LOBBY_ON; i++)
        r = lobbyframe();
    InputKeyUp('R');
    return r;
}

class Screens : public LobbyTest {
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        gameport = port;
        connectms = 2000;
        slwait(10000);
        slreset();
        sltimeouts(1000, 600);
        lobbiesrun = 0;
        lobbyrun = leavelobbyatonce;
    }
    void TearDown() override
    {
        joincancel();
        slwait(10000);
        slreset();
        sltimeouts(SL_CONNECTMS, SL_ANSWERMS);
        unsetenv("VEXIDOR_SERVERLIST");
        connectms = CONNECTMS;
        lobbyrun = lobby;
        LobbyTest::TearDown();
    }
    void UseList(ListPeer &p)
    {
        p.Start();
        setenv("VEXIDOR_SERVERLIST", ("127.0.0.1:" + std::to_string(p.port)).c_str(), 1);
    }
    // A host/join frame with the mouse pressed at (x, y); quick: pressed and
    // released before the frame, as on a busy machine.
    int PressHostJoin(int x, int y, bool quick = false)
    {
        InputPointer(x, y);
        InputMouseDown(1);
        if (quick)
            InputMouseUp(1);
        int r = hostjoinframe();
        InputMouseUp(1);
        InputPointer(10, 470);
        return r;
    }
    // Browser frames until `done` holds, at most n frames of ~5 ms each.
    template <class F> bool BrowserUntil(F done, int n = 400)
    {
        for (int i = 0; i < n; i++) {
            if (done())
                return true;
            browserframe();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
};

TEST_F(Screens, HostingNeedsANameAndAFreePort)
{
    enterhostjoin();
    hostjoin.namebox->text = "   ";
    EXPECT_EQ(PressHostJoin(320, 200), SCREEN_ON);
    EXPECT_NE(Texts().find("type a name first"), std::string::npos);
    // the port is taken by another host
    THostRef squatter = CreateHost();
    ASSERT_TRUE(ListenHostAt(squatter, "", port));
    hostjoin.namebox->text = "Hosty";
    EXPECT_EQ(PressHostJoin(320, 200), SCREEN_ON);
    EXPECT_NE(Texts().find("port " + std::to_string(port) + " is in use"), std::string::npos);
    CloseHost(squatter);
    EXPECT_EQ(PressHostJoin(320, 200, true), SCREEN_LOBBY);
    EXPECT_EQ(ishost, 1);
    EXPECT_EQ(myname, "Hosty");
    EXPECT_EQ(lastname, "Hosty") << "remembered for next time";
    EXPECT_EQ(GetString(myobj, LS_KIND), "player___");
    EXPECT_EQ(GetString(myobj, LS_USER), "Hosty");
}

TEST_F(Screens, JoiningRunsOffTheFrameThread)
{
    enterhostjoin();
    hostjoin.addressbox->text = "127.0.0.1";
    hostjoin.namebox->text = "Joe";
    // nobody answers: frames keep coming while the attempt runs
    EXPECT_EQ(PressHostJoin(320, 280), SCREEN_ON);
    int frames = 0;
    while (joinbusy() && frames < 2000) {
        EXPECT_EQ(hostjoinframe(), SCREEN_ON);
        frames++;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(frames, 10);
    hostjoinframe();
    EXPECT_NE(Texts().find("no game answers at 127.0.0.1"), std::string::npos) << Texts();
    // a game listens: joined, lobby slots written
    th = CreateHost();
    ASSERT_TRUE(ListenHostAt(th, "127.0.0.1", port));
    EXPECT_EQ(PressHostJoin(320, 280), SCREEN_ON);
    int r = SCREEN_ON;
    for (int i = 0; i < 2000 && r == SCREEN_ON; i++) {
        r = hostjoinframe();
        if (r == SCREEN_ON && i == 0) {
            EXPECT_NE(Texts().find("connecting to 127.0.0.1..."), std::string::npos);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(r, SCREEN_LOBBY);
    EXPECT_EQ(ishost, 0);
    EXPECT_EQ(HostPeers(host), 1);
    EXPECT_EQ(GetString(myobj, LS_NAME), "Joe");
}

// A host that answers and turns the join away says why; the user reads it.
TEST_F(Screens, ARefusedJoinSaysWhy)
{
    th = CreateHost();
    ASSERT_TRUE(ListenHostAt(th, "127.0.0.1", port));
    HostGameStarted(th);
    enterhostjoin();
    hostjoin.addressbox->text = "127.0.0.1";
    hostjoin.namebox->text = "Late";
    EXPECT_EQ(PressHostJoin(320, 280), SCREEN_ON);
    for (int i = 0; i < 2000 && joinbusy(); i++) {
        EXPECT_EQ(hostjoinframe(), SCREEN_ON);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    hostjoinframe();
    EXPECT_NE(Texts().find("the game has already started"), std::string::npos) << Texts();
    EXPECT_EQ(Texts().find("no game answers"), std::string::npos) << Texts();
}

TEST_F(Screens, KeyRReturnsAndBadAddressesAreRefused)
{
    enterhostjoin();
    hostjoin.addressbox->text = "no such thing!";
    EXPECT_EQ(PressHostJoin(320, 280), SCREEN_ON);
    EXPECT_FALSE(joinbusy());
    EXPECT_NE(Texts().find("is not an address"), std::string::npos);
    InputKeyDown('R');
    EXPECT_EQ(hostjoinframe(), SCREEN_LEAVE);
    InputKeyUp('R');
    // a tap between two frames leaves too, from the browser as well
    enterhostjoin();
    InputKeyDown('R');
    InputKeyUp('R');
    EXPECT_EQ(hostjoinframe(), SCREEN_LEAVE);
    enterbrowser();
    InputKeyDown('R');
    InputKeyUp('R');
    EXPECT_EQ(browserframe(), SCREEN_LEAVE);
}

std::string Games(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += "Zuvez_Arode_312\ngame" + std::to_string(i) + "\n127.0.0.1\n";
    return s;
}

TEST_F(Screens, TheBrowserFetchesWithoutBlockingAndScrolls)
{
    ListPeer list;
    list.answer = ListOk(Games(12));
    list.silentms = 100;
    UseList(list);
    enterbrowser();
    browserframe();
    EXPECT_NE(Texts().find("fetching the list..."), std::string::npos);
    ASSERT_TRUE(BrowserUntil([] { return browser.list.size() == 12u; }));
    browserframe();
    auto rowy = [](const std::string &name) {
        for (const DrawRecord &d : HeadlessLastFrame())
            if (d.kind == "text" && d.text == name)
                return int(d.y);
        return -1;
    };
    EXPECT_EQ(rowy("game0"), 175);
    EXPECT_EQ(rowy("game1"), 195);
    // "up" shifts the window by four indices
    InputPointer(445, 130);
    InputMouseDown(1);
    browserframe();
    InputMouseUp(1);
    InputPointer(10, 470);
    browserframe();
    EXPECT_EQ(browser.s, 4);
    EXPECT_EQ(rowy("game0"), 95);
    // "down" twice stops at 0
    for (int i = 0; i < 2; i++) {
        InputPointer(445, 150);
        InputMouseDown(1);
        browserframe();
        InputMouseUp(1);
    }
    EXPECT_EQ(browser.s, 0);
}

TEST_F(Screens, AnUnreachableListIsRetriedNowAndThenNotEveryFrame)
{
    ListPeer list; // answers nothing useful: an empty list
    list.answer = "HTTP/1.0 500 Broken\r\n\r\n";
    list.connections = 10;
    UseList(list);
    enterbrowser();
    ASSERT_TRUE(BrowserUntil([] { return browser.fetched == 1; }));
    browserframe();
    EXPECT_NE(Texts().find("unreadable answer"), std::string::npos) << Texts();
    // two seconds of frames: no new request
    for (int i = 0; i < 120; i++)
        browserframe();
    slwait(2000);
    EXPECT_EQ(list.Count(), 1);
    // past five seconds: one more
    for (int i = 0; i < 200; i++)
        browserframe();
    slwait(2000);
    EXPECT_EQ(list.Count(), 2);
    // Space asks at once
    InputKeyDown(VK_SPACE);
    browserframe();
    InputKeyUp(VK_SPACE);
    slwait(2000);
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(Screens, AFirstClickMarksASecondJoins)
{
    th = CreateHost();
    ASSERT_TRUE(ListenHostAt(th, "127.0.0.1", port));
    ListPeer list;
    list.answer = ListOk(Games(3));
    list.connections = 3;
    UseList(list);
    enterbrowser();
    ASSERT_TRUE(BrowserUntil([] { return browser.list.size() == 3u; }));
    // released before the frame reads it, as on a busy machine
    auto click = [&](int y) {
        InputPointer(445, y);
        InputMouseDown(1);
        InputMouseUp(1);
        browserframe();
        InputPointer(10, 470);
    };
    click(180); // game0: marked
    EXPECT_EQ(browser.list[0].li, 1);
    click(200); // game1: the mark moves
    EXPECT_EQ(browser.list[0].li, 0);
    EXPECT_EQ(browser.list[1].li, 1);
    EXPECT_FALSE(joinbusy());
    click(200); // game1 again: joins
    EXPECT_TRUE(joinbusy());
    // the join thread services the listening host of this process meanwhile
    for (int i = 0; i < 2000 && joinbusy(); i++) {
        browserframe();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(joinbusy());
    EXPECT_EQ(lobbiesrun, 1);
    EXPECT_EQ(ishost, 0);
    EXPECT_EQ(lobbystate.rows[1].name, "Name");
    EXPECT_EQ(useserverlist, 1) << "back in the browser";
}

TEST_F(Screens, HostingFromTheBrowserAnnouncesAndWithdraws)
{
    ListPeer list;
    list.answer = ListOk("OK\n");
    list.connections = 4;
    UseList(list);
    lastname = "Gamer's PC";
    enterbrowser();
    slwait(3000);
    InputPointer(540, 100);
    InputMouseDown(1);
    InputMouseUp(1); // before the frame: a quick click counts too
    browserframe();
    EXPECT_EQ(lobbiesrun, 1);
    slwait(5000);
    ASSERT_GE(list.Count(), 3);
    EXPECT_EQ(list.Request(1).rfind("GET /voda/voda.php?opt=add&game=Zuvez_Arode_312&server=Gamers_PC HTTP/1.0", 0),
              0u)
        << list.Request(1);
    EXPECT_EQ(list.Request(2).rfind("GET /voda/voda.php?opt=rem&game=Zuvez_Arode_312 HTTP/1.0", 0), 0u)
        << list.Request(2);
}

// The screen frame (its handle is the top left corner) covers the window
// exactly on every screen of the way into a match.
TEST_F(Screens, TheScreenFrameCoversTheWindow)
{
    auto framexy = [] {
        for (const DrawRecord &d : HeadlessLastFrame())
            if (d.kind == "sprite" && d.name == "bkg.bmp")
                return std::to_string(int(d.x)) + "," + std::to_string(int(d.y));
        return std::string("none");
    };
    loadimages({"bkg.bmp"});
    enterhostjoin();
    hostjoinframe();
    EXPECT_EQ(framexy(), "0,0") << "host/join";
    enterbrowser();
    browserframe();
    EXPECT_EQ(framexy(), "0,0") << "server list";
    ishost = 1;
    enterlobby();
    lobbyframe();
    EXPECT_EQ(framexy(), "0,0") << "lobby";
}

#ifdef LISTD_BINARY
// A real vexidor-listd on a free loopback port, its store in a fresh folder;
// stopped (and its folder removed) however the test ends.
struct ListdProcess {
    pid_t pid = -1;
    int port = FreePort(SOCK_STREAM);
    std::string dir = (std::filesystem::temp_directory_path() / ("listd_" + std::to_string(getpid()))).string();
    ListdProcess()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        pid = fork();
        if (pid == 0) {
            std::string p = std::to_string(port), db = dir + "/listd.db";
            execl(LISTD_BINARY, LISTD_BINARY, "--bind", "127.0.0.1", "--port", p.c_str(), "--db", db.c_str(),
                  (char *)nullptr);
            _exit(127);
        }
    }
    // SIGTERM; the exit status (-1 unless it exited)
    int Stop()
    {
        int status = -1;
        if (pid > 0 && kill(pid, SIGTERM) == 0 && waitpid(pid, &status, 0) == pid)
            status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid = -1;
        return status;
    }
    ~ListdProcess()
    {
        Stop();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(Screens, ANameInLatin1IsListedAndShownAsTyped)
{
    ListdProcess listd;
    setenv("VEXIDOR_SERVERLIST", ("127.0.0.1:" + std::to_string(listd.port)).c_str(), 1);
    // announced as the lobby of a host named Jörg does (once the service listens)
    TSlResult r = slrequest(SL_ADD, SLGAME, "J\xf6rg");
    for (int i = 0; i < 50 && r.result == SLR_UNREACHABLE; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        r = slrequest(SL_ADD, SLGAME, "J\xf6rg");
    }
    EXPECT_EQ(r.result, SLR_OK) << slmessage(r);
    enterbrowser();
    ASSERT_TRUE(BrowserUntil([] { return browser.list.size() == 1u; })) << browser.problem;
    browserframe();
    EXPECT_EQ(browser.list[0].server, "J\xf6rg");
    EXPECT_NE(Texts().find("|J\xf6rg|"), std::string::npos) << Texts();
    EXPECT_EQ(listd.Stop(), 0);
}
#endif

// The host/join screen's texts lie wholly on the screen, and the name box
// shows "Name" as a hint that the first typed key replaces.
TEST_F(Screens, HostJoinTextsOnScreenAndTheNameHintGivesWay)
{
    LoadScreenAssets();
    std::string was = lastname;
    lastname = "Name";
    enterhostjoin();
    EXPECT_EQ(hostjoinframe(), SCREEN_ON);
    EXPECT_EQ(textsoffscreen(HeadlessLastFrame()), "");
    hostjoin.namebox->active = 1;
    InputChar('s');
    hostjoinframe();
    EXPECT_EQ(hostjoin.namebox->text, "s");
    hostjoin.namebox->active = 0;
    lastname = was;
}
