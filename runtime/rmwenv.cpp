// The runtime's Environment sheet: three pages over one working copy of the
// settings, stored and applied only on OK.
#include "runtime/rmwenv.h"
#include <commctrl.h>
#include <prsht.h>
#include "fillin/fiserrlist.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/envrtopt.h"
#include "model/envsetup.h"
#include "runtime/rws.h"
#include "workspace/clr.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Runs a modal three-page property sheet over the environment settings and, after OK, stores them
// and brings the open windows into line. rmwEnvironmentSheet reads the settings into one EnvSheet,
// copies it and gives the pages a pointer to the copy through PageArg. pageProc fills a page at
// WM_INITDIALOG and, at PSN_APPLY, has that page's apply function write its part into the copy.
// The Option and Page pages share the flags word but own separate bits, so it does not matter
// which applies first. store then compares the copy with the starting values to decide on new
// brushes, redraws and window updates.
enum { kPageOption = 0, kPageWs = 1, kPageBackground = 2, kPages = 3 };

// This table and the two below are indexed by the page numbers above, so their entries must keep
// that order.
const char* const kTemplates[kPages] = {"kzoprenv", "ws", "wsbc"};
const char* const kTitles[kPages] = {"Option", "Page", "Background"};
const char* const kHelp[kPages] = {"Operation Environment", "Workspace", "Background"};

// The working copy the pages edit; the environment record is written from
// it only after OK.
struct EnvSheet {
    // The whole option word, including bits that no page shows; the two word functions near the
    // end carry those through unchanged.
    uint16_t flags;
    int smooth;
    // The Page page writes only 0 or 2 here; if it was never opened, the value read at the start
    // stays.
    int16_t scroll;
    // -1 is the custom colour and 5 the system's window colour; the other radios stand for 0 to 4.
    int16_t bkStyle;
    COLORREF custom;
    // What the Background page shows, taken over on its OK.
    int16_t shownStyle;
    // Clicking a fixed style leaves this alone, so going back to Custom shows the last colour
    // chosen.
    COLORREF shownCustom;
    // Set by the pages' OK: how a sheet closed is told apart from its result.
    bool applied;
};

