// The message line window and its parts.
#include "fillin/msgline.h"
#include <cstring>
#include "fillin/fisstate.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/msg.h"
#include "workspace/docframe.h"
#include "foundation/stx.h"

namespace {
// Keeps one message window and its four child controls in file-level handles that the setters
// reach through part(). msgwCreate fills the handles, and they are dropped lazily: part() tests
// the window with IsWindow and forgets them all once it is gone, so its destruction need not be
// reported. The setters end in setPart, which answers 0 for a missing part, so they can be called
// before creation and after destruction. Commands travel upward: msgwProc posts them on to the
// message window's own parent.
const char kClass[] = "kz_kzmsg";
HWND g_msgWindow = nullptr;
HWND g_parts[4] = {nullptr, nullptr, nullptr, nullptr};

bool live(HWND w) { return w && IsWindow(w); }

// Parts of a destroyed window are forgotten.
HWND part(int which)
{
    if (!live(g_msgWindow)) {
        g_msgWindow = nullptr;
        for (HWND& p : g_parts) p = nullptr;
        return nullptr;
    }
    // The range is tested before the array is read, so -1 or 4 gives none, as does a part left out
    // at creation, whose handle stays null.
    return which >= 0 && which < 4 && live(g_parts[which]) ? g_parts[which] : nullptr;
}

int setPart(int which, const char* text)
{
    HWND p = part(which);
    if (!p) return 0;
    // The database part is an stx control and takes its text through stxSetText, with null for an
    // empty text. The comparison below serves the three STATIC parts.
    if (which == 0) {
        stxSetText(p, text && *text ? text : nullptr);
        return 1;
    }
    // The pointer moving over one box sets the same texts again and again:
    // an unchanged part is not repainted.
    char now[260] = "";
    GetWindowTextA(p, now, sizeof now);
    // Only the first 259 characters are compared, as many as GetWindowTextA can put into the
    // buffer, so a longer text still matches its own cut copy.
    if (strncmp(now, text ? text : "", sizeof now - 1) != 0) SetWindowTextA(p, text ? text : "");
    return 1;
}

// A click on the database part: its "Properties..." when the active page
// window has a record database.
void dbPartClicked(HWND window, WPARAM, LPARAM lp)
{
    HWND page = mwGetActiveWs();
    if (!page || !fisGetDatabase(page)) return;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, kMsgwDbProperties, "Properties...");
    // Client coordinates are signed: without the casts a point at -1 would become 65535.
    // TrackPopupMenu needs screen coordinates, hence the conversion that follows.
    POINT at = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    ClientToScreen(window, &at);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, GetParent(window), nullptr);
    DestroyMenu(menu);
}

// Commands are posted, not sent, so the parent handles them after the current message is done. The
// text part's own id goes to DefWindowProcA and ends there.
LRESULT CALLBACK msgwProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) != kMsgwTextId) {
        PostMessageA(GetParent(w), WM_COMMAND, wp, lp);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// SS_NOPREFIX shows an ampersand in a text as typed, and SS_CENTERIMAGE centres the single line
// vertically.
HWND makeStatic(HWND parent, int x, int width, int height, int id, HFONT font)
{
    HWND s = CreateWindowExA(WS_EX_STATICEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE |
                             SS_NOPREFIX, x, 0, width, height, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    if (s && font) SendMessageA(s, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return s;
}
}  // namespace

ATOM msgwRegisterClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    // A class that is already registered counts as success and answers 1 in place of its atom, so
    // the result is good only for a test against zero.
    if (GetClassInfoA(inst, kClass, &wc)) return 1;
    wc.lpfnWndProc = msgwProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc);
}

HWND msgwCreate(HWND parent, HFONT font, const RECT* rect, int flags)
{
    HINSTANCE inst = parent ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)) : nullptr;
    // These values stand when no device context can be had. Otherwise the average character width
    // of the given font sets the part widths.
    int average = 8, screen = 1024;
    if (HDC dc = parent ? GetDC(parent) : nullptr) {
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        TEXTMETRICA tm;
        if (GetTextMetricsA(dc, &tm) && tm.tmAveCharWidth > 0) average = tm.tmAveCharWidth;
        screen = GetDeviceCaps(dc, HORZRES);
        if (old) SelectObject(dc, old);
        ReleaseDC(parent, dc);
    }
    HWND w = nullptr;
    if (parent && rect && msgwRegisterClass(inst))
        w = CreateWindowExA(0, kClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, rect->left,
                            rect->top, rect->right - rect->left, rect->bottom - rect->top, parent, nullptr, inst,
                            nullptr);
    if (!w) {
        msgBoxCaption(parent, "Can not create message window", msgTitle(), MB_OK);
        return nullptr;
    }
    g_msgWindow = w;
    // Handles from an earlier window are dropped first; parts that the flags leave out then stay
    // null and their setters answer 0.
    for (HWND& p : g_parts) p = nullptr;
    const int height = (rect->bottom - rect->top) - 3;
    int x = 0;
    bool first = true;
    // Each part after the first overlaps the one before by a pixel.
    auto next = [&](int width) {
        // With an average width of 8 and all parts present, the parts start at 0, 239 and 479, and
        // x ends at 639 for the text part.
        const int at = first ? 0 : x;
        x = (first ? -1 : x) + width;
        first = false;
        return at;
    };
    if (!(flags & kMsgwNoDb)) {
        const int width = 30 * average;
        // Calling next() moves x on, so it is called once per part and its result kept in r for
        // both edges.
        const RECT r = {next(width), 0, 0, 0};
        const RECT place = {r.left, 0, r.left + width, height};
        g_parts[0] = stxCreate(w, WS_CHILD | WS_VISIBLE, &place, dbPartClicked, font, 8);
    }
    if (!(flags & kMsgwNoName)) {
        const int width = 30 * average;
        g_parts[1] = makeStatic(w, next(width), width, height, 0, font);
    }
    if (!(flags & kMsgwNoType)) {
        const int width = 20 * average;
        g_parts[2] = makeStatic(w, next(width), width, height, 0, font);
    }
    // Without a part before it the text part starts at -1, which puts its left edge out of sight.
    // Its width reaches to the screen's width, and the message window clips the rest.
    const int at = first ? -1 : x;
    g_parts[3] = makeStatic(w, at, screen - at, height, kMsgwTextId, font);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

HWND msgwWindow()
{
    // Called for its clean-up: the handle of a destroyed window is cleared before it is answered.
    part(0);
    return g_msgWindow;
}
HWND msgwPart(int which) { return part(which); }

int msgwSetDbText(const char* text) { return setPart(0, text); }

int msgwSetType(int16_t dataType)
{
    char name[64] = "";
    // Type 0 or a type without a name empties the part, so the previous field's type does not stay
    // on show.
    if (dataType == 0 || !fldTypeName(dataType, name)) name[0] = 0;
    return setPart(2, name);
}

int msgwSetName(const char* text) { return setPart(1, text); }
int msgwSetText(const char* text) { return setPart(3, text); }

void msgwSetAll(const char* name, int16_t dataType, const char* text)
{
    msgwSetName(name);
    msgwSetType(dataType);
    msgwSetText(text);
}

void msgwClear()
{
    msgwSetDbText("");
    msgwSetAll("", 0, "");
}
