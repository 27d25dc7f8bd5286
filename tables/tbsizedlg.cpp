// The size dialogs. A length field keeps the text it was shown with: only a
// changed text is read back and converted, so pressing OK on an untouched
// field keeps its exact page-unit length (no round trip through the display
// unit).
#include "tables/tbsizedlg.h"
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/msg.h"

namespace {
enum {
    kRadioSet = 100, kRadioEven = 101, kRadioDefault = 102, kCurrent = 103, kCurrentSpin = 104, kDefault = 105,
    kDefaultSpin = 106, kRange = 302, kSizeOk = 999, kSizeCancel = 998,
};
enum { kIdsBadNumber = 919, kIdsWiderThanPage = 965, kIdsTallerThanPage = 966 };
// Indexed by the dialog kind, so the order must follow kTbSizeCols to kTbSizeDefRows. The
// whole-table list below takes only kinds 0 and 1.
const char* const kTemplates[] = {"tbcolwidth", "tbrowheight", "tb_defcolwidth", "tb_defrowheight"};
const char* const kWholeTemplates[] = {"tbcolw_sm", "tbrowh_sm"};

// State of one open dialog. It lives on runSizeDlg's stack for as long as the modal call lasts,
// and v points at the working copy there, not at the caller's values.
struct SizeDlg {
    TbSizeValues* v;
    bool rows;
    bool hasCurrent;
    char shownCurrent[32];
    char shownDefault[32];
};

double toUnit(const SizeDlg* s, int32_t length) { return s->rows ? unFromPageY(length) : unFromPageX(length); }
int32_t toPage(const SizeDlg* s, double length) { return s->rows ? unToPageY(length) : unToPageX(length); }

// Reads the text back from the control after setting it, so that readLength later compares against
// what the field really held. The buffer must have room for 32 characters.
void showLength(HWND dlg, const SizeDlg* s, int16_t id, int32_t length, char* shown)
{
    dlgSetDouble(dlg, id, toUnit(s, length), 6, 2);
    GetDlgItemTextA(dlg, id, shown, 32);
}

void onSizeInit(HWND dlg, SizeDlg* s)
{
    // The templates do not all have the same controls, so GetDlgItem decides what applies. Without
    // a current length the first radio button is relabelled, as there is no selected size to set.
    if (GetDlgItem(dlg, kRadioSet) && !s->hasCurrent) SetDlgItemTextA(dlg, kRadioSet, "Update default spacing");
    dlgEnableItem(dlg, kCurrent, s->hasCurrent);
    dlgEnableItem(dlg, kCurrentSpin, s->hasCurrent);
    showLength(dlg, s, kDefault, s->v->defLength, s->shownDefault);
    s->shownCurrent[0] = 0;
    if (s->hasCurrent) showLength(dlg, s, kCurrent, s->v->current, s->shownCurrent);
    // A template without the Set button starts on Even, so that one choice is marked.
    CheckDlgButton(dlg, GetDlgItem(dlg, kRadioSet) ? kRadioSet : kRadioEven, BST_CHECKED);
    HWND range = GetDlgItem(dlg, kRange);
    if (range) {
        cbReset(range);
        // The item data carries the kTbRange value, so onSizeOk does not depend on the position of
        // an entry in the list.
        SendMessageA(range, CB_SETITEMDATA, cbAddString(range, "Currently Selected"), kTbRangeSelected);
        SendMessageA(range, CB_SETITEMDATA, cbAddString(range, "All"), kTbRangeAll);
        SendMessageA(range, CB_SETCURSEL, 0, 0);
    }
}

// The scroll message names its control in lp. The spin of the current length is tried first, and
// the default's only when that call did not take the message.
void onSizeScroll(HWND dlg, WPARAM wp, LPARAM lp)
{
    HWND from = reinterpret_cast<HWND>(lp);
    const int code = LOWORD(wp);
    if (!dlgSpinReal(dlg, code, from, kCurrentSpin, kCurrent, 0.1, 0.0, 6.0))
        dlgSpinReal(dlg, code, from, kDefaultSpin, kDefault, 0.1, 0.0, 6.0);
}

// The field's length: the value handed in while the text is as shown.
bool readLength(HWND dlg, const SizeDlg* s, int16_t id, const char* shown, int32_t* length)
{
    char text[32];
    GetDlgItemTextA(dlg, id, text, sizeof text);
    // Leaves *length untouched, so the caller must have put the handed-in length there first, as
    // onSizeOk does.
    if (strcmp(text, shown) == 0) return true;
    double v;
    // Text that is not a number is reported and selected for correction. *length keeps its value
    // and the dialog stays open.
    if (!dlgGetDouble(dlg, id, &v)) {
        msgErrorId(dlg, kIdsBadNumber);
        dlgFocusSelectAll(dlg, id);
        return false;
    }
    *length = toPage(s, v);
    return true;
}

// A length equal to the limit passes: with a limit of 600, 600 is accepted and 601 is refused. A
// limit of 0 or less switches the check off.
bool withinPage(HWND dlg, const SizeDlg* s, int16_t id, int32_t length)
{
    if (s->v->limit <= 0 || length <= s->v->limit) return true;
    msgErrorId(dlg, s->rows ? kIdsTallerThanPage : kIdsWiderThanPage);
    dlgFocusSelectAll(dlg, id);
    return false;
}

// The option (1 to 3) with the values stored; 0 keeps the dialog open.
int onSizeOk(HWND dlg, SizeDlg* s)
{
    // Works on locals and writes to s->v only after both fields have been read and checked, so a
    // refused OK leaves the values as they were.
    int32_t current = s->v->current, def = s->v->defLength;
    // Without a current length its field is disabled, so it is neither read nor checked against
    // the page.
    if (s->hasCurrent && !readLength(dlg, s, kCurrent, s->shownCurrent, &current)) return 0;
    if (!readLength(dlg, s, kDefault, s->shownDefault, &def)) return 0;
    if (s->hasCurrent && !withinPage(dlg, s, kCurrent, current)) return 0;
    if (!withinPage(dlg, s, kDefault, def)) return 0;
    // IsDlgButtonChecked answers 0 for a button the template lacks, so such a dialog ends with
    // Set. That is not 0, and the default-size dialog therefore closes on OK as well.
    int option = kTbSizeSet;
    if (IsDlgButtonChecked(dlg, kRadioEven) == BST_CHECKED) option = kTbSizeEven;
    if (IsDlgButtonChecked(dlg, kRadioDefault) == BST_CHECKED) option = kTbSizeDefault;
    HWND range = GetDlgItem(dlg, kRange);
    if (range) {
        const LRESULT at = SendMessageA(range, CB_GETCURSEL, 0, 0);
        // With nothing chosen the list answers -1 and the range falls back to the selection. A
        // template without the list keeps the range handed in.
        s->v->range = at >= 0 ? static_cast<int16_t>(SendMessageA(range, CB_GETITEMDATA, at, 0)) : static_cast<int16_t>(kTbRangeSelected);
    }
    s->v->current = current;
    s->v->defLength = def;
    return option;
}

INT_PTR CALLBACK sizeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages before that
    // one, so s may be used only in cases that come after it.
    SizeDlg* s = reinterpret_cast<SizeDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        onSizeInit(dlg, reinterpret_cast<SizeDlg*>(lp));
        return TRUE;
    case WM_VSCROLL: onSizeScroll(dlg, wp, lp); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kSizeOk:
        case IDOK: {
            const int option = onSizeOk(dlg, s);
            // An option of 0 means a field was refused, so the dialog stays open with the focus on
            // that field.
            if (option) EndDialog(dlg, option);
            return TRUE;
        }
        case kSizeCancel:
        case IDCANCEL: EndDialog(dlg, kTbSizeCancel); return TRUE;
        }
        break;
    }
    return FALSE;
}

