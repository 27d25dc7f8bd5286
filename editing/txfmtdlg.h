// "Text Formating" ("txfmt"): the number of columns, the border offsets, the
// frame and the rules between the columns of a text object, edited on its
// column settings.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "richtext/txcolumns.h"

enum {
    kTxFmtColumns = 100, kTxFmtColumnsSpin = 101, kTxFmtFrame = 110, kTxFmtRule = 111,
    kTxFmtBorder = 120, kTxFmtBorderSpin = 121, kTxFmtExtend = 140,
    kTxFmtMaxBorder = 64,   // points
};

// Runs the dialog on the settings; 1 on OK with the settings changed (column
// count; both borders = the typed points x 20; frame style and corner; the
// column rule; with "Extend text to entire page width" the rectangle
// becomes `page`), 0 on Cancel with the settings untouched. A column count
// above 16 or a border above 64 points is refused with a message and the
// dialog stays open.
int txFmtDialog(HWND owner, ColumnSettings* cs, const PageRect* page);
