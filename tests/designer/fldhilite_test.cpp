// Field markers: dotted red outlines of fields, their names with the names
// bit, fields inside groups, the object left out, and the page view's paint
// drawing them only while the set-up asks and the field view is off.
#include "tests/designer/paintprobe.h"
#include "designer/fldhilite.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "tests/formlogic/fldmake.h"
#include "editing/selcur.h"

namespace {
const uint32_t kRed = 0xFF0000;   // the marker colour as a DIB pixel

// 15 page units a pixel: a field at (1500, 1500) - (4500, 3000) covers the
// pixels 100 ... 299 across and 100 ... 199 down.
struct MarkerDib : Dib32 {
    MarkerDib() : Dib32(400, 300, 0xFFFFFF)
    {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 1440, 1440, nullptr);
        SetViewportExtEx(dc, 96, 96, nullptr);
    }
    // The one-pixel strips cover a full side: 200 pixels along the top, 100 down the left. The
    // inside is inset by two pixels, so the outline cannot be counted as part of the name.
    int topEdge() const { return countIn(kRed, 100, 100, 300, 101); }
    int leftEdge() const { return countIn(kRed, 100, 100, 101, 200); }
    int inside() const { return countIn(kRed, 102, 102, 298, 198); }
    int outside() const { return count(kRed) - countIn(kRed, 100, 100, 300, 200); }
};

const PageRect kField = {1500, 1500, 4500, 3000};

// One row of the table: names, grouped and skipped are what goes into the draw call, edge and text
// are what must come out of it.
struct Case {
    const char* what;
    int16_t type;
    const char* name;
    bool names;
    bool grouped;
    bool skipped;
    bool edge;
    bool text;
};
}  // namespace

