// The runtime page window's procedures and its mouse, key, character and
// drop handlers. Handlers work in page units of the window's own mapping.
#include "rtcommands/itxrun.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdstate.h"
#include "rtdatabase/rptbbox.h"
#include "runtime/rws.h"
#include <shellapi.h>
#include <cstring>
#include "editing/edtrack.h"
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibbutton.h"
#include "fillin/ibcheck.h"
#include "fillin/ibdraw.h"
#include "fillin/ibimage.h"
#include "fillin/iblist.h"
#include "fillin/ibprompt.h"
#include "fillin/ibvalue.h"
#include "fillin/ibquery.h"
#include "fillin/ibmsgtext.h"
#include "fillin/flogdlg.h"
#include "formlogic/calobj.h"
#include "foundation/map.h"
#include "foundation/valtext.h"
#include "foundation/mnu.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "runtime/plist.h"
#include "runtime/rwsfieldobj.h"
#include "runtime/rwsforms.h"
#include "runtime/rwsrange.h"
#include "runtime/rmwframe.h"
#include "runtime/rwspagecmd.h"
#include "workspace/wspage.h"
#include "workspace/doc.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
const int kFileNameMax = 520;   // dropped names this long or longer are skipped

void postCommand(HWND w, int id, LPARAM arg) { PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(id), arg); }

// The client point in page units of the window's mapping.
PagePoint procPagePoint(HWND w, POINT p)
{
    PagePoint out = {0, 0};
    dcPushMapping();
    wsSelectMapping(w);
    dcDevToPagePt(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)), &out);
    dcPopMapping();
    return out;
}

bool shiftHeld() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ctrlHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

