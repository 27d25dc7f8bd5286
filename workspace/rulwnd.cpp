// The ruler window: painting at the page view's zoom and scroll, the
// tracking line, marker drags, new tabs and guides pulled from the corner,
// and the popup menu.
#include <algorithm>
#include "foundation/app.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include "workspace/rulcalc.h"
#include "workspace/rulpaint.h"
#include "workspace/rulstate.h"
#include "workspace/wsview.h"

// Runs both rulers of a page view through one dispatcher, with each window's RulState block kept
// in its extra data. Handlers work on a copy from readState, so no lock is held while they draw or
// run a drag. Conversions between device and page positions depend on the view's mapping, which a
// ViewMapping guard selects around them. A drag runs its own message loop inside the handler that
// started it; a changed marker list is then stored, and the view hears of the result by a posted
// command.
const char kRulClass[] = "qz_ruler";

RulMetrics& rulMetrics()
{
    static RulMetrics m = {kRulTabTolerance, 75};
    return m;
}

// Null before WM_CREATE, after WM_DESTROY and for a dead window; callers test the lock they build
// on it.
GmHandle rulGetState(HWND ruler)
{
    if (!ruler || !IsWindow(ruler)) return nullptr;
    return reinterpret_cast<GmHandle>(GetWindowLongA(ruler, kRulLongState));
}

// Returns a copy, so callers may keep it while the stored block changes. No state, no block and no
// markers all give an empty list.
std::vector<int32_t> rulReadMarks(HWND ruler)
{
    std::vector<int32_t> out;
    GmLock<RulState> s(rulGetState(ruler));
    if (!s || !s->marks || s->markCount <= 0) return out;
    const uint32_t room = gmSize(s->marks) / 4;
    GmLock<int32_t> m(s->marks);
    if (!m) return out;
    // The count is capped by what the block holds: 12 bytes give a room of 3, so a markCount of 5
    // would still copy only 3.
    out.assign(m.get(), m.get() + std::min<uint32_t>(room, static_cast<uint32_t>(s->markCount)));
    return out;
}

void rulWriteMarks(HWND ruler, const std::vector<int32_t>& marks)
{
    GmLock<RulState> s(rulGetState(ruler));
    if (!s) return;
    if (marks.empty()) {
        gmFree(s->marks);
        s->marks = nullptr;
        s->markCount = 0;
        return;
    }
    GmHandle block = s->marks ? gmReAlloc(s->marks, static_cast<int32_t>(marks.size() * 4))
                              : gmFromBytes(marks.data(), static_cast<int32_t>(marks.size() * 4));
    // Without a block the stored handle and count stay as they were; the count changes only once
    // the positions are written.
    if (!block) return;
    gmWriteBytes(block, 0, marks.data(), static_cast<int32_t>(marks.size() * 4));
    s->marks = block;
    s->markCount = static_cast<int32_t>(marks.size());
}

