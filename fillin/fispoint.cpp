// Objects, group members, links and list buttons under a page point.
#include "fillin/fispoint.h"
#include <cstring>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "formlogic/btnobj.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "tables/tbops.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
#pragma pack(push, 1)
// Finds what lies under a page point and keeps the list buttons of the current page. Object hits
// walk the page from its last object back and look into groups by type. fisBuildListButtons stores
// packed entries, a box index and a button rectangle each, in the window's fill-in state; the hit
// test, the left-edge query and the drawing read them back. The entries are a snapshot, so they
// have to be rebuilt when boxes move or change. Readers cap the stored count by the block's size.
struct ListButton {
    int16_t box;
    int32_t rect[4];
};
#pragma pack(pop)
static_assert(sizeof(ListButton) == 18, "list button entry is 18 bytes");

// The order is a priority: fisGroupEntryAt searches the whole group for one type before it tries
// the next, so a button wins over a text that comes earlier in the group.
const int16_t kGroupEntryTypes[] = {kObtButton, kObtText, kObtLabel, kObtSimpleField, kObtTable, kObtReport};

bool contains(GmHandle h, PagePoint p)
{
    PageRect r;
    obGetRect(h, &r);
    return rcContainsPt(&r, p);
}

bool shown(GmHandle h)
{
    if (obIsHidden(h)) return false;
    GmLock<ObjRec> r(h);
    // The object's own flag and its layer both have to allow it; a record that cannot be locked
    // counts as not shown.
    return r && !lyrIsHidden(r->layer);
}

bool unfilledShape(GmHandle h)
{
    GmLock<ObjRec> r(h);
    // Such a shape covers an area without painting it, so a click inside goes on to the objects
    // behind it.
    return r && obIsClosedShape(r->type) && r->fillKind == 0;
}

// Depth first: the member, its children, then its next sibling.
GmHandle memberOfType(GmHandle first, int16_t type, PagePoint p)
{
    for (GmHandle m = first; m; m = obGetNextSibling(m)) {
        if (obGetType(m) == type && contains(m, p)) return m;
        // The children are searched even when the member itself misses the point or has another
        // type.
        if (GmHandle inner = memberOfType(obGetFirstChild(m), type, p)) return inner;
    }
    return nullptr;
}
}  // namespace

GmHandle fisGroupEntryAt(GmHandle group, PagePoint p)
{
    if (!group) return nullptr;
    for (int16_t type : kGroupEntryTypes)
        if (GmHandle m = memberOfType(obGetFirstChild(group), type, p)) return m;
    return nullptr;
}

GmHandle fisObjectAtPoint(HWND w, PagePoint p)
{
    GmHandle page = w ? wsGetCurPage(w) : nullptr;
    for (GmHandle h = page ? pgGetLastObj(page) : nullptr; h; h = obGetPrev(h)) {
        if (!shown(h) || !contains(h, p) || unfilledShape(h)) continue;
        if (obGetType(h) != kObtGroup) return h;
        GmHandle member = fisGroupEntryAt(h, p);
        // A point in the group's rectangle but on none of its members still hits the group.
        return member ? member : h;
    }
    return nullptr;
}

GmHandle fisLinkAtPoint(HWND w, GmHandle obj, PagePoint p)
{
    if (!obj) return nullptr;
    switch (obGetType(obj)) {
    case kObtText: return txHitLink(w, obj, p);
    case kObtLabel: {
        GmHandle text = txFromSimple(obj);
        GmHandle link = text ? txHitLink(w, text, p) : nullptr;
        // The text object exists only for this hit test; the link found is a separate text that
        // goes to the caller.
        obFreeTree(text);
        return link;
    }
    case kObtTable: {
        int16_t column = 0, row = 0;
        if (!tbCellAtPoint(obj, p, &column, &row)) return nullptr;
        GmHandle text = tbCellTextObj(obj, column, row);
        GmHandle link = text ? txHitLink(w, text, p) : nullptr;
        obFreeTree(text);
        return link;
    }
    // The point is not tested here, so the caller must already know that it lies on the button.
    case kObtButton: return btnGetCommands(obj);
    default: return nullptr;
    }
}

