// The report table's dialogs: "rptbinitframe" (Define Report Table) for a
// new one, "rptbstyle" for the guides and the first data row's offset of
// the one being edited, and "rptbf" (Report Table Frame). Each works on a
// copy and gives it back only on OK.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "tables/tbblock.h"

// Control numbers the three dialogs share.
enum {
    kRptbDlgName = 100, kRptbDlgColumns = 101, kRptbDlgColumnsSpin = 102, kRptbDlgColGuide = 103,
    kRptbDlgRowGuide = 104, kRptbDlgOffset = 105, kRptbDlgOffsetSpin = 106, kRptbDlgFrameStyle = 107,
    kRptbDlgHdrRowStyle = 108, kRptbDlgHelp = 109, kRptbDlgFrameColour = 110, kRptbDlgHdrRowColour = 111,
};

// The first data row's offset field: 0 a number 0 to 255 in *out, 1 not an
// integer, 2 outside 0 to 255 (the header keeps it in one byte).
int rptbReadOffset(const char* text, int32_t* out);

// "rptbinitframe" on the header of a new report table and its name (32
// bytes). OK checks the name (empty, invalid or used on the current page
// of view), the columns (an integer 1 to 128) and the offset; the failing
// field takes the focus and the dialog stays. On OK the columns, the offset
// and the two guide bits (the default border word's other bits cleared),
// the frame style and the header-row line go back, with the name.
bool rptbDefineDlg(HWND view, TbHead* head, char* name);

// "rptbstyle" on the guides and the offset of a header; true on OK.
bool rptbStyleDlg(HWND owner, TbHead* head);

// "rptbf" on a header block (the header and its extension area) and the
// frame colour; true on OK with both changed. On Cancel every header byte
// stays as it was.
bool rptbFrameDlg(HWND owner, GmHandle header, COLORREF* frameColour);
