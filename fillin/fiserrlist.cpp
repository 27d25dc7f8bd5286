// The missing-data list with its F4 walk, and the error report window.
#include "fillin/fiserrlist.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "fillin/fiserror.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibmsgtext.h"
#include "foundation/dw.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Keeps a window's list of boxes with errors and their texts, leads the user through it, and
// writes messages to a separate report window. The first fisAddErrorEntry makes the list, and
// later work on its contents goes through withList. fisStartErrorWalk resets the position;
// fisNextError steps it, activates the box and shows its text in a tip. The report window is
// filled separately by errReportAdd.
GmHandle listOf(HWND w) { return fisGetErrorList(w); }

// Runs f on the locked list and passes on its answer; false when there is no list or its block is
// too small. The lock ends with the call, so f must copy out whatever the caller needs afterwards.
template <class F>
bool withList(HWND w, F f)
{
    GmHandle h = listOf(w);
    if (!h || gmSize(h) < sizeof(FisErrorList)) return false;
    GmLock<FisErrorList> l(h);
    return l && f(l.get());
}

// The smaller of the recorded count and what the entry block can hold, so a walk stays inside the
// block: a count of 5 with room for 3 gives 3.
int32_t heldEntries(const FisErrorList* l)
{
    const int32_t room = l->entries ? static_cast<int32_t>(gmSize(l->entries) / sizeof(FisErrorEntry)) : 0;
    return l->count < room ? l->count : room;
}
}  // namespace

bool fisAddErrorEntry(HWND w, int16_t n, const char* text)
{
    if (!fisGetHandle(w)) return false;
    if (!listOf(w)) {
        GmHandle h = gmReAlloc(nullptr, sizeof(FisErrorList));
        if (!h) return false;
        {
            GmLock<FisErrorList> l(h);
            // Position -1 stands before the first entry, so the first step lands on entry 0.
            l->position = -1;
        }
        fisSetErrorList(w, h);
    }
    GmHandle copy = gmFromStr(text ? text : "");
    if (!copy) return false;
    const bool ok = withList(w, [&](FisErrorList* l) {
        GmHandle grown = gmReAlloc(l->entries, (l->count + 1) * static_cast<int32_t>(sizeof(FisErrorEntry)));
        if (!grown) return false;
        // Stored at once, because growing the block may give a different handle.
        l->entries = grown;
        GmLock<FisErrorEntry> e(grown);
        e.get()[l->count] = FisErrorEntry{n, copy};
        if (l->count == 0) l->position = -1;
        ++l->count;
        // Lets fisGetErrorText turn away boxes above the highest listed one without a search.
        if (n > l->highestBox) l->highestBox = n;
        return true;
    });
    // Only a stored entry owns the copy; otherwise it is freed here.
    if (!ok) gmFree(copy);
    return ok;
}

void fisFreeErrorList(HWND w)
{
    GmHandle h = listOf(w);
    if (!h) return;
    withList(w, [](FisErrorList* l) {
        const int32_t n = heldEntries(l);
        {
            GmLock<FisErrorEntry> e(l->entries);
            // The texts go before the block that holds their handles.
            for (int32_t i = 0; e && i < n; ++i) gmFree(e.get()[i].text);
        }
        gmFree(l->entries);
        if (l->tip && IsWindow(l->tip)) DestroyWindow(l->tip);
        return true;
    });
    gmFree(h);
    fisSetErrorList(w, nullptr);
}

int32_t fisErrorCount(HWND w)
{
    int32_t n = 0;
    withList(w, [&](FisErrorList* l) {
        n = heldEntries(l);
        return true;
    });
    return n;
}

bool fisStartErrorWalk(HWND w, bool announce)
{
    const int32_t count = fisErrorCount(w);
    if (count <= 0) return false;
    withList(w, [](FisErrorList* l) {
        l->position = -1;
        return true;
    });
    if (announce) {
        char text[256];
        snprintf(text, sizeof text,
                 "Found %d error(s) or missing data.  Will focus on the first error now. \r\nYou can use F4 to tab to "
                 "the next error field.",
                 static_cast<int>(count));
        msgError(w, text);
    }
    InvalidateRect(w, nullptr, FALSE);
    // True only when the first listed box could be activated.
    return fisNextError(w) == 0;
}

// Answers 0 when the next box was activated, 1 at the end of the list, 2 without a list, -1 when
// the box could not be activated and -2 when the current box could not be left.
int fisNextError(HWND w)
{
    if (fisCurBox(w) >= 0 && ibLeaveEx(w, fisCurBox(w)) != 1) return -2;
    if (!listOf(w)) return 2;
    int32_t count = 0, next = 0;
    int16_t box = -1;
    withList(w, [&](FisErrorList* l) {
        count = heldEntries(l);
        if (l->position < -1) l->position = -1;
        next = l->position + 1;
        if (next < count) {
            GmLock<FisErrorEntry> e(l->entries);
            box = e.get()[next].box;
        }
        return true;
    });
    // The position stays on the last entry here: with 3 entries it is 2, next is 3, and a further
    // call gives this message again.
    if (next >= count) {
        fisCloseErrorTip(w);
        msgBoxCaption(w, "You have gone through all the error or missning fields.", msgTitle(),
                      MB_OK | MB_ICONINFORMATION);
        return 1;
    }
    if (!ibActivate(w, box, PagePoint{0, 0})) return -1;
    // The position moves only after the activation succeeded, so a failed step tries the same
    // entry again.
    withList(w, [&](FisErrorList* l) {
        l->position = static_cast<int16_t>(next);
        return true;
    });
    fisShowErrorTip(w, box);
    return 0;
}

