// How a picture field shows its picture: the graphic display option, kept
// in the low 16 bits of the field's display format word (the high 16 bits
// belong to other settings and are kept).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dlg.h"

enum : int32_t {
    kFldDispOriginal = 1, kFldDispFit = 2, kFldDispStretch = 4, kFldDispOriginalFit = 8,
};
const int16_t kFldDispOptRows = 4;

// The four options in the order the choosers show them.
const IdTextItem* fldDisplayOptTable(int16_t* count);
// Fills the combo box and selects the option's row (the low 16 bits of the
// word); the row, or -1 when the option has none or there is no such control.
int32_t fldFillDisplayOptCombo(HWND dlg, int16_t id, int32_t option);
// The chosen option; 0 when nothing is chosen.
int32_t fldGetDisplayOptCombo(HWND dlg, int16_t id);
// Asks for one of the four in the list dialog captioned with the caption,
// starting on the current one. Confirmed with a choice: the low 16 bits of
// *option take it, the high 16 bits stay, and 1 is answered. Otherwise 0
// and *option as it was.
int fldSelDisplayOpt(HWND owner, const char* caption, int32_t* option);
