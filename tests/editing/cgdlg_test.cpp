// The "Color Gradient" dialog: the kind shown for Linear records, the
// geometry reset when the kind changes, a density that is no number keeping
// the record, and Cancel putting the preview object's colours back.
#include "tests/editing/edtest_util.h"
#include <string>
#include "editing/cgdlg.h"
#include "editing/edmake.h"
#include "model/objtypes.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// A Linear record of 16 steps with the given vector. The rest is zero, so a field that cgApply
// sets stands out.
FillGradient linear(int32_t x, int32_t y)
{
    FillGradient g = {};
    g.kind = 1;
    g.steps = 16;
    g.vectorX = x;
    g.vectorY = y;
    return g;
}
int16_t shown(int32_t x, int32_t y)
{
    const FillGradient g = linear(x, y);
    return cgShownKind(&g);
}
// The untouched record that refused or cancelled edits are compared with, byte by byte.
const FillGradient kStart = linear(150, 0);
const PageRect kRect = {1000, 1000, 1400, 1200};   // 400 x 200
}  // namespace

TEST(CgApply, KindsShownAndGeometryReset)
{
    // A Linear record is shown by its vector: x alone is Vertical, y alone is Horizontal, and with
    // both set it stays kind 1.
    EXPECT_EQ(kCgVertical, shown(150, 0));
    EXPECT_EQ(kCgHorizontal, shown(0, 80));
    EXPECT_EQ(1, shown(50, 50));
    // kind is what the dialog offers, kindAfter what the record stores. Vertical and Horizontal
    // are both stored as 1 and differ by vector. A reset takes half the rectangle, here 200 and
    // 100; Circular and Square use the larger half for both, and Frame also gets an inner
    // percentage of 80. Choosing kind 1 itself keeps the vector, as 30, 40 shows.
    struct Case {
        const char* what;
        FillGradient start;
        int16_t kind;
        int16_t kindAfter;
        int32_t x, y;
        int16_t inner;
    } cases[] = {
        {"Vertical reset", linear(150, 0), kCgVertical, 1, 200, 0, 0},
        {"Horizontal reset", linear(150, 0), kCgHorizontal, 1, 0, 100, 0},
        {"Circular takes the larger", linear(150, 0), 2, 2, 200, 200, 0},
        {"Square takes the larger", linear(150, 0), 4, 4, 200, 200, 0},
        {"Frame", linear(150, 0), 7, 7, 200, 100, 80},
        {"Elliptical", linear(150, 0), 3, 3, 200, 100, 0},
        {"unchanged", linear(30, 40), 1, 1, 30, 40, 0},
    };
    for (const Case& c : cases) {
        FillGradient g = c.start;
        // A marker that shows whether the centre was reset: it survives for kind 1 alone, and the
        // other choices, Vertical included, set it to 0.
        g.centreX = 77;
        ASSERT_TRUE(cgApply(&g, "20", true, c.kind, &kRect)) << c.what;
        EXPECT_EQ(c.kindAfter, g.kind) << c.what;
        EXPECT_EQ(c.x, g.vectorX) << c.what;
        EXPECT_EQ(c.y, g.vectorY) << c.what;
        EXPECT_EQ(c.inner, g.innerPercent) << c.what;
        EXPECT_EQ(20, g.steps) << c.what;
        // Bit 0 of the flags takes the value of the third argument.
        EXPECT_EQ(1, g.flags & 1) << c.what;
        EXPECT_EQ(c.kind == 1 ? 77 : 0, g.centreX) << c.what;
    }
    FillGradient g = linear(150, 0);
    // Without a rectangle there is nothing to halve, and the vector becomes 50, 50.
    ASSERT_TRUE(cgApply(&g, "5", false, 2, nullptr));
    EXPECT_EQ(50, g.vectorX);
    EXPECT_EQ(50, g.vectorY);
    // Letters, nothing, a negative, a fraction and a number too large are refused. Kind 2 is
    // chosen along with them, so the unchanged bytes show that a bad density drops the other edits
    // too.
    for (const char* bad : {"abc", "", "-3", "1.5", "99999"}) {
        FillGradient k = linear(150, 0);
        EXPECT_FALSE(cgApply(&k, bad, true, 2, &kRect)) << bad;
        EXPECT_EQ(0, memcmp(&k, &kStart, sizeof k)) << bad;
    }
}

