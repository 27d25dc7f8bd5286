// The report table's dialogs driven as a user answers them: Define Report
// Table with its checks in order (name, columns, first data row offset),
// each refusal keeping the dialog open with the focus on its field; the
// offset taking 0 to 255 only; the Style and Frame dialogs giving their
// copies back only on OK.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tables/rptbdlg.h"
#include "tables/rptbnew.h"
#include "tables/tbhooks.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Runs the report table dialogs through scripted DialogDriver steps against a header from
// sampleHead, then compares the header, the name and the frame colour with what went in. A refused
// OK needs a second step: the first step presses OK, the second notes the focus and cancels so
// that the modal call can return. MsgRecorder catches the message boxes meanwhile. For the Frame
// dialog pickFixed takes the place of the colour chooser, answering with g_picked and logging its
// titles in g_titles. The two ids here close the Define dialog, while Style and Frame are closed
// with IDOK and IDCANCEL.
enum { kOk = 999, kCancel = 998 };
const char kColumnsRange[] = "The number of columns must be within 1 and 128.";
const char kOffsetRange[] = "Data row offset must be within 0 and 255.";

// Three columns over a width of 3000, with the guides (defBorder) at 2 and the first row offset at
// 0. The tests below count on these starting values: in defBorder 2 is the column guide and 8 the
// row guide.
TbHead sampleHead()
{
    RptbPage page = {};
    page.font.lfHeight = -240;
    strcpy(page.font.lfFaceName, "Arial");
    PageRect rect = {0, 0, 3000, 1000};
    TbHead h = {};
    rptbInitHeader(&page, &rect, &h, 3);
    return h;
}

// A step that notes which control has the focus, then cancels.
DlgStep focusThenCancel(int* id)
{
    // The focus is read before the press, while the dialog is still up. The lambda keeps the
    // pointer, so the caller's int must outlive the driver.
    return DlgStep().run([id](HWND) { *id = GetDlgCtrlID(GetFocus()); }).press(kCancel);
}

// Shared with pickFixed, which as a plain callback has no other way to get its answer or hand back
// what it saw. A test sets the colour and clears the titles before it opens the dialog.
COLORREF g_picked = 0;
std::vector<std::string> g_titles;
int pickFixed(HWND, const char* title, COLORREF* colour)
{
    g_titles.push_back(title);
    *colour = g_picked;
    return 1;
}
}  // namespace

