// The Indexing dialog on its own: the fields it shows, the sample that
// follows every change, the width's limit, a base that is no number, and
// the caller's format changed only on OK.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "tables/tbindex.h"
#include "tables/tbindexdlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// A DialogDriver is given its steps first, then idxDlg runs the dialog to its end and returns
// nonzero for OK and 0 for Cancel. The tests read the driver's snapshots for what the dialog
// showed, and the format block behind the handle for what was handed back. Lambdas in the steps
// look at the window while it is still open. The last test calls the number parser directly,
// without a dialog.
enum {
    kBase = 100, kIncrement = 101, kPrefix = 110, kSuffix = 111, kWidth = 120, kSample = 130, kPadZero = 200,
    kHelp = 300,
};

// Copies the fixed fields out, so they can be compared after the block is unlocked, changed or
// freed.
IndexFmt fixedOf(GmHandle f)
{
    IndexFmt h = {};
    memcpy(&h, gmLock(f), sizeof h);
    gmUnlock(f);
    return h;
}

// Takes over the handle: the block is freed once its text is copied, so callers can pass a fresh
// result straight in.
std::string takeFormatText(GmHandle t)
{
    if (!t) return "<none>";
    std::string s = static_cast<const char*>(gmLock(t));
    gmUnlock(t);
    gmFree(t);
    return s;
}

std::string sampleNow(HWND dlg)
{
    char t[64] = "";
    GetDlgItemTextA(dlg, kSample, t, sizeof t);
    return t;
}

TEST(TbIndexDlg, ShowsTheFormatItIsGiven)
{
    MsgRecorder boxes;
    GmHandle f = makeFormat(5, -2, 3, true, "No.", "#");
    // Button 2 closes the dialog at once, so the snapshot holds the fields as they were first
    // filled.
    DialogDriver d({dlgPress(2)});
    EXPECT_EQ(idxDlg(nullptr, &f, "Table Cell Indexing"), 0);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Indexing");
    EXPECT_EQ(s.text(kBase), "5");
    EXPECT_EQ(s.text(kIncrement), "-2");
    EXPECT_EQ(s.text(kWidth), "3");
    EXPECT_EQ(s.at(kPadZero).checked, BST_CHECKED);
    EXPECT_EQ(s.at(kPadZero).text, "Pad with 0?");
    EXPECT_EQ(s.text(kPrefix), "No.");
    EXPECT_EQ(s.text(kSuffix), "#");
    // The base 5 is padded to three places and set between both texts.
    EXPECT_EQ(s.text(kSample), "No.005#");
    EXPECT_TRUE(s.at(kHelp).visible);
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(f);
}

TEST(TbIndexDlg, HelpIsHiddenWithoutAKeyword)
{
    GmHandle f = idxNew();
    DialogDriver d({dlgPress(2)});
    idxDlg(nullptr, &f, nullptr);
    // The second call argument is the help keyword's slot; with null there the button must be
    // hidden.
    EXPECT_FALSE(d.seen(0).before.at(kHelp).visible);
    EXPECT_EQ(d.seen(0).before.text(kSample), "0");
    gmFree(f);
}

TEST(TbIndexDlg, TheSampleFollowsEveryChange)
{
    MsgRecorder boxes;
    GmHandle f = idxNew();
    std::vector<std::string> samples;
    // Each look appends one sample, so the list below has one entry per change, in the order of
    // the script.
    auto look = [&](HWND dlg) { samples.push_back(sampleNow(dlg)); };
    // After the box is set, a BN_CLICKED command tells the dialog about it, as a click would.
    DialogDriver d({DlgStep()
                        .set(kBase, "1").run(look)
                        .set(kPrefix, "No.").run(look)
                        .set(kWidth, "3").run(look)
                        .check(kPadZero).command(kPadZero, BN_CLICKED).run(look)
                        .check(kPadZero, false).command(kPadZero, BN_CLICKED).run(look)
                        .set(kSuffix, ")").run(look)
                        .set(kBase, "-7").run(look)
                        .set(kWidth, "0").run(look)
                        .set(kWidth, "-4").run(look)
                        .set(kIncrement, "x").run(look)
                        .set(kIncrement, "3").run(look)
                        .press(2)});
    EXPECT_EQ(idxDlg(nullptr, &f, nullptr), 0);
    // A width of -4 shows the same sample as 0. An increment that is no number blanks the sample
    // although the label itself uses just the base, and a good increment brings it back.
    EXPECT_EQ(samples, (std::vector<std::string>{"1", "No.1", "No.  1", "No.001", "No.  1", "No.  1)", "No. -7)",
                                                 "No.-7)", "No.-7)", "", "No.-7)"}));
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(f);
}

