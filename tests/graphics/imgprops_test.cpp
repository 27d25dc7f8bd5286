// The picture Properties dialog and the Bitmap Mapping Target dialog, driven
// for real, and the bitmap's re-mapping around its centre.
#include <gtest/gtest.h>
#include <string>
#include "foundation/prn.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "graphics/imgprops.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/model/objtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Opens the Properties and mapping target dialogs on small grey bitmap objects and compares their
// controls with the object's pixels and page rectangle. Page units run 1440 to the inch, as the
// expected sizes show. pictureOver makes an object with the wanted rectangle, a DialogDriver set
// up before the call presses the buttons, and propsRectOf reads the rectangle back after a
// re-mapping. A test that makes an object frees it at its end.
uint32_t gray(int, int) { return 0x808080; }

// A bitmap object of a w x h picture over the page rectangle.
GmHandle pictureOver(int w, int h, const PageRect& rc)
{
    GmHandle d = makeDib24(w, h, gray);
    GmHandle o = bmpNewFromDibH(d, PagePoint{0, 0}, 1);
    // The object has to live without this handle from here on. The object itself goes to the
    // caller, who frees it.
    gmFree(d);
    // The rectangle is set after creation, so a test can stretch the picture away from its own
    // size.
    obSetRect(o, &rc);
    return o;
}

PageRect propsRectOf(GmHandle h)
{
    PageRect r = {};
    obGetRect(h, &r);
    return r;
}

const char kStretched[] = "The object is currently stretched and does not match any of the above.";
}  // namespace

TEST(ImgProps, ABitmapOf1440By720UnitsShowsItsPixelsAndInches)
{
    // The rectangle is 2440 - 1000 = 1440 units wide and 2720 - 2000 = 720 high: 1.00 by 0.50
    // inch, or 96 by 48 pixels at 96 to the inch.
    GmHandle o = pictureOver(96, 48, PageRect{1000, 2000, 2440, 2720});
    DialogDriver d({dlgPress(IDOK)});
    imgShowProperties(nullptr, o);
    ASSERT_EQ(1u, d.stepsRun());
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ("Properties", s.caption);
    EXPECT_EQ("Data in object", s.text(100));
    EXPECT_EQ("96", s.text(110));
    EXPECT_EQ("48", s.text(111));
    EXPECT_EQ("1.00", s.text(200));
    EXPECT_EQ("0.50", s.text(201));
    EXPECT_FALSE(d.seen(0).after.open);
    gmFree(o);
}

TEST(ImgProps, EveryButtonClosesAndNoObjectShowsNothing)
{
    GmHandle o = pictureOver(10, 10, PageRect{0, 0, 150, 150});
    for (int button : {IDOK, IDCANCEL}) {
        DialogDriver d({dlgPress(button)});
        imgShowProperties(nullptr, o);
        EXPECT_EQ(1u, d.stepsRun()) << button;
        EXPECT_FALSE(d.overran()) << button;
    }
    // This step is never played, because a null object opens no dialog; the count of 0 proves it.
    DialogDriver none({dlgPress(IDOK)});
    imgShowProperties(nullptr, nullptr);
    EXPECT_EQ(0u, none.stepsRun());
    ImgPropsInfo info;
    EXPECT_FALSE(imgGetPropsInfo(nullptr, nullptr, &info));
    gmFree(o);
}

TEST(ImgProps, OtherObjectsKeepTheTemplatesStorageAndNoPixels)
{
    GmHandle box = newObj(kObtRectangle, 8);
    const PageRect area = {0, 0, 2880, 720};
    obSetRect(box, &area);
    ImgPropsInfo info;
    ASSERT_TRUE(imgGetPropsInfo(nullptr, box, &info));
    // A null storage leaves the text of the dialog template in place, which is the "Unknown" seen
    // below.
    EXPECT_EQ(nullptr, info.storage);
    EXPECT_EQ(0, info.pixWidth);
    EXPECT_EQ(0, info.pixHeight);
    // 2880 / 1440 = 2.0 and 720 / 1440 = 0.5: the inches come from the rectangle, so an object
    // without pixels has them too.
    EXPECT_DOUBLE_EQ(2.0, info.inchWidth);
    EXPECT_DOUBLE_EQ(0.5, info.inchHeight);
    DialogDriver d({dlgPress(IDOK)});
    imgShowProperties(nullptr, box);
    EXPECT_EQ("Unknown", d.seen(0).before.text(100));
    EXPECT_EQ("0", d.seen(0).before.text(110));
    gmFree(box);
}

