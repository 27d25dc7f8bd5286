// The brush line tool: a mode of the view (47) in which left drags draw
// freehand strokes into one brush line (create mode) and strokes are
// picked, moved, resized, recoloured, stepped through and deleted one by
// one (edit mode).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t { kBlnToolMode = 47 };
enum : int32_t { kBlnStateCreate = 100, kBlnStateEdit = 101 };
enum : int { kBlnCmdDone = 923, kBlnCmdToggle = 924 };
// The status prompt the mode shows (a string-table id) and its tool-palette button.
enum : int { kBlnPrompt = 9012 };
enum : int16_t { kBlnToolButton = 401 };

// Enters the tool on the view: with a brush line, in edit mode on it; with
// none, a new empty brush line appended to the page, in create mode.
// 1 on entry, 0 when no record could be made.
int blnStartTool(HWND ws, GmHandle obj);
LRESULT CALLBACK blnModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
bool blnIsEditState();
int32_t blnToolState();
GmHandle blnToolObject();
// Shell queries: b (and a for the menu state) 1 in edit mode with a
// current segment.
void blnQuerySegSelected(HWND ws, int* a, int* b);
void blnQueryMenuState(HWND ws, int* a, int* b, int* c, int* d);
// The mode's overlay: the brush line and the end handles of its current
// segment.
void blnPaintEdited(HWND ws, HDC dc, GmHandle obj);
// The popup of the mode (924 with the text of the other state, 923
// "&Done"); the caller destroys it.
HMENU blnMakePopup();
// Makes segment i current (-1 clears; other indexes outside change nothing).
void blnSelectSegment(HWND ws, GmHandle obj, int32_t i);
// The settings for new strokes: width in twips, profile kind.
int32_t blnGetWidthSetting();
int16_t blnGetProfileSetting();
// A width typed in points: ignored unless a whole number above 0; in edit
// mode the current segment takes it. True when it was taken.
bool blnApplyWidthText(HWND ws, const char* text);
// A profile kind chosen: the setting and, in edit mode, the current segment.
void blnApplyProfile(HWND ws, int16_t kind);
// The attribute window while it is open, else none.
HWND blnAttrWindow();
// One item of the attribute window's profile list on any context: a
// straight stroke of the kind across the item on white, a red frame when
// selected.
void blnDrawProfileItem(HDC dc, const RECT& item, int16_t kind, bool selected);
