// Thin version: the text mode of the page view (19) on a label does not open until it lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTxLabelMode = 19 };

// Opens the text mode on a simple-text object (a label), sending the end
// notification when it ends; 0 when it could not open (the view keeps its
// mode).
int txBeginEdit(HWND ws, GmHandle obj, int ignored, int16_t endNotify);