TEST(BmpMapTarget, TheRadiosNameBothResolutionsAndCheckTheMode)
{
    int32_t px = 0, py = 0;
    prnGetDpi(&px, &py);
    // The label expected below contains 300, so another printer resolution stops the test here.
    ASSERT_EQ(300, px);
    struct Case { int16_t mode; int screen, printer; const char* note; };
    // Modes 1 and 2 check the screen and the printer radio. A value outside these, here 0 and 7,
    // checks neither and brings up the note.
    const Case cases[] = {{1, 1, 0, ""}, {2, 0, 1, ""}, {0, 0, 0, kStretched}, {7, 0, 0, kStretched}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DialogDriver d({dlgPress(IDCANCEL)});
        int16_t mode = c.mode;
        EXPECT_EQ(0, bmpMapTargetDlg(nullptr, &mode));
        EXPECT_EQ(c.mode, mode);
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ("Bitmap Mapping Target", s.caption);
        EXPECT_EQ("Screen, resolution 96 pixels/inch", s.text(100));
        EXPECT_EQ("Printer, resolution 300 pixels/inch", s.text(101));
        EXPECT_EQ(c.screen, s.at(100).checked);
        EXPECT_EQ(c.printer, s.at(101).checked);
        EXPECT_EQ(c.note, s.text(102));
    }
}

TEST(BmpMapTarget, OkAnswersTheCheckedModeAndNeitherMeansPrinter)
{
    struct Case { int16_t start; int check; int16_t answer; };
    // A check of 0 leaves the radios as the start mode set them: start 0 has none checked and OK
    // answers 2, while start 1 keeps 1.
    const Case cases[] = {{0, 0, 2}, {0, 100, 1}, {1, 101, 2}, {2, 100, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start * 1000 + c.check);
        DlgStep step;
        // The other radio is cleared in the same step, so exactly one is checked when OK is
        // pressed.
        if (c.check) step.check(c.check).check(c.check == 100 ? 101 : 100, false);
        DialogDriver d({step.press(IDOK)});
        int16_t mode = c.start;
        EXPECT_EQ(1, bmpMapTargetDlg(nullptr, &mode));
        EXPECT_EQ(c.answer, mode);
    }
}

TEST(BmpMapTarget, AStretchedBitmapMapsToThePrinterAroundItsCentre)
{
    // 96 x 48 pixels stretched over 2000 x 1000 units centred on (3000, 2000).
    GmHandle o = pictureOver(96, 48, PageRect{2000, 1500, 4000, 2500});
    ASSERT_EQ(0, bmpGetSizeMode(o));
    // Mode 0 checks no radio, so plain OK chooses the printer.
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(1, bmpCmdMapTarget(nullptr, o));
    EXPECT_EQ(kStretched, d.seen(0).before.text(102));
    // 96 and 48 dots at 300 an inch: 461 and 230 units.
    const PageRect r = propsRectOf(o);
    // 96 x 1440 / 300 = 460.8 rounds to 461, and 48 x 1440 / 300 = 230.4 to 230. Half of each in
    // whole units is taken from the centre: 3000 - 230 = 2770 and 2000 - 115 = 1885.
    EXPECT_EQ(461, r.right - r.left);
    EXPECT_EQ(230, r.bottom - r.top);
    EXPECT_EQ(2770, r.left);
    EXPECT_EQ(1885, r.top);
    EXPECT_EQ(2, bmpGetSizeMode(o));
    gmFree(o);
}

TEST(BmpMapTarget, CancelKeepsTheObject)
{
    GmHandle o = pictureOver(96, 48, PageRect{2000, 1500, 4000, 2500});
    // A radio is checked first, so the test shows that Cancel drops a choice already made.
    DialogDriver d({DlgStep().check(100).press(IDCANCEL)});
    EXPECT_EQ(0, bmpCmdMapTarget(nullptr, o));
    const PageRect r = propsRectOf(o);
    EXPECT_EQ(2000, r.left);
    EXPECT_EQ(4000, r.right);
    // The driver's only step is spent by now; a null object answers 0 like a cancelled dialog.
    EXPECT_EQ(0, bmpCmdMapTarget(nullptr, nullptr));
    gmFree(o);
}