int runSizeDlg(HWND owner, const char* name, bool rows, bool hasCurrent, TbSizeValues* v)
{
    if (!v) return kTbSizeCancel;
    // The dialog works on a copy; only OK hands the values back.
    TbSizeValues work = *v;
    // The shown texts start empty and are filled by onSizeInit.
    SizeDlg s = {&work, rows, hasCurrent, "", ""};
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, sizeProc, reinterpret_cast<LPARAM>(&s));
    // DialogBoxParamA answers 0 or -1 when the dialog could not be shown. Both count as Cancel,
    // and *v is not written.
    if (r <= 0) return kTbSizeCancel;
    *v = work;
    return static_cast<int>(r);
}
}  // namespace

int tbSizeDlg(HWND owner, int kind, TbSizeValues* v)
{
    if (kind != kTbSizeCols && kind != kTbSizeRows) return kTbSizeCancel;
    // Only a positive current length enables that field. A null v is let through here and answered
    // with Cancel by runSizeDlg.
    return runSizeDlg(owner, kTemplates[kind], kind == kTbSizeRows, v && v->current > 0, v);
}

int tbAllSizeDlg(HWND owner, int kind, TbSizeValues* v)
{
    if (kind != kTbSizeCols && kind != kTbSizeRows) return kTbSizeCancel;
    // Passes no current length, so only the default is shown and read, whatever v->current holds.
    return runSizeDlg(owner, kWholeTemplates[kind], kind == kTbSizeRows, false, v);
}

bool tbDefSizeDlg(HWND owner, int kind, TbSizeValues* v)
{
    if ((kind != kTbSizeDefCols && kind != kTbSizeDefRows) || !v) return false;
    // Kept because runSizeDlg overwrites v on OK; the comparison makes an OK with the same length
    // count as no change.
    const int32_t before = v->defLength;
    return runSizeDlg(owner, kTemplates[kind], kind == kTbSizeDefRows, false, v) != kTbSizeCancel &&
           v->defLength != before;
}