int16_t fisListButtonAt(HWND w, PagePoint p)
{
    int16_t count = 0;
    GmHandle list = fisGetListButtons(w, &count);
    if (!list || count <= 0) return -1;
    // Entries are 18 bytes, so a 40-byte block holds 2 and a count of 5 is cut to 2.
    int16_t held = static_cast<int16_t>(gmSize(list) / sizeof(ListButton));
    if (count > held) count = held;
    int16_t found = -1;
    for (int16_t i = 0; i < count && found < 0; ++i) {
        ListButton e;
        {
            GmLock<ListButton> b(list);
            if (!b) break;
            // The entry is copied out so that the table is unlocked again before the box list is
            // locked.
            e = b.get()[i];
        }
        const PageRect r = {e.rect[0], e.rect[1], e.rect[2], e.rect[3]};
        if (!rcContainsPt(&r, p)) continue;
        const InputBoxRec* box = ibLockBox(w, e.box);
        // A missing box is treated like a hidden one: its button is passed over and the search
        // goes on.
        const bool hidden = !box || ibIsHidden(box);
        if (box) ibUnlockList(w);
        if (!hidden) found = e.box;
    }
    return found;
}

bool fisListButtonLeft(HWND w, int16_t n, int32_t* left)
{
    int16_t count = 0;
    GmHandle list = fisGetListButtons(w, &count);
    GmLock<ListButton> b(list);
    if (!b || count <= 0) return false;
    const int16_t held = static_cast<int16_t>(gmSize(list) / sizeof(ListButton));
    for (int16_t i = 0; i < count && i < held; ++i) {
        if (b.get()[i].box != n) continue;
        if (left) *left = b.get()[i].rect[0];
        return true;
    }
    return false;
}

bool ibNeedsListButton(HWND w, const InputBoxRec* box)
{
    if (!box) return false;
    // Any one of the mask's three bits is enough. These tests come before the kind is looked at,
    // so they can give a table head or a report table a button too.
    if (box->listItems || (box->propMask & 0x0841) || box->dataType == 110) return true;
    const bool head = box->kind == kObtTable && box->column == kIbTableHead;
    if (box->kind == kObtTable && !head && box->cellDbList) return true;
    if (head || box->kind == kObtReport) return false;
    // The hook takes a box it may write to; the copy keeps the caller's record unchanged.
    InputBoxRec copy = *box;
    return fisHooks().rwsCheckObjLink(w, &copy);
}

void fisBuildListButtons(HWND w)
{
    if (fisIsDisplayOnly(w)) {
        fisSetListButtons(w, nullptr, 0);
        return;
    }
    const int32_t width = fisHooks().ibListButtonWidth();
    const int16_t n = ibCount(w);
    std::vector<ListButton> entries;
    for (int16_t i = 0; i < n; ++i) {
        const InputBoxRec* b = ibLockBox(w, i);
        if (!b) break;
        // The record is copied and the list unlocked first, because the check below can call into
        // a runtime hook.
        const InputBoxRec box = *b;
        ibUnlockList(w);
        if (!ibNeedsListButton(w, &box)) continue;
        // A box from 100 to 900 with a button width of 200 gets a button from 700 to 900, at the
        // box's full height.
        entries.push_back(ListButton{i, {box.rect[2] - width, box.rect[1], box.rect[2], box.rect[3]}});
    }
    GmHandle table = entries.empty()
                         ? nullptr
                         : gmFromBytes(entries.data(), static_cast<int32_t>(entries.size() * sizeof(ListButton)));
    // When no block could be made the count is stored as 0 too, so the two agree.
    fisSetListButtons(w, table, static_cast<int16_t>(table ? entries.size() : 0));
}

void fisListArrowSize(int16_t zoom, int32_t buttonWidth, int32_t* width, int32_t* height)
{
    int32_t w = 7, h = 4;
    if (zoom > 250) {
        w = 11;
        h = 6;
    } else if (zoom > 150) {
        w = 9;
        h = 5;
    }
    // With a button 8 wide at 100 %, 8 is less than 7 + 2, so the width becomes 6, then 5 to be
    // odd, and the height 2. A button 2 wide leaves 0, falls back to 2, and ends as 1 x 1.
    if (buttonWidth < w + 2) {
        w = buttonWidth - 2 > 0 ? buttonWidth - 2 : buttonWidth;
        if (w % 2 == 0) --w;
        h = (w - 1) / 2;
        if (w < 1) w = 1;
        if (h < 1) h = 1;
    }
    if (width) *width = w;
    if (height) *height = h;
}

