// A one-line text input on a background image. A click on the box starts
// (or ends) editing; while editing it takes one typed character per frame,
// Backspace removes the last, Enter ends editing. The owner reads and
// writes `text` and `active` directly.
#pragma once
#include <memory>
#include <string>

struct TImage;

// The text becomes a player's name in slots and in the high-score file, so
// it stays short and printable.
enum { TEXTBOXMAX = 32 };

struct ttextbox {
    int x = 0, y = 0;
    std::string text;
    int active = 0; // 1 while being edited
    std::shared_ptr<TImage> image;
    float l = 0; // colour pulse 0..255
    int s = 1;   // pulse direction while editing
    int maxlen = TEXTBOXMAX;
    int placeholder = 0; // the text is a hint: the first key typed replaces it

    static std::shared_ptr<ttextbox> ctextbox(int x, int y, const std::shared_ptr<TImage> &image);
    void update();
    void typing(); // one typed character while editing
};

// 1 for the characters a text box takes: printable ASCII and Latin-1.
int printablechar(int c);