LPARAM packed(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// The button's press, the check box's toggle: the page window's commands.
void actOnControl(HWND w, int16_t box, int16_t kind)
{
    switch (kind) {
    case kObtButton: ibTrackButton(w, ibGetObject(w, box), box); break;
    case kObtCheckbox: ibTrackCheckBox(w, box); break;
    case kObtRadioButton: ibTrackRadio(w, box); break;
    default: break;
    }
}

// True when the point is on a check box or radio button of the page.
bool controlAt(HWND w, POINT p)
{
    if (ibCount(w) <= 0) return false;
    const int16_t box = ibHitTest(w, procPagePoint(w, p));
    const int16_t kind = box >= 0 ? ibGetKind(w, box) : 0;
    return kind == kObtCheckbox || kind == kObtRadioButton;
}

// Space on the current check box toggles it, on a radio button selects it.
void spaceOnControl(HWND w)
{
    const int16_t box = fisCurBox(w);
    if (box < 0) return;
    switch (ibGetKind(w, box)) {
    case kObtCheckbox: ibToggleCheckBox(w, box); break;
    case kObtRadioButton: ibSelectRadio(w, box); break;
    default: break;
    }
}

// An arrow key on a member of a group box moves to the next or previous
// member; a radio button moved to is selected. False when the box is in no
// group or its group has no other member.
bool stepInGroup(HWND w, int16_t box, int16_t kind, bool forward)
{
    const int16_t count = ibCount(w);
    InputBoxRec* b = ibLockList(w);
    if (!b) return false;
    const int16_t g = box < count ? b[box].group : -1;
    int16_t to = -1;
    if (g >= 0 && g < count && b[g].kind == kObtGroupBox)
        to = forward ? ibNextInGroup(b, count, g, box) : ibPrevInGroup(b, count, g, box);
    ibUnlockList(w);
    if (to < 0 || to == box) return false;
    if (ibEndTextEdit(w, 0) && ibLeave(w, box) == kIbLeft && IsWindow(w)) {
        ibActivate(w, to, PagePoint{0, 0});
        if (kind == kObtRadioButton && ibGetKind(w, to) == kObtRadioButton) ibSelectRadio(w, to);
    }
    return true;
}

// A click on a box that takes the focus: the current box keeps it (its
// edit gets the keyboard or it is entered again at the point); another box
// is entered when the current one can be left.
void clickBox(HWND w, int16_t box, PagePoint pt)
{
    rwsTabClearButton(w, 0);
    if (!ibIsTabStop(w, box)) return;
    const int16_t kind = ibGetKind(w, box);
    switch (kind) {
    case kObtButton:
    case kObtCheckbox:
    case kObtRadioButton:
        if (ibGoTo(w, box) && IsWindow(w)) actOnControl(w, box, kind);
        return;
    case kObtReport: return;
    default: break;
    }
    if (box == fisCurBox(w)) {
        if (fisIsTextEditing(w)) SetFocus(w);
        else ibActivate(w, box, pt);
        return;
    }
    if (!ibEndTextEdit(w, 0)) return;
    const int16_t cur = fisCurBox(w);
    const int left = cur >= 0 ? ibLeave(w, cur) : kIbLeft;
    if (!IsWindow(w)) return;
    if (left == kIbStay) {
        ibActivate(w, cur, PagePoint{0, 0});
        fisShowLastError(w);
    } else if (left == kIbLeft) {
        ibActivate(w, box, pt);
    }
}

// Runs a link's command text (taken over) unless the current box refuses
// to be left.
void runLink(HWND w, GmHandle text)
{
    if (ibCount(w) > 0 && !(ibEndTextEdit(w, 0) && ibLeave(w, fisCurBox(w)) == kIbLeft)) {
        gmFree(text);
        return;
    }
    rcmdRunScript(w, -1, text);
}

// Shows the text (taken over) in the message line, with the hand over a
// text and the arrow without one.
void showText(HWND w, GmHandle text)
{
    char line[256] = {0};
    if (text) {
        GmLock<char> t(text);
        if (t) {
            size_t n = 0;
            for (const char* s = t.get(); *s && n + 1 < sizeof line && s < t.get() + gmSize(text); ++s)
                if (*s != '\r' && *s != '\n') line[n++] = *s;
            line[n] = 0;
        }
    }
    gmFree(text);
    rwsSetHandCursor(w, line[0] != 0);
    fisSetStatusText(w, line);
}

// A new block with the file name a file-type box holds, or none.
GmHandle fileNameText(HWND w, int16_t box)
{
    char name[260] = "";
    if (!valCopyText(ibGetValue(w, box), name, sizeof name) || !name[0]) return nullptr;
    return gmFromStr(name);
}

void objectStatusText(HWND w, PagePoint p)
{
    GmHandle obj = fisObjectAtPoint(w, p);
    GmHandle text = nullptr;
    if (obj) {
        switch (obGetType(obj)) {
        case kObtText:
        case kObtTable:
        case kObtLabel: text = fisLinkAtPoint(w, obj, p); break;
        case kObtButton: text = ibButtonText(w, obj); break;
        // Only hit-tested: a calendar has no text to show, so the pointer
        // is the arrow over its days and month buttons alike.
        case kObtCalendar: calHitTest(w, obj, p); break;
        default: break;
        }
    }
    showText(w, text);
}

void popupOne(HWND w, POINT p, int16_t id, const char* text)
{
    MenuItemDef item = {id, {0}};
    strncpy(item.text, text, sizeof item.text - 1);
    mnuPopupAt(w, packed(p), &item, 1);
}
}  // namespace

void rwsSetHandCursor(HWND w, bool on)
{
    HCURSOR c = nullptr;
    if (on) {
        c = LoadCursorA(wndGetInstance(w), "hand");
        if (!c) c = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));   // the system's hand
    }
    SetCursor(c ? c : LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
}

void rwsPopupSelectFile(HWND w, POINT p) { popupOne(w, p, 9401, "Select File..."); }
void rwsPopupViewFull(HWND w, POINT p) { popupOne(w, p, 9400, "View Full Size"); }
void rwsPopupEditList(HWND w, POINT p, int16_t box)
{
    rwsNoteListBox(w, box);
    popupOne(w, p, 9712, "Edit Selection List");
}

