// Field markers over a design page.
#include "designer/fldhilite.h"
#include "formlogic/cntmake.h"
#include <vector>
#include "foundation/mwfont.h"
#include "fillin/ibcaption.h"
#include "formlogic/cntobj.h"
#include "foundation/txt.h"
#include "model/obdata.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "tables/tbdraw.h"
#include "workspace/wspage.h"

namespace {
// The pen, brush, font, text colour and background mode of the markers,
// put back when the guard ends.
class MarkerTools {
public:
    // Every setting changed here has its old value stored, because the DC belongs to the caller
    // and must come back as it was.
    explicit MarkerTools(HDC dc) : dc_(dc)
    {
        // Width 0 keeps the pen one pixel wide under any mapping; GDI draws wider pens from
        // CreatePen solid, which would lose the dots.
        pen_ = CreatePen(PS_DOT, 0, kFldHiliteColor);
        oldPen_ = SelectObject(dc_, pen_);
        // With the null brush, Rectangle draws only the outline and the page stays visible inside.
        oldBrush_ = SelectObject(dc_, GetStockObject(NULL_BRUSH));
        oldBk_ = SetBkMode(dc_, TRANSPARENT);
        oldColour_ = SetTextColor(dc_, kFldHiliteColor);
        oldAlign_ = SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }
    ~MarkerTools()
    {
        // A GDI object must not be deleted while selected, so the old font goes back first; the
        // pen below follows the same order.
        if (font_) {
            SelectObject(dc_, oldFont_);
            mwDeleteFont(font_);
        }
        SetTextAlign(dc_, oldAlign_);
        SetTextColor(dc_, oldColour_);
        SetBkMode(dc_, oldBk_);
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldPen_);
        DeleteObject(pen_);
    }
    // A copy would restore the DC and delete the pen and font a second time.
    MarkerTools(const MarkerTools&) = delete;
    MarkerTools& operator=(const MarkerTools&) = delete;
    // The program's default font, made on first use: names are rare.
    void useFont()
    {
        if (font_) return;
        // If creation fails, font_ stays null: the name is drawn in the DC's present font and the
        // next name tries again.
        font_ = mwCreateDefaultFont();
        if (font_) oldFont_ = SelectObject(dc_, font_);
    }

private:
    HDC dc_;
    HPEN pen_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
    int oldBk_ = 0;
    COLORREF oldColour_ = 0;
    UINT oldAlign_ = 0;
};

bool isMarkedField(int16_t type)
{
    return type == kObtEntry || type == kObtListField || type == kObtEquationField || type == kObtCounter;
}

// No update rectangle means everything is drawn; an object without a draw rectangle counts as not
// meeting one.
bool meets(HDC dc, GmHandle h, const PageRect* update)
{
    if (!update) return true;
    PageRect r;
    if (!obGetDrawRect(dc, h, &r)) return false;
    return rcOverlaps(&r, update);
}

void markField(HDC dc, MarkerTools& tools, GmHandle h, bool names)
{
    PageRect rc;
    obGetRect(h, &rc);
    ibInsetRect(&rc);
    Rectangle(dc, rc.left, rc.top, rc.right, rc.bottom);
    if (!names) return;
    char name[kObMaxNameLen] = "";
    int16_t align = 0;
    {
        // The lock is confined to this block, so it has ended before obGetName is called on the
        // same object. Unnamed fields leave here and never cause the font to be made.
        GmLock<ObjRec> r(h);
        if (!r || r->nameLen == 0) return;
        align = obDataI16(r.get(), 0);
    }
    obGetName(h, name);
    if (!name[0]) return;
    tools.useFont();
    txtOutAligned(dc, &rc, name, static_cast<int16_t>(lstrlenA(name)), align);
}

struct Walk {
    HDC dc;
    const PageRect* update;
    GmHandle skip;
    bool names;
    MarkerTools& tools;
};

// A sibling chain: each object's members and attached object before the
// object itself, the later objects of the chain before the earlier ones,
// so an outer field's marker lies over its members'.
void visitChain(Walk& w, GmHandle first, int depth)
{
    // Bounds the recursion; objects nested deeper than the limit get no marker.
    if (depth >= kObMaxTreeDepth) return;
    std::vector<GmHandle> chain;
    // Siblings are followed forwards but drawn backwards, so the chain is gathered first. The cap
    // of 65536 ends the loop even if the links form a ring.
    for (GmHandle s = first; s && chain.size() < 65536; s = obGetNextSibling(s)) chain.push_back(s);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GmHandle h = *it;
        // Tested before the links are read, so the members and attached object of the skipped one
        // are left out with it.
        if (h == w.skip) continue;
        int16_t type = 0;
        GmHandle child = nullptr, attached = nullptr;
        {
            // Type and links are copied out so that no lock is held during the recursion and
            // drawing below.
            GmLock<ObjRec> r(h);
            if (!r) continue;
            type = r->type;
            child = r->firstChild;
            attached = r->attached;
        }
        // Members are visited even when this object misses the update area, because each field is
        // tested on its own rectangle.
        if (child) visitChain(w, child, depth + 1);
        if (attached) visitChain(w, attached, depth + 1);
        if (isMarkedField(type)) {
            if (meets(w.dc, h, w.update)) markField(w.dc, w.tools, h, w.names);
        } else if (type == kObtTable) {
            tbDrawEntryCells(w.dc, w.update, h);
        }
    }
}
}  // namespace

void fldHiliteDraw(HDC dc, const PageRect* update, GmHandle first, GmHandle skip, bool names)
{
    if (!dc || !first) return;
    // One set of tools serves the whole walk; the DC gets its old state back when this function
    // returns.
    MarkerTools tools(dc);
    Walk w = {dc, update, skip, names, tools};
    int32_t guard = 0;
    // The guard ends the walk after a million steps should the page list loop back on itself;
    // fldRefDraw has the same limit.
    for (GmHandle top = first; top && guard < 1000000; top = obGetNext(top), ++guard) {
        if (top == skip) continue;
        visitChain(w, top, 0);
    }
}

// Every entry reference of the page that meets the update area shows its
// ">> name" label.
void fldRefDraw(HWND view, HDC dc, const PageRect* update)
{
    GmHandle page = wsGetCurPage(view);
    if (!dc || !page) return;
    int32_t guard = 0;
    for (GmHandle h = pgGetFirstObj(page); h && guard < 1000000; h = obGetNext(h), ++guard) {
        // The type is tested first, so the draw rectangle is worked out only for entry references.
        if (obGetType(h) != kObtEntryReference || !meets(dc, h, update)) continue;
        erfDrawLabel(dc, h);
    }
}
