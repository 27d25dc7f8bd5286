// Hidden objects' outlines for objects on hidden layers (and for members of
// groups), and the output preview mode, which leaves the page view to the
// preview and only notes the paint.
#include <vector>
#include "tests/designer/paintprobe.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/prnrun.h"

namespace {
// Probes how painting treats objects that are left out of the normal drawing: those on hidden
// layers, hidden group members and the selected object in the text edit modes. It also covers mode
// 52, in which the view paints nothing. Rectangles are built by hand and appended to the page,
// HiddenLayer swaps the page's list of hidden layers, and captures are searched for outline green
// or fill magenta. The text edit test compares whole captures instead, so a change anywhere in the
// view counts.
const uint32_t kGreen = 0x00C800;
const int16_t kProbeLayer = 7;

// Red and blue are equal here, so the value reads the same as a COLORREF and as a captured
// 0xRRGGBB pixel.
const COLORREF kMagenta = 0xFF00FF;

// A solid magenta rectangle on the layer.
GmHandle makeRecordForLayer(const PageRect& box, int16_t layer = kProbeLayer)
{
    // The block is the object header plus 8 bytes, and the length field must state the same size.
    // The lock ends with the inner block, before obSetRect works on the handle.
    GmHandle h = gmNewCounted(kObHeaderSize + 8);
    {
        GmLock<ObjRec> r(h);
        r->length = kObHeaderSize + 8;
        r->type = kObtRectangle;
        r->layer = static_cast<uint8_t>(layer);
        r->xScale = r->yScale = kObScaleOne;
        r->lineWidth = 15;
        r->fillKind = kFillSolid;
        r->fillColor = static_cast<int32_t>(kMagenta);
    }
    obSetRect(h, &box);
    return h;
}

// The page's data follows the header and a name of varying length, so its address depends on
// nameLen. The result points into the locked block and is good only while the caller's lock p
// lives.
PageData* pageData(GmHandle page, GmLock<unsigned char>& p)
{
    ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
    return reinterpret_cast<PageData*>(p.get() + kObHeaderSize + r->nameLen);
}

// The page's stored layer state with one more hidden layer for the
// fixture's lifetime.
struct HiddenLayer {
    GmHandle page;
    GmHandle list = nullptr;
    GmHandle oldList = nullptr;
    int16_t oldCount = 0;
    // Sets the page's own list aside instead of merging with it, so layer 7 is the one hidden
    // layer until the destructor runs.
    explicit HiddenLayer(GmHandle pg) : page(pg)
    {
        list = gmReAlloc(nullptr, 2);
        {
            GmLock<unsigned char> l(list);
            memcpy(l.get(), &kProbeLayer, 2);
        }
        GmLock<unsigned char> p(page);
        PageData* d = pageData(page, p);
        oldList = d->layers.hidden;
        oldCount = d->layers.hiddenCount;
        d->layers.hidden = list;
        d->layers.hiddenCount = 1;
    }
    // The old list goes back before the temporary one is freed, so the page never holds a freed
    // handle. The object must therefore end while the page still exists, which a local in the test
    // body does, as it goes before TearDown.
    ~HiddenLayer()
    {
        {
            GmLock<unsigned char> p(page);
            PageData* d = pageData(page, p);
            d->layers.hidden = oldList;
            d->layers.hiddenCount = oldCount;
        }
        gmFree(list);
    }
    bool usable()
    {
        GmLock<unsigned char> p(page);
        return pageData(page, p)->layers.used != nullptr;
    }
};
}  // namespace

TEST_F(SampleView, ObjectsOnHiddenLayersAreOutlinedAndNotDrawn)
{
    GmHandle pg = wsGetCurPage(view);
    ASSERT_NE(pg, nullptr);
    HiddenLayer hidden(pg);
    ASSERT_TRUE(hidden.usable());
    // A black-framed rectangle on the hidden layer, inside the sheet.
    const PageRect box = {1440, 2880, 5760, 5760};
    GmHandle rect = makeRecordForLayer(box);
    pgAppendObj(pg, rect);
    const POINT tl = dev(box.left, box.top), br = dev(box.right, box.bottom);
    ASSERT_GT(br.x - tl.x, 40);
    const RECT c = client();
    Dib32 off(c.right, c.bottom);
    capture(off);
    envSetHiliteHidden(1);
    Dib32 on(c.right, c.bottom);
    capture(on);
    envSetHiliteHidden(0);
    EXPECT_EQ(off.countIn(kGreen, tl.x, tl.y, br.x + 1, tl.y + 1), 0);
    EXPECT_EQ(on.count(0xFF00FF), 0);
    // The strip is one pixel high along the top edge. A quarter of its width is enough, so a
    // broken line also counts: for 48 pixels, more than 12 must be green.
    EXPECT_GT(on.countIn(kGreen, tl.x, tl.y, br.x + 1, tl.y + 1), (br.x - tl.x) / 4);
    // The layer state of the page stays the page view's own after painting.
    EXPECT_FALSE(lyrIsHidden(kProbeLayer));
}

