// The shape handle modes on a real page view (100 %, 15 page units a pixel),
// driven by posted mouse input as a user drags: round-rect corners (31),
// pie angles (30), dimension spans (35), cube depth (23), gradient points
// (33) and the corner of an entry field (524).
#include <gtest/gtest.h>
#include <cstring>
#include "tests/editing/seltest_util.h"
#include "editing/arcmode.h"
#include "editing/cubemode.h"
#include "editing/dimmode.h"
#include "editing/edcorner.h"
#include "editing/fldcornermode.h"
#include "editing/gptmode.h"
#include "editing/rrmode.h"
#include "editing/shpundo.h"
#include "formlogic/fldrec.h"
#include "graphics/grratspan.h"
#include "graphics/grshape.h"
#include "model/obfill.h"
#include "tests/formlogic/fldmake.h"

namespace {
struct ShpModes : SelView {
    UdRestorers saved = {};
    void SetUp() override
    {
        SelView::SetUp();
        saved = udGetRestorers();
        shpInstallUndo();
    }
    void TearDown() override
    {
        if (fldCornerField()) fldCornerEnd(view, 0);
        const int16_t mode = wsGetMode(view);
        if (mode == kRrMode || mode == kArcMode || mode == kDimMode) SendMessageA(view, kWsMsgEndMode, 0, 0);
        if (cubeGetObject()) cubeEndEdit(view);
        if (gptGetObject()) gptEndEdit(view);
        settle();
        udSetRestorers(&saved);
        SelView::TearDown();
    }
    void edit(GmHandle obj)
    {
        selSelectObj(view, obj);
        settle();
        command(401);
    }
    void undoInMode()
    {
        SendMessageA(view, WM_COMMAND, kUdCmdUndo, 0);
        settle();
    }
    int16_t undoArg()
    {
        UndoStep s = {};
        return wsGetUndoStep(view, &s) ? s.arg : 0;
    }
    // A right-button drag.
    void dragRight(POINT from, POINT to)
    {
        moveTo(from);
        progtest::postDrag(view, from, to, progtest::Button::Right);
        settle();
    }
};

RoundRectData rrData(GmHandle h)
{
    RoundRectData d = {};
    GmLock<ObjRec> r(h);
    memcpy(&d, obDataAt(r.get(), 0, sizeof d), sizeof d);
    return d;
}

ArcData arcData(GmHandle h)
{
    ArcData d = {};
    GmLock<ObjRec> r(h);
    if (const unsigned char* p = obDataAt(r.get(), 0, sizeof d)) memcpy(&d, p, sizeof d);
    return d;
}

DimSpanData spanData(GmHandle h)
{
    DimSpanData d = {};
    GmLock<ObjRec> r(h);
    if (const unsigned char* p = obDataAt(r.get(), 0, sizeof d)) memcpy(&d, p, sizeof d);
    return d;
}

// The cube's points on the page.
std::vector<PagePoint> shpPagePoints(GmHandle h)
{
    std::vector<PagePoint> v = storedPoints(h);
    PagePoint c;
    obGetCenter(h, &c);
    for (PagePoint& p : v) p = PagePoint{p.x + c.x, p.y + c.y};
    return v;
}

PageRect shpRectOf(GmHandle h)
{
    PageRect r = {};
    obGetRect(h, &r);
    return r;
}

std::vector<unsigned char> shpTypeData(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p + kObHeaderSize + r->nameLen, p + r->length);
}

FillGradient gradient(GmHandle h)
{
    FillGradient f = {};
    GmLock<ObjRec> r(h);
    if (const FillGradient* g = obGradFill(r.get())) f = *g;
    return f;
}
}  // namespace

