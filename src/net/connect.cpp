/*
 * Keeps the game port, the join timeout and the remembered name and address, checks typed names
 * and addresses, and makes this machine a host or a joiner. hostgame replaces any current host
 * with one listening on gameport. A join instead builds its own host and runs ConnectHost on a
 * thread; joinpoll, called each frame, takes that host over as the game host once the thread
 * reports, or closes it and gives a message. Only one attempt exists at a time, held in join, and
 * joincancel blocks until its thread ends.
 */
#include "net/connect.h"

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/net.h"
#include "world/world.h"

int gameport = GAME_PORT;
int connectms = CONNECTMS;
std::string lastaddress = "127.0.0.1";
std::string lastname = "Name";

void gameportfromenv()
{
    const char *env = getenv("VEXIDOR_GAMEPORT");
    // Only one to five digits pass, so atoi cannot overflow or meet a sign: "8080" becomes the
    // port, while "99999" passes here but fails the range test and leaves gameport as it was.
    if (!env || !*env || strlen(env) > 5 || strspn(env, "0123456789") != strlen(env))
        return;
    int port = atoi(env);
    if (port >= 1024 && port <= 65535)
        gameport = port;
}

int nameok(const std::string &name) { return name.find_first_not_of(' ') != std::string::npos; }

int addressok(const std::string &address)
{
    if (address.empty() || address.size() > 253 || address[0] == '-' || address[0] == '.')
        return 0;
    for (char c : address)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return 0;
    return 1;
}

void lobbyslots()
{
    if (!myobj)
        return;
    SetString(myobj, 22, myname);
    SetString(myobj, 1, myname);
    SetString(myobj, 9, "player___");
    SetString(myobj, 2, "player___");
    SetString(myobj, 3, myname);
    SetInt(myobj, 4, 1);
    SetInt(myobj, 5, myr);
    SetInt(myobj, 6, myg);
    SetInt(myobj, 7, myb);
}

int hostgame(std::string &message)
{
    if (host)
        CloseHost(host);
    host = CreateHost();
    if (!ListenHost(host, gameport)) {
        message = "port " + std::to_string(gameport) + " is in use";
        return 0;
    }
    myname = lastname;
    ishost = 1;
    myobj = CreateObject(host);
    lobbyslots();
    return 1;
}

// The attempt's own host: the frame thread touches it only once done is set.
struct TJoin {
    THostRef h;
    std::string address;
    std::atomic<int> done{0};
    int ok = 0;
    std::thread th;
};
static std::unique_ptr<TJoin> join;

int joinstart(const std::string &address)
{
    if (join)
        return 0;
    join = std::make_unique<TJoin>();
    join->h = CreateHost();
    join->address = address;
    TJoin *j = join.get();
    // Copied before the thread starts, so the attempt keeps the values in force when it began.
    int port = gameport, wait = connectms;
    j->th = std::thread([j, port, wait] {
        j->ok = ConnectHost(j->h, j->address, port, wait);
        j->done = 1;
    });
    return 1;
}

int joinbusy() { return join != nullptr; }

const std::string &joinaddress()
{
    static const std::string none;
    return join ? join->address : none;
}

int joinpoll(std::string &message)
{
    // 0 both with no attempt and while the thread still runs.
    if (!join || !join->done)
        return 0;
    // The thread is joined before ok and its host are read; moving it out empties join so a new
    // attempt may start.
    join->th.join();
    std::unique_ptr<TJoin> j = std::move(join);
    if (!j->ok) {
        // a host that answered said why it turned us away
        message = HostDropReason(j->h);
        if (message.empty())
            message = "no game answers at " + j->address;
        CloseHost(j->h);
        return -1;
    }
    // An older host is closed unless it is the very host just connected.
    if (host && host != j->h)
        CloseHost(host);
    host = j->h;
    // A host that went silent is found gone before its players would stall
    // one by one into "left the match" (STALLMS): the match then ends whole.
    SetHostTimeout(host, HOSTLINKMINMS, HOSTLINKMAXMS);
    ishost = 0;
    myname = lastname;
    myobj = CreateObject(host);
    lobbyslots();
    return 1;
}

void joincancel()
{
    if (!join)
        return;
    // Blocks until the connect attempt ends, up to connectms.
    join->th.join();
    CloseHost(join->h);
    join.reset();
}
