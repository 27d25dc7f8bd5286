// The corner box and the operations on the pair of rulers it owns.
#include "workspace/rulpair.h"
#include "foundation/app.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "workspace/rulcalc.h"
#include "workspace/rulstate.h"

// Creates a corner box with a horizontal and a vertical ruler and passes operations on to them.
// The corner's extra window bytes hold both ruler handles and the mode words, so the corner handle
// is all that callers need to keep. Most operations run through eachRuler, which picks the rulers
// by flag bits, and editState, which locks a ruler's state for one change. rulRegisterClasses has
// to run before rulPairCreate. A press on the corner becomes a posted command, either to the view
// or to one of the rulers.
const char kRulCornerClass[] = "qz_rulerbtn";

namespace {
// Gives null for a corner that is null or already destroyed, which lets the pair operations do
// nothing in that case.
HWND cornerLong(HWND corner, int index)
{
    if (!corner || !IsWindow(corner)) return nullptr;
    return reinterpret_cast<HWND>(GetWindowLongA(corner, index));
}

// Sign-extends the stored word, so a mode word of 0xFFFF reads as -1.
int cornerWord(HWND corner, int index)
{
    if (!corner || !IsWindow(corner)) return 0;
    return static_cast<int16_t>(GetWindowWord(corner, index));
}

// Bit 1 selects the horizontal ruler and bit 2 the vertical one, so 3 means both. A ruler handle
// that is not set is skipped, and the callback's second argument tells whether the ruler is
// vertical.
template <class F>
void eachRuler(HWND corner, int flags, F&& f)
{
    if (flags & 1)
        if (HWND r = cornerLong(corner, kRulCornerH)) f(r, false);
    if (flags & 2)
        if (HWND r = cornerLong(corner, kRulCornerV)) f(r, true);
}

// The state stays locked while the callback runs and is released on return. When it cannot be
// locked, the callback is not called.
template <class F>
void editState(HWND ruler, F&& f)
{
    if (GmLock<RulState> s{rulGetState(ruler)}) f(s.get());
}

// The rectangle is that of the whole pair: each ruler begins one ruler thickness in, leaving the
// corner square free. A rectangle smaller than the corner gives a length of 0 instead of a
// negative one.
void placeRuler(HWND ruler, const RECT* r, bool vertical)
{
    rulTrackTo(ruler, 32000);
    const int w = r->right - r->left, h = r->bottom - r->top;
    if (vertical)
        MoveWindow(ruler, r->left, r->top + kRulThick, kRulThick, h - kRulThick > 0 ? h - kRulThick : 0, TRUE);
    else
        MoveWindow(ruler, r->left + kRulThick, r->top, w - kRulThick > 0 ? w - kRulThick : 0, kRulThick, TRUE);
}

// The corner's press: a drag out to the right or downwards hands over to
// that ruler's new-tab or new-guide drag; anything else is a click.
void cornerOnLButtonDown(HWND corner)
{
    RECT box;
    GetClientRect(corner, &box);
    HDC dc = GetDC(corner);
    // Inverting shows the box as pressed; the second InvertRect after the loop restores it.
    if (dc) InvertRect(dc, &box);
    // With the capture set, moves outside the small box still arrive here, which is what detects a
    // drag out of it.
    SetCapture(corner);
    int handedTo = 0;
    MSG m;
    while (GetCapture() == corner && GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_LBUTTONUP) break;
        if (m.message == WM_MOUSEMOVE) {
            // The casts keep the sign: a pointer left of or above the box has negative
            // coordinates, which unsigned words would turn into large values that look like a drag
            // out to the right or downwards.
            const int x = static_cast<int16_t>(LOWORD(m.lParam)), y = static_cast<int16_t>(HIWORD(m.lParam));
            // The right side is tested first, so a move that leaves past both sides at once goes
            // to the horizontal ruler.
            if (x >= box.right) handedTo = 1;
            else if (y >= box.bottom) handedTo = 2;
            if (handedTo) break;
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // Other mouse messages are swallowed during the press, while paints, timers and the rest
        // are dispatched as usual.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // The capture is given up before any command is posted, so the receiver does not start with
    // the mouse still held by the corner.
    if (GetCapture() == corner) ReleaseCapture();
    if (dc) {
        InvertRect(dc, &box);
        ReleaseDC(corner, dc);
    }
    if (!handedTo) {
        HWND h = cornerLong(corner, kRulCornerH);
        GmLock<RulState> s(rulGetState(h));
        // The view comes from the horizontal ruler's state. Posting rather than sending lets this
        // handler return and release the lock before the command is handled.
        if (s && s->view) PostMessageA(s->view, WM_COMMAND, kRulCmdCorner, 0);
        return;
    }
    HWND ruler = cornerLong(corner, handedTo == 1 ? kRulCornerH : kRulCornerV);
    const int marks = cornerWord(corner, handedTo == 1 ? kRulCornerHMarks : kRulCornerVMarks);
    const int guide = cornerWord(corner, handedTo == 1 ? kRulCornerHGuide : kRulCornerVGuide);
    if (!ruler) return;
    // The marks word wins over the guide word; with both at 0 a drag out of the corner does
    // nothing.
    if (marks)
        PostMessageA(ruler, WM_COMMAND, kRulCmdNewTab, 0);
    else if (guide)
        PostMessageA(ruler, WM_COMMAND, kRulCmdNewGuide, 0);
}

void cornerOnPaint(HWND corner)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(corner, &ps);
    if (!dc) return;
    // The picture depends on the horizontal ruler's marks word alone.
    const char* name = cornerWord(corner, kRulCornerHMarks) ? "rulbtn2" : "rulbtn";
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(corner, GWLP_HINSTANCE));
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(inst, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (bmp) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(dc, 0, 0, kRulThick, kRulThick, mem, 0, 0, SRCCOPY);
        // The bitmap has to be deselected before it can be deleted, so the DC's old one goes back
        // first.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bmp);
    }
    EndPaint(corner, &ps);
}
}  // namespace

