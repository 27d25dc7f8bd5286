// Selection dialogs over delimited lists, id/text tables and text files:
// single selection ("lbxsel", "lbxselnosort"), the string-list dialogs
// ("strlist", "strlist2"), two lists ("multisel", "multiselsort") and
// multiple selection ("slmultisel", "slmultiselsort"). Each keeps its inputs
// in module state while it runs (one at a time) and answers a new block the
// caller owns, none after Cancel.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dlg.h"
#include "foundation/gm.h"

GmHandle lbxSelectTemplate(HWND owner, const char* title, const char* templateName, GmHandle list,
                           char delim);
GmHandle lbxSelect(HWND owner, const char* title, GmHandle list, char delim);
GmHandle lbxSelectInit(HWND owner, const char* title, GmHandle list, char delim, const char* start);
GmHandle lbxSelectText(HWND owner, const char* title, const char* text, char delim);
GmHandle lbxSelectNoSort(HWND owner, const char* title, GmHandle list, char delim);
GmHandle lbxSelectNoSortInit(HWND owner, const char* title, GmHandle list, char delim, GmHandle start);
GmHandle lbxSelectNoSortAt(HWND owner, const char* title, GmHandle list, char delim, int32_t index);
GmHandle lbxSelectNoSortText(HWND owner, const char* title, const char* text, char delim);
// 1 with *id set on OK (0 when nothing was selected); 0 on Cancel.
int lbxSelectId(HWND owner, const char* title, const IdTextItem* table, int16_t count, int32_t* id);
GmHandle lbxSelectFromFile(HWND owner, const char* title, const char* path, bool sorted);

// The buffer holds the start text and receives the chosen one (maxChars + 1
// bytes); *list may change (an added or moved item). 1 on OK, 0 on Cancel.
int strlistPick(HWND owner, const char* title, const char* label, const char* helpKeyword,
                GmHandle* list, char delim, char* buffer, int16_t maxChars);

int msPick(HWND owner, const char* title, GmHandle source, char delim, bool sorted, GmHandle* selected);
void msInit(HWND dlg, const char* title, GmHandle source, GmHandle selected, char delim);
void msOnCommand(HWND dlg, WPARAM command, GmHandle source, GmHandle* selected);
GmHandle msGetSelected(HWND dlg);
void msPreset(char delim, GmHandle* selected);
void msReset();

GmHandle slmPick(HWND owner, const char* title, GmHandle list, char delim, bool sorted);
