// Finding text in the open edit: the one modeless "Find" dialog, the find
// state it keeps between searches, and the search itself.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "editor/txedit.h"
#include "foundation/gm.h"

#pragma pack(push, 1)
struct TxFindState {
    int32_t size;          // 36
    int32_t matchCase;     // 1 when "Match &Case" is checked
    GmHandle text;         // the search text, none when the field was empty
    TxPos matchStart;      // start of the last match
    TxPos searchPos;       // where the next search begins
    int32_t reserved[2];
};
#pragma pack(pop)
static_assert(sizeof(TxFindState) == 36, "find state is 36 bytes");
static_assert(offsetof(TxFindState, searchPos) == 20, "search position after the match start");

// Controls of the dialog.
enum { kTxFindText = 100, kTxFindCase = 102, kTxFindNextBtn = 110, kTxFindFromStart = 111 };

// Clears the state (start-up of either program).
void txFindInit();
// Frees the search text and clears the state (shutdown, the dialog gone).
void txFindReset();
// Command 230: the dialog, made when it is not open (owned by the edit
// window); the existing one otherwise.
HWND txFindOpen(HWND window);
// Command 233: opens the dialog when it is not open (1), else presses its
// Find Next (0).
int txFindNext(HWND window);
// Destroys the dialog if there is one (the edit ends).
void txFindClose();
HWND txFindGetDlg();
// The state as it stands (tests).
const TxFindState& txFindStateRec();

// Searches forward from the state's search position, paragraph by
// paragraph; a match never spans a paragraph break. 1 with both ends of
// the match, 0 at the end of the text.
int txFindFrom(TxPos from, const char* text, bool matchCase, TxPos* start, TxPos* end);
