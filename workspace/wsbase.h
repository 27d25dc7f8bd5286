// The base-page commands of the design program's page view, as functions of
// the workspace record, for the view's command dispatcher to call; each
// answers whether the page view must be repainted (the form has then been
// marked modified).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kCmdBaseCreate = 594, kCmdBaseReturn = 1199, kCmdBaseRemove = 1198,
    kCmdBaseToggleCurrent = 1193, kCmdBaseDrawInAll = 1192, kCmdBaseCurrentOff = 1195,
    kCmdBaseCurrentOn = 1196, kCmdBaseMirrorAllOn = 1187, kCmdBaseMirrorAllOff = 1188,
    kCmdBaseMirrorSelOn = 1189, kCmdBaseMirrorSelOff = 1190, kCmdBaseFromTemplate = 1191,
    kCmdBaseNothing = 1197,
};
const uint32_t kObMirrorOnAlternate = 0x80000;


// The remembered page to return to from the base page (-1: none).
int16_t wsGetReturnPageOf(GmHandle ws);
void wsSetReturnPageOf(GmHandle ws, int16_t index);
GmHandle wsGetSelObjOf(GmHandle ws);

// 594: remembers the current page, makes a base page of the current page's
// size and paper when the form has none, and shows it (page index -1).
bool wsBaseCreate(GmHandle ws);
// 1199: back to the remembered page.
bool wsBaseReturn(GmHandle ws);
// 1198: asks, returns to the main page when the base page is shown, removes it.
bool wsBaseRemove(HWND owner, GmHandle ws);
// 1193, 1195, 1196: the current page's use of the base page.
bool wsBaseToggleCurrent(GmHandle ws);
bool wsBaseSetCurrent(GmHandle ws, bool on);
// 1192: every page uses the base page; changed pages other than the current
// one are stored and unloaded (one whose store fails stays loaded).
bool wsBaseDrawInAll(GmHandle ws);
// 1187/1188 on the base page's top-level objects, 1189/1190 on the selection.
bool wsBaseMirrorAll(GmHandle ws, bool on);
bool wsBaseMirrorSel(GmHandle ws, bool on);
// Runs one of the commands above; false for other ids (1191, which the
// designer runs through the import service, and 1197 included).
bool wsBaseCommand(HWND owner, GmHandle ws, int command);

// The "B&ase Page" popup as it opens: the first item enabled and labelled
// "&Edit" or "&Create"; the second and third only with a base page, the
// third checked when the current page uses it.
void wsBaseMenuState(GmHandle ws, HMENU popup);

// The object of the current page (top-level list and group members) with
// that name, case ignored; none when absent.
GmHandle wsFindObjByNameOf(GmHandle ws, const char* name);