namespace {
// A solid 1-pixel pen of the colour selected for the guard's lifetime.
class SolidPen {
public:
    SolidPen(HDC dc, COLORREF colour) : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)), old_(SelectObject(dc, pen_)) {}
    ~SolidPen()
    {
        // The old pen goes back first, since GDI does not delete a pen that is still selected.
        SelectObject(dc_, old_);
        DeleteObject(pen_);
    }
    SolidPen(const SolidPen&) = delete;
    SolidPen& operator=(const SolidPen&) = delete;

private:
    // Members are initialised in this order, and the pen must exist before it is selected, so the
    // order has to stay.
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};

void line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    SolidPen pen(dc, colour);
    MoveToEx(dc, x0, y0, nullptr);
    // LineTo leaves out the end pixel, so callers pass an end one past the last pixel they want.
    LineTo(dc, x1, y1);
}

// One button in device units: the face, a highlight at its left and top,
// the dark shadow along its right and bottom with the shadow inside it, and
// the arrow's rows centred, each two pixels shorter than the one above.
void drawButton(HDC dc, const RECT& r, int32_t arrowW, int32_t arrowH)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                   dark = GetSysColor(COLOR_3DDKSHADOW);
    line(dc, r.left, r.bottom - 1, r.left, r.top, light);
    line(dc, r.left, r.top, r.right - 1, r.top, light);
    line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, dark);
    // This line runs to r.right so that it also fills the bottom right corner, which the line
    // before it leaves out.
    line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, dark);
    line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 2, shadow);
    line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2, shadow);
    const int x = r.left + (r.right - r.left - arrowW) / 2;
    const int y = r.top + (r.bottom - r.top - arrowH) / 2;
    SolidPen black(dc, RGB(0, 0, 0));
    for (int32_t row = 0; row < arrowH; ++row) {
        // An arrow 7 wide and 4 high gets rows of 7, 5, 3 and 1 pixels.
        const int32_t from = x + row, to = x + arrowW - row;
        if (to <= from) break;
        MoveToEx(dc, from, y + row, nullptr);
        LineTo(dc, to, y + row);
    }
}
}  // namespace

void fisDrawListButtons(HWND w, HDC dc, const InputBoxRec* boxes, int16_t count)
{
    int16_t n = 0;
    GmHandle list = fisGetListButtons(w, &n);
    if (!dc || !boxes || !list || n <= 0) return;
    std::vector<ListButton> entries;
    {
        GmLock<ListButton> b(list);
        const int16_t held = static_cast<int16_t>(gmSize(list) / sizeof(ListButton));
        if (b) entries.assign(b.get(), b.get() + (n < held ? n : held));
    }
    if (entries.empty()) return;
    const bool threeD = fisHooks().optHighlight3D();
    std::vector<RECT> device;
    for (const ListButton& e : entries) {
        POINT p[2] = {{e.rect[0], e.rect[1]}, {e.rect[2], e.rect[3]}};
        LPtoDP(dc, p, 2);
        // The mapping can flip an axis, so the corners are sorted to give the left, top, right,
        // bottom order that drawButton requires.
        RECT r = {p[0].x < p[1].x ? p[0].x : p[1].x, p[0].y < p[1].y ? p[0].y : p[1].y,
                  p[0].x < p[1].x ? p[1].x : p[0].x, p[0].y < p[1].y ? p[1].y : p[0].y};
        if (threeD) {
            r.right -= 2;
            r.top += 2;
            r.bottom -= 2;
        }
        device.push_back(r);
    }
    int32_t arrowW = 0, arrowH = 0;
    // One arrow size, taken from the first button, serves them all, as the table is built with a
    // single button width.
    fisListArrowSize(w ? wsGetZoomPercent(w) : 100, device[0].right - device[0].left, &arrowW, &arrowH);
    // Drawn in device units, the page mapping set aside.
    const int saved = SaveDC(dc);
    // The rectangles were converted above, while the page mapping was still in force; from here
    // one unit is one pixel until RestoreDC.
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int16_t at = entries[i].box;
        // The index is checked against the caller's array before it is used, as the table may be
        // older than the array.
        if (at < 0 || at >= count || !(boxes[at].flags & kIbfVisible) || ibIsHidden(&boxes[at])) continue;
        drawButton(dc, device[i], arrowW, arrowH);
    }
    RestoreDC(dc, saved);
}