// The first entry for the box decides. Later entries for it are not looked at, even when the first
// text is empty, which answers false.
bool fisGetErrorText(HWND w, int16_t n, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    if (!out || !size || n < 0) return false;
    bool found = false;
    withList(w, [&](FisErrorList* l) {
        if (n > l->highestBox) return true;
        const int32_t count = heldEntries(l);
        GmLock<FisErrorEntry> e(l->entries);
        for (int32_t i = 0; e && i < count && !found; ++i) {
            if (e.get()[i].box != n) continue;
            GmLock<char> t(e.get()[i].text);
            if (t) {
                // The block's size bounds the read, so a text without a terminator is not read
                // past its end.
                snprintf(out, size, "%.*s", static_cast<int>(gmSize(e.get()[i].text)), t.get());
                found = out[0] != 0;
            }
            break;
        }
        return true;
    });
    return found;
}

HWND fisShowTip(HWND w, int16_t n, const PageRect* rect, const char* text)
{
    PageRect r;
    if (rect) r = *rect;
    else {
        InputBoxRec* b = ibLockBox(w, n);
        if (!b) return nullptr;
        r = PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]};
        ibUnlockList(w);
    }
    HDC dc = dcGetPage(w);
    if (!dc) return nullptr;
    POINT at = {r.left, r.bottom};
    // The box's lower left corner goes from page units to client pixels and then to screen
    // coordinates, which a popup window needs.
    LPtoDP(dc, &at, 1);
    ReleaseDC(w, dc);
    ClientToScreen(w, &at);
    char shown[256];
    snprintf(shown, sizeof shown, "%s", text ? text : "");
    HWND tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", shown, WS_POPUP | WS_BORDER | SS_LEFT,
                               at.x, at.y, 300, 40, w, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE)), nullptr);
    // Shown without activation, so the tip does not take the focus from the box.
    if (tip) ShowWindow(tip, SW_SHOWNOACTIVATE);
    return tip;
}

void fisShowErrorTip(HWND w, int16_t n)
{
    char text[256];
    if (!fisGetErrorText(w, n, text, sizeof text)) return;
    HWND tip = fisShowTip(w, n, nullptr, text);
    withList(w, [&](FisErrorList* l) {
        // IsWindow is asked first because the tip is owned by w and may already have been
        // destroyed with it.
        if (l->tip && IsWindow(l->tip)) DestroyWindow(l->tip);
        l->tip = tip;
        return true;
    });
}

void fisCloseErrorTip(HWND w)
{
    withList(w, [](FisErrorList* l) {
        if (l->tip && IsWindow(l->tip)) DestroyWindow(l->tip);
        l->tip = nullptr;
        return true;
    });
}

void fisDrawErrorMarks(HWND w, HDC dc, const PageRect* clip)
{
    // The box numbers are copied out first, so the list is no longer locked while boxes are locked
    // and marks drawn.
    std::vector<int16_t> boxes;
    withList(w, [&](FisErrorList* l) {
        const int32_t count = heldEntries(l);
        GmLock<FisErrorEntry> e(l->entries);
        for (int32_t i = 0; e && i < count; ++i) boxes.push_back(e.get()[i].box);
        return true;
    });
    for (int16_t n : boxes) {
        InputBoxRec* b = ibLockBox(w, n);
        if (!b) continue;
        const bool hidden = ibIsHidden(b);
        const PagePoint corner = {b->rect[0], b->rect[1]};
        ibUnlockList(w);
        if (!hidden) ibDrawMark(dc, corner, clip);
    }
}

HWND errReportOpen(HWND w)
{
    if (!w || !wsGetState(w)) return nullptr;
    HWND report = wsGetOutputWnd(w);
    if (!report) {
        char title[MAX_PATH + 1] = "", caption[MAX_PATH + 32];
        wsGetFileTitle(w, title);
        snprintf(caption, sizeof caption, "ZOLT Error Report: %s", title);
        report = wsOpenOutputWnd(w, caption, nullptr, w);
    }
    // With the option off the window still exists, only hidden, and goes on collecting what
    // errReportAdd appends.
    if (report) ShowWindow(report, fisHooks().optShowDebugWindow() ? SW_SHOWNOACTIVATE : SW_HIDE);
    return report;
}

HWND errReportAdd(HWND w, int16_t n, int messageId, const char* text1, const char* text2)
{
    HWND report = errReportOpen(w);
    if (!report) return nullptr;
    GmHandle text = fisErrorText(w, n, messageId, text1, text2);
    if (text) {
        {
            GmLock<char> t(text);
            dwAppendText(report, t.get());
            dwAppendText(report, "\r\n");
        }
        gmFree(text);
    }
    return report;
}

void errReportClose(HWND w)
{
    HWND report = w && wsGetState(w) ? wsGetOutputWnd(w) : nullptr;
    if (report) DestroyWindow(report);
    if (w && wsGetState(w)) wsSetToolWnd(w, nullptr);
}
