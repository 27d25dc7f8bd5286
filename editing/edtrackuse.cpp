// The drags built on the core loop: the rubber band, an edge of a
// rectangle, a point kept on a line, and the ready-made feedback figures.
#include "editing/edtrack.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// The multiple-selection cursor's mode word, shown while a band is drawn.
const int16_t kModeBand = 8;

// Puts the view's mode word, and with it the cursor, back when it goes.
class ModeWord {
public:
    ModeWord(HWND ws, int16_t mode) : ws_(ws), saved_(wsGetMode(ws))
    {
        wsSetModeWord(ws_, mode);
        wsSetModeCursor(ws_);
    }
    ~ModeWord()
    {
        wsSetModeWord(ws_, saved_);
        wsSetModeCursor(ws_);
    }
    ModeWord(const ModeWord&) = delete;
    ModeWord& operator=(const ModeWord&) = delete;

private:
    HWND ws_;
    int16_t saved_;
};

// The figures are outlines: the context's brush stays out of them.
class HollowBrush {
public:
    explicit HollowBrush(HDC dc) : dc_(dc), old_(SelectObject(dc, GetStockObject(NULL_BRUSH))) {}
    ~HollowBrush() { SelectObject(dc_, old_); }
    HollowBrush(const HollowBrush&) = delete;
    HollowBrush& operator=(const HollowBrush&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

struct EdgeDrag {
    PageRect rect;
    int edge;
};

void edgeFeedback(HDC dc, PagePoint* pts, void* data)
{
    const EdgeDrag* d = static_cast<const EdgeDrag*>(data);
    const PageRect r = edMovedEdge(d->rect, d->edge, pts[1].x - pts[0].x, pts[1].y - pts[0].y);
    drwFramePts(dc, PagePoint{r.left, r.top}, PagePoint{r.right, r.bottom});
}

void alongLineFeedback(HDC dc, PagePoint* pts, void* data)
{
    const PagePoint* line = static_cast<const PagePoint*>(data);
    const PagePoint foot = edProjectOnLine(line[0], line[1], pts[1]);
    drwLinePts(dc, line[0], foot);
    // A filled square of the handle size at the foot; its fill mixes with
    // the screen like the pen, so the second drawing takes it away too.
    int32_t w = 0, h = 0;
    dcHandleSize(&w, &h);
    HBRUSH brush = CreateSolidBrush(kEdAlongLineMarker);
    HGDIOBJ old = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(GRAY_BRUSH));
    Rectangle(dc, foot.x - w / 2, foot.y - h / 2, foot.x - w / 2 + w, foot.y - h / 2 + h);
    SelectObject(dc, old);
    if (brush) DeleteObject(brush);
}
}  // namespace

PageRect edMovedEdge(const PageRect& rect, int edge, int32_t dx, int32_t dy)
{
    PageRect r = rect;
    switch (edge) {
    case kEdEdgeLeft: r.left += dx; break;
    case kEdEdgeTop: r.top += dy; break;
    case kEdEdgeRight: r.right += dx; break;
    case kEdEdgeBottom: r.bottom += dy; break;
    default: break;
    }
    return r;
}

PagePoint edProjectOnLine(PagePoint a, PagePoint b, PagePoint p)
{
    PagePoint out = a;
    ptProject(a, b, p, &out);
    return out;
}

void edFbRect(HDC dc, PagePoint* pts, void*)
{
    if (!dc || !pts) return;
    drwFramePts(dc, pts[0], pts[1]);
}

void edFbEllipse(HDC dc, PagePoint* pts, void*)
{
    if (!dc || !pts) return;
    PageRect r;
    rcFromTwoPts(pts[0], pts[1], &r);
    HollowBrush hollow(dc);
    drwEllipse(dc, r.left, r.top, r.right, r.bottom);
}

bool edTrackRect(HWND ws, UINT startMsg, LPARAM lp, PageRect* rect)
{
    if (!wsGetState(ws)) return false;
    PagePoint pts[2] = {};
    bool moved = false;
    {
        ModeWord band(ws, kModeBand);
        moved = edTrackDrag(ws, startMsg, lp, wsIsSnapOn(ws), wsGetDivisions(ws), pts, edFbRect, nullptr, false,
                            kRubberBandGrey);
    }
    if (rect) rcFromTwoPts(pts[0], pts[1], rect);
    return moved;
}

bool edTrackEdge(HWND ws, LPARAM lp, int16_t tolerance, PageRect* rect, bool useSnap)
{
    if (!rect || !wsGetState(ws)) return false;
    PagePoint at;
    wsSelectMapping(ws);
    dcDevToPagePt(lp, &at);
    EdgeDrag drag = {*rect, rcHitEdge(rect, at, tolerance)};
    if (drag.edge == kEdEdgeNone) return false;
    // A click or a double click on the edge moves nothing.
    if (wndTrackLeftClick(ws, lp) != 0) return false;
    PagePoint pts[2] = {};
    const bool snap = useSnap && wsIsSnapOn(ws);
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, snap, wsGetDivisions(ws), pts, edgeFeedback, &drag, false,
                     kRubberBandGrey))
        return false;
    const int32_t dx = pts[1].x - pts[0].x, dy = pts[1].y - pts[0].y;
    const bool across = drag.edge == kEdEdgeLeft || drag.edge == kEdEdgeRight;
    if ((across ? dx : dy) == 0) return false;
    *rect = edMovedEdge(drag.rect, drag.edge, dx, dy);
    return true;
}

bool edTrackAlongLine(HWND ws, LPARAM lp, const PagePoint* line, PagePoint* point, COLORREF colour)
{
    if (!line || !point || !wsGetState(ws)) return false;
    PagePoint ends[2] = {line[0], line[1]};
    PagePoint pts[2] = {};
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, pts, alongLineFeedback, ends, false, colour)) return false;
    *point = edProjectOnLine(ends[0], ends[1], pts[1]);
    return true;
}