TEST_F(ShpModes, RoundRectCornerDraggedUndoneAndEnded)
{
    // 3000 x 1500 at (1500, 1500) with a 600 x 300 corner: H0 at (4200,
    // 1500), H1 at (4500, 1650).
    GmHandle rr = boxObj(kObtRoundRect, 3000, 2250, 3000, 1500, 0, kFillSolid, 16);
    {
        GmLock<ObjRec> r(rr);
        obDataSetI32(r.get(), 8, 600);
        obDataSetI32(r.get(), 12, 300);
    }
    wsAppendObj(view, rr);
    edit(rr);
    ASSERT_EQ(wsGetMode(view), kRrMode);
    EXPECT_EQ(rrGetObject(), rr);

    // The handles are painted as hollow squares of their colour.
    rrPaint(view, nullptr);
    const std::vector<uint32_t> px = pixels();
    RECT cr;
    GetClientRect(view, &cr);
    int marked = 0;
    for (int y = 94; y <= 106; ++y)
        for (int x = 274; x <= 286; ++x) marked += px[static_cast<size_t>(y) * cr.right + x] == 0x00007Fu;
    EXPECT_GT(marked, 8);

    // To the top-right corner: no rounding across.
    wsClearModified(view);
    drag(client(4200, 1500), client(4500, 1500));
    EXPECT_EQ(rrData(rr).cornerWidth, 0);
    EXPECT_EQ(rrData(rr).cornerHeight, 300);
    EXPECT_EQ(undoKind(), kUdPart);
    EXPECT_EQ(undoArg(), kUdPartCorner);
    EXPECT_TRUE(wsIsModified(view));
    // Undo in the mode puts the corner and the handle back.
    undoInMode();
    EXPECT_EQ(rrData(rr).cornerWidth, 600);
    EXPECT_EQ(rrGetHandles().h0.x, 1200);
    EXPECT_EQ(wsGetMode(view), kRrMode);
    // To the middle of the top side: the full width.
    drag(client(4200, 1500), client(3000, 1500));
    EXPECT_EQ(rrData(rr).cornerWidth, 3000);
    // H1 half way down the right side: the full height.
    drag(client(4500, 1650), client(4500, 2250));
    EXPECT_EQ(rrData(rr).cornerHeight, 1500);
    // A drag that comes back to where it began leaves no step; a press
    // beside the handles does nothing.
    dragBack(client(4500, 2250), client(4500, 2700));
    EXPECT_EQ(undoKind(), 0);
    drag(client(2400, 2400), client(2700, 2700));
    EXPECT_EQ(rrData(rr).cornerWidth, 3000);
    EXPECT_EQ(rrData(rr).cornerHeight, 1500);

    // The last drag's step outlives the mode: Undo in selection mode.
    drag(client(4500, 2250), client(4500, 1800));
    EXPECT_EQ(rrData(rr).cornerHeight, 600);
    doubleClick(client(7500, 6000));
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), rr);
    EXPECT_EQ(rrGetObject(), nullptr);
    EXPECT_EQ(undo(), rr);
    EXPECT_EQ(rrData(rr).cornerHeight, 1500);
}

TEST_F(ShpModes, PieAnglesDraggedUndoneAndKeptAndAWholePieEndsAsAnEllipse)
{
    const PageRect rect = {1500, 1500, 4500, 3000};
    ASSERT_TRUE(arcNewAndEdit(view, &rect, kObtPie));
    settle();
    GmHandle pie = arcGetObject();
    ASSERT_NE(pie, nullptr);
    // A whole ellipse opens where the drag begins (angle 0) and the end
    // goes where it ends (the top: 90 degrees).
    drag(client(4500, 2250), client(3000, 1500));
    EXPECT_EQ(arcData(pie).start, 0);
    EXPECT_EQ(arcData(pie).end, 900);
    EXPECT_EQ(undoKind(), kUdPart);
    EXPECT_EQ(undoArg(), kUdPartAngles);
    // The rectangle is the drawn quarter and its centre.
    EXPECT_EQ(shpRectOf(pie).left, 3000);
    EXPECT_EQ(shpRectOf(pie).bottom, 2250);
    undoInMode();
    EXPECT_EQ(arcData(pie).start, 0);
    EXPECT_EQ(arcData(pie).end, 3600);
    EXPECT_EQ(shpRectOf(pie).left, 1500);
    // Dragged again, then the start handle through the left.
    drag(client(4500, 2250), client(3000, 1500));
    drag(client(4500, 2250), client(1500, 2250));
    EXPECT_EQ(arcData(pie).start, 1800);
    EXPECT_EQ(arcData(pie).end, 900);
    PostMessageA(view, kWsMsgEndMode, 0, 1);
    settle();
    EXPECT_EQ(obGetType(pie), kObtPie);
    EXPECT_EQ(arcData(pie).start, 1800);

    // A pie drawn and ended at once is an Ellipse of 3000 x 1500.
    ASSERT_TRUE(arcNewAndEdit(view, &rect, kObtPie));
    settle();
    ASSERT_EQ(wsGetMode(view), kArcMode);
    GmHandle whole = arcGetObject();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(current(), whole);
    PostMessageA(view, kWsMsgEndMode, 0, 1);
    settle();
    EXPECT_EQ(wsGetMode(view), 0);
    EXPECT_EQ(obGetType(whole), kObtEllipse);
    EXPECT_EQ(shpTypeData(whole), (std::vector<unsigned char>{0xB8, 0x0B, 0, 0, 0xDC, 0x05, 0, 0}));
    EXPECT_EQ(current(), whole);
}

