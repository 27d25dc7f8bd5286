// Thin version: the editor's click, double click, cursor, scroll and command
// handlers and the end notice until the editor's handlers land: a click puts
// the caret at the point, commands are left to the host, the rest does
// nothing.
#include "editor/txcommand.h"
#include "editor/txkeys.h"
#include "editor/txkeysthin.h"
#include "editor/txmodeend.h"

int txOnLButtonDown(HWND window, LPARAM lp)
{
    txOnLButtonDown(window, 0, lp);
    return 0;
}

int txOnDblClick(HWND, LPARAM) { return 0; }
void txSetEditCursor(HWND, LPARAM) {}
int txOnVScroll(HWND, int, LPARAM) { return 0; }
int txOnCommand(HWND, int, LPARAM) { return 1; }

bool txNotifyEditEnd(HWND window, int16_t id, GmHandle obj, int16_t command, int32_t lp, bool refused, bool modified)
{
    GmHandle rec = txNewEditEndRec(obj, command, lp, refused, modified);
    if (!rec) return false;
    SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(id)), reinterpret_cast<LPARAM>(rec));
    return true;
}