void rwsOnLButtonDown(HWND w, WPARAM, POINT p)
{
    const int16_t count = ibCount(w);
    fisClearHotObj(w);
    rwsDropRange(w);
    const PagePoint pt = procPagePoint(w, p);
    if (count > 0) {
        if (wsGetMode(w) == kRwsModeSearch) return;
        const int16_t listed = fisListButtonAt(w, pt);
        if (listed >= 0) {
            ibListButton(w, listed);
            return;
        }
        const int16_t box = ibHitTest(w, pt);
        if (box >= 0) {
            clickBox(w, box, pt);
            return;
        }
    }
    GmHandle link = nullptr;
    if (GmHandle obj = fisObjectAtPoint(w, pt)) {
        rwsTabClearButton(w, 0);
        switch (obGetType(obj)) {
        case kObtButton:
            if (ibEndTextEdit(w, 0) && ibLeave(w, fisCurBox(w)) == kIbLeft) {
                ibSetCurrent(w, -1);
                postCommand(w, 9713, reinterpret_cast<LPARAM>(obj));
            }
            return;
        case kObtText:
        case kObtTable:
        case kObtLabel: link = fisLinkAtPoint(w, obj, pt); break;
        case kObtCalendar: {
            // A click on a month button turns the month; a double click is
            // the calendar's command.
            const int clicks = wndTrackLeftClick(w, packed(p));
            if (clicks == 1) {
                // A turned month is part of the page and is kept with it.
                const bool turns = calHitNext(obj, pt) || calHitPrev(obj, pt);
                if (calClick(w, obj, pt) && turns) rwsMarkPageChanged(wsGetCurPage(w), true);
            }
            if (clicks == 2) postCommand(w, 9229, reinterpret_cast<LPARAM>(obj));
            return;
        }
        default: break;
        }
    }
    if (link) {
        runLink(w, link);
        return;
    }
    if (fisIsDisplayOnly(w)) return;
    PageRect band;
    if (edTrackRect(w, WM_LBUTTONDOWN, packed(p), &band) && count > 0) rwsSelectRange(w, &band);
}

void rwsOnMouseMove(HWND w, WPARAM, POINT p)
{
    const PagePoint pt = procPagePoint(w, p);
    const int16_t box = ibCount(w) > 0 ? ibHitTest(w, pt) : -1;
    if (box >= 0) {
        if (ibGetKind(w, box) == kObtButton) showText(w, ibButtonText(w, ibGetObject(w, box)));
        else if (ibNamesFile(w, box) && ibGetValue(w, box)) showText(w, fileNameText(w, box));
        else fisShowBoxPrompt(w, box);
        return;
    }
    fisShowBoxPrompt(w, -1);
    objectStatusText(w, pt);
}

void rwsOnRButtonUp(HWND w, WPARAM keys, POINT p)
{
    if (fisIsDisplayOnly(w)) return;
    const PagePoint pt = procPagePoint(w, p);
    if (rwsRangePopup(w, p, pt)) return;
    const int16_t box = ibCount(w) > 0 ? ibHitTest(w, pt) : -1;
    if (box < 0 && !fisObjectAtPoint(w, pt)) {
        if (keys & MK_SHIFT) {
            POINT screen = p;
            ClientToScreen(w, &screen);
            wsScrollStyleMenu(w, screen);
        }
        return;
    }
    if (box < 0) return;
    if (ibGetKind(w, box) == kObtReport) {
        if (box == fisCurBox(w) || ibGoTo(w, box)) rptbPopupMenu(w, nullptr, p, box);
        return;
    }
    // A picture, picture-file or text-file box: taken as the current box,
    // it offers to choose its file.
    const int16_t type = ibGetTypeFormat(w, box, nullptr);
    if (type == kIbDtImage) {
        if (box == fisCurBox(w) || ibGoTo(w, box)) rwsPictureFieldPopup(w, p, box);
        return;
    }
    if (type == kIbDtImageFile || type == kIbDtTextFile) {
        if (box == fisCurBox(w) || ibGoTo(w, box)) rwsPopupSelectFile(w, p);
        return;
    }
    if (box != fisCurBox(w)) return;
    if (fisListButtonAt(w, pt) == box && ibCanEditList(w, box)) {
        rwsPopupEditList(w, p, box);
        return;
    }
    if (type == kRwsDtObject) rwsPopupViewFull(w, p);
}

