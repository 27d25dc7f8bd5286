// Vertical text on fields and the typed words that turn the selection
// vertical ("tx270", "vertx", "vtext").
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Entry, list and equation fields only: a field already using vertical
// text is told so; otherwise its vertical-text option is set and the form
// marked modified (no undo step, no repaint). 1 when set.
int edFieldVertical(HWND ws, GmHandle field);
// The typed words: a text object goes vertical as with command 2224, an
// entry, list or equation field through edFieldVertical; 0 (failure)
// for none and any other type.
int edTypedVertical(HWND ws, GmHandle sel);
// True for the words that edTypedVertical serves (any case).
bool edIsVerticalWord(const char* word);
