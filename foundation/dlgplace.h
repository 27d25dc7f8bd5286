// Dialogs placed over their owner: while switched on for a thread, every
// dialog box a window of the thread owns (the programs' own dialogs and
// message boxes) opens centred over its owner's top window,
// kept on the work area: one still where it was made once it has set itself
// up, and one that the system put at the screen's centre or in its corner
// when it first comes forward. A dialog that places itself when it opens
// (beside an object, where it was last closed) keeps its own place.
#pragma once
#include <windows.h>

// The top-left corner that centres a box of the size over the owner's
// rectangle, shifted onto the work area.
POINT dlgCentredOver(const RECT& owner, SIZE size, const RECT& work);
// Whether a dialog at r sits where the system puts a dialog that has no
// owner to go by: centred on the work area or in its top-left corner.
bool dlgAtSystemPlace(const RECT& r, const RECT& work);
// Switches the placing on or off for the calling thread.
bool dlgPlaceOverOwners(bool on);