namespace {
// Return held on the current button shows it pressed until released.
// Return: a button is shown pressed (it acts when the key comes up); any
// other current box takes the key by its data type.
void returnKeyDown(HWND w)
{
    const int16_t box = fisCurBox(w);
    if (box >= 0) {
        if (ibGetKind(w, box) == kObtButton) ibInvertBox(w, box);
        else ibEnterKey(w, box);
    } else if (GmHandle obj = fisGetFocusedButtonObj(w)) {
        ibInvertObjectRect(w, obj);
    }
}
}  // namespace

int rwsOnKeyDown(HWND w, UINT key, bool wasDown)
{
    if (key == VK_DELETE) {
        postCommand(w, 9150, 0);
        return 0;
    }
    fisClearHotObj(w);
    switch (key) {
    case VK_RETURN:
        if (!wasDown) returnKeyDown(w);
        return 0;
    case VK_PRIOR:
        if (ctrlHeld()) postCommand(w, 617, 0);
        else PostMessageA(w, WM_VSCROLL, SB_PAGEUP, 0);
        return 0;
    case VK_NEXT:
        if (ctrlHeld()) postCommand(w, 618, 0);
        else PostMessageA(w, WM_VSCROLL, SB_PAGEDOWN, 0);
        return 0;
    // Home and End without Ctrl keep the design program's ids; the page
    // window has no handler for them, so they only record -1.
    case VK_HOME: postCommand(w, ctrlHeld() ? 1220 : 431, 0); return 0;
    case VK_END: postCommand(w, ctrlHeld() ? 1221 : 432, 0); return 0;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        if (ibCount(w) > 0) rwsArrowKey(w, key);
        return 0;
    case VK_F11: postCommand(w, 2, 0); return 0;
    case VK_F12: postCommand(w, 1, 0); return 0;
    default: return 1;
    }
}

// Return released on the current button: the pressed look goes and the
// button acts.
void rwsOnKeyUp(HWND w, UINT key, bool wasDown)
{
    if (key != VK_RETURN || !wasDown) return;
    const int16_t box = fisCurBox(w);
    if (box >= 0) {
        if (ibGetKind(w, box) != kObtButton) return;
        ibInvertBox(w, box);
        ibRunLink(w, box);
    } else if (GmHandle obj = fisGetFocusedButtonObj(w)) {
        ibInvertObjectRect(w, obj);
        ibRunButton(w, obj, -1);
    }
}

int rwsOnChar(HWND w, UINT ch)
{
    fisClearHotObj(w);
    if (wsGetMode(w) == kRwsModeSearch) return 0;
    if (fisCurBox(w) < 0 && !fisGetCurObj(w) && wsGetMode(w) == kRwsModeEntry &&
        (ch == '\t' || ch == 27 || ch == ' ') && ibCount(w) > 0) {
        rwsFocusFirstField(w, 0);
        return 0;
    }
    switch (ch) {
    case '\t': postCommand(w, shiftHeld() ? 2 : 1, 0); return 0;
    case 27: postCommand(w, 1, 0); return 0;
    case ' ': spaceOnControl(w); return 0;
    default: return 1;
    }
}

