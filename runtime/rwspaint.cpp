// Painting of the runtime page window: background and border, base page,
// objects, margins, box decorations and marks, page number, focus marks,
// then the neighbour pages of the continuous view.
#include "runtime/rws.h"
#include "model/envrtopt.h"
#include "model/envsetup.h"
#include "fillin/fisstate.h"
#include "fillin/fisrange.h"
#include "fillin/ibmsgtext.h"
#include "fillin/fiserrlist.h"
#include "fillin/fispoint.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "editor/txeditstate.h"
#include "editor/txredraw.h"
#include "foundation/map.h"
#include "model/objtree.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/pgdraw.h"
#include "model/pgsheet.h"
#include "richtext/txbullet.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {

// The edited object hidden for the guard's lifetime (one hidden already
// stays hidden).
class EditedObjHidden {
public:
    EditedObjHidden() : obj_(txGetEditObj())
    {
        if (obj_ && !obIsHidden(obj_)) obSetHiddenTree(obj_, true);
        else obj_ = nullptr;
    }
    ~EditedObjHidden()
    {
        if (obj_) obSetHiddenTree(obj_, false);
    }
    EditedObjHidden(const EditedObjHidden&) = delete;
    EditedObjHidden& operator=(const EditedObjHidden&) = delete;

private:
    GmHandle obj_;
};

// Object drawing in its no-print mode for the guard's lifetime.
class NoPrintMode {
public:
    explicit NoPrintMode(bool on) : on_(on), prev_(obGetNoPrintMode())
    {
        if (on_) obSetNoPrintMode(true);
    }
    ~NoPrintMode()
    {
        if (on_) obSetNoPrintMode(prev_);
    }
    NoPrintMode(const NoPrintMode&) = delete;
    NoPrintMode& operator=(const NoPrintMode&) = delete;
private:
    bool on_;
    bool prev_;
};

// The window's mapping selected on the DC for the guard's lifetime.
class PageMapping {
public:
    PageMapping(HWND w, HDC dc) : dc_(dc)
    {
        dcPushMapping();
        wsSelectMapping(w);
        saved_ = SaveDC(dc);
        dcPreparePage(dc);
    }
    ~PageMapping()
    {
        RestoreDC(dc_, saved_);
        dcPopMapping();
    }
    PageMapping(const PageMapping&) = delete;
    PageMapping& operator=(const PageMapping&) = delete;
private:
    HDC dc_;
    int saved_ = 0;
};

bool meets(const PageRect& a, const PageRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Required-field marks: the boxes of the error list when there is one,
// else every required box when required fields are highlighted.
void paintRequiredMarks(HWND w, HDC dc, const PageRect* update)
{
    if (ibCount(w) <= 0) return;
    if (fisGetErrorList(w)) fisDrawErrorMarks(w, dc, update);
    else if (fisRequiredMarks(w)) ibDrawRequiredMarks(w, dc, update);
}

// The focus mark: a current button object gets its focus frame (boxes get
// theirs with the fill-in engine); none in search highlight and View Mode.
void paintFocusMark(HWND w, HDC dc, int16_t mode)
{
    if (mode == kRwsModeSearch || mode == kRwsModeView) return;
    GmHandle obj = fisGetCurObj(w);
    if (!obj || fisCurBox(w) >= 0) return;
    PageRect r;
    obGetRect(obj, &r);
    const RECT frame = {r.left, r.top, r.right, r.bottom};
    DrawFocusRect(dc, &frame);
}

// The list buttons of the boxes the repaint showed, over their values.
void paintListButtons(HWND w, HDC dc)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const int16_t held = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> b(boxes);
    if (b && held > 0) fisDrawListButtons(w, dc, b.get(), held);
}
}  // namespace

bool rwsDrawRequiredMark(HDC dc, const PageRect* box, const PageRect* update)
{
    if (!dc || !box) return false;
    return ibDrawMark(dc, PagePoint{box->left, box->top}, update);
}