namespace {
// Copies the block under a short lock; without state *ok is false and the fields are zero. The
// copy's values stay fixed during a drag, and its marks handle still belongs to the block, so it
// must not be freed.
RulState readState(HWND ruler, bool* ok)
{
    RulState st = {};
    GmLock<RulState> s(rulGetState(ruler));
    *ok = static_cast<bool>(s);
    if (s) st = *s.get();
    return st;
}

bool isVertical(const RulState& s) { return s.orient == 2; }

int32_t rulLength(HWND ruler, bool vertical)
{
    RECT r;
    GetClientRect(ruler, &r);
    return vertical ? r.bottom : r.right;
}

// The page view's mapping, for as long as the guard lives.
struct ViewMapping {
    // The push happens even without a view, so that the destructor's pop has its partner.
    explicit ViewMapping(HWND view)
    {
        dcPushMapping();
        if (view) wsSelectMapping(view);
    }
    ~ViewMapping() { dcPopMapping(); }
};

int32_t devToPage(int32_t d, bool vertical) { return vertical ? dcDevToPageY(d) : dcDevToPageX(d); }
int32_t pageToDev(int32_t p, bool vertical) { return vertical ? dcPageToDevY(p) : dcPageToDevX(p); }

// Snaps one coordinate with a helper that takes points: d goes in as both x and y, and the ruler's
// own axis is read back. Needs the view's mapping selected, as its callers do.
int32_t snapDev(const RulState& s, int32_t d)
{
    if (!s.snap) return d;
    PagePoint pt = {d, d};
    dcSnapDevPts(&pt, 1, s.divisions ? s.divisions : 4);
    return isVertical(s) ? pt.y : pt.x;
}

void rulOnCreate(HWND ruler)
{
    GmHandle h = gmReAlloc(nullptr, sizeof(RulState));
    if (GmLock<RulState> s{h}) {
        // Position 0 would count as a visible line at the ruler's start, so the no-line value is
        // written explicitly.
        s->trackPos = kRulNoTrack;
        s->orient = 1;
    }
    SetWindowLongA(ruler, kRulLongState, reinterpret_cast<LONG>(h));
}

void rulOnDestroy(HWND ruler)
{
    GmHandle h = rulGetState(ruler);
    if (!h) return;
    {
        // The marker block goes first, since its handle is known only from the state. The inner
        // scope ends the lock before the state block itself is freed.
        GmLock<RulState> s(h);
        if (s) gmFree(s->marks);
    }
    gmFree(h);
    SetWindowLongA(ruler, kRulLongState, 0);
}

void rulOnPaint(HWND ruler)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(ruler, &ps);
    bool ok = false;
    RulState s = readState(ruler, &ok);
    if (dc && ok) {
        const bool v = isVertical(s);
        // Marker positions are converted while the view's mapping is selected; the drawing after
        // the scope needs only device positions.
        std::vector<int32_t> dev;
        {
            ViewMapping map(s.view);
            int32_t ox = 0, oy = 0;
            dcGetScrollOrg(&ox, &oy);
            RulScale sc = {v ? unPixelsPerUnitY() : unPixelsPerUnitX(), s.divisions, v ? oy : ox,
                           rulLength(ruler, v), v,
                           reinterpret_cast<HFONT>(GetWindowLongA(ruler, kRulLongFont))};
            rulDrawScale(dc, sc);
            for (int32_t m : rulReadMarks(ruler)) dev.push_back(pageToDev(m, v));
        }
        rulDrawMarkers(dc, dev, v, s.flags & 1);
        // A repaint wipes the tracking line, while rulTrackTo counts on one standing at trackPos,
        // so it is drawn again here.
        if (s.trackPos != kRulNoTrack) rulDrawTrack(dc, s.trackPos, v);
    }
    EndPaint(ruler, &ps);
}

// The dotted line across the page view that goes with a drag.
void viewLine(HWND view, int32_t pos, bool vertical)
{
    if (!view) return;
    HDC dc = GetDC(view);
    if (!dc) return;
    RECT r;
    GetClientRect(view, &r);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(dc, pen);
    // With R2_NOTXORPEN a second identical stroke restores the pixels, so the same call both shows
    // and removes the line.
    const int rop = SetROP2(dc, R2_NOTXORPEN);
    const int bk = SetBkMode(dc, TRANSPARENT);
    if (vertical) {
        MoveToEx(dc, 0, pos, nullptr);
        LineTo(dc, r.right, pos);
    } else {
        MoveToEx(dc, pos, 0, nullptr);
        LineTo(dc, pos, r.bottom);
    }
    SetBkMode(dc, bk);
    SetROP2(dc, rop);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(view, dc);
}

// dragLoop calls this twice for each position, once to show the lines and once to take them away,
// so both calls need the same pos.
void dragFeedback(HWND ruler, HWND view, int32_t pos, bool vertical)
{
    if (HDC dc = GetDC(ruler)) {
        rulDrawDragLine(dc, pos, vertical);
        ReleaseDC(ruler, dc);
    }
    viewLine(view, pos, vertical);
}