void rwsArrowKey(HWND w, UINT key)
{
    const int16_t box = fisCurBox(w);
    const int16_t kind = box >= 0 ? ibGetKind(w, box) : 0;
    if (kind == kObtListField && plKeyStep(w, box, key)) return;
    if (kind != kObtButton && kind != kObtCheckbox && kind != kObtRadioButton) return;
    if (stepInGroup(w, box, kind, key == VK_RIGHT || key == VK_DOWN)) return;
    int id = 0;
    switch (key) {
    case VK_LEFT: id = 2; break;
    case VK_UP: id = 5; break;
    case VK_RIGHT: id = 1; break;
    case VK_DOWN: id = 6; break;
    default: return;
    }
    SendMessageA(w, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void rwsOnDropFiles(HWND w, HDROP drop)
{
    if (!drop) return;
    if (shiftHeld()) {
        // The frame (the top-level window) opens dropped files as forms.
        HWND frame = GetAncestor(w, GA_ROOT);
        if (frame && frame != w) SendMessageA(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        else DragFinish(drop);
        return;
    }
    POINT p = {0, 0};
    DragQueryPoint(drop, &p);
    const int16_t box = ibCount(w) > 0 ? ibHitTest(w, procPagePoint(w, p)) : -1;
    const int16_t type = box >= 0 ? ibGetTypeFormat(w, box, nullptr) : 0;
    const bool takesFile = type == 11 || type == 12 || type == 13 || type == 20 || type == 21 || type == 23;
    if (takesFile) {
        const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            const UINT len = DragQueryFileA(drop, i, nullptr, 0);
            if (len == 0 || len >= kFileNameMax) continue;
            char name[kFileNameMax] = "";
            DragQueryFileA(drop, i, name, sizeof name);
            if (type == 11) ibLoadImage(w, box, name);
            else ibStoreFileName(w, box, name);
            break;
        }
    }
    DragFinish(drop);
    if (HWND doc = wsGetDocWnd(w)) BringWindowToTop(doc);
}

void rwsOnClose(HWND w)
{
    rwsCloseFile(w, 0);
    rcmdFreeState(w);
    fisFree(w);
    wsOnDestroy(w);
}

LRESULT CALLBACK rwsWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        wsOnCreate(w);
        fisCreate(w);
        fisSetKeyDown(w, false);
        return 0;
    case WM_DESTROY:
        itxPageClosing(w);
        ibDropEditObj(w);
        rcmdFreeState(w);
    fisFree(w);
        wsOnDestroy(w);
        return 0;
    default: break;
    }
    if (!wsGetState(w)) return DefWindowProcA(w, msg, wp, lp);
    const POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    switch (msg) {
    case WM_SETFOCUS: rwsCheckFormFile(w, 0); return 0;
    case WM_PAINT: rwsPaint(w); return 0;
    case WM_CLOSE: rwsOnClose(w); return 0;
    case WM_ERASEBKGND: wsEraseBkgnd(w, reinterpret_cast<HDC>(wp)); return 1;
    case WM_KEYDOWN: {
        const bool was = fisGetKeyDown(w);
        rwsOnKeyDown(w, static_cast<UINT>(wp), was);
        fisSetKeyDown(w, true);
        return 0;
    }
    case WM_KEYUP: {
        const bool was = fisGetKeyDown(w);
        rwsOnKeyUp(w, static_cast<UINT>(wp), was);
        fisSetKeyDown(w, false);
        return 0;
    }
    case WM_CHAR: return rwsOnChar(w, static_cast<UINT>(wp));
    case WM_COMMAND: return rwsCommand(w, wp, lp);
    case WM_HSCROLL:
    case WM_VSCROLL: wsOnScroll(w, msg, LOWORD(wp), lp); return 0;
    case WM_MOUSEMOVE: rwsOnMouseMove(w, wp, p); return 0;
    case WM_LBUTTONDOWN:
        if (!fisIsMouseBlocked(w)) rwsOnLButtonDown(w, wp, p);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (fisIsMouseBlocked(w)) return 0;
        // A second click on a check box or radio button acts like the first.
        if (controlAt(w, p)) rwsOnLButtonDown(w, wp, p);
        else rwsDoubleClick(w, lp);
        return 0;
    case WM_RBUTTONUP:
        if (!fisIsMouseBlocked(w)) rwsOnRButtonUp(w, wp, p);
        return 0;
    case WM_MOUSEWHEEL: return wsOnMouseWheel(w, wp, lp) ? 0 : DefWindowProcA(w, msg, wp, lp);
    case WM_DROPFILES: rwsOnDropFiles(w, reinterpret_cast<HDROP>(wp)); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

LRESULT CALLBACK rwsQuietWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_DESTROY:
        rcmdFreeState(w);
    fisFree(w);
        wsOnDestroy(w);
        return 0;
    default: break;
    }
    if (!wsGetState(w)) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_SETFOCUS: rwsCheckFormFile(w, 0); return 0;
    case WM_PAINT: rwsPaint(w); return 0;
    case WM_CLOSE: rwsOnClose(w); return 0;
    case WM_ERASEBKGND: wsEraseBkgnd(w, reinterpret_cast<HDC>(wp)); return 1;
    case WM_COMMAND: return rwsCommand(w, wp, lp);
    case WM_HSCROLL:
    case WM_VSCROLL: wsOnScroll(w, msg, LOWORD(wp), lp); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
