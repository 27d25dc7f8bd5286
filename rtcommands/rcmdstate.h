// The command state of a page window (RcmdState): what links the commands
// of one script to each other and to the fill-in engine. Its block is kept
// in the window's fill-in state (the command work handle) and made on first
// use. Every accessor takes the page window, accepts one without a fill-in
// state and then does nothing and answers the field's none value (focus
// box and edited box -1, the leaving flag 1, others 0).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct RcmdState {
    int32_t size;           // the block's own size
    int32_t recordLoaded;   // a command loaded a record (focus box -1 then)
    int32_t leaving;        // 0 while the engine leaves a box: focus does nothing
    int16_t focusBox;       // box to activate when the script ends; -1 none
    int32_t valueChanged;   // reload the open in-place editor at the end
    int32_t editedBox;      // box edited in place when the outermost script began; -1
    int32_t lastResult;     // result of the most recent outermost script
    int32_t depth;          // scripts of this window running
    GmHandle targetFile;    // text: the form whose window takes redirected lines
    HWND dataView;          // the data view window of this page window
    HWND searchView;        // the data view showing its search results
};
#pragma pack(pop)
static_assert(sizeof(RcmdState) == 42, "command state is 42 bytes");
static_assert(offsetof(RcmdState, focusBox) == 12, "focus box");
static_assert(offsetof(RcmdState, valueChanged) == 14, "value-changed flag");
static_assert(offsetof(RcmdState, targetFile) == 30, "target file");

// The window's locked record, made and set up on first use; null without a
// fill-in state. rcmdUnlockState unlocks it.
RcmdState* rcmdLockState(HWND w);
void rcmdUnlockState(HWND w);
// Makes a fresh state for the window (a previous one and its target file
// are freed); false without a fill-in state or memory.
bool rcmdCreateState(HWND w);
void rcmdSetLastResult(HWND w, int32_t result);
int16_t rcmdLastResult(HWND w);
void rcmdClearResult(HWND w);
// 0 while the engine leaves a box, 1 otherwise.
void rcmdAllowFocus(HWND w, int flag);
int32_t rcmdFocusAllowed(HWND w);
// Also clears the record-loaded flag.
void rcmdSetFocusBox(HWND w, int16_t box);
int16_t rcmdGetFocusBox(HWND w);
// A command loaded a record: focus box -1, record-loaded flag 1.
void rcmdMarkRecordLoaded(HWND w);
int32_t rcmdGetRecordLoaded(HWND w);
void rcmdSetValueChanged(HWND w, int32_t changed);
int32_t rcmdGetValueChanged(HWND w);
void rcmdSetEditedBox(HWND w, int32_t box);
void rcmdSetEditedBoxToCurrent(HWND w);
int32_t rcmdGetEditedBox(HWND w);
// Depth of running scripts: entering answers the new depth.
int32_t rcmdEnterScript(HWND w);
int32_t rcmdLeaveScript(HWND w);
int32_t rcmdGetDepth(HWND w);
// A copy of the file name; none or empty clears it.
void rcmdSetTargetFile(HWND w, const char* path);
// The name into out (size bytes); false when there is none.
bool rcmdGetTargetFile(HWND w, char* out, size_t size);
// Frees the window's state and its target file; the page window calls it
// before its fill-in state goes, so that no target file is left behind.
void rcmdFreeState(HWND w);
