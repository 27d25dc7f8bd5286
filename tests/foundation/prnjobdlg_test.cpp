// The print and fax job dialog, driven as a real dialog with the fake printer.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/prn.h"
#include "foundation/prnjob.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
struct JobDialog : testing::Test {
    FakePrinter fake;
    MsgRecorder boxes;
    PrintJobRec job;
    void SetUp() override
    {
        ASSERT_TRUE(prnStart(nullptr, nullptr));
        prnInitJob(&job, nullptr, kPrnJobPrint, 3, 1, nullptr, nullptr, nullptr);
    }
    void TearDown() override { gmFree(job.attached); }
};

HWND g_focus = nullptr;
DlgStep focusOf(int id, HWND* edit)
{
    return DlgStep().run([id, edit](HWND dlg) {
        g_focus = GetFocus();
        *edit = GetDlgItem(dlg, id);
    });
}
}  // namespace

TEST_F(JobDialog, InitialStateAndOk)
{
    DialogDriver d({DlgStep().check(110, false).check(112).command(112, BN_CLICKED).set(114, "2")
                        .set(116, "3").set(100, "2").check(181).set(121, " C:\\forms\\extra.qz ").press(IDOK)});
    ASSERT_TRUE(prnJobDialog(nullptr, &job));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Print - Fake Printer");
    EXPECT_EQ(s.text(111), "All 3 pages");
    EXPECT_TRUE(s.at(114).enabled);
    EXPECT_FALSE(s.at(190).enabled);   // no page selection callback
    EXPECT_EQ(job.range, kPrnRangeFromTo);
    EXPECT_EQ(job.first, 1);
    EXPECT_EQ(job.last, 2);
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.options, kPrnOptPairs);
    ASSERT_TRUE(job.attached);
    GmLock<char> p(job.attached);
    EXPECT_STREQ(p.get(), "C:\\forms\\extra.qz");
}

TEST_F(JobDialog, InitialFieldsOfOnePage)
{
    prnInitJob(&job, nullptr, kPrnJobPrint, 1, 0, nullptr, nullptr, nullptr);
    DialogDriver d({DlgStep().press(IDOK)});
    ASSERT_TRUE(prnJobDialog(nullptr, &job));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.text(111), "All 1 page");
    EXPECT_EQ(s.text(114), "1");
    EXPECT_EQ(s.text(100), "1");
    EXPECT_EQ(s.at(110).checked, BST_CHECKED);
    EXPECT_FALSE(s.at(112).enabled);
    EXPECT_FALSE(s.at(181).enabled);
    EXPECT_EQ(job.range, kPrnRangeCurrent);
    EXPECT_EQ(job.first, 0);
    EXPECT_EQ(job.last, 0);
}

TEST_F(JobDialog, RefusedValuesKeepTheFocus)
{
    HWND copiesEdit = nullptr, fromEdit = nullptr, toEdit = nullptr, toEdit2 = nullptr;
    HWND f1 = nullptr, f2 = nullptr, f3 = nullptr, f4 = nullptr;
    DialogDriver d({DlgStep().set(100, "x").press(IDOK),
                    focusOf(100, &copiesEdit).run([&](HWND) { f1 = g_focus; }).set(100, "1")
                        .check(110, false).check(112).command(112, BN_CLICKED).set(114, "0").set(116, "9").press(IDOK),
                    focusOf(114, &fromEdit).run([&](HWND) { f2 = g_focus; }).set(114, "2").press(IDOK),
                    focusOf(116, &toEdit).run([&](HWND) { f3 = g_focus; }).set(116, "1").press(IDOK),
                    focusOf(116, &toEdit2).run([&](HWND) { f4 = g_focus; }).press(IDCANCEL)});
    EXPECT_FALSE(prnJobDialog(nullptr, &job));
    ASSERT_EQ(boxes.count(), 4u);
    EXPECT_EQ(boxes.boxes()[0].text, "Number of Copies must be a positive integer");
    EXPECT_EQ(boxes.boxes()[1].text, "Page number must be between 1 and 3");
    EXPECT_EQ(boxes.boxes()[2].text, "Page number must be between 1 and 3");
    EXPECT_EQ(boxes.boxes()[3].text, "The 2nd number must be >= the first number");
    EXPECT_EQ(f1, copiesEdit);
    EXPECT_EQ(f2, fromEdit);
    EXPECT_EQ(f3, toEdit);
    EXPECT_EQ(f4, toEdit2);
    EXPECT_EQ(job.range, kPrnRangeNone);
}

TEST_F(JobDialog, FaxFromToIsARange)
{
    prnInitJob(&job, nullptr, kPrnJobFax, 3, 0, nullptr, nullptr, nullptr);
    DialogDriver d({DlgStep().check(110, false).check(113).command(113, BN_CLICKED).set(114, "2").set(116, "3").press(IDOK)});
    ASSERT_TRUE(prnJobDialog(nullptr, &job));
    EXPECT_EQ(d.seen(0).before.caption, "Fax");
    EXPECT_EQ(job.range, kPrnRangeFromTo);
    EXPECT_EQ(job.first, 1);
    EXPECT_EQ(job.last, 2);
    EXPECT_EQ(job.copies, 1);
}