void rwsPaintBoxMarks(HWND w, HDC dc, const PageRect* update, bool highlight, bool listButtons)
{
    (void)listButtons;   // the buttons are drawn after the values (rwsPaintOn)
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const int16_t held = ibHeldCount(boxes, count);
    if (held <= 0) return;
    GmLock<InputBoxRec> b(boxes);
    if (!b) return;
    const bool editing = fisGetEditBox(w) >= 0;
    for (int16_t i = 0; i < held; ++i) {
        InputBoxRec& x = b.get()[i];
        x.flags &= static_cast<uint16_t>(~(kIbfVisible | kIbfInputFrame));
        if (ibIsHidden(&x)) continue;
        const PageRect r = {x.rect[0], x.rect[1], x.rect[2], x.rect[3]};
        if (editing && update && !meets(r, *update)) continue;
        x.flags |= kIbfVisible;
        if (x.enterable) x.flags |= kIbfInputFrame;
    }
    if (highlight) ibDrawInputFrames(w, dc, b.get(), held);
    // The visible mark stays until the next repaint: the list buttons are
    // drawn for the boxes it marks.
    for (int16_t i = 0; i < held; ++i) b.get()[i].flags &= static_cast<uint16_t>(~kIbfInputFrame);
}

void rwsPaintOn(HWND w, HDC dc, const RECT* update)
{
    GmHandle page = wsGetCurPage(w);
    if (!dc || !page) return;
    const int16_t mode = wsGetMode(w);
    if (mode == kRwsModePrinting) {
        wsSetRepaintOwed(w, true);
        return;
    }
    wsBeginWait(w);
    {
        NoPrintMode noPrint(mode == kRwsModeNoPrint);
        PageMapping mapping(w, dc);
        RECT devUpdate;
        if (update) devUpdate = *update;
        else GetClientRect(w, &devUpdate);
        POINT pts[2] = {{devUpdate.left, devUpdate.top}, {devUpdate.right, devUpdate.bottom}};
        DPtoLP(dc, pts, 2);
        PageRect upd = {pts[0].x < pts[1].x ? pts[0].x : pts[1].x, pts[0].y < pts[1].y ? pts[0].y : pts[1].y,
                        pts[0].x < pts[1].x ? pts[1].x : pts[0].x, pts[0].y < pts[1].y ? pts[1].y : pts[0].y};
        if (upd.left < upd.right && upd.top < upd.bottom) {
            GmHandle form = wsGetForm(w);
            const int16_t index = wsGetCurPageIndex(w);
            const bool full = wsIsFullScreen(w);
            const bool displayOnly = fisIsDisplayOnly(w);
            const bool border = envDrawPageBorder() && !full;
            const bool highlight = envIsHighlightFields() && !full && !displayOnly;
            const bool listButtons = mode != kRwsModeView && !full && !displayOnly;
            if (border) pgDrawBkImage(w, dc, page, false);
            else pgDrawBkImageClient(w, dc, page);
            {
                // The object of an open text edit is drawn by the edit only
                // (a child edit window holds it in its own coordinates).
                EditedObjHidden hideEdited;
                pgDrawPage(w, dc, form, page, index, &upd, false, false, false, false);
            }
            if (border) pgDrawSheet(dc, page, envGetWsFrameColor());
            if (envHighlightMargin() && !full) pgDrawGuides(dc, page, false, true);
            ibInitFocusMargin(w);
            rwsPaintBoxMarks(w, dc, &upd, highlight, listButtons);
            // The current box's value is left to its open edit, if any.
            ibDrawPage(w, dc, &upd, fisGetEditBox(w) < 0, false);
            if (listButtons) paintListButtons(w, dc);
            fisDrawRangeFrame(w, dc, &upd);
            paintRequiredMarks(w, dc, &upd);
            pgDrawNumber(dc, form, page, index);
            if (txGetEditObj() && txGetEditWnd() == w) {
                const RECT pageUpd = {upd.left, upd.top, upd.right, upd.bottom};
                txPaintEdit(w, dc, &pageUpd);
            }
            paintFocusMark(w, dc, mode);
            wsDrawNeighbours(w, dc, &upd);
        }
    }
    wsEndWait(w);
}

void rwsPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc) return;
    rwsPaintOn(w, dc, &ps.rcPaint);
    EndPaint(w, &ps);
}

int rwsRepaint(HWND w)
{
    if (!w) return 0;
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    return 1;
}