TEST_F(ShpModes, DimensionSpanExtensionsFromEitherEnd)
{
    GmHandle span = pointObj(kObtDimensionSpan, {{1500, 3000}, {4500, 3000}}, 0, 0, 14);
    {
        GmLock<ObjRec> r(span);
        obDataSetI32(r.get(), 18, 300);
        obDataSetI32(r.get(), 22, 200);
    }
    dimCalcRect(nullptr, span);
    wsAppendObj(view, span);
    edit(span);
    ASSERT_EQ(wsGetMode(view), kDimMode);
    PagePoint h[kDimHandles];
    dimGetHandles(h);
    const PagePoint want[kDimHandles] = {{1500, 3000}, {1500, 3300}, {4500, 3300}, {4500, 3000}, {4500, 2800}, {1500, 2800}};
    for (int i = 0; i < kDimHandles; ++i) {
        EXPECT_EQ(h[i].x, want[i].x) << i;
        EXPECT_EQ(h[i].y, want[i].y) << i;
    }
    // h2 down its extension line: e1 becomes 600.
    drag(client(4500, 3300), client(4500, 3600));
    EXPECT_EQ(spanData(span).extA, 600);
    EXPECT_EQ(spanData(span).extB, 200);
    EXPECT_EQ(undoKind(), kUdChange);
    // Undo puts the copy in place; the mode follows it.
    undoInMode();
    GmHandle back = current();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dimGetObject(), back);
    EXPECT_EQ(spanData(back).extA, 300);
    // h1 changes the same length.
    drag(client(1500, 3300), client(1500, 3600));
    EXPECT_EQ(spanData(back).extA, 600);
    // A press without movement: no step.
    click(client(4500, 2805));
    EXPECT_EQ(undoKind(), 0);
    EXPECT_EQ(spanData(back).extB, 200);
}

TEST_F(ShpModes, CubeFrontPointLeftAndRightWithUndo)
{
    GmHandle cube = pointObj(kObtCube, {{1500, 1800}, {1800, 1500}, {3600, 1500}, {3600, 2700}, {3300, 3000}, {1500, 3000}});
    wsAppendObj(view, cube);
    edit(cube);
    ASSERT_EQ(wsGetMode(view), kCubeModeLeft);
    EXPECT_EQ(cubeGetObject(), cube);
    // Left: along the front left edge.
    drag(client(1500, 1800), client(1650, 2100));
    EXPECT_EQ(shpPagePoints(cube), (std::vector<PagePoint>{{1500, 2100}, {1800, 1500}, {3600, 1500}, {3600, 2400},
                                                        {3300, 3000}, {1500, 3000}}));
    EXPECT_EQ(undoKind(), kUdShapeEdit);
    undoInMode();
    EXPECT_EQ(shpPagePoints(cube), (std::vector<PagePoint>{{1500, 1800}, {1800, 1500}, {3600, 1500}, {3600, 2700},
                                                        {3300, 3000}, {1500, 3000}}));
    // Right: along the receding top edge.
    dragRight(client(1500, 1800), client(1650, 1800));
    EXPECT_EQ(wsGetMode(view), kCubeModeRight);
    EXPECT_EQ(shpPagePoints(cube), (std::vector<PagePoint>{{1575, 1725}, {1800, 1500}, {3600, 1500}, {3525, 2775},
                                                        {3300, 3000}, {1500, 3000}}));
    doubleClick(client(7500, 6000));
    EXPECT_EQ(cubeGetObject(), nullptr);
    EXPECT_EQ(wsGetMode(view), 2);
}

