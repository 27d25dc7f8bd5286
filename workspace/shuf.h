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

// The list-box side of the dialogs built on the "shuffle" controls (the
// tab-order dialog shares them): the list, its selection and count, whether
// an item is held in static 99, the buttons by those, an entry's text.
HWND shufList(HWND dlg);
int shufSelected(HWND dlg);
int shufCount(HWND dlg);
bool shufHolding(HWND dlg);
void shufUpdateButtons(HWND dlg);
std::string shufItemText(HWND dlg, int i);
// The list filled with the items of at most n bytes of text, the first one
// selected.
void shufFillList(HWND dlg, const char* text, size_t n, char delim);
// The selected entry taken out and held; the entry at `reselect` (cut to
// the last) selected. False after "Must select an item to move".
bool shufHoldSelected(HWND dlg, int reselect);
// The held item put before or after the selected entry and selected.
void shufInsertHeld(HWND dlg, bool after);
// The list's order written into the block in place (its handle kept);
// false when the block cannot grow.
bool shufStoreList(HWND dlg, GmHandle block, char delim);

// Runs the dialog on the item list block (its caption "Shuffle Items"
// unless one is given). On OK the block holds the new order and the answer
// is 1; Cancel leaves it and answers 0; -1 when the dialog cannot be shown.
int shufShowDialog(HWND owner, const char* caption, GmHandle items, char delim);