TEST(FieldMarkers, OutlinesNamesGroupsAndSkips)
{
    const Case cases[] = {
        {"entry, no names", kObtEntry, "Amount", false, false, false, true, false},
        {"entry, names", kObtEntry, "Amount", true, false, false, true, true},
        {"unnamed entry, names", kObtEntry, nullptr, true, false, false, true, false},
        {"list field", kObtListField, "Pick", true, false, false, true, true},
        {"equation field", kObtEquationField, "Total", false, false, false, true, false},
        {"counter", kObtCounter, nullptr, false, false, false, true, false},
        {"entry in a group", kObtEntry, "Inner", true, true, false, true, true},
        {"skipped entry", kObtEntry, "Amount", true, false, true, false, false},
        {"check box is no field", kObtCheckbox, "Box", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        GmHandle field = makeField(c.type, 1, 0, 200, kField, c.name);
        GmHandle top = field;
        if (c.grouped) {
            // In pixels this is 20 to 40 across and 240 to 260 down, clear of the field, so a
            // marker wrongly drawn round the rectangle would be caught by outside().
            const PageRect elsewhere = {300, 3600, 600, 3900};
            GmHandle other = makeRecord(kObtRectangle, nullptr, 0, elsewhere);
            top = obMakeGroup(kObtGroup, other, field, nullptr);
            ASSERT_NE(top, nullptr) << c.what;
        }
        MarkerDib d;
        const PageRect all = {0, 0, 6000, 4500};
        // The top object is passed, not the field, so in the grouped case the draw has to go down
        // into the group to find it.
        fldHiliteDraw(d.dc, &all, top, c.skipped ? field : nullptr, c.names);
        if (c.edge) {
            // Dotted: every other pixel or so along each edge.
            EXPECT_GE(d.topEdge(), 60) << c.what;
            // The top edge is 200 pixels long, so a solid line would count 200 and fail; the lower
            // limit of 60 fails a line that is nearly empty.
            EXPECT_LT(d.topEdge(), 200) << c.what;
            EXPECT_GE(d.leftEdge(), 30) << c.what;
        } else {
            EXPECT_EQ(d.topEdge(), 0) << c.what;
        }
        if (c.text)
            EXPECT_GT(d.inside(), 20) << c.what;
        else
            EXPECT_EQ(d.inside(), 0) << c.what;
        EXPECT_EQ(d.outside(), 0) << c.what;
        // The top object is freed as a tree because a grouped field hangs below it; freeing the
        // field as well would release it twice.
        obFreeTree(top);
    }
}

TEST(FieldMarkers, NothingOutsideTheUpdateRectangle)
{
    GmHandle field = makeField(kObtEntry, 1, 0, 200, kField, "Amount");
    MarkerDib d;
    // This maps to the pixels from 333 across and 233 down, while the field ends at 300 and 200,
    // so the two do not touch.
    const PageRect away = {5000, 3500, 6000, 4500};
    fldHiliteDraw(d.dc, &away, field, nullptr, true);
    EXPECT_EQ(d.count(kRed), 0);
    obFreeTree(field);
}

TEST_F(SampleView, FieldMarkersFollowTheSettingAndTheFieldView)
{
    GmHandle pg = wsGetCurPage(view);
    ASSERT_NE(pg, nullptr);
    // A named field near the sheet's corner, at 100 %, where the name is
    // large enough to have whole red pixels.
    const PageRect box = {1440, 1440, 4320, 2160};
    GmHandle field = makeField(kObtEntry, 1, 0, 200, box, "Probe");
    pgAppendObj(pg, field);
    SendMessageA(view, WM_COMMAND, 185, 0);
    pump();
    const RECT c = client();
    const POINT tl = dev(box.left, box.top), br = dev(box.right, box.bottom);
    ASSERT_GT(br.x - tl.x, 150);
    // The pictures are as large as the client area, so a box reaching past it would lose part of
    // its edge and the counts would mean nothing.
    ASSERT_TRUE(tl.x >= 0 && tl.y >= 0 && br.x < c.right && br.y < c.bottom);
    Dib32 off(c.right, c.bottom);
    // The picture without markers is the base line, because the sample page may have red of its
    // own; the later checks compare with it.
    capture(off);
    envSetFieldHilite(0x400);
    Dib32 on(c.right, c.bottom);
    capture(on);
    // This is 0x400 plus the names bit 0x2, so the two pictures differ in the names alone.
    envSetFieldHilite(0x402);
    Dib32 named(c.right, c.bottom);
    capture(named);
    {
        // The lock sits in its own block so that the state is released again before the view
        // paints into the next picture.
        WsLock s(wsGetState(view));
        s->viewOptions |= 0x1;
    }
    Dib32 fieldView(c.right, c.bottom);
    capture(fieldView);
    {
        WsLock s(wsGetState(view));
        s->viewOptions &= ~0x1;
    }
    // The setting is not given a view, so it would outlast this one; it is put back to 0 for the
    // tests that follow.
    envSetFieldHilite(0);
    const int offEdge = off.countIn(kRed, tl.x, tl.y, br.x, tl.y + 1);
    // The edge must gain more than a quarter of its width in red: with a box 192 pixels wide, more
    // than 48 pixels over the base line.
    EXPECT_GT(on.countIn(kRed, tl.x, tl.y, br.x, tl.y + 1), offEdge + (br.x - tl.x) / 4);
    EXPECT_EQ(fieldView.count(kRed), off.count(kRed));
    // The name only with the names bit.
    const int onInside = on.countIn(kRed, tl.x + 2, tl.y + 2, br.x - 2, br.y - 2);
    EXPECT_GT(named.countIn(kRed, tl.x + 2, tl.y + 2, br.x - 2, br.y - 2), onInside);
}

TEST_F(SampleView, TheObjectEditedCellByCellIsLeftOut)
{
    GmHandle pg = wsGetCurPage(view);
    ASSERT_NE(pg, nullptr);
    const PageRect box = {1440, 1440, 4320, 2160};
    GmHandle field = makeField(kObtEntry, 1, 0, 200, box, "Probe");
    pgAppendObj(pg, field);
    SendMessageA(view, WM_COMMAND, 185, 0);
    pump();
    selSetCurrent(view, field);
    ASSERT_EQ(wsGetSelObj(view), field);
    const RECT c = client();
    const POINT tl = dev(box.left, box.top), br = dev(box.right, box.bottom);
    envSetFieldHilite(0x400);
    Dib32 selection(c.right, c.bottom);
    // Taken with the field merely selected, this picture shows that selection alone does not
    // remove the marker; the next differs only in the mode word.
    capture(selection);
    wsSetModeWord(view, 21);
    Dib32 cells(c.right, c.bottom);
    capture(cells);
    wsSetModeWord(view, 0);
    envSetFieldHilite(0);
    selSetCurrent(view, nullptr);
    EXPECT_GT(selection.countIn(kRed, tl.x, tl.y, br.x, tl.y + 1), (br.x - tl.x) / 4);
    EXPECT_EQ(cells.countIn(kRed, tl.x, tl.y, br.x, tl.y + 1), 0);
}
