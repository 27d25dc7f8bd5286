// The runtime's bodies of the fill-in engine's list hooks: list-only
// fields, whether an entry is one of its field's items, and the request
// to drop a list field's items down.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"

// A list field (type 42) whose link options say "Select from list only".
bool rtListOnly(GmHandle field);
// True when the box's value is no text, the box offers no items, the text is
// empty or it equals an item ignoring case. Items are trimmed of blanks, CR
// and LF, and a field whose items carry commands compares only the part
// before "::". The items: the box's own list, else the field's built-in
// items, else its list source's file.
bool rtEntryInList(HWND w, InputBoxRec* box);
// The request word of the fill-in state: 1 while a list field's items are
// to drop down, 0 once its entry passed; the index is -1 either way.
void rtRequestList(HWND w);
void rtClearListRequest(HWND w, int16_t n);