bool ticked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
void tick(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

// ---- Option ----

void enableLook(HWND page)
{
    // The look radios keep their choice while greyed; rmwEnvOptionWord ignores it if Highlight
    // Fields is still clear on OK.
    const bool on = ticked(page, kEnvHighlight);
    dlgEnableItem(page, kEnvRedDotted, on);
    dlgEnableItem(page, kEnv3dLook, on);
}

void initOption(HWND page, const EnvSheet& s)
{
    const uint16_t f = s.flags;
    tick(page, kEnvSmooth, s.smooth != 0);
    tick(page, kEnvHighlight, (f & kEnvRtHighlightFields) != 0);
    // CheckRadioButton clears the whole id range before checking one, so the two look ids must
    // stay next to each other.
    CheckRadioButton(page, kEnvRedDotted, kEnv3dLook, (f & kEnvRt3dHighlight) ? kEnv3dLook : kEnvRedDotted);
    // This bit and the ask-after-last bit are stored as "no", so their boxes show the opposite: a
    // clear bit gives a tick.
    tick(page, kEnvConfirm, !(f & kEnvRtNoConfirmPrograms));
    tick(page, kEnvDebug, (f & kEnvRtDebugWindow) != 0);
    tick(page, kEnvAskLast, !(f & kEnvRtNoAskAfterLast));
    tick(page, kEnvDropList, (f & kEnvRtDropDownLists) != 0);
    tick(page, kEnvRequired, (f & kEnvRtHighlightRequired) != 0);
    tick(page, kEnvDropRetrieve, (f & kEnvRtDropDownRetrieve) != 0);
    // Must follow the ticks above, because it reads the Highlight Fields box back from the page.
    enableLook(page);
}

void applyOption(HWND page, EnvSheet& s)
{
    // A template without the box leaves smooth text on.
    s.smooth = GetDlgItem(page, kEnvSmooth) ? (ticked(page, kEnvSmooth) ? 1 : 0) : 1;
    // The braces fill EnvOptionTicks by position, so this order must match the order of its
    // members.
    EnvOptionTicks t = {ticked(page, kEnvHighlight), ticked(page, kEnvConfirm),   ticked(page, kEnvDebug),
                        ticked(page, kEnv3dLook),    ticked(page, kEnvAskLast),   ticked(page, kEnvDropList),
                        ticked(page, kEnvRequired),  ticked(page, kEnvDropRetrieve)};
    // Everything is read before the question: the box runs a message loop.
    if (!t.confirm) {
        msgBeep();
        // Any answer but Yes puts only the confirmation back; the other ticks still apply and the
        // sheet still closes.
        if (msgMessageId(page, kEnvTextConfirmOff, MB_YESNO | MB_ICONQUESTION) != IDYES) t.confirm = true;
    }
    s.flags = rmwEnvOptionWord(s.flags, t);
}

// ---- Page ----

void initWs(HWND page, const EnvSheet& s)
{
    CheckRadioButton(page, kEnvPageOrigin, kEnvTopLeft, (s.flags & kEnvRtSizedDisplay) ? kEnvTopLeft : kEnvPageOrigin);
    tick(page, kEnvMargin, (s.flags & kEnvRtHighlightMargin) != 0);
    tick(page, kEnvBorder, !(s.flags & kEnvRtNoPageBorder));
    // Any value other than 0 shows as Continuous, so a stored 1 would be written back as 2 by
    // applyWs.
    CheckRadioButton(page, kEnvSingle, kEnvContinuous, s.scroll == 0 ? kEnvSingle : kEnvContinuous);
}

void applyWs(HWND page, EnvSheet& s)
{
    s.flags = rmwEnvPageWord(s.flags, ticked(page, kEnvTopLeft), ticked(page, kEnvMargin), ticked(page, kEnvBorder));
    s.scroll = ticked(page, kEnvSingle) ? 0 : 2;
}

// ---- Background ----

int16_t styleOfRadio(int id) { return static_cast<int16_t>(id - kEnvBkWhite); }
// Radio ids and styles differ by 1202: style -1 gives 1201 and style 5 gives 1207, and
// styleOfRadio subtracts the same number. A style outside -1 to 5 shows as White instead of
// checking an unrelated control.
int radioOfStyle(int16_t style) { return style >= -1 && style <= 5 ? kEnvBkWhite + style : kEnvBkWhite; }

COLORREF sampleColor(const EnvSheet& s)
{
    if (s.shownStyle == -1) return s.shownCustom;
    // The system colour is asked for at each paint instead of being kept in the sheet.
    if (s.shownStyle == 5) return GetSysColor(COLOR_WINDOW);
    return envWsBkStyleColor(s.shownStyle);
}

void showStyle(HWND page, const EnvSheet& s)
{
    CheckRadioButton(page, kEnvBkCustom, kEnvBkSystem, radioOfStyle(s.shownStyle));
    // Invalidating the owner-drawn button makes Windows send WM_DRAWITEM, which reaches drawSample
    // with the new choice.
    if (HWND sample = GetDlgItem(page, kEnvBkSample)) InvalidateRect(sample, nullptr, TRUE);
}

void drawSample(const DRAWITEMSTRUCT* di, const EnvSheet& s)
{
    HBRUSH b = CreateSolidBrush(sampleColor(s));
    if (b) {
        FillRect(di->hDC, &di->rcItem, b);
        DeleteObject(b);
    }
    // Drawn after the fill, which would otherwise cover it; the stock brush must not be deleted.
    FrameRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void chooseCustom(HWND page, EnvSheet& s)
{
    COLORREF c = s.shownCustom;
    if (!clrChooseColor(page, "Select Background Color", &c)) return;
    // The colour dialog runs its own message loop, so the page may be gone by the time it returns.
    if (!IsWindow(page)) return;
    s.shownCustom = c;
    // Choosing a colour also selects the Custom style, so showStyle moves the radio to match.
    s.shownStyle = -1;
    showStyle(page, s);
}

// Until this runs, clicks change only the shown fields, so store sees no background change from a
// page that did not apply.
void applyBackground(EnvSheet& s)
{
    s.bkStyle = s.shownStyle;
    s.custom = s.shownCustom;
}

void onBackgroundCommand(HWND page, EnvSheet& s, int id)
{
    // The range test needs the seven radio ids to stay consecutive and in style order.
    if (id >= kEnvBkCustom && id <= kEnvBkSystem) {
        s.shownStyle = styleOfRadio(id);
        showStyle(page, s);
    } else if (id == kEnvBkChoose) {
        chooseCustom(page, s);
    }
}

// ---- The pages' procedure ----

// What each page's lParam carries: the shared copy and which page it is.
struct PageArg {
    // Points at a local of rmwEnvironmentSheet, which stays alive because the modal sheet closes
    // before that function returns.
    EnvSheet* sheet;
    int which;
};

// Null until onEnvInit has stored the pointer.
const PageArg* argOf(HWND page) { return reinterpret_cast<const PageArg*>(GetWindowLongPtrA(page, DWLP_USER)); }

void onEnvInit(HWND page, const PROPSHEETPAGEA* psp)
{
    // For a property page, WM_INITDIALOG passes the page's PROPSHEETPAGE, whose own lParam is the
    // PageArg set up by rmwEnvironmentSheet.
    const PageArg* a = reinterpret_cast<const PageArg*>(psp->lParam);
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(a));
    if (!a) return;
    if (a->which == kPageOption) initOption(page, *a->sheet);
    else if (a->which == kPageWs) initWs(page, *a->sheet);
    else showStyle(page, *a->sheet);
}

// A dialog procedure answers a notification through DWLP_MSGRESULT and must return TRUE for that
// value to count.
INT_PTR onEnvNotify(HWND page, const PageArg& a, const NMHDR* nm)
{
    switch (nm->code) {
    case PSN_HELP: hlpShowKeyword(page, kHelp[a.which]); return TRUE;
    // FALSE lets the user leave the page; nothing is checked or copied at that point.
    case PSN_KILLACTIVE: SetWindowLongPtrA(page, DWLP_MSGRESULT, FALSE); return TRUE;
    case PSN_APPLY:
        if (a.which == kPageOption) applyOption(page, *a.sheet);
        else if (a.which == kPageWs) applyWs(page, *a.sheet);
        else applyBackground(*a.sheet);
        a.sheet->applied = true;
        SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK pageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        onEnvInit(page, reinterpret_cast<const PROPSHEETPAGEA*>(lp));
        return TRUE;
    }
    const PageArg* a = argOf(page);
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when the page has no PageArg yet.
    if (!a) return FALSE;
    switch (msg) {
    case WM_NOTIFY: return onEnvNotify(page, *a, reinterpret_cast<const NMHDR*>(lp));
    case WM_COMMAND:
        if (a->which == kPageOption && LOWORD(wp) == kEnvHighlight) enableLook(page);
        else if (a->which == kPageBackground) onBackgroundCommand(page, *a->sheet, LOWORD(wp));
        return TRUE;
    case WM_DRAWITEM:
        if (a->which != kPageBackground || wp != static_cast<WPARAM>(kEnvBkSample)) return FALSE;
        drawSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), *a->sheet);
        return TRUE;
    default: return FALSE;
    }
}