LRESULT CALLBACK rulCornerWndProc(HWND corner, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: cornerOnPaint(corner); return 0;
    case WM_LBUTTONDOWN: cornerOnLButtonDown(corner); return 0;
    default: return DefWindowProcA(corner, msg, wp, lp);
    }
}

bool rulRegisterClasses(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = rulWndProc;
    wc.cbWndExtra = kRulExtra;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kRulClass;
    // A class that is already registered counts as success, so repeated calls do no harm.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    wc.lpfnWndProc = rulCornerWndProc;
    wc.cbWndExtra = kRulCornerExtra;
    wc.lpszClassName = kRulCornerClass;
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Returns the corner, or null after a message when a window or a ruler's state is missing. The
// windows are created without WS_VISIBLE and stay hidden until rulPairShow.
HWND rulPairCreate(HWND doc, const RECT* rect, HFONT font, bool guideMode, bool snap, int16_t divisions)
{
    if (!doc || !rect) return nullptr;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(doc, GWLP_HINSTANCE));
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    HWND corner = CreateWindowExA(0, kRulCornerClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS, rect->left, rect->top,
                                  kRulThick, kRulThick, doc, reinterpret_cast<HMENU>(kRulCornerId), inst, nullptr);
    HWND hr = CreateWindowExA(0, kRulClass, nullptr, WS_CHILD, rect->left + kRulThick, rect->top,
                              w > kRulThick ? w - kRulThick : 0, kRulThick, doc, nullptr, inst, nullptr);
    HWND vr = CreateWindowExA(0, kRulClass, nullptr, WS_CHILD, rect->left, rect->top + kRulThick, kRulThick,
                              h > kRulThick ? h - kRulThick : 0, doc, nullptr, inst, nullptr);
    if (!corner || !hr || !vr || !rulGetState(hr) || !rulGetState(vr)) {
        // A partial set is taken down completely, so the document keeps no stray child windows.
        if (corner) DestroyWindow(corner);
        if (hr) DestroyWindow(hr);
        if (vr) DestroyWindow(vr);
        msgBoxCaption(doc, "Can not create ruler windows", "Error", MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    // Both rulers share one window class; the vertical one gets its own procedure only after
    // creation, so its creation messages have already gone through rulWndProc.
    SetWindowLongPtrA(vr, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(rulVertWndProc));
    editState(vr, [](RulState* s) { s->orient = 2; });
    // These links must be stored before rulPairSetSnap is called below, because eachRuler finds
    // the rulers through them.
    SetWindowLongA(corner, kRulCornerH, reinterpret_cast<LONG>(hr));
    SetWindowLongA(corner, kRulCornerV, reinterpret_cast<LONG>(vr));
    SetWindowLongA(hr, kRulLongFont, reinterpret_cast<LONG>(font));
    SetWindowLongA(vr, kRulLongFont, reinterpret_cast<LONG>(font));
    SetWindowWord(corner, kRulCornerHMarks, 0);
    SetWindowWord(corner, kRulCornerVMarks, 0);
    SetWindowWord(corner, kRulCornerHGuide, guideMode ? 1 : 0);
    SetWindowWord(corner, kRulCornerVGuide, guideMode ? 1 : 0);
    rulPairSetSnap(corner, snap, divisions);
    // Marker metrics follow the page mapping current now.
    rulMetrics().tabTolerance = kRulTabTolerance;
    // Five device pixels match the width of the edge triangles that rulDrawMarkers paints.
    rulMetrics().edgeWidth = dcDevToPageCX(5);
    return corner;
}

// Both rulers store the view, and a click on the corner later reads it from the horizontal one.
void rulPairSetWorkspace(HWND corner, HWND view)
{
    eachRuler(corner, 3, [&](HWND r, bool) { editState(r, [&](RulState* s) { s->view = view; }); });
}

void rulPairSetSnap(HWND corner, bool snap, int16_t divisions)
{
    // Zero divisions turn snapping off whatever the caller asked for, and 16 is stored so that the
    // count is never zero.
    if (divisions == 0) {
        snap = false;
        divisions = 16;
    }
    eachRuler(corner, 3, [&](HWND r, bool) {
        editState(r, [&](RulState* s) {
            s->snap = snap ? 1 : 0;
            s->divisions = divisions;
        });
        InvalidateRect(r, nullptr, TRUE);
    });
}

void rulPairPlace(HWND corner, const RECT* rect, int flags)
{
    if (!corner || !rect) return;
    eachRuler(corner, flags, [&](HWND r, bool v) { placeRuler(r, rect, v); });
    // The corner moves whatever the flags say, even when only one ruler is placed.
    MoveWindow(corner, rect->left, rect->top, kRulThick, kRulThick, TRUE);
}

void rulPairShow(HWND corner, const RECT* rect, bool shown)
{
    if (!corner || !IsWindow(corner)) return;
    // The tracking position is forgotten before the rulers are moved and repainted.
    eachRuler(corner, 3, [&](HWND r, bool) { editState(r, [](RulState* s) { s->trackPos = kRulNoTrack; }); });
    // Without a rectangle the windows keep their places and only their visibility changes.
    if (rect) rulPairPlace(corner, rect, 3);
    const int cmd = shown ? SW_SHOW : SW_HIDE;
    ShowWindow(corner, cmd);
    eachRuler(corner, 3, [&](HWND r, bool) {
        ShowWindow(r, cmd);
        UpdateWindow(r);
    });
    UpdateWindow(corner);
}

void rulPairInvalidateAll(HWND corner) { rulPairInvalidate(corner, 3); }

void rulPairInvalidate(HWND corner, int flags)
{
    eachRuler(corner, flags, [](HWND r, bool) { InvalidateRect(r, nullptr, TRUE); });
}

// Paints at once what is already invalid; it marks nothing for repainting itself.
void rulPairUpdate(HWND corner, int flags)
{
    eachRuler(corner, flags, [](HWND r, bool) { UpdateWindow(r); });
}

// The low word goes to the horizontal ruler and the high word to the vertical one, so a packed
// (120, 40) tracks 120 across and 40 down.
void rulPairTrack(HWND corner, LPARAM packed)
{
    if (HWND h = cornerLong(corner, kRulCornerH)) rulTrackTo(h, LOWORD(packed));
    if (HWND v = cornerLong(corner, kRulCornerV)) rulTrackTo(v, HIWORD(packed));
}

void rulPairSetEdgesMovable(HWND corner, int ruler, bool movable)
{
    eachRuler(corner, ruler, [&](HWND r, bool) {
        // Bit 0 set means locked edges; the other flag bits are kept.
        editState(r, [&](RulState* s) { s->flags = movable ? (s->flags & ~1) : (s->flags | 1); });
        InvalidateRect(r, nullptr, TRUE);
    });
}

// Empties the marker list but leaves the stored step as it is, whereas rulPairSetMarks replaces
// both.
void rulPairClearMarks(HWND corner, int ruler)
{
    eachRuler(corner, ruler, [&](HWND r, bool) {
        rulWriteMarks(r, {});
        InvalidateRect(r, nullptr, TRUE);
    });
}

void rulPairSetMarks(HWND corner, int ruler, const int32_t* marks, int count, int32_t step)
{
    eachRuler(corner, ruler, [&](HWND r, bool) {
        std::vector<int32_t> m;
        // A null array or a count of 0 or less stores an empty list.
        if (marks && count > 0) m.assign(marks, marks + count);
        rulWriteMarks(r, m);
        editState(r, [&](RulState* s) { s->markStep = step; });
        InvalidateRect(r, nullptr, TRUE);
    });
}

// Returns the full number of markers even when fewer fit: with 7 stored and a maximum of 4, 4 are
// copied and 7 is returned. A null array therefore just asks for the count. The ruler must be 1 or
// 2, as 3 finds no ruler and gives 0.
int rulPairGetMarks(HWND corner, int ruler, int32_t* marks, int max, int32_t* step)
{
    if (step) *step = 0;
    HWND r = rulPairRuler(corner, ruler);
    if (!r) return 0;
    std::vector<int32_t> m = rulReadMarks(r);
    for (int i = 0; marks && i < max && i < static_cast<int>(m.size()); ++i) marks[i] = m[i];
    if (step) editState(r, [&](RulState* s) { *step = s->markStep; });
    return static_cast<int>(m.size());
}

void rulPairSetMarkMode(HWND corner, int ruler, int word)
{
    if (!corner || !IsWindow(corner) || (ruler != 1 && ruler != 2)) return;
    const int index = ruler == 1 ? kRulCornerHMarks : kRulCornerVMarks;
    // An unchanged word returns early and spares the corner a repaint.
    if (cornerWord(corner, index) == word) return;
    SetWindowWord(corner, index, static_cast<WORD>(word));
    InvalidateRect(corner, nullptr, TRUE);
}

// Takes a single ruler number, not a set of flags, so 3 gives null.
HWND rulPairRuler(HWND corner, int ruler)
{
    if (ruler == 1) return cornerLong(corner, kRulCornerH);
    if (ruler == 2) return cornerLong(corner, kRulCornerV);
    return nullptr;
}