TEST(RptbDlg, DefineShowsTheProposalAndOkStoresItsChoices)
{
    MsgRecorder boxes;
    TbHead h = sampleHead();
    char name[32] = "rptb001";
    // Clearing the column guide takes 2 away and checking the row guide adds 8, so defBorder goes
    // from 2 to 8.
    DialogDriver d({DlgStep().set(kRptbDlgColumns, "5").check(kRptbDlgColGuide, false).check(kRptbDlgRowGuide, true)
                        .set(kRptbDlgOffset, "12").press(kOk)});
    ASSERT_TRUE(rptbDefineDlg(nullptr, &h, name));
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& shown = d.seen(0).before;
    EXPECT_EQ(shown.caption, "Define Report Table");
    EXPECT_EQ(shown.text(kRptbDlgName), "rptb001");
    EXPECT_EQ(shown.at(kRptbDlgColGuide).checked, 0);   // after the step's own change
    EXPECT_EQ(h.columns, 5);
    EXPECT_EQ(h.defBorder, 8);
    EXPECT_EQ(h.firstRowOffset, 12);
    EXPECT_STREQ(name, "rptb001");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(RptbDlg, DefineOpensWithTheHeadersValues)
{
    MsgRecorder boxes;
    TbHead h = sampleHead();
    // Neither sampleHead's 0 nor another value in the header, so a 7 in the field must have come
    // from firstRowOffset.
    h.firstRowOffset = 7;
    char name[32] = "rptb004";
    const TbHead before = h;
    DialogDriver d({dlgPress(kCancel)});
    EXPECT_FALSE(rptbDefineDlg(nullptr, &h, name));
    ASSERT_EQ(d.stepsRun(), 1u);
    // This step edits nothing before its press, so the snapshot holds the values the dialog opened
    // with.
    const DlgSnapshot& shown = d.seen(0).before;
    EXPECT_EQ(shown.text(kRptbDlgName), "rptb004");
    EXPECT_EQ(shown.text(kRptbDlgColumns), "3");
    EXPECT_EQ(shown.at(kRptbDlgColGuide).checked, 1);
    EXPECT_EQ(shown.at(kRptbDlgRowGuide).checked, 0);
    EXPECT_EQ(shown.text(kRptbDlgOffset), "7");
    // Cancel leaves the header and the name alone.
    EXPECT_EQ(memcmp(&h, &before, sizeof h), 0);
    EXPECT_STREQ(name, "rptb004");
}

TEST(RptbDlg, DefineRefusesBadFieldsInOrderWithTheFocusOnTheField)
{
    // The texts typed into the three fields, the one message expected and the control that must
    // have the focus afterwards.
    struct Case {
        const char *name, *columns, *offset;
        std::string message;
        int field;
    } cases[] = {
        {"", "3", "0", "You must enter a name for the report table.", kRptbDlgName},
        {"two words", "3", "0", "Field name contain invalid characters.", kRptbDlgName},
        {"1st", "3", "0", "Field name contain invalid characters.", kRptbDlgName},
        {"rptb001", "x", "0", "The column number must be an integer.", kRptbDlgColumns},
        {"rptb001", "", "0", "The column number must be an integer.", kRptbDlgColumns},
        {"rptb001", "0", "0", kColumnsRange, kRptbDlgColumns},
        {"rptb001", "-2", "0", kColumnsRange, kRptbDlgColumns},
        {"rptb001", "129", "0", kColumnsRange, kRptbDlgColumns},
        {"rptb001", "3", "x", "Data row offset must be an integer.", kRptbDlgOffset},
        {"rptb001", "3", "256", kOffsetRange, kRptbDlgOffset},
        {"rptb001", "3", "-1", kOffsetRange, kRptbDlgOffset},
        // The first failing field is the one reported.
        {"", "x", "x", "You must enter a name for the report table.", kRptbDlgName},
        {"rptb001", "129", "x", kColumnsRange, kRptbDlgColumns},
    };
    for (const Case& k : cases) {
        // A new recorder for each case, so that the count of 1 below belongs to this case alone.
        MsgRecorder boxes;
        TbHead h = sampleHead();
        const TbHead before = h;
        char name[32] = "rptb001";
        int focus = 0;
        DialogDriver d({DlgStep().set(kRptbDlgName, k.name).set(kRptbDlgColumns, k.columns)
                            .set(kRptbDlgOffset, k.offset).press(kOk),
                        focusThenCancel(&focus)});
        EXPECT_FALSE(rptbDefineDlg(nullptr, &h, name)) << k.message;
        // The second step can run only if the refused OK left the dialog open.
        ASSERT_EQ(d.stepsRun(), 2u) << k.message;
        EXPECT_TRUE(d.seen(0).after.open) << k.message;
        ASSERT_EQ(boxes.count(), 1u) << k.message;
        EXPECT_EQ(boxes.last().text, k.message);
        EXPECT_EQ(focus, k.field) << k.message;
        // The whole header is compared: a field that passed its check must not be stored when a
        // later one fails.
        EXPECT_EQ(memcmp(&h, &before, sizeof h), 0) << k.message;
        EXPECT_STREQ(name, "rptb001");
    }
}

TEST(RptbDlg, TheOffsetTakesZeroTo255)
{
    // Result 0 is a good offset, 1 a text that is no integer, 2 an integer outside 0 to 255.
    // Blanks around the number are accepted. "99999999999" does not fit 32 bits and still counts
    // as out of range, not as a bad integer.
    struct Case {
        const char* text;
        int result;
        int32_t value;
    } cases[] = {{"0", 0, 0}, {"1", 0, 1}, {"128", 0, 128}, {"255", 0, 255}, {" 42 ", 0, 42},
                 {"256", 2, -1}, {"-1", 2, -1}, {"9999", 2, -1}, {"x", 1, -1}, {"", 1, -1}, {"1.5", 1, -1},
                 {"-", 1, -1}, {"99999999999", 2, -1}};
    for (const Case& k : cases) {
        // Starting at -1 shows that a refused text leaves the output untouched.
        int32_t v = -1;
        EXPECT_EQ(rptbReadOffset(k.text, &v), k.result) << k.text;
        EXPECT_EQ(v, k.value) << k.text;
    }
    for (const char* text : {"0", "255"}) {
        MsgRecorder boxes;
        TbHead h = sampleHead();
        // Differs from both texts, so either result shows that OK stored it.
        h.firstRowOffset = 9;
        char name[32] = "rptb001";
        DialogDriver d({DlgStep().set(kRptbDlgOffset, text).press(kOk)});
        ASSERT_TRUE(rptbDefineDlg(nullptr, &h, name)) << text;
        EXPECT_EQ(h.firstRowOffset, atoi(text));
        EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST(RptbDlg, StyleGivesItsGuidesAndOffsetBackOnOkOnly)
{
    MsgRecorder boxes;
    TbHead h = sampleHead();
    {
        // On OK these edits would give guides of 10 and an offset of 30; after Cancel the header
        // must still hold 2 and 0.
        DialogDriver d({DlgStep().check(kRptbDlgRowGuide).set(kRptbDlgOffset, "30").press(IDCANCEL)});
        EXPECT_FALSE(rptbStyleDlg(nullptr, &h));
        EXPECT_EQ(d.seen(0).before.caption, "Report Table Style");
    }
    EXPECT_EQ(h.defBorder, 2);
    EXPECT_EQ(h.firstRowOffset, 0);
    int focus = 0;
    {
        DialogDriver d({DlgStep().set(kRptbDlgOffset, "x").press(IDOK), focusThenCancel(&focus)});
        EXPECT_FALSE(rptbStyleDlg(nullptr, &h));
    }
    // The recorder covers the whole test so far, so this also shows that the cancelled run put up
    // no box.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Data row offset must be an integer.");
    EXPECT_EQ(focus, kRptbDlgOffset);
    {
        DialogDriver d({DlgStep().check(kRptbDlgColGuide, false).check(kRptbDlgRowGuide).set(kRptbDlgOffset, "30")
                            .press(IDOK)});
        EXPECT_TRUE(rptbStyleDlg(nullptr, &h));
    }
    EXPECT_EQ(h.defBorder, 8);
    EXPECT_EQ(h.firstRowOffset, 30);
}

// The frame colour travels in its own variable, while guides, offset and header row colour live in
// the block, so both places are checked after each outcome.
TEST(RptbDlg, FrameTakesColoursAndGuidesOnOkAndLeavesEveryByteOnCancel)
{
    MsgRecorder boxes;
    TbViewHooks hooks = {};
    hooks.pickColor = pickFixed;
    tbSetViewHooks(&hooks);
    g_titles.clear();
    const TbHead start = sampleHead();
    // The Frame dialog works on a memory block, not on a TbHead: here the header with 16 zero
    // bytes behind it.
    GmHandle block = gmReAlloc(nullptr, kTbHeadSize + 16);
    {
        GmLock<unsigned char> p(block);
        memset(p.get(), 0, kTbHeadSize + 16);
        memcpy(p.get(), &start, kTbHeadSize);
    }
    COLORREF frame = RGB(1, 2, 3);
    g_picked = RGB(200, 0, 0);
    {
        // Both colour buttons are clicked before Cancel, so the picks do happen and only their
        // results must be dropped.
        DialogDriver d({DlgStep().command(kRptbDlgFrameColour, BN_CLICKED).command(kRptbDlgHdrRowColour, BN_CLICKED)
                            .check(kRptbDlgRowGuide).set(kRptbDlgOffset, "200").press(IDCANCEL)});
        EXPECT_FALSE(rptbFrameDlg(nullptr, block, &frame));
        EXPECT_EQ(d.seen(0).before.caption, "Report Table Frame");
    }
    // Checked before the OK run below, which clicks the same buttons and adds both titles again.
    EXPECT_EQ(g_titles, (std::vector<std::string>{"Frame Color", "Header Row Border Color"}));
    EXPECT_EQ(frame, RGB(1, 2, 3));
    {
        GmLock<unsigned char> p(block);
        // Covers the header row colour too, which the cancelled run had picked.
        EXPECT_EQ(memcmp(p.get(), &start, kTbHeadSize), 0);
    }
    int focus = 0;
    {
        DialogDriver d({DlgStep().set(kRptbDlgOffset, "256").press(IDOK), focusThenCancel(&focus)});
        EXPECT_FALSE(rptbFrameDlg(nullptr, block, &frame));
    }
    EXPECT_EQ(boxes.last().text, kOffsetRange);
    EXPECT_EQ(focus, kRptbDlgOffset);
    {
        DialogDriver d({DlgStep().command(kRptbDlgFrameColour, BN_CLICKED).command(kRptbDlgHdrRowColour, BN_CLICKED)
                            .check(kRptbDlgRowGuide).set(kRptbDlgOffset, "200").press(IDOK)});
        EXPECT_TRUE(rptbFrameDlg(nullptr, block, &frame));
    }
    EXPECT_EQ(frame, RGB(200, 0, 0));
    {
        GmLock<TbHead> h(block);
        // The column guide was left on and the row guide added: 2 + 8 = 10.
        EXPECT_EQ(h->defBorder, 10);
        EXPECT_EQ(h->firstRowOffset, 200);
        EXPECT_EQ(h->hdrRowColor, static_cast<int32_t>(RGB(200, 0, 0)));
        // The dialog has no business with the column count, so it must come through OK unchanged.
        EXPECT_EQ(h->columns, 3);
    }
    gmFree(block);
    // Takes pickFixed out again, so that no later test gets its colours from here.
    tbSetViewHooks(nullptr);
}