// ---- After OK ----

// A window of the page-window class anywhere in this thread (hidden ones
// too): the class can only be given a brush through one of its windows.
BOOL CALLBACK matchPageWindow(HWND w, LPARAM lp)
{
    // Long enough for the test: a longer class name is cut to 15 characters and still cannot equal
    // the 7 of "vxkz_ws".
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpiA(cls, "vxkz_ws") != 0) return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    // FALSE ends the enumeration at the first match, with the window left in the caller's
    // variable.
    return FALSE;
}

// Top-level windows and all their descendants.
BOOL CALLBACK findPageWindow(HWND w, LPARAM lp)
{
    if (!matchPageWindow(w, lp)) return FALSE;
    // EnumChildWindows goes down through all levels by itself, and its return value is not used;
    // the handle behind lp tells whether to go on.
    EnumChildWindows(w, matchPageWindow, lp);
    return *reinterpret_cast<HWND*>(lp) == nullptr;
}

// The page-window class takes the new brush at once: the brush it had is
// deleted when a custom one is rebuilt, so the class must never keep it.
// Without any window of the class it is registered again with the brush.
void giveBrushToClass(HWND view)
{
    HBRUSH brush = envMakeWsBkBrush();
    HWND any = view;
    if (!any) EnumThreadWindows(GetCurrentThreadId(), findPageWindow, reinterpret_cast<LPARAM>(&any));
    // The brush belongs to the class and not to one window, so setting it through any window
    // serves them all.
    if (any) SetClassLongPtrA(any, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    else wsReRegisterClass(GetModuleHandleA(nullptr), "vxkz_ws", rwsWndProc);
}

void applyToView(HWND view, const EnvSheet& was, const EnvSheet& now)
{
    if (now.scroll != was.scroll) wsSetScrollStyle(view, now.scroll);
    // Changing the scroll style may have closed the view, and the calls below need a live window.
    if (!IsWindow(view)) return;
    wsInitViewOrigin(view);
    // The XOR leaves the bit set only if it changed, so an already open debug window is not opened
    // again.
    if ((was.flags ^ now.flags) & kEnvRtDebugWindow) {
        if (now.flags & kEnvRtDebugWindow) errReportOpen(view);
        else errReportClose(view);
    }
}

void store(HWND frame, HWND view, const EnvSheet& was, const EnvSheet& now)
{
    envSetFlags(now.flags);
    const bool smoothChanged = now.smooth != was.smooth;
    if (smoothChanged) {
        envSetSmoothText(now.smooth);
        fntSetSmoothText(now.smooth);
    }
    // A different custom colour counts only while the custom style is chosen; under a fixed style
    // it would change nothing on screen.
    const bool bkChanged = now.bkStyle != was.bkStyle || (now.bkStyle == -1 && now.custom != was.custom);
    if (bkChanged) {
        // Style and colour are stored before giveBrushToClass, because envMakeWsBkBrush takes no
        // arguments and depends on the stored settings.
        envSetWsBkStyle(now.bkStyle);
        envSetWsBkCustom(now.custom);
        giveBrushToClass(view);
    }
    envSetScrollStyle(now.scroll);
    // The redraw comes after the settings are stored, so windows paint with the new values. A
    // changed scroll style alone is left to applyToView.
    if (now.flags != was.flags || smoothChanged || bkChanged) {
        mwRedrawAllDocs(frame);
        if (view) InvalidateRect(view, nullptr, TRUE);
    }
    if (view && IsWindow(view)) applyToView(view, was, now);
}
}  // namespace

