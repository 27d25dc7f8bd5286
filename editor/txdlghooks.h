// What the editor's own dialogs (links, Text Property) need of the page
// view and its dialogs, filled in by the page view's library since it sits
// above the editor. Without a table each call answers none or cancelled.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct TxDlgHooks {
    // The folder of the view's form (for relative names); false when none.
    bool (*formFolder)(HWND view, char* out);
    // The hyper-command dialog on a command text (a block or none); true on
    // OK with *text replaced (none when emptied).
    bool (*commandDlg)(HWND view, GmHandle* text);
    // The colour chooser titled; true on OK with the colour.
    bool (*chooseColor)(HWND owner, const char* title, COLORREF* colour);
    // The border-style dialog titled on a frame style and its data; true on OK.
    bool (*borderDlg)(HWND owner, const char* title, int16_t* style, uint32_t* data);
};

// Copies the table; null empties it.
void txSetDlgHooks(const TxDlgHooks* hooks);
const TxDlgHooks& txGetDlgHooks();

// Through the table. The folder is empty and false without one.
bool txHostFormFolder(HWND view, char* out);
bool txHostCommandDlg(HWND view, GmHandle* text);
bool txHostChooseColor(HWND owner, const char* title, COLORREF* colour);
bool txHostBorderDlg(HWND owner, const char* title, int16_t* style, uint32_t* data);
