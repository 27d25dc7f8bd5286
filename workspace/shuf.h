// The "Shuffle Items" dialog (template "shuffle"): the user moves items of a
// delimited list into a new order. The design program's page shuffle uses it.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum { kShufHeld = 99, kShufList = 100, kShufInsertAfter = 101, kShufInsertBefore = 102, kShufMove = 103,
       kShufMoveUp = 104, kShufMoveDown = 105 };

// Items between delimiters (empty ones dropped), reading at most n bytes.
std::vector<std::string> shufSplit(const char* text, size_t n, char delim);
// Every item followed by the delimiter.
std::string shufJoin(const std::vector<std::string>& items, char delim);

struct ShufButtons {
    bool move, moveUp, moveDown, ok, insertBefore, insertAfter;
};
// Which buttons are usable: held says an item waits in static 99.
ShufButtons shufButtonStates(bool held, int selected, int count);

// Runs the dialog on the item list block (its caption "Shuffle Items"
// unless one is given). On OK the block holds the new order and the answer
// is 1; Cancel leaves it and answers 0; -1 when the dialog cannot be shown.
int shufShowDialog(HWND owner, const char* caption, GmHandle items, char delim);