uint16_t rmwEnvOptionWord(uint16_t old, const EnvOptionTicks& t)
{
    const uint16_t mine = kEnvRtHighlightFields | kEnvRtNoConfirmPrograms | kEnvRtDebugWindow | kEnvRt3dHighlight |
                          kEnvRtNoAskAfterLast | kEnvRtDropDownLists | kEnvRtHighlightRequired |
                          kEnvRtDropDownRetrieve;
    // Clears the page's own bits first, so an unticked box really removes its bit. For example,
    // old 0x26 with only highlight, confirm, 3D look and ask-last ticked drops to 0x20, then gains
    // 0x2 and 0x10 to give 0x32; the page-border bit 0x20 survives.
    uint16_t f = static_cast<uint16_t>(old & ~mine);
    if (t.highlight) f |= kEnvRtHighlightFields;
    if (!t.confirm) f |= kEnvRtNoConfirmPrograms;
    if (t.debug) f |= kEnvRtDebugWindow;
    if (t.look3d && t.highlight) f |= kEnvRt3dHighlight;
    if (!t.askLast) f |= kEnvRtNoAskAfterLast;
    if (t.dropList) f |= kEnvRtDropDownLists;
    if (t.required) f |= kEnvRtHighlightRequired;
    if (t.dropRetrieve) f |= kEnvRtDropDownRetrieve;
    return f;
}

uint16_t rmwEnvPageWord(uint16_t old, bool topLeft, bool highlightMargin, bool drawBorder)
{
    // Same scheme for three bits: old 0xA2 with margin and border ticked but not top-left is cut
    // to 0x02 and becomes 0x42.
    uint16_t f = static_cast<uint16_t>(old & ~(kEnvRtSizedDisplay | kEnvRtHighlightMargin | kEnvRtNoPageBorder));
    if (topLeft) f |= kEnvRtSizedDisplay;
    if (highlightMargin) f |= kEnvRtHighlightMargin;
    if (!drawBorder) f |= kEnvRtNoPageBorder;
    return f;
}

int rmwEnvironmentSheet(HWND frame, HWND view)
{
    if (!view) view = mwGetActiveWs();
    const int16_t style = envGetWsBkStyle();
    const COLORREF custom = envGetWsBkCustom();
    // The style and colour appear twice so that the Background page opens on the stored choice;
    // applied starts as false.
    const EnvSheet was = {envGetFlags(), envGetSmoothText(), envGetScrollStyle(), style, custom, style, custom, false};
    EnvSheet now = was;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    PageArg args[kPages];
    PropPageRec pages[kPages] = {};
    for (int i = 0; i < kPages; ++i) {
        // Each page gets its own PageArg, but all of them point at the same copy.
        args[i] = PageArg{&now, i};
        dlgInitPropPage(&pages[i], PSP_USETITLE | PSP_HASHELP, inst, kTemplates[i], kTitles[i], pageProc,
                        reinterpret_cast<LPARAM>(&args[i]), nullptr);
    }
    PROPSHEETHEADERA head = {};
    head.dwSize = sizeof head;
    // Without an Apply button, settings reach the environment only once, after the sheet has
    // closed.
    head.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    head.hwndParent = frame;
    head.hInstance = inst;
    head.pszCaption = "Environment";
    head.nPages = kPages;
    head.nStartPage = 0;
    head.ppsp = reinterpret_cast<LPCPROPSHEETPAGEA>(pages);
    // Cancel changes nothing, whatever the sheet answers for it.
    if (PropertySheetA(&head) <= 0 || !now.applied) return 0;
    // The sheet ran a message loop: the page window may have closed meanwhile.
    if (view && !IsWindow(view)) view = nullptr;
    // was still holds the values from before the sheet opened, which store needs to tell what
    // changed.
    store(frame, view, was, now);
    return 1;
}
