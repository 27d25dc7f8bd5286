// The label print wizard's pages and the configuration container.
#include "rtcommands/lpwizard.h"
#include <commctrl.h>
#include <prsht.h>
#include <cstdio>
#include <cstring>
#include "formlogic/stydlg.h"
#include "foundation/appenv.h"
#include "foundation/dlgwizard.h"
#include "foundation/flfile.h"
#include "foundation/fnt.h"
#include "foundation/lbl.h"
#include "foundation/mgn.h"
#include "foundation/msg.h"
#include "store/olb.h"
#include "store/olbpick.h"
#include "store/olbsave.h"

namespace {
// Lets the user pick a sheet, set label margins, alignment, font and border, and choose print or
// preview, all on a private copy of the caller's parameters. lpWizard puts that copy on its stack
// and publishes it through g_wz; the pages share one dialog procedure and tell themselves apart by
// a stored index. A page loads its controls when it becomes active and hands values back on Next,
// Finish or a button click. Only a finished run reaches the caller. Configurations travel as
// records through the library lpConfLib opens.
enum { kPageOption, kPageSheet, kPageParams, kPageFinish, kPages };
enum {
    kIdSelectConf = 102, kIdConfName = 103, kIdLabelW = 114, kIdLabelH = 115, kIdUnitName = 150,
    kIdFont = 210, kIdFontName = 214, kIdFontSize = 215, kIdAlignH = 220, kIdAlignV = 221, kIdBorder = 224,
    kIdPrintNow = 230, kIdPreview = 231, kIdSaveConf = 800,
};
const char kConfFile[] = "~lpconf.ldb";
// The list of description and pattern needs two nulls at its end: one is written out, the other is
// the literal's own terminator.
const char kLabelDbFilter[] = "Label Printing Config. DB (*.ldb)\0*.ldb\0";
const char kReadFailed[] = "Reading the configuration failed.";

struct Wizard {
    LabelPrintParams work;
    char listing[kFlPathMax];
    bool finished;
};
// Set only while lpWizard runs its pages; it also serves as the guard against a second wizard.
Wizard* g_wz = nullptr;

// The row number doubles as the combo box index: paramsInit adds the names in this order and
// paramsNext turns the selected index back into a flag, so a row may move only together with its
// flag.
const struct {
    int16_t flag;
    const char* name;
} kHorz[] = {{kLpAlignLeft, "Left"}, {kLpAlignCenter, "Center"}, {kLpAlignRight, "Right"}},
  kVert[] = {{kLpAlignTop, "Top"}, {kLpAlignMiddle, "Center"}, {kLpAlignBottom, "Bottom"}};

// A notification's answer goes through DWLP_MSGRESULT, because the dialog procedure's own return
// value only says that the message was handled.
void result(HWND page, LRESULT r) { SetWindowLongPtrA(page, DWLP_MSGRESULT, r); }

void showFont(HWND page)
{
    char text[64];
    snprintf(text, sizeof text, "Font: %s", g_wz->work.font.lfFaceName);
    SetDlgItemTextA(page, kIdFontName, text);
    snprintf(text, sizeof text, "Font Size: %ld", static_cast<long>(lpFontPoints(&g_wz->work.font)));
    SetDlgItemTextA(page, kIdFontSize, text);
}

// A layout whose unit is 0 counts as inches, both for the name shown and for the margin fields.
int16_t unitOf(const LabelPrintParams& p) { return p.layout.unit ? p.layout.unit : static_cast<int16_t>(kLblUnitInches); }

void paramsInit(HWND page)
{
    LabelPrintParams& p = g_wz->work;
    // The sheet may have changed on the page before, and paramsNext measures the margins against
    // these page-unit sizes, so they are recomputed on each activation.
    lblLayoutToPage(&p.page, &p.layout);
    char text[32] = "";
    unUnitName(text, unitOf(p));
    SetDlgItemTextA(page, kIdUnitName, text);
    snprintf(text, sizeof text, "%6.2f", p.layout.labelWidth);
    SetDlgItemTextA(page, kIdLabelW, text);
    snprintf(text, sizeof text, "%6.2f", p.layout.labelHeight);
    SetDlgItemTextA(page, kIdLabelH, text);
    const PageRect m = {p.margins[0], p.margins[1], p.margins[2], p.margins[3]};
    mgnSetMargins(page, unitOf(p), &m);
    HWND h = GetDlgItem(page, kIdAlignH), v = GetDlgItem(page, kIdAlignV);
    // The page is filled again whenever Back or Next returns to it; without the reset the three
    // names would pile up.
    SendMessageA(h, CB_RESETCONTENT, 0, 0);
    SendMessageA(v, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < 3; ++i) {
        SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kHorz[i].name));
        SendMessageA(v, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kVert[i].name));
        // The alignment word holds two choices: the mask 3 isolates the horizontal flag and 0x1C
        // the vertical one. A value that matches no row leaves its box without a selection.
        if ((p.align & 3) == kHorz[i].flag) SendMessageA(h, CB_SETCURSEL, i, 0);
        if ((p.align & 0x1C) == kVert[i].flag) SendMessageA(v, CB_SETCURSEL, i, 0);
    }
    showFont(page);
}

