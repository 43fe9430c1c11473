// The host/join screen: host a game here, join one by address, or open the
// server browser. Runs frame by frame; tests drive hostjoinframe directly.
#pragma once
#include <memory>
#include <string>

#include "net/screentext.h"

struct tslide;
struct tbutton;
struct ttextbox;

enum { SCREEN_ON = -1, SCREEN_LOBBY = 0, SCREEN_LEAVE = 1 };

struct THostJoinScreen {
    std::shared_ptr<tslide> slide;
    std::shared_ptr<tbutton> hostb, joinb, listb;
    std::shared_ptr<ttextbox> addressbox, namebox;
    int grey = 255;
    TScreenNote note;
};
extern THostJoinScreen hostjoin;
// Shown when the screen next opens ("lost the connection to the host").
extern std::string hostjoinmessage;

void enterhostjoin();
// One frame: SCREEN_ON, SCREEN_LOBBY once a game is hosted or joined (host,
// myobj and myname set), SCREEN_LEAVE for the main menu (key R).
int hostjoinframe();
// Frames until the lobby or leaving.
int hostjoinscreen();
