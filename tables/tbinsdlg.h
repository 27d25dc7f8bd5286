// The dialogs of the Insert and Delete commands of table editing: the
// table's insert dialog (column or row, before or after, a count), the
// report table's (before or after, a count; always columns) and the
// two-choice dialog. Each edits only the values handed in, and only on OK.
#pragma once
#include <windows.h>
#include <cstdint>

struct TbInsertValues {
    bool column;     // columns (true) or rows
    bool after;      // after (true) or before the selection
    int16_t count;   // 1 or more
    // How many more columns (rows) the table can take; a larger count is
    // refused with the field focused.
    int16_t roomCols, roomRows;
};

// "insertoptn": non-zero on OK.
int tbInsertDlg(HWND owner, TbInsertValues* v);
// "rptbinsertoptn": non-zero on OK; column stays true.
int tbRptInsertDlg(HWND owner, TbInsertValues* v);
// A dialog with radios 111 and 112 under the caption: 1 or 2 for the one
// checked on OK, 0 on Cancel.
int tbChoiceDlg(HWND owner, const char* templateName, const char* caption);
