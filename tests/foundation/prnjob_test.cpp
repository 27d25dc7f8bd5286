// Print job records: the fixed layout, ranges, page lists and records read
// back from a file.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/msg.h"
#include "foundation/prnjob.h"
#include "tests/support/damage.h"

namespace {
bool chooser(HWND, LabelLayoutRec*) { return true; }
}  // namespace

TEST(PrintJob, InitSetsTheFixedFields)
{
    PrintJobRec job;
    memset(&job, 0xAB, sizeof job);
    HWND doc = reinterpret_cast<HWND>(0x1234);
    prnInitJob(&job, doc, kPrnJobFax, 3, 1, nullptr, nullptr, chooser);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&job);
    int16_t w;
    memcpy(&w, p + 8, 2);
    EXPECT_EQ(w, 3);
    memcpy(&w, p + 10, 2);
    EXPECT_EQ(w, 1);
    memcpy(&w, p + 46, 2);
    EXPECT_EQ(w, 2);
    memcpy(&w, p + 48, 2);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(job.doc, doc);
    EXPECT_EQ(job.doc2, doc);
    EXPECT_EQ(job.kind, 1);
    EXPECT_EQ(job.range, 0);
    EXPECT_EQ(job.chooseLabel, chooser);
    for (size_t i = 50; i < 116; ++i) EXPECT_EQ(p[i], 0) << i;
    for (size_t i = 138; i < 178; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST(PrintJob, RangesOfPrintRange)
{
    const struct {
        int first, last;
        int16_t wantFirst, wantLast, range;
    } cases[] = {
        {0, -1, 0, 2, kPrnRangeAll}, {1, 2, 1, 2, kPrnRangeFromTo}, {5, -1, 0, 2, kPrnRangeAll},
        {0, 7, 0, 2, kPrnRangeAll},  {-1, 1, 0, 2, kPrnRangeAll},   {1, 1, 1, 1, kPrnRangeFromTo},
        {0, 1, 0, 1, kPrnRangeFromTo},
    };
    for (const auto& c : cases) {
        PrintJobRec job;
        prnRangeJob(&job, nullptr, 3, 0, c.first, c.last, 2, kPrnJobPrint);
        EXPECT_EQ(job.first, c.wantFirst) << c.first << " " << c.last;
        EXPECT_EQ(job.last, c.wantLast) << c.first << " " << c.last;
        EXPECT_EQ(job.range, c.range) << c.first << " " << c.last;
        EXPECT_EQ(job.copies, 2);
        EXPECT_EQ(prnJobPageCount(&job), c.wantLast - c.wantFirst + 1);
    }
}

TEST(PrintJob, PageListOrder)
{
    PrintJobRec job;
    prnInitJob(&job, nullptr, kPrnJobPrint, 6, 0, nullptr, nullptr, nullptr);
    job.range = kPrnRangeList;
    EXPECT_EQ(prnJobPageCount(&job), 0);   // list mode without a list
    EXPECT_EQ(prnJobPageAt(&job, 0), -1);
    std::vector<int32_t> list = {3, 0x70001, 5};
    job.pageList = gmFromBytes(list.data(), 12);
    job.listCount = 3;
    EXPECT_EQ(prnJobPageCount(&job), 3);
    EXPECT_EQ(prnJobPageAt(&job, 0), 3);
    EXPECT_EQ(prnJobPageAt(&job, 1), 1);   // the index is in the low 16 bits
    EXPECT_EQ(prnJobPageAt(&job, 2), 5);
    EXPECT_EQ(prnJobPageAt(&job, 3), -1);
    job.listCount = 40;   // more than the block holds
    EXPECT_EQ(prnJobPageCount(&job), 3);
    gmFree(job.pageList);
}

TEST(PrintJob, RecordsReadBackNeverUseTheirHandles)
{
    Rng rng(0x9A0B);
    for (int i = 0; i < 200; ++i) {
        PrintJobRec job;
        unsigned char* p = reinterpret_cast<unsigned char*>(&job);
        for (size_t k = 0; k < sizeof job; ++k) p[k] = static_cast<unsigned char>(rng.next());
        PrintJobRec kept = job;
        prnJobReadBack(&job);
        EXPECT_EQ(job.doc, nullptr);
        EXPECT_EQ(job.doc2, nullptr);
        EXPECT_EQ(job.pageList, nullptr);
        EXPECT_EQ(job.listCount, 0);
        EXPECT_EQ(job.pageLabel, nullptr);
        EXPECT_EQ(job.selectPages, nullptr);
        EXPECT_EQ(job.chooseLabel, nullptr);
        EXPECT_EQ(job.recordHook, nullptr);
        EXPECT_EQ(job.attached, nullptr);
        EXPECT_EQ(job.abortWnd, nullptr);
        EXPECT_EQ(job.first, kept.first);
        EXPECT_EQ(job.copies, kept.copies);
        EXPECT_EQ(memcmp(&job.labels, &kept.labels, sizeof job.labels), 0);
        EXPECT_EQ(prnJobPageAt(&job, 0) >= -1, true);
    }
}

TEST(PrintJob, TextsByNumber)
{
    const struct {
        int id;
        const char* text;
    } rows[] = {{652, "Abort window failed"}, {653, "Number of Copies must be a positive integer"},
                {654, "The 2nd number must be >= the first number"}, {940, "Printer not available"},
                {942, "Print page failed"}};
    for (const auto& r : rows) {
        char out[256] = "";
        msgLoadString(nullptr, r.id, out);
        EXPECT_STREQ(out, r.text) << r.id;
    }
}

#include "foundation/prnabort.h"
#include "tests/support/msgrecorder.h"

TEST(AbortWindow, CaptionsStatusAndCancel)
{
    HWND w = prnAbortDialogEx(nullptr, nullptr, true, false);
    ASSERT_TRUE(w);
    char text[128];
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "Printing");
    EXPECT_FALSE(prnIsAborted());
    prnSetJobCaption(w, "letter.qz", kPrnJobPrint);
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "Processing letter.qz");
    prnSetJobCaption(w, "", kPrnJobFax);
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "Faxing Untitled");
    prnShowSpooling(w, 2);
    GetDlgItemTextA(w, 200, text, sizeof text);
    EXPECT_STREQ(text, "Spooling page 3...");
    // Cancel sets the flag; the abort procedure then answers false.
    SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(prnIsAborted());
    EXPECT_FALSE(prnAbortProc(nullptr, 0));
    prnAbortDialogEx(nullptr, nullptr, false, false);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(prnIsAborted());
    EXPECT_FALSE(prnAbortProc(nullptr, -1));   // a spooler error aborts
    prnSetAborted(false);
    EXPECT_TRUE(prnAbortProc(nullptr, 0));
}

TEST(AbortWindow, RunOfSeveralJobs)
{
    HWND w = prnAbortDialogEx(nullptr, nullptr, true, true);
    ASSERT_TRUE(w);
    char text[128];
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "Print Abort");
    for (int i = 0; i < 3; ++i) {
        prnSetBatchCaption(w, "", kPrnJobPrint, i, 3);
        GetDlgItemTextA(w, 201, text, sizeof text);
        EXPECT_EQ(std::string(text), "Job " + std::to_string(i + 1) + " of 3");
    }
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "Processing Untitled:  ");
    prnAbortDialog(nullptr, nullptr, false);
    EXPECT_FALSE(IsWindow(w));
}