// Next on the parameters page: false (the page stays) on a refusal.
bool paramsNext(HWND page)
{
    LabelPrintParams& p = g_wz->work;
    PageRect m;
    int16_t refused = 0;
    // On a refusal the call names the control at fault in refused, which then gets the focus.
    if (!mgnGetMargins(page, unitOf(p), &m, &refused)) {
        SetFocus(GetDlgItem(page, refused));
        return false;
    }
    // The vertical sum is tested first, so if both directions are too large the focus lands on the
    // top margin.
    int culprit = 0;
    if (m.top + m.bottom > p.page.labelHeight) culprit = kMgnTop;
    else if (m.left + m.right >= p.page.labelWidth) culprit = kMgnLeft;
    if (culprit) {
        msgError(page, "Margin size larger than label size.");
        SetFocus(GetDlgItem(page, culprit));
        return false;
    }
    // Stored only after both checks, so a refused page leaves the working copy as it was. The
    // order left, top, right, bottom is the one paramsInit reads back.
    p.margins[0] = m.left;
    p.margins[1] = m.top;
    p.margins[2] = m.right;
    p.margins[3] = m.bottom;
    const LRESULT h = SendDlgItemMessageA(page, kIdAlignH, CB_GETCURSEL, 0, 0);
    const LRESULT v = SendDlgItemMessageA(page, kIdAlignV, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 without a selection, which falls back to centre or middle. The two
    // flags are joined: index 2 and index 0 give kLpAlignRight | kLpAlignTop.
    p.align = static_cast<int16_t>((h >= 0 && h < 3 ? kHorz[h].flag : static_cast<int16_t>(kLpAlignCenter)) |
                                   (v >= 0 && v < 3 ? kVert[v].flag : static_cast<int16_t>(kLpAlignMiddle)));
    return true;
}

void takeMode(HWND page)
{
    g_wz->work.mode = IsDlgButtonChecked(page, kIdPreview) == BST_CHECKED ? kLpModePreview : kLpModePrint;
}

void selectConfiguration(HWND page)
{
    GmHandle lib = lpConfLib(page);
    if (!lib) return;
    char name[40] = "";
    GmHandle record = olbPickObj(page, "Select a Configuration", lib, name);
    // The picked record is a handle of its own, used after the library is released and freed at
    // the end.
    olbFreeLib(lib);
    if (!record) return;
    if (lpTakeRecord(page, record, &g_wz->work)) {
        char text[64];
        snprintf(text, sizeof text, "Configuration: %s", name);
        SetDlgItemTextA(page, kIdConfName, text);
        lblSheetChoiceInit(page, g_wz->listing, &g_wz->work.layout);
    }
    gmFree(record);
}

void saveConfiguration(HWND page)
{
    // The print or preview choice may still sit only in the radio buttons, so it is taken over
    // before the record is built.
    takeMode(page);
    GmHandle lib = lpConfLib(page);
    GmHandle record = lpMakeRecord(&g_wz->work);
    char name[40] = "";
    if (lib && record) olbSaveObjAs(page, "Save Configuration", lib, record, name);
    gmFree(record);
    olbFreeLib(lib);
}

void onActivate(HWND page, int index)
{
    DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
    switch (index) {
    case kPageOption: buttons = PSWIZB_NEXT; break;
    case kPageSheet: lblSheetChoiceInit(page, g_wz->listing, &g_wz->work.layout); break;
    case kPageParams: paramsInit(page); break;
    case kPageFinish:
        buttons = PSWIZB_BACK | PSWIZB_FINISH;
        // The stored mode decides the button; any value other than preview selects printing.
        CheckRadioButton(page, kIdPrintNow, kIdPreview,
                         g_wz->work.mode == kLpModePreview ? kIdPreview : kIdPrintNow);
        break;
    }
    PropSheet_SetWizButtons(GetParent(page), buttons);
    result(page, 0);
}

void onNext(HWND page, int index)
{
    bool ok = true;
    if (index == kPageSheet) ok = lblSheetChoiceCheck(page);
    else if (index == kPageParams) ok = paramsNext(page);
    // A result of -1 keeps the wizard on the current page, 0 lets it move on.
    result(page, ok ? 0 : -1);
}

void onHelp(HWND page, int index)
{
    // Indexed by page. The first entry is null, matching the first page row, which lacks
    // PSP_HASHELP.
    static const char* const kKeys[kPages] = {nullptr, "Select Label", "Label Print Parameters", "Label Print Finish"};
    if (kKeys[index]) hlpShowKeyword(page, kKeys[index]);
}

INT_PTR onCommand(HWND page, int index, WPARAM wp, LPARAM lp)
{
    // The sheet page gets its commands ahead of the click filter, since its handler also needs to
    // see notifications other than clicks.
    if (index == kPageSheet) return lblSheetChoiceMessage(page, WM_COMMAND, wp, lp);
    if (HIWORD(wp) != BN_CLICKED) return FALSE;
    switch (LOWORD(wp)) {
    case kIdSelectConf: if (index == kPageOption) selectConfiguration(page); return TRUE;
    case kIdFont: {
        int32_t changed = 0;
        if (fntChooseFont(page, &g_wz->work.font, &changed)) showFont(page);
        return TRUE;
    }
    case kIdBorder: {
        // The dialog works on copies, so the border changes only when it reports success.
        uint32_t value = static_cast<uint32_t>(g_wz->work.borderValue);
        int16_t style = g_wz->work.borderStyle;
        if (styBorderDlg(page, "Border Style", &style, &value)) {
            g_wz->work.borderStyle = style;
            g_wz->work.borderValue = static_cast<int32_t>(value);
        }
        return TRUE;
    }
    case kIdSaveConf: if (index == kPageFinish) saveConfiguration(page); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK pageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    // Until WM_INITDIALOG has stored the index this reads 0, so earlier messages are handled as if
    // for the first page.
    const int index = static_cast<int>(GetWindowLongPtrA(page, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        return TRUE;
    case WM_DESTROY:
        if (index == kPageSheet) lblSheetChoiceEnd(page);
        return FALSE;
    case WM_DRAWITEM: return index == kPageSheet && lblSheetChoiceMessage(page, msg, wp, lp);
    case WM_VSCROLL:
        if (index == kPageParams) mgnOnSpin(page, LOWORD(wp), reinterpret_cast<HWND>(lp));
        return TRUE;
    case WM_COMMAND: return onCommand(page, index, wp, lp);
    case WM_NOTIFY: {
        const NMHDR* n = reinterpret_cast<const NMHDR*>(lp);
        switch (n->code) {
        case PSN_SETACTIVE: onActivate(page, index); return TRUE;
        case PSN_WIZNEXT: onNext(page, index); return TRUE;
        case PSN_WIZFINISH:
            takeMode(page);
            // The sole place that marks success; leaving by Cancel keeps finished false and
            // lpWizard then returns 0.
            g_wz->finished = true;
            result(page, 0);
            return TRUE;
        case PSN_HELP: onHelp(page, index); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}
}  // namespace

GmHandle lpConfLib(HWND owner)
{
    char path[kFlPathMax];
    if (!appHomePath(path, kConfFile)) return nullptr;
    GmHandle lib = olbNewLib(owner, kOlbKind, nullptr, "FORMDB", kLabelDbFilter, "ldb", path);
    if (!lib) return nullptr;
    // A missing file is created from the new descriptor; any answer but 1 counts as failure, and
    // the descriptor is freed here because the caller gets none.
    if (!flExists(path) && olbCreateFile(owner, lib, path) != 1) {
        olbFreeLib(lib);
        return nullptr;
    }
    return lib;
}

bool lpTakeRecord(HWND owner, GmHandle record, LabelPrintParams* p)
{
    bool ok = false;
    // The block's size goes along as the limit for parsing. A record that cannot be locked leaves
    // ok false and ends in the same message.
    if (GmLock<uint8_t> b{record}) ok = lpFromRecord(b.get(), static_cast<int32_t>(gmSize(record)), p);
    if (!ok) msgError(owner, kReadFailed);
    return ok;
}

int lpWizard(HWND owner, LabelPrintParams* p)
{
    // The pages share the single g_wz, so a call made while a wizard is open returns 0 at once.
    if (!p || g_wz) return 0;
    Wizard wz;
    wz.work = *p;
    wz.finished = false;
    wz.listing[0] = 0;
    lblSpecFile(wz.listing);
    g_wz = &wz;
    // The rows must stay in the order of the page enum, since a page's position is the index that
    // the handlers switch on.
    static const DlgWizardPage kPageRows[kPages] = {
        {"WZ_OPTN", "Print Labels", PSP_USETITLE},
        {"WZ_SELLABEL", "Print Labels", PSP_USETITLE | PSP_HASHELP},
        {"WZ_LPPARAMS", "Print Labels", PSP_USETITLE | PSP_HASHELP},
        {"WZ_LPFINISH", "Print Labels", PSP_USETITLE | PSP_HASHELP},
    };
    dlgRunWizard(owner, "Print Labels", kPageRows, kPages, pageProc, 0);
    // Cleared before either return, because wz lives on this stack frame.
    g_wz = nullptr;
    if (!wz.finished) return 0;
    lblLayoutToPage(&wz.work.page, &wz.work.layout);
    *p = wz.work;
    return 1;
}