// Follows the pointer until the left button goes up. clampPage limits the
// page position; answers whether the pointer moved, with the last page
// position in *endPage.
template <class Clamp>
bool dragLoop(HWND ruler, const RulState& s, int32_t startPage, Clamp clampPage, int32_t* endPage)
{
    const bool v = isVertical(s);
    int32_t page = startPage;
    int32_t dev = pageToDev(page, v);
    bool moved = false;
    // Capture brings in moves from outside the ruler too. Losing it ends the loop just as the
    // button does, and the last position still counts.
    SetCapture(ruler);
    dragFeedback(ruler, s.view, dev, v);
    MSG m;
    while (GetCapture() == ruler && GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_LBUTTONUP) break;
        if (m.message == WM_MOUSEMOVE && m.hwnd == ruler) {
            // The signed casts matter once the pointer is left of or above the ruler: a word of
            // 0xFFF6 reads as -10, not 65526.
            const int32_t at = v ? static_cast<int16_t>(HIWORD(m.lParam)) : static_cast<int16_t>(LOWORD(m.lParam));
            // Snapping works on device positions and comes first; the clamp works on page
            // positions and has the last word, so a limited marker may stand off the grid.
            const int32_t next = clampPage(devToPage(snapDev(s, at), v));
            const int32_t nextDev = pageToDev(next, v);
            if (nextDev != dev || next != page) {
                // The old lines must go while dev still holds their position. moved stays true
                // even if the pointer later returns to its start.
                dragFeedback(ruler, s.view, dev, v);
                dev = nextDev;
                page = next;
                dragFeedback(ruler, s.view, dev, v);
                moved = true;
            }
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // Other mouse messages are dropped, so a right click cannot open the menu in mid-drag;
        // paints, timers and keys are still dispatched.
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    dragFeedback(ruler, s.view, dev, v);
    if (GetCapture() == ruler) ReleaseCapture();
    *endPage = page;
    return moved;
}

// The message carries no positions, so callers store the new list before they call this.
void notifyMarks(const RulState& s)
{
    if (s.view) PostMessageA(s.view, WM_COMMAND, isVertical(s) ? kRulCmdVMarks : kRulCmdHMarks, 0);
}

// With bit 0 set and 4 markers, 0 and 3 are locked while 1 and 2 stay free.
bool edgeLocked(const RulState& s, int index, int count)
{
    return (s.flags & 1) && (index == 0 || index == count - 1);
}

// Answers the index of a marker that may be dragged, or -1 for none or a locked edge. The view's
// mapping must already be selected, because the tolerances are in page units.
int hitAt(HWND ruler, const RulState& s, int32_t dev)
{
    std::vector<int32_t> marks = rulReadMarks(ruler);
    const int hit = rulHitMarker(marks, devToPage(dev, isVertical(s)), rulMetrics().edgeWidth,
                                 rulMetrics().tabTolerance);
    return hit >= 0 && !edgeLocked(s, hit, static_cast<int>(marks.size())) ? hit : -1;
}

void rulOnMouseMove(HWND ruler, LPARAM lp)
{
    bool ok = false;
    RulState s = readState(ruler, &ok);
    if (!ok) return;
    const bool v = isVertical(s);
    ViewMapping map(s.view);
    const int32_t at = v ? static_cast<int16_t>(HIWORD(lp)) : static_cast<int16_t>(LOWORD(lp));
    // The press uses the same hit test, so the sizing cursor shows just where a drag can start.
    const int hit = hitAt(ruler, s, at);
    SetCursor(LoadCursor(nullptr, hit < 0 ? IDC_ARROW : (v ? IDC_SIZENS : IDC_SIZEWE)));
}

void rulOnLButtonDown(HWND ruler, LPARAM lp)
{
    bool ok = false;
    RulState s = readState(ruler, &ok);
    if (!ok) return;
    const bool v = isVertical(s);
    ViewMapping map(s.view);
    const int32_t at = v ? static_cast<int16_t>(HIWORD(lp)) : static_cast<int16_t>(LOWORD(lp));
    const int hit = hitAt(ruler, s, at);
    if (hit < 0) return;
    std::vector<int32_t> marks = rulReadMarks(ruler);
    int32_t end = marks[hit];
    // The clamp works from this one list throughout the drag. A press without movement returns
    // here, with nothing stored and no command posted.
    if (!dragLoop(ruler, s, marks[hit], [&](int32_t p) { return rulClampDrag(marks, hit, p); }, &end)) return;
    rulCommitDrag(&marks, hit, end, s.markStep);
    rulWriteMarks(ruler, marks);
    InvalidateRect(ruler, nullptr, TRUE);
    notifyMarks(s);
}

void rulNewTab(HWND ruler)
{
    bool ok = false;
    RulState s = readState(ruler, &ok);
    if (!ok) return;
    const bool v = isVertical(s);
    ViewMapping map(s.view);
    std::vector<int32_t> marks = rulReadMarks(ruler);
    // The clamp below reads the first marker, so an empty list cannot take a new tab.
    if (marks.empty()) return;
    bool passed = false;
    int32_t end = devToPage(0, v);
    const bool moved = dragLoop(ruler, s, end,
                                [&](int32_t p) {
                                    int32_t c = rulClampNewTab(marks, p, passed);
                                    // Once a clamped position reaches the first marker, passed
                                    // stays true for the rest of the drag. With that marker at
                                    // 100, results of 40 and then 120 make the next call pass
                                    // true, even if the pointer is back at 40.
                                    if (c >= marks.front()) passed = true;
                                    return c;
                                },
                                &end);
    if (!rulDropNewTab(&marks, end, moved)) return;
    rulWriteMarks(ruler, marks);
    InvalidateRect(ruler, nullptr, TRUE);
    notifyMarks(s);
}

// The ruler keeps no guides: the drag is not clamped, and the final page position travels to the
// view in lParam. The vertical ruler gives a y position, the horizontal one an x.
void rulNewGuide(HWND ruler)
{
    bool ok = false;
    RulState s = readState(ruler, &ok);
    if (!ok) return;
    const bool v = isVertical(s);
    ViewMapping map(s.view);
    int32_t end = devToPage(0, v);
    if (!dragLoop(ruler, s, end, [](int32_t p) { return p; }, &end)) return;
    if (s.view) PostMessageA(s.view, WM_COMMAND, v ? kRulCmdGuideY : kRulCmdGuideX, end);
}

void rulOnRButtonUp(HWND ruler, LPARAM lp)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, kRulCmdDialog, "&Property...");
    AppendMenuA(menu, MF_STRING, kRulCmdHide, "&Remove");
    POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    ClientToScreen(ruler, &p);
    // No return flag is passed, so the choice comes back to the ruler as WM_COMMAND and ends in
    // rulOnCommand.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, ruler, nullptr);
    DestroyMenu(menu);
}