TEST_F(SampleView, HiddenGroupMembersAreOutlined)
{
    GmHandle pg = wsGetCurPage(view);
    const PageRect a = {1440, 2880, 4320, 4320}, b = {5760, 2880, 8640, 4320};
    GmHandle first = makeRecordForLayer(a, 1), second = makeRecordForLayer(b, 1);
    {
        GmLock<ObjRec> r(second);
        r->flags |= kObfHide;
    }
    // Only the second member carries the hide flag and only the group is appended, so painting has
    // to look inside the group to find it.
    GmHandle group = obMakeGroup(kObtGroup, first, second, nullptr);
    ASSERT_NE(group, nullptr);
    pgAppendObj(pg, group);
    envSetHiliteHidden(1);
    const RECT c = client();
    Dib32 on(c.right, c.bottom);
    capture(on);
    envSetHiliteHidden(0);
    const POINT atl = dev(a.left, a.top), abr = dev(a.right, a.bottom);
    const POINT btl = dev(b.left, b.top), bbr = dev(b.right, b.bottom);
    EXPECT_EQ(on.countIn(kGreen, atl.x, atl.y, abr.x, atl.y + 1), 0);
    EXPECT_GT(on.countIn(kGreen, btl.x, btl.y, bbr.x, btl.y + 1), (bbr.x - btl.x) / 4);
}

TEST_F(SampleView, OutputPreviewModeDrawsNothingAndNotesThePaint)
{
    const RECT c = client();
    wsSetModeWord(view, 52);
    Dib32 d(c.right, c.bottom);
    wsPaintOn(view, d.dc, nullptr);
    // Every pixel still has the colour the bitmap started with, so nothing was drawn.
    EXPECT_EQ(d.count(0x123456), c.right * c.bottom);
    // Earlier painting may have left a note, so it is cleared first. UpdateWindow then delivers
    // WM_PAINT at once, without a message pump.
    prnClearPaintNote(view);
    InvalidateRect(view, nullptr, FALSE);
    UpdateWindow(view);
    EXPECT_TRUE(prnPaintNoted(view));
    wsSetModeWord(view, 0);
    Dib32 normal(c.right, c.bottom);
    wsPaintOn(view, normal.dc, nullptr);
    EXPECT_LT(normal.count(0x123456), c.right * c.bottom / 2);
}

namespace {
// The view's pixels as a flat copy, to compare two paints.
std::vector<uint32_t> shot(SampleView& v, const RECT& c)
{
    Dib32 d(c.right, c.bottom);
    v.capture(d);
    // GDI may batch drawing calls, so they are flushed before the bits are read directly from
    // memory.
    GdiFlush();
    return std::vector<uint32_t>(d.bits, d.bits + d.w * d.h);
}
}  // namespace

TEST_F(SampleView, TextEditModesLeaveTheSelectionToTheirOwnDrawing)
{
    const RECT c = client();
    const std::vector<uint32_t> plain = shot(*this, c);
    // The first object of the page whose drawing shows.
    GmHandle sel = nullptr;
    // Hides each visible object in turn and keeps the first whose absence changes the picture. One
    // that is covered or draws nothing would make the comparisons below meaningless. Each object
    // is shown again before the loop goes on.
    for (GmHandle h = pgGetFirstObj(wsGetCurPage(view)); h && !sel; h = obGetNext(h)) {
        if (obIsHidden(h)) continue;
        obSetHidden(h, true);
        if (shot(*this, c) != plain) sel = h;
        obSetHidden(h, false);
    }
    ASSERT_NE(sel, nullptr);
    wsSetSelObj(view, sel);
    // drawn says whether the capture must equal the plain one, that is, whether the selected
    // object is still painted in that mode.
    struct Case {
        int16_t mode;
        bool drawn;
    } cases[] = {{0, true}, {2, true}, {19, false}, {20, false}, {21, false}, {25, false}, {78, false}};
    for (const Case& k : cases) {
        wsSetModeWord(view, k.mode);
        EXPECT_EQ(shot(*this, c) == plain, k.drawn) << k.mode;
        // Leaving the object out of the drawing must not leave its hidden flag set afterwards.
        EXPECT_FALSE(obIsHidden(sel)) << k.mode;
    }
    // An object hidden before stays hidden.
    obSetHidden(sel, true);
    wsSetModeWord(view, 20);
    shot(*this, c);
    EXPECT_TRUE(obIsHidden(sel));
    obSetHidden(sel, false);
    wsSetModeWord(view, 0);
    wsSetSelObj(view, nullptr);
}
