// The "Text Property" dialog: the object-wide properties of a text object
// (font, size, line spacing, character spacing, border offsets and style,
// background, direction) with Preview and Restore.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum {
    kTxpFace = 100, kTxpSize = 101, kTxpConvert = 103, kTxpType = 104, kTxpLineSpacing = 106,
    kTxpCharSpacing = 107, kTxpCharSpin = 108, kTxpBorderStyle = 110, kTxpBorderH = 111, kTxpBorderV = 112,
    kTxpBorderHSpin = 113, kTxpBorderVSpin = 114, kTxpDrawBk = 200, kTxpColor = 201, kTxpSample = 202,
    kTxpPreview = 300, kTxpRestore = 301, kTxpHelp = 302, kTxpCurvedNote = 320,
};

// Runs the dialog on the text object of the page view. 1 on OK, and also on
// Cancel after a Preview changed the object (what was previewed stays, so
// the caller records its undo step and marks the form changed); 0 when the
// object is as it was.
int txPropertyDlg(HWND ws, GmHandle obj);

// The size shown for a font height: whole points as "12", others with two
// decimals ("10.50").
void txFormatPointSize(int32_t height, char* out, int n);