void rulOnCommand(HWND ruler, int id)
{
    bool ok = false;
    RulState s = readState(ruler, &ok);
    switch (id) {
    case kRulCmdNewTab: rulNewTab(ruler); break;
    case kRulCmdNewGuide: rulNewGuide(ruler); break;
    case kRulCmdDialog:
        if (HWND frame = mwGetFrame()) PostMessageA(frame, WM_COMMAND, kRulCmdDialog, 0);
        break;
    case kRulCmdHide:
        if (ok && s.view) PostMessageA(s.view, WM_COMMAND, kRulCmdHide, 0);
        break;
    default: break;
    }
}

LRESULT rulDispatch(HWND ruler, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: rulOnCreate(ruler); return 0;
    case WM_DESTROY: rulOnDestroy(ruler); return 0;
    default: break;
    }
    // Windows sends some messages before WM_CREATE and after WM_DESTROY; with no state block they
    // get default handling. So does a ruler whose block could not be allocated.
    if (!rulGetState(ruler)) return DefWindowProcA(ruler, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: rulOnPaint(ruler); return 0;
    case WM_MOUSEMOVE: rulOnMouseMove(ruler, lp); return 0;
    case WM_LBUTTONDOWN: rulOnLButtonDown(ruler, lp); return 0;
    case WM_RBUTTONUP: rulOnRButtonUp(ruler, lp); return 0;
    case WM_COMMAND: rulOnCommand(ruler, LOWORD(wp)); return 0;
    default: return DefWindowProcA(ruler, msg, wp, lp);
    }
}
}  // namespace

void rulTrackTo(HWND ruler, int32_t pos)
{
    bool ok = false;
    RulState s = readState(ruler, &ok);
    if (!ok) return;
    // kRulNoTrack and 32000 are taken as given. Other positions are snapped before the comparison,
    // so moves within one snap step draw nothing.
    if (pos != kRulNoTrack && pos != 32000) {
        ViewMapping map(s.view);
        pos = snapDev(s, pos);
    }
    if (pos == s.trackPos) return;
    if (HDC dc = GetDC(ruler)) {
        // The old line is drawn over to remove it, then the new one is drawn: going from 200 to
        // 208 takes a stroke at each. trackPos must follow, or the next call would strike the
        // wrong place.
        if (s.trackPos != kRulNoTrack) rulDrawTrack(dc, s.trackPos, isVertical(s));
        if (pos != kRulNoTrack) rulDrawTrack(dc, pos, isVertical(s));
        ReleaseDC(ruler, dc);
    }
    if (GmLock<RulState> w{rulGetState(ruler)}) w->trackPos = pos;
}

LRESULT CALLBACK rulWndProc(HWND ruler, UINT msg, WPARAM wp, LPARAM lp)
{
    return rulDispatch(ruler, msg, wp, lp);
}

LRESULT CALLBACK rulVertWndProc(HWND ruler, UINT msg, WPARAM wp, LPARAM lp)
{
    // The vertical ruler differs only in its state's orientation, which the
    // pair sets right after creation; the procedure is kept apart so the
    // window's class and procedure tell the two rulers apart.
    return rulDispatch(ruler, msg, wp, lp);
}
