// Choosing a field's value from a list: the items written into the field
// or given to its box, or a list source; items may pair a name with
// commands ("name::commands") that run after the name is stored.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// Field property of the commands run when a choice was made.
enum : uint32_t { kIbOnCompleteTag = 0x10000 };

// Shows box n's list ("Select") and stores the chosen text: 1 when a
// choice was stored, 0 when none; with the drop-down option (the runtime
// option or the field's 0x20) the runtime's drop-down answers instead.
int ibChooseFromList(HWND w, int16_t n);
// Runs a copy of the field's on-complete commands for box n; 1 when there
// are none. On 1 the page's computed fields are updated.
int ibRunOnComplete(HWND w, int16_t n);
// The commands written after "::" for the item name of box n's written
// items or list source; none when the items are no name and commands
// pairs or the name is not there. A new block.
GmHandle ibListValue(HWND w, int16_t n, const char* name);
// Replaces box n's list items by a copy of the list (none clears them);
// a box that had no list button and now has a list gets the page's list
// buttons built again. True when a list was given.
bool ibSetChoiceList(HWND w, int16_t n, const char* list);
