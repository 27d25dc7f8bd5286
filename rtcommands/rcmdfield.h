// Field references of the commands: a field of the current page (or a cell
// of its table), of another page, or a drawn object of the current page.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"

// Resolves the first word of the argument. A box found is copied into *box
// (index -1 when none; a drawn object only sets its object field) and its
// page index set; the page stays -1 when nothing was found. Answers the text
// after the first word, null when nothing follows.
const char* rcmdGetFieldRef(HWND w, const char* arg, int16_t* page, InputBoxRec* box);
// The fill-in engine's form of it: the page and box index of a field
// reference; false for no box (a drawn object is no box).
bool rcmdFindFieldBox(HWND w, const char* ref, int16_t* page, int16_t* field);
