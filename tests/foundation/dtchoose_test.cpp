// The stamp-style and date-format choices, run in the real list-choice
// dialog and driven by the shared driver.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/dt.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// 2 January 1980, 14:03:55 UTC.
const time_t kChooseMoment = 315669835;
typedef std::vector<std::string> Items;

// The offered styles include texts with month and day names, so the names must be loaded before a
// dialog fills its list.
struct Choose : testing::Test {
    void SetUp() override { dtInitNames(nullptr); }
    void TearDown() override { dtFreeNames(); }
};

// Takes over the handle: the text is copied out, the lock ends with the inner scope, and then the
// block is freed. Call it once for a handle.
std::string takeChosen(GmHandle h)
{
    std::string s;
    {
        GmLock<char> p(h);
        s = p ? p.get() : "<none>";
    }
    gmFree(h);
    return s;
}
}  // namespace

TEST_F(Choose, StampListInItsOrder)
{
    LeakCheck leaks;
    // The dialog runs inside the call that opens it, so its steps must be set up first. Rows count
    // from 0, which makes 4 the fifth row.
    DialogDriver d({DlgStep().select(1000, 4).press(IDOK)});
    // The choice comes back as the row's text in a block the caller must free, not as a style
    // number. No moment is passed in, so the checks below look at the shape of the text and not at
    // its date.
    std::string chosen = takeChosen(dtChooseStampStyle(nullptr));
    const DlgSnapshot& seen = d.seen(0).before;
    EXPECT_EQ(seen.caption, "Date and Time");
    ASSERT_EQ(seen.items(1000).size(), 19u);
    // Row 5 is style 102, the date written year first.
    EXPECT_EQ(chosen, seen.items(1000)[4]);
    // Stops the test here if the length is wrong, before the characters are indexed.
    ASSERT_EQ(chosen.size(), 10u);
    EXPECT_EQ(chosen[4], '-');
    EXPECT_EQ(chosen[7], '-');
    // Row 1 is style 25, row 2 style 26: both ten characters with slashes.
    EXPECT_EQ(seen.items(1000)[0].size(), 10u);
    EXPECT_EQ(seen.items(1000)[0][2], '/');

    DialogDriver d2({dlgPress(IDCANCEL)});
    // Cancel gives null, so there is no block to free.
    EXPECT_EQ(dtChooseStampStyle(nullptr), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Choose, SqlStampList)
{
    LeakCheck leaks;
    DialogDriver d({DlgStep().select(1000, 0).press(IDOK)});
    std::string chosen = takeChosen(dtChooseSqlStampStyle(nullptr));
    EXPECT_EQ(d.seen(0).before.caption, "SQL Date and Time Stamp");
    ASSERT_EQ(d.seen(0).before.items(1000).size(), 4u);
    // The first SQL style is the time alone.
    ASSERT_EQ(chosen.size(), 8u);
    EXPECT_EQ(chosen[2], ':');
    EXPECT_EQ(chosen[5], ':');
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Choose, DateFormatRows)
{
    // Row 0 spells the month and needs no hint; the others carry their digit order in brackets,
    // since 01/02 alone could be read either way.
    const char* rows[kDtFormatRows] = {"January 2, 1980", "01/02/80 ( mmddyy )",
                                       "01/02/1980 ( mmddyyyy )", "02/01/80 ( ddmmyy )",
                                       "02/01/1980 ( ddmmyyyy )"};
    // Matched to the texts by row, so both arrays must change together.
    const int16_t styles[kDtFormatRows] = {1, 2, 25, 3, 26};
    for (int16_t i = 0; i < kDtFormatRows; ++i) {
        char out[kDtTextMax];
        dtFormatRowText(out, i, kChooseMoment);
        EXPECT_STREQ(out, rows[i]);
        EXPECT_EQ(dtFormatRowStyle(i), styles[i]);
    }
    // Starts with other text to show that a row past the end writes an empty string.
    char out[kDtTextMax] = "junk";
    dtFormatRowText(out, 5, kChooseMoment);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(dtFormatRowStyle(-1), -1);
}

TEST_F(Choose, DateFormatPreselectsAndStoresTheChosenStyle)
{
    LeakCheck leaks;
    // A style is preselected through its row: 25 sits in row 2 and 26 in row 4, while 7 is in no
    // row.
    struct Case {
        int16_t style;      // given
        int pick;           // row chosen; -1 presses OK on the preselection
        int preselected;    // row selected at opening, -1 none
        int16_t stored;
        bool answer;
    } cases[] = {
        {25, -1, 2, 25, true},
        {25, 3, 2, 3, true},
        {26, 0, 4, 1, true},
        {7, -1, -1, 7, false},   // no row of its own: nothing selected, OK leaves it
        {7, 1, -1, 2, true},
    };
    for (const Case& c : cases) {
        int16_t style = c.style;
        DlgStep step;
        if (c.pick >= 0) step.select(1000, c.pick);
        DialogDriver d({step.press(IDOK)});
        // OK counts as a choice only when a row is selected. Style 7 without a pick therefore
        // answers false even though OK was pressed.
        EXPECT_EQ(dtChooseDateFormat(nullptr, &style), c.answer) << c.style << " " << c.pick;
        EXPECT_EQ(style, c.stored);
        const DlgSnapshot& seen = d.seen(0).before;
        EXPECT_EQ(seen.caption, "Select Format");
        ASSERT_EQ(seen.items(1000).size(), 5u);
        // The snapshot is taken after the step's own selections, so after a pick it would show the
        // picked row and not the preselection.
        if (c.pick < 0) {
            std::vector<int> sel;
            if (c.preselected >= 0) sel.push_back(c.preselected);
            EXPECT_EQ(seen.at(1000).selected, sel) << c.style;
        }
        EXPECT_NE(seen.items(1000)[1].find(" ( mmddyy )"), std::string::npos);
    }
    int16_t style = 2;
    // A row is selected before the cancel, to show that the style is stored on OK alone.
    DialogDriver d({DlgStep().select(1000, 4).press(IDCANCEL)});
    EXPECT_FALSE(dtChooseDateFormat(nullptr, &style));
    EXPECT_EQ(style, 2);
    EXPECT_FALSE(dtChooseDateFormat(nullptr, nullptr));
    EXPECT_EQ(leaks.delta(), 0);
}
