// The graphic display option of picture fields: the combo box of the
// property sheets and the list chooser.
#include "formlogic/flddispopt.h"
#include "foundation/sel.h"

namespace {
const IdTextItem kRows[kFldDispOptRows] = {
    {kFldDispOriginal, "Original"},
    {kFldDispOriginalFit, "Original/Fit"},
    {kFldDispFit, "Fit (Preserve aspect ratio)"},
    {kFldDispStretch, "Stretch"},
};
}  // namespace

const IdTextItem* fldDisplayOptTable(int16_t* count)
{
    if (count) *count = kFldDispOptRows;
    return kRows;
}

int32_t fldFillDisplayOptCombo(HWND dlg, int16_t id, int32_t option)
{
    return cbFillSelect(dlg, id, kRows, kFldDispOptRows, option & 0xFFFF);
}

int32_t fldGetDisplayOptCombo(HWND dlg, int16_t id)
{
    return cbGetSelId(dlg, id, kRows, kFldDispOptRows);
}

int fldSelDisplayOpt(HWND owner, const char* caption, int32_t* option)
{
    if (!option) return 0;
    int32_t chosen = *option & 0xFFFF;
    if (!lbxSelectId(owner, caption, kRows, kFldDispOptRows, &chosen)) return 0;
    // OK with no row chosen leaves the word alone: 0 is no option.
    if (idIndexOf(kRows, kFldDispOptRows, chosen) < 0) return 0;
    *option = static_cast<int32_t>((static_cast<uint32_t>(*option) & 0xFFFF0000u) | static_cast<uint32_t>(chosen));
    return 1;
}