TEST_F(ShpModes, GradientRadiiCentreAndPresets)
{
    GmHandle box = boxObj(kObtRectangle, 3000, 2250, 3000, 1500, 0, kFillGradient);
    {
        GmLock<ObjRec> r(box);
        FillGradient* f = obGradFill(r.get());
        ASSERT_NE(f, nullptr);
        f->kind = 3;
        f->steps = 16;
        f->vectorX = 600;
        f->vectorY = 450;
        f->angle = 900;
    }
    wsAppendObj(view, box);
    selSelectObj(view, box);
    settle();
    ASSERT_EQ(gptEnterEdit(view, box), 1);
    settle();
    ASSERT_EQ(wsGetMode(view), kGptMode);
    // D (3450, 2250) out to 600: "Circular", no turn.
    drag(client(3450, 2250), client(3600, 2250));
    EXPECT_EQ(gradient(box).kind, 2);
    EXPECT_EQ(gradient(box).vectorY, 600);
    EXPECT_EQ(gradient(box).angle, 0);
    // The centre circle dragged away, then the centre preset point.
    drag(client(3060, 2250), client(3360, 2400));
    EXPECT_EQ(gradient(box).centreX, 360);
    EXPECT_EQ(gradient(box).centreY, 150);
    click(client(3000, 2250));
    EXPECT_EQ(gradient(box).centreX, 0);
    EXPECT_EQ(gradient(box).centreY, 0);
    // A (2400, 2250) onto the centre: a radius of 1, "Elliptical" again.
    drag(client(2400, 2250), client(3000, 2250));
    EXPECT_EQ(gradient(box).vectorX, 1);
    EXPECT_EQ(gradient(box).kind, 3);
    doubleClick(client(7500, 6000));
    EXPECT_EQ(gptGetObject(), nullptr);
    EXPECT_EQ(wsGetMode(view), 2);
    // Not for other fills or composites.
    GmHandle plain = boxObj(kObtRectangle, 6000, 6000, 1500, 1500, 0, kFillSolid);
    wsAppendObj(view, plain);
    EXPECT_EQ(gptEnterEdit(view, plain), 0);
}

TEST_F(ShpModes, FieldCornerDraggedThroughTheWindowAndUndone)
{
    // 2880 x 720 without a stored corner: 120 each way; H0 at (4260, 1440).
    GmHandle f = makeField(kObtEntry, 3, 0, -240, {1440, 1440, 4320, 2160});
    wsAppendObj(view, f);
    selSelectObj(view, f);
    settle();
    command(kFldCmdCorner);
    ASSERT_EQ(wsGetMode(view), kFldCornerMode);
    drag(client(4260, 1440), client(4020, 1440));
    EXPECT_EQ(dataIn<EntryFieldData>(fldCornerField())->corner, 0x00780258u);
    EXPECT_EQ(undoKind(), kUdPart);
    undoInMode();
    EXPECT_EQ(dataIn<EntryFieldData>(fldCornerField())->corner, 0x00780078u);
    doubleClick(client(7500, 6000));
    EXPECT_EQ(wsGetMode(view), 2);
    // The step on the working shape went with it.
    EXPECT_EQ(undoKind(), 0);
    // 524 on something else does nothing.
    GmHandle text = boxObj(kObtText, 6000, 6000, 1500, 720);
    EXPECT_EQ(fldCornerEdit(view, text), 0);
    gmFree(text);
}
