// Hatch spacing: scaled with an object and edited in "hthspacing".
#include "editing/hatchscale.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtree.h"

namespace {
enum { kIdSpacing = 100, kHatchScaleIdSpin = 101 };
const int kTextMinInterval = 943;

// Spacing is cut to four bits, so callers must limit it to 15 first; 16 would be stored as 0.
uint8_t withSpacing(uint8_t hatch, int spacing)
{
    return static_cast<uint8_t>((hatch & 0x0F) | ((spacing & 0x0F) << 4));
}

INT_PTR CALLBACK spacingDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // The pointer is there only once WM_INITDIALOG has stored it, so that case takes it from lp
    // instead.
    uint8_t* hatch = reinterpret_cast<uint8_t*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        hatch = reinterpret_cast<uint8_t*>(lp);
        // A stored 0 is shown as 6, so pressing OK without an edit turns 0x03 into 0x63.
        dlgSetLong(dlg, kIdSpacing, hatchSpacingOf(*hatch));
        return TRUE;
    case WM_VSCROLL:
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kHatchScaleIdSpin, kIdSpacing, 1, kHatchMinSpacing,
                     kHatchMaxSpacing);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            char text[32] = "";
            dlgGetTrimmedText(dlg, kIdSpacing, text, sizeof text);
            int spacing = 0;
            switch (hatchReadSpacing(text, &spacing)) {
            // Bad entries return without EndDialog, which keeps the dialog open with the text
            // selected for retyping.
            case kHatchEntryNotNumber: dlgFocusSelectAll(dlg, kIdSpacing); return TRUE;
            case kHatchEntryZero:
                msgErrorId(dlg, kTextMinInterval);
                dlgFocusSelectAll(dlg, kIdSpacing);
                return TRUE;
            case kHatchEntryOk: break;
            }
            *hatch = withSpacing(*hatch, spacing);
            // hatchSpacingDlg takes only the result 1 as OK; Cancel's 0 and a dialog that could
            // not be opened both count as no change.
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int hatchSpacingOf(uint8_t hatch)
{
    const int spacing = hatch >> 4;
    return spacing ? spacing : kHatchDefaultSpacing;
}

// The division drops the fraction: 0x63 at 150 percent gives 9 and so 0x93, while a spacing of 7
// at 50 percent gives 3.
uint8_t hatchScaledByte(uint8_t hatch, int percent)
{
    // In 64 bits: a percent near the int limit cannot overflow.
    long long spacing = static_cast<long long>(hatchSpacingOf(hatch)) * percent / 100;
    if (spacing < kHatchMinSpacing) spacing = kHatchMinSpacing;
    // The limits lose information, so scaling back need not restore the old spacing: 6 at 300
    // percent is held at 15, and 15 at 33 percent gives 4.
    if (spacing > kHatchMaxSpacing) spacing = kHatchMaxSpacing;
    return withSpacing(hatch, static_cast<int>(spacing));
}

void hatchScale(GmHandle obj, int percent)
{
    obWalkTree(obj, true, [percent](GmHandle h) {
        GmLock<ObjRec> r(h);
        // Objects with another fill keep their byte unscaled, and edHatch takes up that spacing if
        // they are hatched later.
        if (r && r->fillKind == kFillHatch) r->hatch = hatchScaledByte(r->hatch, percent);
        return false;
    });
}

// Sets *spacing only when it answers kHatchEntryOk. A sign, a point or an inner space makes the
// text not a number.
HatchEntry hatchReadSpacing(const char* text, int* spacing)
{
    if (!text || !*text) return kHatchEntryNotNumber;
    for (const char* p = text; *p; ++p)
        if (!isdigit(static_cast<unsigned char>(*p))) return kHatchEntryNotNumber;
    // Long runs of digits are simply large: only the first few matter.
    long value = 0;
    // Stopping once the value passes 15 keeps it from overflowing: "99999" stops at 99 and is
    // taken as 15, while "007" reads as 7.
    for (const char* p = text; *p && value <= kHatchMaxSpacing; ++p) value = value * 10 + (*p - '0');
    if (value == 0) return kHatchEntryZero;
    *spacing = value > kHatchMaxSpacing ? kHatchMaxSpacing : static_cast<int>(value);
    return kHatchEntryOk;
}

bool hatchSpacingDlg(HWND wnd, uint8_t* hatch)
{
    if (!hatch) return false;
    uint8_t edited = *hatch;
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "hthspacing", wnd, spacingDlgProc,
                        reinterpret_cast<LPARAM>(&edited)) != 1)
        return false;
    *hatch = edited;
    return true;
}
