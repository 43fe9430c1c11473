// A slide groups buttons, text boxes and descriptions and zooms them in from
// nothing to a little over full size when it opens.
#pragma once
#include <memory>

struct tbutton;
struct tdescription;
struct ttextbox;

enum { MAXSLIDEITEMS = 100 };

struct tslide {
    std::shared_ptr<tbutton> buttons[MAXSLIDEITEMS + 1]; // entries 1..nob
    std::shared_ptr<tdescription> descriptions[MAXSLIDEITEMS + 1];
    int nob = 0, nod = 0;
    int stance = 0; // 0 while zooming in, 1 when open
    float scale = 0;
    int nott = 0;
    std::shared_ptr<ttextbox> texts[MAXSLIDEITEMS + 1];

    static std::shared_ptr<tslide> cslide();
    // Each appends at count + 1 and returns the index; 0 when the slide is
    // full (100 of the kind) and the widget is refused.
    int addbutton(const std::shared_ptr<tbutton> &b);
    int adddescription(const std::shared_ptr<tdescription> &d);
    int addtextbox(const std::shared_ptr<ttextbox> &t);
    void update();
};