TEST(CgDialog, OpensVerticalAndOkResets)
{
    MsgRecorder boxes;
    FillGradient g = linear(150, 0);
    // OK is pressed with nothing edited, yet the vector goes from 150 to 200: the record opens as
    // Vertical, and applying that kind resets it to half the width of 400.
    DialogDriver d({dlgPress(kCgIdOk)});
    EXPECT_EQ(1, cgDialog(nullptr, nullptr, &g, &kRect));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ("Color Gradient", s.caption);
    EXPECT_EQ("Vertical", s.text(kCgIdKind));
    EXPECT_EQ(11u, s.items(kCgIdKind).size());
    EXPECT_EQ("Circular", s.items(kCgIdKind).front());
    EXPECT_EQ("16", s.text(kCgIdDensity));
    // No preview object was passed, so the controls that act on one are disabled.
    EXPECT_FALSE(s.at(kCgIdForeground).enabled);
    EXPECT_FALSE(s.at(kCgIdRedraw).enabled);
    EXPECT_EQ(1, g.kind);
    EXPECT_EQ(200, g.vectorX);
    EXPECT_EQ(0, g.vectorY);
}

TEST(CgDialog, CircularAndADensityThatIsNoNumber)
{
    MsgRecorder boxes;
    FillGradient g = linear(150, 0);
    {
        DialogDriver d({DlgStep().selectText(kCgIdKind, "Circular").press(kCgIdOk)});
        EXPECT_EQ(1, cgDialog(nullptr, nullptr, &g, &kRect));
    }
    EXPECT_EQ(2, g.kind);
    EXPECT_EQ(200, g.vectorX);
    EXPECT_EQ(200, g.vectorY);
    // Taken after the first dialog, so it holds the Circular result that the second one must leave
    // alone.
    const FillGradient kept = g;
    {
        DialogDriver d({DlgStep().set(kCgIdDensity, "abc").selectText(kCgIdKind, "Frame").press(kCgIdOk)});
        // Returns 1 although the density is no number: OK still closes the dialog, but the record
        // keeps its values and the choice of Frame is lost as well.
        EXPECT_EQ(1, cgDialog(nullptr, nullptr, &g, &kRect));
    }
    EXPECT_EQ(0, memcmp(&kept, &g, sizeof g));
}

// Has nothing of its own; it gives these tests the view that ActiveView sets up.
struct CgPreview : ActiveView {};

TEST_F(CgPreview, CancelPutsTheColoursBack)
{
    MsgRecorder boxes;
    const PagePoint pts[2] = {{1000, 1000}, {1400, 1200}};
    GmHandle rect = edMakeObj(nullptr, kObtRectangle, pts, 2);
    ASSERT_NE(rect, nullptr);
    int32_t before[3];
    {
        GmLock<ObjRec> r(rect);
        before[0] = r->lineColor;
        before[1] = r->fillColor;
        before[2] = r->backColor;
    }
    FillGradient g = linear(150, 0);
    // The first step changes two colours of the object while the dialog is open and presses
    // Redraw, the second cancels. The lock ends with the lambda, before the button is pressed.
    // Cancel therefore has to restore colours that were already redrawn.
    DialogDriver d({DlgStep().run([&](HWND) {
                        GmLock<ObjRec> r(rect);
                        r->fillColor = 0x0000FF;
                        r->backColor = 0x00FF00;
                    }).press(kCgIdRedraw),
                    dlgPress(kCgIdCancel)});
    EXPECT_EQ(0, cgDialog(view, rect, &g, &kRect));
    // With a preview object the control is enabled, unlike in the dialog opened without one.
    EXPECT_TRUE(d.seen(0).before.at(kCgIdForeground).enabled);
    {
        GmLock<ObjRec> r(rect);
        EXPECT_EQ(before[0], r->lineColor);
        EXPECT_EQ(before[1], r->fillColor);
        EXPECT_EQ(before[2], r->backColor);
    }
    EXPECT_EQ(0, memcmp(&g, &kStart, sizeof g));
    // The object was made without being appended to the page, so the test frees it.
    gmFree(rect);
}
