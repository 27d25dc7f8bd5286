// Thin version: the fill-in state of a page window with the fields the
// runtime page window reads, until the fill-in engine lands.
//
// The page window keeps the state's handle in window long 22. Every
// operation accepts a null window or one without a state and then does
// nothing and answers 0, none or -1 (the field's none value).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kFisLongState = 22 };

#pragma pack(push, 1)
struct FillStateRec {
    int32_t size;
    int16_t cmdResult;        // done flag of the last page-window command
    GmHandle recordName;      // text
    int16_t buttonFocus;      // current tab entry, -1 none
    GmHandle undoData;        // data-entry undo snapshot
    int16_t undoKind;
    int16_t editBox;
    int16_t currentBox;
    int16_t tableBox;
    uint8_t keyDown;
    int16_t errorBox;
    GmHandle lastError;       // text
    GmHandle errorList;       // not owned here
    uint8_t requiredMarks;    // 0 follow the option, 1 on, other values off
    uint8_t inputBlocked;
    GmHandle curObj;          // current button object that is not a box (reference)
    GmHandle hotObj;          // the object under the mouse (reference)
    GmHandle dbPath;          // the form's record database (text), none before one is chosen
    uint8_t waiting;          // a question about the changed form file is pending
    uint8_t rulersShown;      // the page window shows its rulers
};
#pragma pack(pop)

void fisAttach(HWND w, GmHandle state);
GmHandle fisGetHandle(HWND w);
// Creates the state when the window has none; true when it exists.
bool fisCreate(HWND w);
// Frees the state and all it owns; clears window long 22.
void fisFree(HWND w);

int16_t fisCurBox(HWND w);
// Current box n when 0 <= n < box count, else none; answers the previous one.
int16_t ibSetCurrent(HWND w, int16_t n);
void fisClearCurrent(HWND w);
int16_t fisGetButtonFocus(HWND w);
void fisSetButtonFocus(HWND w, int16_t entry);
// The current button object that is not a box; none when none.
GmHandle fisGetCurObj(HWND w);
void fisSetCurObj(HWND w, GmHandle obj);
// Forgets the object under the mouse.
void fisClearHotObj(HWND w);
void fisSetKeyDown(HWND w, bool down);
bool fisGetKeyDown(HWND w);
void fisSetInputBlocked(HWND w, bool on);
bool fisInputBlocked(HWND w);
bool fisIsMouseBlocked(HWND w);
// A copy of the text; an empty or null text clears it.
void fisSetRecordName(HWND w, const char* name);
// At most 31 characters into out (32 bytes); false when none.
bool fisGetRecordName(HWND w, char* out);
// The snapshot is owned by the state; setting frees the previous one.
GmHandle fisGetUndo(HWND w, int16_t* kind);
void fisSetUndo(HWND w, GmHandle data, int16_t kind);
void fisSetCmdResult(HWND w, int16_t done);
// -1 without a state.
int16_t fisGetCmdResult(HWND w);
void fisSetErrorCode(HWND w, int16_t box);
int16_t fisGetErrorCode(HWND w);
// Appends a non-empty text to the last error.
void fisAddLastError(HWND w, const char* text);
// The text of the last error into out (size bytes); false when none.
bool fisGetLastError(HWND w, char* out, size_t size);
void fisDropLastError(HWND w);
void fisSetErrorList(HWND w, GmHandle list);
GmHandle fisGetErrorList(HWND w);
void fisSetRequiredMarks(HWND w, uint8_t value);
// 0 follows the runtime option "Highlight the required fields"; 1 on; else off.
bool fisRequiredMarks(HWND w);
// Whether the window's form is a display-only copy (data-options flag 0x800).
bool fisIsDisplayOnly(HWND w);
// The form's record database; none before one is chosen. The copy is a new
// block the caller frees; an empty or null path clears it.
void fisSetDatabasePath(HWND w, const char* path);
GmHandle fisDupDatabasePath(HWND w);
// Set while the question about a form file changed outside is pending;
// mouse clicks on the page are ignored meanwhile.
void fisSetWaiting(HWND w, bool on);
bool fisIsWaiting(HWND w);
// Whether the page window shows its rulers: the runtime keeps the page
// view's ruler setting here, so switching the rulers leaves the form as it
// was designed. Off in a new state.
void fisSetRulers(HWND w, bool on);
bool fisGetRulers(HWND w);
// Commits the open in-place edit: 0 done, -1 refused (never without boxes).
int ibCommitEdit(HWND w);
// Runs the form's commands before a record is saved; 1 (no commands run yet).
int fisRunBeforeSave(HWND w);
