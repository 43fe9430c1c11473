// The screen start-up ends in until the main menu exists: the menu
// background, the title and the pointer; Escape leaves.
#pragma once

int placeholderframe(); // draws and shows one frame; 0 once Escape is pressed
void runplaceholder();
