// The Runtime page of the "File Option" sheet: the runtime behaviour kept
// in the form's data-options record, and the record-name field.
#include <string>
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "formlogic/fdo.h"
#include "workspace/fopsheetpages.h"
#include "workspace/wsshared.h"

namespace {
// The ids are the values kept in the low byte of the record's options, not row numbers.
const IdTextItem kDisplayStyles[] = {{0, "Default"}, {4, "Dialog Style"}};
const int16_t kHAlignBits = 0x103, kVAlignBits = 0x1C, kVTop = 4;
const char* const kScaleRefused = "The scaling factor must be within 10 to 400 (percents).";

// A check box per flag; `inverse` boxes are checked while their bit is clear.
struct FlagBox {
    // The control id of the box on the Runtime page.
    int id;
    uint16_t bit;
    bool inverse;
};
// Both fopRuntimeInit and fopRuntimeApply walk this table, so a flag added here is shown and
// stored alike.
const FlagBox kFlagBoxes[] = {
    {kFopQuerySave, kFopNoQuerySave, true},     {kFopAutoSaveBox, kFopAutoSave, false},
    {kFopConfirmName, kFopNoConfirmName, true}, {kFopHiddenFocusBox, kFopHiddenFocus, false},
    {kFopStatusCmds, kFopNoStatusCmds, true},   {kFopDefaultDbBox, kFopDefaultDb, false},
    {kFopPresetBox, kFopPresetScale, false},
};

std::string valueText(HWND dlg, int id)
{
    char buf[32] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}
}  // namespace

bool fopScaleValid(const char* text, int16_t* scale)
{
    // Cleared before any test, so refused text leaves 0 in *scale.
    if (scale) *scale = 0;
    char buf[16] = "";
    if (!text) return false;
    // Blanks around the number are no part of it.
    const char* a = text;
    while (*a == ' ') ++a;
    size_t n = strlen(a);
    while (n && a[n - 1] == ' ') --n;
    // At most 15 characters pass, which leaves the zero-filled buffer its terminator after the
    // copy.
    if (n == 0 || n >= sizeof buf) return false;
    memcpy(buf, a, n);
    // Needed before strtol, which would read "12abc" as 12. With it, " 150 " gives 150, while "9"
    // and "401" fail the range test below.
    if (!strIsInteger(buf)) return false;
    const long v = strtol(buf, nullptr, 10);
    if (v < kFopScaleMin || v > kFopScaleMax) return false;
    if (scale) *scale = static_cast<int16_t>(v);
    return true;
}

// Keeps only the vertical bits: 0x0111 gives 0x10, and 0x0103 has none and gives 4.
int16_t fopVAlignOf(int16_t align)
{
    const int16_t v = align & kVAlignBits;
    return v ? v : kVTop;
}

void fopRuntimeShowScale(HWND page)
{
    const bool on = isChecked(page, kFopPresetBox);
    dlgShowItem(page, kFopScale, on);
    dlgShowItem(page, kFopScaleLabel, on);
}

void fopRuntimeInit(HWND page, const FileOptionRec& rec)
{
    // These zeros stand in when the record is absent or shorter than the structure, so the page
    // still opens with defined values.
    FormDataOptions d = {};
    if (GmLock<FormDataOptions> p{rec.dataOptions}) {
        if (gmSize(rec.dataOptions) >= sizeof d) d = *p.get();
    }
    // Put in even when no preset is stored, so that the edit holds a usable number if the user
    // checks the box later. A stored preset replaces it further down.
    SetDlgItemTextA(page, kFopScale, "100");
    cbFillSelect(page, kFopDisplayStyle, kDisplayStyles, 2, static_cast<int32_t>(d.options & 0xFF));
    dlgFillHAlign(page, kFopHAlign, d.viewAlign & kHAlignBits);
    dlgFillVAlign(page, kFopVAlign, fopVAlignOf(d.viewAlign));
    for (const FlagBox& b : kFlagBoxes) {
        const bool set = (d.flags & b.bit) != 0;
        // For an inverse box the comparison flips the bit: a clear kFopNoQuerySave gives false !=
        // true, so kFopQuerySave is checked.
        CheckDlgButton(page, b.id, set != b.inverse ? BST_CHECKED : BST_UNCHECKED);
    }
    if (d.flags & kFopPresetScale) SetDlgItemInt(page, kFopScale, static_cast<UINT>(d.presetScale), TRUE);
    cbFillFromListItem(page, kFopRecordName, rec.fieldNames, '\n');
    dlgSetTextBlock(page, kFopRecordName, rec.recordField);
    fopRuntimeShowScale(page);
}

bool fopRuntimeApply(HWND page, FileOptionRec* rec)
{
    int16_t scale = 0;
    const bool preset = isChecked(page, kFopPresetBox);
    // The scale is tested before anything is written, so a refusal leaves the record exactly as it
    // was.
    if (preset && !fopScaleValid(valueText(page, kFopScale).c_str(), &scale)) {
        msgError(page, kScaleRefused);
        dlgFocusSelectAll(page, kFopScale);
        return false;
    }
    rec->recordField = dlgGetTextHandle(page, kFopRecordName, rec->recordField);
    GmLock<FormDataOptions> d(rec->dataOptions);
    if (!d || gmSize(rec->dataOptions) < sizeof(FormDataOptions)) return true;
    const int32_t style = cbGetSelId(page, kFopDisplayStyle, kDisplayStyles, 2);
    // With no row selected the stored options are kept.
    if (SendDlgItemMessageA(page, kFopDisplayStyle, CB_GETCURSEL, 0, 0) >= 0) d->options = static_cast<uint32_t>(style);
    const int16_t h = static_cast<int16_t>(dlgGetHAlign(page, kFopHAlign) & kHAlignBits);
    const int16_t v = fopVAlignOf(static_cast<int16_t>(dlgGetVAlign(page, kFopVAlign)));
    d->viewAlign = static_cast<int16_t>(h | v);
    // Starts from the stored flags, so bits that have no box on the page survive;
    // kFopClearedByPage is dropped on every store.
    uint16_t flags = d->flags & ~kFopClearedByPage;
    for (const FlagBox& b : kFlagBoxes) {
        // The reverse of the test in fopRuntimeInit: a checked inverse box gives true != true, so
        // its bit is cleared.
        const bool set = isChecked(page, b.id) != b.inverse;
        flags = set ? (flags | b.bit) : (flags & ~b.bit);
    }
    d->flags = flags;
    // Without the preset box the scale is stored as 0, in step with the cleared kFopPresetScale
    // bit.
    d->presetScale = preset ? scale : 0;
    return true;
}
