// The bullet and symbol choosers: owner-drawn lists of glyph kinds on the
// "bullet" template.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kTxChooserList = 102, kTxChooserItemHeight = 19 };

// The kinds offered, in the order shown.
const int16_t* txBulletKinds(int* count);
const int16_t* txSymbolKinds(int* count);

// The item whose kind equals *kind is preselected (none for another kind);
// on OK the chosen kind is written back. 1 on OK, 0 on Cancel.
int txBulletDlg(HWND window, int16_t* kind);
int txSymbolDlg(HWND window, int16_t* kind);
