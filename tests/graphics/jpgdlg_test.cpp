// The "JPEG Save Option" dialog driven as a real window: the remembered
// options it shows, the level check, the wrapping spin and the choice it
// hands to the picture writer.
#include <gtest/gtest.h>
#include <string>
#include "graphics/imglayer.h"
#include "graphics/jpgopt.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

// Compared as a whole string, so a change of wording in the dialog has to be made here too.
const char kBadLevel[] = "Must enter a range between 1 and 100 for the compression level.";

// The remembered options outlive a dialog, so each test starts from format 0 and level 50.
// TearDown leaves 10 and 50 behind, the pair the other JPEG fixtures begin with.
struct JpgDlg : testing::Test {
    MsgRecorder rec;
    int16_t f = 0, q = 0;
    void SetUp() override { jpgSetRemembered(0, 50); }
    void TearDown() override { jpgSetRemembered(10, 50); }
};

TEST_F(JpgDlg, ShowsTheRememberedOptionsAndHandsOutTheChoice)
{
    jpgSetRemembered(23, 75);
    // List index 2 is "YUV411", which comes back as format 21. The preset format 23 shows that the
    // choice replaces the remembered value.
    DialogDriver d({DlgStep().select(kJpgIdFormat, 2).set(kJpgIdLevel, "100").press(IDOK)});
    ASSERT_EQ(1, jpgOptionsDlg(nullptr, &f, &q));
    ASSERT_EQ(1u, d.stepsRun());
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ("JPEG Save Option", s.caption);
    EXPECT_EQ((std::vector<std::string>{"YUV444", "YUV422", "YUV411"}), s.items(kJpgIdFormat));
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(21, f);
    EXPECT_EQ(100, q);
    int16_t rf = 0, rq = 0;
    jpgGetRemembered(&rf, &rq);
    EXPECT_EQ(21, rf);
    EXPECT_EQ(100, rq);
    // Level 100 is the top of the scale and maps to 255, the largest value a byte holds.
    EXPECT_EQ(255, imgQualityFactor(q));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(JpgDlg, StartsFromTheDefaultsWhenNothingIsRemembered)
{
    struct Case { int16_t format, level; const char* name; const char* shown; };
    // Format 0 falls back to the first entry. A level outside 1 to 100 is shown as 1 whichever
    // side it misses, so 101 becomes 1 and not 100.
    const Case cases[] = {{0, 50, "YUV444", "50"}, {23, 0, "YUV422", "1"}, {21, 101, "YUV411", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jpgSetRemembered(c.format, c.level);
        DialogDriver d({DlgStep().press(IDCANCEL)});
        EXPECT_EQ(0, jpgOptionsDlg(nullptr, &f, &q));
        ASSERT_EQ(1u, d.stepsRun());
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ(c.name, s.text(kJpgIdFormat));
        EXPECT_EQ(c.shown, s.text(kJpgIdLevel));
    }
}

// The texts cover both sides of the range, letters, an empty box and a number with a trailing
// letter. The second step cancels, since the refused OK leaves the dialog running.
TEST_F(JpgDlg, ABadLevelIsRefusedAndTheDialogStaysOpen)
{
    for (const char* bad : {"0", "101", "abc", "", "5x"}) {
        SCOPED_TRACE(bad);
        rec.clear();
        // The value -7 is one the dialog would not produce, so finding it afterwards proves that
        // neither output was written.
        f = q = -7;
        DialogDriver d({DlgStep().set(kJpgIdLevel, bad).press(IDOK), DlgStep().press(IDCANCEL)});
        EXPECT_EQ(0, jpgOptionsDlg(nullptr, &f, &q));
        ASSERT_EQ(2u, d.stepsRun());
        EXPECT_TRUE(d.seen(0).after.open);
        ASSERT_EQ(1u, rec.count());
        EXPECT_EQ(kBadLevel, rec.last().text);
        EXPECT_EQ(-7, f);
        EXPECT_EQ(-7, q);
    }
    // A refused level must not be remembered either, so the pair from SetUp is still there.
    int16_t rf = 0, rq = 0;
    jpgGetRemembered(&rf, &rq);
    EXPECT_EQ(0, rf);
    EXPECT_EQ(50, rq);
}

TEST_F(JpgDlg, TheSpinWrapsAtBothEnds)
{
    struct Case { const char* start; int code; const char* after; };
    const Case cases[] = {{"100", SB_LINEUP, "1"}, {"1", SB_LINEDOWN, "100"}, {"50", SB_LINEUP, "51"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        DialogDriver d({DlgStep().set(kJpgIdLevel, c.start).scroll(kJpgIdLevelSpin, c.code).press(IDOK)});
        ASSERT_EQ(1, jpgOptionsDlg(nullptr, &f, &q));
        // The "before" snapshot is taken after the step's entries and scrolling but ahead of the
        // button press, so it already shows the level that the spin produced.
        EXPECT_EQ(c.after, d.seen(0).before.text(kJpgIdLevel));
        EXPECT_EQ(atoi(c.after), q);
    }
}

TEST_F(JpgDlg, CancelledOptionsWriteNoFileAndAnswerCancelled)
{
    std::string path = tempDir() + "dlgcancel.jpg";
    DeleteFileA(path.c_str());
    GmHandle dib = fixtureDib();
    {
        DialogDriver d({DlgStep().press(IDCANCEL)});
        EXPECT_EQ(kImgCancelled, imgSaveDibFile(nullptr, dib, path.c_str(), kImgExportJpg));
        EXPECT_EQ(1u, d.stepsRun());
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    {
        DialogDriver d({DlgStep().set(kJpgIdLevel, "50").press(IDOK)});
        EXPECT_EQ(1, imgSaveDibFile(nullptr, dib, path.c_str(), kImgExportJpg));
    }
    int16_t lf = 0, lq = 0;
    imgGetLastFormat(&lf, &lq);
    // Format 0 was remembered, so the first list entry stands and is reported as 10.
    EXPECT_EQ(10, lf);
    // Level 50 gives 50 * 255 / 100 = 127.5, cut to 127.
    EXPECT_EQ(127, imgQualityFactor(lq));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    DeleteFileA(path.c_str());
    gmFree(dib);
    // The last format is shared state as well and would otherwise carry over into later tests.
    imgResetLastFormat();
}

} // namespace