TEST(TbIndexDlg, AWidthAbove16IsAnsweredAndSetTo16)
{
    MsgRecorder boxes;
    GmHandle f = makeFormat(1, 1, 0, true, "", "");
    DialogDriver d({DlgStep().set(kWidth, "20").press(1)});
    ASSERT_NE(idxDlg(nullptr, &f, nullptr), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The width must be between 0 and 16. Will be changed to 16.");
    // The before snapshot is taken after the step's fields are set and ahead of the button press,
    // so it shows the 20 already replaced.
    EXPECT_EQ(d.seen(0).before.text(kWidth), "16");
    EXPECT_EQ(d.seen(0).before.text(kSample), "0000000000000001");
    EXPECT_EQ(fixedOf(f).width, 16);
    gmFree(f);
}

TEST(TbIndexDlg, AWidthThatIsNoNumberKeepsThePreviousWidth)
{
    MsgRecorder boxes;
    GmHandle f = makeFormat(1, 1, 0, false, "", "");
    // The previous width is the last good one typed, 4, not the 0 the format came with. OK is
    // accepted even though the field still reads "ab".
    DialogDriver d({DlgStep().set(kWidth, "4").set(kWidth, "ab").press(1)});
    ASSERT_NE(idxDlg(nullptr, &f, nullptr), 0);
    EXPECT_EQ(d.seen(0).before.text(kSample), "   1");
    EXPECT_EQ(fixedOf(f).width, 4);
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(f);
}

TEST(TbIndexDlg, ABaseOrIncrementThatIsNoNumberKeepsTheDialogOpen)
{
    const struct {
        int field;
        // Besides plain text, the cases cover an empty field, a fraction, a number too large for
        // 32 bits, a lone sign and digits followed by a letter.
        const char* text;
    } cases[] = {{kBase, "x"}, {kBase, ""}, {kBase, "1.5"}, {kBase, "99999999999"}, {kIncrement, "-"},
                 {kIncrement, "2x"}};
    for (const auto& k : cases) {
        MsgRecorder boxes;
        GmHandle f = idxNew();
        int focus = 0;
        // The first OK must be refused. The second step notes which field has the focus before it
        // types a good number, since typing could move the focus.
        DialogDriver d({DlgStep().set(k.field, k.text).press(1),
                        DlgStep().run([&](HWND) { focus = GetDlgCtrlID(GetFocus()); }).set(k.field, "4").press(1)});
        ASSERT_NE(idxDlg(nullptr, &f, nullptr), 0) << k.text;
        EXPECT_TRUE(d.seen(0).after.open) << k.text;
        EXPECT_EQ(d.seen(0).after.text(kSample), "") << k.text;
        EXPECT_EQ(focus, k.field) << k.text;
        EXPECT_FALSE(d.seen(1).after.open);
        EXPECT_EQ(boxes.count(), 0u);
        gmFree(f);
    }
}

TEST(TbIndexDlg, OkHandsBackTheFormatAndCancelKeepsTheCallers)
{
    MsgRecorder boxes;
    GmHandle f = idxNew();
    {
        // The inner block ends this driver before the next one is set up.
        DialogDriver d({DlgStep().set(kBase, "9").set(kPrefix, "No.").press(2)});
        EXPECT_EQ(idxDlg(nullptr, &f, nullptr), 0);
    }
    // Still the bare fixed part: the prefix typed before Cancel was not stored.
    EXPECT_EQ(fixedOf(f).size, 28);
    EXPECT_EQ(fixedOf(f).base, 0);
    {
        // The base is typed with blanks around it, which must be accepted.
        DialogDriver d({DlgStep()
                            .set(kBase, " 10 ")
                            .set(kIncrement, "-2")
                            .set(kWidth, "3")
                            .check(kPadZero)
                            .set(kPrefix, "No.")
                            .set(kSuffix, "-x")
                            .press(1)});
        EXPECT_NE(idxDlg(nullptr, &f, nullptr), 0);
    }
    const IndexFmt h = fixedOf(f);
    EXPECT_EQ(h.base, 10);
    // OK also sets the current value to the base, so numbering starts there.
    EXPECT_EQ(h.current, 10);
    EXPECT_EQ(h.increment, -2);
    EXPECT_EQ(h.width, 3);
    // Flag 1 is the padding with zeros.
    EXPECT_EQ(h.flags, 1);
    EXPECT_EQ(h.prefixLen, 4);
    EXPECT_EQ(h.suffixLen, 3);
    EXPECT_EQ(h.size, 35);
    EXPECT_EQ(takeFormatText(idxPrefix(f)), "No.");
    EXPECT_EQ(takeFormatText(idxSuffix(f)), "-x");
    EXPECT_EQ(takeFormatText(idxFormatNew(f, 8)), "No.008-x");
    gmFree(f);
}

// Blanks are allowed around a number but not inside it, and a plus sign is accepted. Both ends of
// the 32-bit range are read, while 2147483648, one past the top, is refused.
TEST(TbIndexDlg, SignedNumbersAreRead)
{
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0", true, 0}, {"12", true, 12}, {"-12", true, -12}, {"+3", true, 3}, {"  7  ", true, 7},
        {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
        {"", false, 0}, {"-", false, 0}, {"x", false, 0}, {"1 2", false, 0}, {"3a", false, 0}, {"1.0", false, 0},
    };
    for (const auto& k : cases) {
        int32_t v = 0;
        EXPECT_EQ(idxParseLong(k.text, &v), k.ok) << k.text;
        // The value is compared just for accepted texts; what a refusal leaves in v is not part of
        // the test.
        if (k.ok) {
            EXPECT_EQ(v, k.value) << k.text;
        }
    }
}
}  // namespace
