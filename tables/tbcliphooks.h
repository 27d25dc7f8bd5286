// What the cell clipboard and the table's undo step need from the floors
// above: the object clipboard and its private format, and the text editor's
// own undo. Object editing fills the table at start-up; without it, or with
// a null entry, nothing goes onto the clipboard, no format is known and the
// editor's undo stays as it is.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

struct TbClipHooks {
    // Puts the object on the clipboard in every form (the packed object in
    // the private format first); false when nothing went onto it.
    bool (*copyObj)(HWND view, GmHandle obj);
    // The registered private object format; 0 before it is registered.
    UINT (*objFormat)();
    // Discards the text editor's undo state and greys its Undo.
    void (*clearTextUndo)(HWND view);
};

// Keeps a copy of the table; null empties it.
void tbSetClipHooks(const TbClipHooks* hooks);
const TbClipHooks& tbGetClipHooks();
