// The Environment sheet: eight pages over one copy of the preferences.
// Each page fills its controls from the copy when it is created and writes
// them back on OK; pages never shown keep the copy's values.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "designer/pref.h"
#include "designer/prefsheet.h"
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "model/envsetup.h"
#include "workspace/clr.h"

namespace {
// Runs the Environment property sheet on a local copy of the preferences and hands the copy back
// when it is closed with OK. prefRunSheet publishes the run in g_sheetRun, and prefPageProc,
// shared by the pages, finds its page number through a PageArg and routes each message by it. A
// page is filled when it is created, checked when it is left and read when the sheet applies. The
// tables here are indexed by that page number, so templates, titles and help keywords must keep
// the same order as the kPrefPage constants.
const char* const kPrefTemplates[kPrefPages] = {"oprenv",   "oprenvhl", "fontoptn", "mstaut",
                                            "epenv",    "autosave", "wsbc",     "ws"};
const char* const kTitles[kPrefPages] = {"Option",   "Highlight", "Font",  "Master Author",
                                         "Line-Draw", "Auto Save", "Color", "Page"};
const char* const kPrefHelp[kPrefPages] = {"Operation Environment", "Operation Highlight Environment",
                                       "Font Preference",       "Master Author",
                                       "Line-Draw",             "Auto Save",
                                       "Workspace Background",  "Workspace"};
// In the order of highlight entries 1 to 7: combo item 0 is entry 1, and the Color page converts
// by adding or subtracting one.
const char* const kHiliteNames[7] = {"Light Gray", "Green", "Red", "Magenta", "Light Blue", "Blue", "Yellow"};

// The pages' copy and what one run of the sheet keeps.
struct SheetRun {
    // Pages write here and not to the caller's copy, which is how Cancel can drop everything.
    PrefCopy copy;
    // Starts at 1 and is passed by address to dlgPropSheetFirstInit at each page activation, so
    // the pages share one flag.
    int firstActivation;
    // Set when a page handles PSN_APPLY; without it prefRunSheet treats the result as Cancel.
    bool applied;
};
// Null while no sheet is running. It also blocks a second sheet inside the first, and
// notifications that arrive without a run are ignored.
SheetRun* g_sheetRun = nullptr;

// Reaches the page through its lParam and is kept in DWLP_USER. The array is local to
// prefRunSheet, which does not return before the modal sheet has closed.
struct PageArg {
    int which;
};

bool ticked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
void tick(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
void setInt(HWND page, int id, int v) { SetDlgItemInt(page, id, static_cast<UINT>(v), TRUE); }
void spinRange(HWND page, int id, int lo, int hi)
{
    SendDlgItemMessageA(page, id, UDM_SETRANGE32, static_cast<WPARAM>(lo), static_cast<LPARAM>(hi));
}

// Reads an integer field; false (focus there, message) when it is not one.
bool readInt(HWND page, int id, int* out, bool tell)
{
    char text[32] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    char* end = nullptr;
    // Spaces at both ends are allowed, so " 12 " reads as 12, while an empty field, "12a" and "1
    // 2" fail.
    const long v = strtol(p, &end, 10);
    bool ok = end != p;
    while (ok && *end == ' ') ++end;
    ok = ok && !*end;
    if (ok) {
        *out = static_cast<int>(v);
        return true;
    }
    // The switch tell governs the message alone; the focus moves to the field either way, and *out
    // keeps its old value.
    if (tell) msgMessage(page, "The field must be an integer", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(page, id));
    return false;
}

// ---- Option ----
void initOption(HWND page, const PrefCopy& c)
{
    tick(page, kPrefWelcome, c.welcome != 0);
    tick(page, kPrefContinuous, c.continuousCreate != 0);
    tick(page, kPrefMoveCross, c.moveCrossHair != 0);
    tick(page, kPrefCreateCross, c.createCrossHair != 0);
    tick(page, kPrefImageFrame, c.imageFrameDrop != 0);
    tick(page, kPrefPrinterMap, c.printerMapping != 0);
    // The box offers the new interface while bit 0x1 stands for the old one, so it is inverted
    // here and again in applyOption.
    tick(page, kPrefNewColorUi, !(c.prefBits & 0x1));
}
void applyOption(HWND page, PrefCopy& c)
{
    c.welcome = ticked(page, kPrefWelcome);
    c.continuousCreate = ticked(page, kPrefContinuous);
    c.moveCrossHair = ticked(page, kPrefMoveCross);
    c.createCrossHair = ticked(page, kPrefCreateCross);
    c.imageFrameDrop = ticked(page, kPrefImageFrame);
    c.printerMapping = ticked(page, kPrefPrinterMap);
    c.prefBits = ticked(page, kPrefNewColorUi) ? (c.prefBits & ~0x1) : (c.prefBits | 0x1);
}

// ---- Highlight ----
void initHighlight(HWND page, const PrefCopy& c)
{
    tick(page, kPrefHiliteHidden, c.hiliteHidden != 0);
    tick(page, kPrefHiliteGroup, c.hiliteGroup != 0);
    // If both bits are set, names win: 0x402 selects the names button, and applyHighlight then
    // writes back plain 0x2.
    const int radio = (c.fieldHilite & 0x2) ? kPrefFieldNames : (c.fieldHilite & 0x400) ? kPrefFieldBorders : kPrefFieldNone;
    CheckRadioButton(page, kPrefFieldNone, kPrefFieldNames, radio);
}
void applyHighlight(HWND page, PrefCopy& c)
{
    c.hiliteHidden = ticked(page, kPrefHiliteHidden);
    c.hiliteGroup = ticked(page, kPrefHiliteGroup);
    c.fieldHilite = ticked(page, kPrefFieldNames) ? 0x2 : ticked(page, kPrefFieldBorders) ? 0x400 : 0;
}

// ---- Font ----
void fillFaces(HWND page, int id, const char* current)
{
    HWND combo = GetDlgItem(page, id);
    if (!combo) return;
    for (const std::string& face : fntListFaces(page, true))
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    // Starting at -1 searches the whole list.
    const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
    if (at != CB_ERR) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // The text is set besides the selection because applyFont reads the text, and the list may not
    // contain the current face.
    SetWindowTextA(combo, current);
}
void initFont(HWND page, const PrefCopy& c)
{
    fillFaces(page, kPrefPageFace, c.pageFace);
    fillFaces(page, kPrefPresFace, c.presFace);
    spinRange(page, kPrefPageSpin, 4, 200);
    spinRange(page, kPrefPresSpin, 4, 200);
    setInt(page, kPrefPageSize, c.pageSize);
    setInt(page, kPrefPresSize, c.presSize);
    tick(page, kPrefSmooth, (c.prefBits & 0x2) != 0);
    // The flags say hidden and the boxes say shown, hence the negation for printer and screen
    // fonts but not for TrueType.
    tick(page, kPrefPrinterFonts, !(c.fontFlags & 0x2));
    tick(page, kPrefScreenFonts, !(c.fontFlags & 0x1));
    tick(page, kPrefTrueTypeOnly, (c.fontFlags & 0x8) != 0);
}
bool checkFont(HWND page)
{
    int v = 0;
    // The && stops at the first bad field, so the user gets one message and the focus stays on the
    // field it is about.
    return readInt(page, kPrefPageSize, &v, true) && readInt(page, kPrefPresSize, &v, true);
}
void applyFont(HWND page, PrefCopy& c)
{
    int v = 0;
    // No message here, as checkFont has already reported bad text when the page was left. A field
    // that cannot be read keeps the size in the copy.
    if (readInt(page, kPrefPageSize, &v, false)) c.pageSize = static_cast<int16_t>(v);
    if (readInt(page, kPrefPresSize, &v, false)) c.presSize = static_cast<int16_t>(v);
    GetDlgItemTextA(page, kPrefPageFace, c.pageFace, 32);
    GetDlgItemTextA(page, kPrefPresFace, c.presFace, 32);
    c.prefBits = ticked(page, kPrefSmooth) ? (c.prefBits | 0x2) : (c.prefBits & ~0x2);
    // With both font boxes off, prefFontFlags turns screen fonts on, so the sheet can show the
    // screen box ticked the next time.
    c.fontFlags = prefFontFlags(c.fontFlags, ticked(page, kPrefPrinterFonts), ticked(page, kPrefScreenFonts),
                                ticked(page, kPrefTrueTypeOnly));
}

// ---- Master Author ----
void initAuthor(HWND page, const PrefCopy& c)
{
    tick(page, kPrefAuthorOn, c.masterAuthorOn != 0);
    if (c.masterAuthor) {
        GmLock<char> p(c.masterAuthor);
        // The block may lack a NUL, which SetDlgItemTextA needs, so the text goes through a
        // bounded string.
        if (p) SetDlgItemTextA(page, kPrefAuthorText, std::string(p.get(), strnlen(p.get(), gmSize(c.masterAuthor))).c_str());
    }
}
void applyAuthor(HWND page, PrefCopy& c)
{
    c.masterAuthorOn = ticked(page, kPrefAuthorOn);
    HWND edit = GetDlgItem(page, kPrefAuthorText);
    const int n = edit ? GetWindowTextLengthA(edit) : 0;
    // One character more than the length, for the NUL that GetWindowTextA writes.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    if (edit) GetWindowTextA(edit, &text[0], n + 1);
    // The reported length can exceed the real one, so the string is cut at its first NUL.
    text.resize(strlen(text.c_str()));
    // This frees the handle that the caller's copy still names. From here on the one in c is the
    // valid one, and prefRunSheet hands it back with the whole copy. An empty field leaves null.
    gmFree(c.masterAuthor);
    c.masterAuthor = text.empty() ? nullptr : gmFromStr(text.c_str());
}

// ---- Line-Draw ----
void showLineValues(HWND page, int minSpacing, int curveRes, int closeSpacing, bool advanced)
{
    setInt(page, kPrefLineMin, minSpacing);
    setInt(page, kPrefLineCurve, curveRes);
    setInt(page, kPrefLineClose, closeSpacing);
    tick(page, kPrefLineAdvanced, advanced);
}
void initLine(HWND page, const PrefCopy& c)
{
    // Each spin has the id that follows its edit field's; the Auto Save page pairs its two
    // controls in the same way.
    spinRange(page, kPrefLineMin + 1, 1, 64);
    spinRange(page, kPrefLineCurve + 1, 4, 64);
    spinRange(page, kPrefLineClose + 1, 1, 32);
    showLineValues(page, c.lineMinSpacing, c.lineCurveRes, c.lineCloseSpacing, c.lineAdvanced != 0);
}
bool checkLine(HWND page)
{
    int v = 0;
    return readInt(page, kPrefLineMin, &v, true) && readInt(page, kPrefLineCurve, &v, true) &&
           readInt(page, kPrefLineClose, &v, true);
}
void applyLine(HWND page, PrefCopy& c)
{
    int v = 0;
    // As in applyFont, a field that is not an integer leaves its value in the copy unchanged.
    if (readInt(page, kPrefLineMin, &v, false)) c.lineMinSpacing = static_cast<int16_t>(v);
    if (readInt(page, kPrefLineCurve, &v, false)) c.lineCurveRes = static_cast<int16_t>(v);
    if (readInt(page, kPrefLineClose, &v, false)) c.lineCloseSpacing = static_cast<int16_t>(v);
    c.lineAdvanced = ticked(page, kPrefLineAdvanced);
}

// ---- Auto Save ----
void initAutoSave(HWND page, const PrefCopy& c) { setInt(page, kPrefInterval, c.autoSaveMinutes); }
bool checkAutoSave(HWND page)
{
    char text[32] = "";
    GetDlgItemTextA(page, kPrefInterval, text, sizeof text);
    // Null for the minutes, since this is a check; applyAutoSave reads the text again to get the
    // value.
    const int r = prefCheckInterval(text, nullptr);
    if (r == 0) return true;
    if (r == 1) {
        msgMessage(page, "The field must be an integer", MB_OK | MB_ICONEXCLAMATION);
    } else {
        char message[64];
        snprintf(message, sizeof message, "The time interval must be at least %d", static_cast<int>(kPrefIntervalMin));
        msgMessage(page, message, MB_OK | MB_ICONEXCLAMATION);
    }
    SetFocus(GetDlgItem(page, kPrefInterval));
    return false;
}
void applyAutoSave(HWND page, PrefCopy& c)
{
    char text[32] = "";
    GetDlgItemTextA(page, kPrefInterval, text, sizeof text);
    int16_t minutes = c.autoSaveMinutes;
    // The value comes back held to the maximum, so a typed 2000 passes the check and is stored as
    // 1440.
    if (prefCheckInterval(text, &minutes) == 0) c.autoSaveMinutes = minutes;
}
// The spin steps the minutes by one between 5 and 60 and gives the edit
// the focus.
void stepInterval(HWND page, int delta)
{
    int v = 0;
    // Text that is no integer counts as the minimum before the step, so one step up from it shows
    // 6.
    if (!readInt(page, kPrefInterval, &v, false)) v = kPrefIntervalMin;
    v += delta;
    if (v < kPrefIntervalMin) v = kPrefIntervalMin;
    // A typed 90 lands on 60 whichever way the spin is pressed, although checkAutoSave accepts 90
    // as typed.
    if (v > 60) v = 60;
    setInt(page, kPrefInterval, v);
    SetFocus(GetDlgItem(page, kPrefInterval));
}

// ---- Color ----
// What the Color page shows until OK.
struct ColorShown {
    // Numbered like the copy's wsBkStyle: -1 for the custom colour, 0 to 5 for the fixed choices.
    int16_t style;
    // Kept while another style is selected, so going back to the custom button or opening the
    // colour dialog starts from it.
    COLORREF custom;
};
// Held apart from the copy so that the sample can follow clicks before OK. initColor sets both
// fields again whenever the page is created.
ColorShown g_color = {0, 0};

COLORREF sampleColor()
{
    if (g_color.style == -1) return g_color.custom;
    // Style 5 follows the system's window colour and is asked for at each drawing; the other fixed
    // styles come from envWsBkStyleColor.
    if (g_color.style == 5) return GetSysColor(COLOR_WINDOW);
    return envWsBkStyleColor(g_color.style);
}
void showStyle(HWND page)
{
    // Button ids run in step with the styles, with the custom button just before white. A style
    // outside -1 to 5 shows as white, yet g_color keeps it until a button is clicked.
    const int radio = g_color.style >= -1 && g_color.style <= 5 ? kPrefBkWhite + g_color.style : kPrefBkWhite;
    CheckRadioButton(page, kPrefBkCustom, kPrefBkSystem, radio);
    // Invalidating the owner-drawn sample brings a WM_DRAWITEM, and with it drawPrefSample in the
    // new colour.
    if (HWND sample = GetDlgItem(page, kPrefBkSample)) InvalidateRect(sample, nullptr, TRUE);
}
void initColor(HWND page, const PrefCopy& c)
{
    g_color.style = c.wsBkStyle;
    g_color.custom = static_cast<COLORREF>(c.wsCustom);
    showStyle(page);
    HWND combo = GetDlgItem(page, kPrefHiliteCombo);
    for (const char* name : kHiliteNames) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(prefHiliteEntry(static_cast<COLORREF>(c.hiliteColor)) - 1), 0);
}
void applyColor(HWND page, PrefCopy& c)
{
    c.wsBkStyle = g_color.style;
    c.wsCustom = static_cast<int32_t>(g_color.custom);
    // Red is item 2 and becomes entry 3. Item 0 is written when the stored colour was one of the
    // other six, as an unlisted colour also shows as item 0. CB_ERR is -1 and passes neither test.
    const LRESULT sel = SendDlgItemMessageA(page, kPrefHiliteCombo, CB_GETCURSEL, 0, 0);
    // A colour the combo has no entry of stays as it was.
    if (sel >= 1 || (sel == 0 && prefHiliteEntry(static_cast<COLORREF>(c.hiliteColor)) != 1))
        c.hiliteColor = static_cast<int32_t>(prefHiliteColor(static_cast<int>(sel) + 1));
}
void chooseCustom(HWND page)
{
    COLORREF colour = g_color.custom;
    // The colour dialog runs its own message loop, so the page may be gone when it returns; then
    // nothing is touched.
    if (!clrChooseColor(page, "Select Background Color", &colour) || !IsWindow(page)) return;
    g_color.custom = colour;
    g_color.style = -1;
    showStyle(page);
}
void onColorCommand(HWND page, int id)
{
    if (id >= kPrefBkCustom && id <= kPrefBkSystem) {
        // The reverse of showStyle: the custom button gives -1 and the system button 5.
        g_color.style = static_cast<int16_t>(id - kPrefBkWhite);
        showStyle(page);
    } else if (id == kPrefBkChoose) {
        chooseCustom(page);
    }
}
void drawPrefSample(const DRAWITEMSTRUCT* di)
{
    // The brush is made and deleted for each drawing. The frame uses a stock brush, which must not
    // be deleted.
    if (HBRUSH b = CreateSolidBrush(sampleColor())) {
        FillRect(di->hDC, &di->rcItem, b);
        DeleteObject(b);
    }
    FrameRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// ---- Page ----
void initWs(HWND page, const PrefCopy& c)
{
    // An origin outside 0 to 2 is shown as the page origin, and OK then stores it as 0.
    const int origin = c.origin >= 0 && c.origin <= 2 ? c.origin : 0;
    CheckRadioButton(page, kPrefOriginPage, kPrefOriginMargin, kPrefOriginPage + origin);
    tick(page, kPrefShowPrintable, (c.pageBits & 0x1) != 0);
    tick(page, kPrefShowMargin, (c.pageBits & 0x2) != 0);
    CheckRadioButton(page, kPrefScrollSingle, kPrefScrollContinuous,
                     c.scrollStyle == 0 ? kPrefScrollSingle : kPrefScrollContinuous);
}
void applyWs(HWND page, PrefCopy& c)
{
    c.origin = ticked(page, kPrefOriginMargin) ? 2 : ticked(page, kPrefOriginPrintable) ? 1 : 0;
    c.pageBits = (ticked(page, kPrefShowPrintable) ? 0x1 : 0) | (ticked(page, kPrefShowMargin) ? 0x2 : 0);
    // Two states remain after OK: any style other than 0 was shown as continuous and goes back as
    // 2.
    c.scrollStyle = ticked(page, kPrefScrollSingle) ? 0 : 2;
}

// ---- The pages' procedure ----
void initPage(HWND page, int which, const PrefCopy& c)
{
    // The Page page is the default here and in applyPrefPage, so a page added later needs its own
    // case in both, or it would be handled as that one.
    switch (which) {
    case kPrefPageOption: initOption(page, c); break;
    case kPrefPageHighlight: initHighlight(page, c); break;
    case kPrefPageFont: initFont(page, c); break;
    case kPrefPageAuthor: initAuthor(page, c); break;
    case kPrefPageLine: initLine(page, c); break;
    case kPrefPageAutoSave: initAutoSave(page, c); break;
    case kPrefPageColor: initColor(page, c); break;
    default: initWs(page, c); break;
    }
}

// The pages not named here hold boxes, choices and free text that cannot be wrong, so they can be
// left at any time.
bool checkPage(HWND page, int which)
{
    if (which == kPrefPageFont) return checkFont(page);
    if (which == kPrefPageLine) return checkLine(page);
    if (which == kPrefPageAutoSave) return checkAutoSave(page);
    return true;
}

void applyPrefPage(HWND page, int which, PrefCopy& c)
{
    switch (which) {
    case kPrefPageOption: applyOption(page, c); break;
    case kPrefPageHighlight: applyHighlight(page, c); break;
    case kPrefPageFont: applyFont(page, c); break;
    case kPrefPageAuthor: applyAuthor(page, c); break;
    case kPrefPageLine: applyLine(page, c); break;
    case kPrefPageAutoSave: applyAutoSave(page, c); break;
    case kPrefPageColor: applyColor(page, c); break;
    default: applyWs(page, c); break;
    }
}

INT_PTR onPrefNotify(HWND page, int which, const NMHDR* nm)
{
    if (!g_sheetRun) return FALSE;
    switch (nm->code) {
    case PSN_SETACTIVE:
        // Runs at each activation; the shared flag lets the callee tell the first one from the
        // rest.
        dlgPropSheetFirstInit(page, &g_sheetRun->firstActivation, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
        return TRUE;
    case PSN_HELP: hlpShowKeyword(page, kPrefHelp[which]); return TRUE;
    // The verdict travels in DWLP_MSGRESULT, where TRUE keeps the page showing; the return value
    // just says the message was handled. The notification comes on a change of page and on OK, so
    // a page has passed its check before PSN_APPLY reads it.
    case PSN_KILLACTIVE: SetWindowLongPtrA(page, DWLP_MSGRESULT, checkPage(page, which) ? FALSE : TRUE); return TRUE;
    case PSN_APPLY:
        // Each page that has been created gets this notification in turn, and each one writes its
        // own fields of the shared copy.
        applyPrefPage(page, which, g_sheetRun->copy);
        g_sheetRun->applied = true;
        SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    case UDN_DELTAPOS:
        // The other spins are left to the control, which moves them within the range set by
        // spinRange.
        if (which != kPrefPageAutoSave || nm->idFrom != static_cast<UINT_PTR>(kPrefInterval + 1)) return FALSE;
        stepInterval(page, reinterpret_cast<const NMUPDOWN*>(nm)->iDelta);
        // TRUE stops the spin from moving its own position, since stepInterval has already written
        // the new value.
        SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
        return TRUE;
    default: return FALSE;
    }
}

// Reset on the Line-Draw page changes the controls alone; the copy takes the values on OK like
// typed ones.
void onCommand(HWND page, int which, int id)
{
    if (which == kPrefPageColor) onColorCommand(page, id);
    else if (which == kPrefPageLine && id == kPrefLineReset) showLineValues(page, 3, 6, 5, false);
}

INT_PTR CALLBACK prefPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // For a property page, lParam points to the page structure, whose own lParam holds the
        // PageArg set in prefRunSheet.
        const PageArg* a = reinterpret_cast<const PageArg*>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(a));
        if (a && g_sheetRun) initPage(page, a->which, g_sheetRun->copy);
        return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG find null here and are left to the default
    // handling.
    const PageArg* a = reinterpret_cast<const PageArg*>(GetWindowLongPtrA(page, DWLP_USER));
    if (!a) return FALSE;
    switch (msg) {
    case WM_NOTIFY: return onPrefNotify(page, a->which, reinterpret_cast<const NMHDR*>(lp));
    case WM_COMMAND: onCommand(page, a->which, LOWORD(wp)); return TRUE;
    case WM_DRAWITEM:
        if (a->which != kPrefPageColor || wp != static_cast<WPARAM>(kPrefBkSample)) return FALSE;
        drawPrefSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int prefRunSheet(HWND frame, PrefCopy* copy)
{
    // A sheet already running answers as Cancel, because g_sheetRun and g_color have room for one
    // run.
    if (!copy || g_sheetRun) return 0;
    SheetRun run = {*copy, 1, false};
    g_sheetRun = &run;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    PageArg args[kPrefPages];
    PropPageRec pages[kPrefPages] = {};
    for (int i = 0; i < kPrefPages; ++i) {
        args[i] = PageArg{i};
        dlgInitPropPage(&pages[i], PSP_USETITLE | PSP_HASHELP, inst, kPrefTemplates[i], kTitles[i], prefPageProc,
                        reinterpret_cast<LPARAM>(&args[i]), nullptr);
    }
    PROPSHEETHEADERA head = {};
    head.dwSize = sizeof head;
    // PSH_PROPSHEETPAGE makes ppsp an array of page structures rather than handles. Without the
    // Apply button, preferences cannot be applied while the sheet stays open.
    head.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    head.hwndParent = frame;
    head.hInstance = inst;
    head.pszCaption = "Environment";
    head.nPages = kPrefPages;
    head.nStartPage = 0;
    head.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pages);
    const INT_PTR r = PropertySheetA(&head);
    // Cleared at once, since run is a local variable and the pointer must not outlive it.
    g_sheetRun = nullptr;
    // Cancel changes nothing, whatever the sheet answers for it.
    if (r <= 0 || !run.applied) {
        // While no page has replaced the text, both copies hold the same handle, and that one
        // stays with the caller to free.
        if (run.copy.masterAuthor != copy->masterAuthor) gmFree(run.copy.masterAuthor);
        return 0;
    }
    *copy = run.copy;
    // The caller now holds the author text of the run, which may be a different handle from the
    // one it passed in.
    return 1;
}
