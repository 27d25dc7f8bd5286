// The column-width and row-height dialogs of table editing: the selected
// size, the default size and the whole-table size. Each edits only the
// values handed in; the caller applies them. Lengths are page units, shown
// in the user's display unit.
#pragma once
#include <windows.h>
#include <cstdint>

// Dialog kinds: the selected-size dialogs (0 columns, 1 rows) and the
// default-size dialogs (2 columns, 3 rows).
enum { kTbSizeCols = 0, kTbSizeRows = 1, kTbSizeDefCols = 2, kTbSizeDefRows = 3 };
// Options the selected-size and whole-table dialogs answer.
enum { kTbSizeCancel = 0, kTbSizeSet = 1, kTbSizeEven = 2, kTbSizeDefault = 3 };
// Range choices of the selected-size dialog.
enum { kTbRangeSelected = 1, kTbRangeAll = 2 };

struct TbSizeValues {
    int32_t defLength;   // the header's default
    int32_t current;     // 0 or less: no current length
    int16_t range;       // kTbRange*
    int32_t limit;       // the page's inner width (height); 0 or less: none
};

// The selected-size dialog (kind 0 or 1): the option, 0 on Cancel (the
// values untouched).
int tbSizeDlg(HWND owner, int kind, TbSizeValues* v);
// The whole-table dialog (kind 0 or 1) on the default: option 2 or 3, 0 on
// Cancel.
int tbAllSizeDlg(HWND owner, int kind, TbSizeValues* v);
// The default-size dialog (kind 2 or 3): true when the default changed.
bool tbDefSizeDlg(HWND owner, int kind, TbSizeValues* v);
