// Automatic names of new objects on the current page of a page view, and
// finding an object of that page by name.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Answers the form with a sound counter block, adding a fresh one (and
// attaching the form to the view again) when it had none; none when memory
// ran out.
GmHandle nmEnsureCounters(HWND ws, GmHandle form);
// The next free name of the kind into buffer (32 bytes); false (empty) when
// none could be made.
bool nmNextField(HWND ws, GmHandle form, char* buffer);
bool nmNextButton(HWND ws, GmHandle form, char* buffer);
bool nmNextCheckBox(HWND ws, GmHandle form, char* buffer);
bool nmNextRadioBtn(HWND ws, GmHandle form, char* buffer);
bool nmNextGroupBox(HWND ws, GmHandle form, char* buffer);
bool nmNextCounter(HWND ws, GmHandle form, char* buffer);
bool nmNextTable(HWND ws, GmHandle form, char* buffer);
bool nmNextRptb(HWND ws, GmHandle form, char* buffer);
bool nmNextImgf(HWND ws, GmHandle form, char* buffer);

// The object of the current page (top-level and group members) with the
// name, compared ignoring case; none when absent.
GmHandle wsFindObjByName(HWND ws, const char* name);
