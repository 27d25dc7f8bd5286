// The print loop against the fake printer: call sequences, pages, origins
// and the texts of every failure.
#include "tests/workspace/prnrun_util.h"
#include "foundation/lbl.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "tests/support/dlgdriver.h"

namespace {
// The form does have a page, but with no objects on it; that is what brings up the question about
// printing blank.
GmHandle blankForm()
{
    GmHandle f = frmNew();
    frmAddPage(f, pageWith({}));
    return f;
}

// Sets the range, the list and its count and nothing else, so call it after allPages has filled
// the record. Entries are page indexes from 0 at 4 bytes each: {3, 1, 5} makes a 12-byte block and
// listCount 3.
void jobListOf(PrintJobRec* job, std::vector<int32_t> entries)
{
    job->range = kPrnRangeList;
    job->pageList = gmFromBytes(entries.data(), static_cast<int32_t>(entries.size() * 4));
    job->listCount = static_cast<int16_t>(entries.size());
}
}  // namespace

TEST_F(PrintRun, BlankFormAsksFirstAndOkPrintsOneEmptyPage)
{
    attach(blankForm());
    // The answer is queued before the run because the question comes up inside it.
    boxes->answer(IDOK);
    EXPECT_TRUE(prnOutputPages(view, kPrnJobPrint, true));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Nothing to print. Print blank anyway?");
    EXPECT_EQ(boxes->last().type & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    // Draw entries hold the page index from 0 and then the x and y origin. An empty page still
    // takes a sheet of its own.
    EXPECT_EQ(log(), (Calls{"StartDoc", "StartPage", "Draw 0 75 50", "EndPage", "EndDoc"}));
    EXPECT_EQ(fake->docNames, (Calls{home->title() + " - Untitled"}));
    EXPECT_EQ(fake->docOutputs, (Calls{""}));
    EXPECT_EQ(fake->docTypes, (std::vector<int>{1}));

    fake->calls.clear();
    boxes->clear();
    // Cancel must stop the job before StartDoc and leave neither the printing nor the busy state
    // set, or later jobs would find the program occupied.
    boxes->answer(IDCANCEL);
    EXPECT_FALSE(prnOutputPages(view, kPrnJobFax, true));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Nothing to fax. Fax blank anyway?");
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_FALSE(prnIsPrinting());
    EXPECT_FALSE(prnIsBusy());
}

TEST_F(PrintRun, DocumentNameAndPrintToFile)
{
    attach(formWith(1));
    wsSetFileName(view, "C:\\forms\\orders.qz");
    PrintJobRec job = allPages();
    // The flag shows up as the output name "FILE"; without it the test above expects an empty one.
    job.outFlags = kPrnToFile;
    EXPECT_TRUE(prnRunDocJob(view, &job));
    EXPECT_EQ(fake->docNames, (Calls{home->title() + " - C:\\forms\\orders.qz"}));
    EXPECT_EQ(fake->docOutputs, (Calls{"FILE"}));
    EXPECT_TRUE(boxes->boxes().empty());
    EXPECT_EQ(fake->live.size(), 1u);   // the printer IC only
}

TEST_F(PrintRun, NoRangeOrNoCopiesPrintsNothing)
{
    attach(formWith(2));
    PrintJobRec job = allPages();
    // Neither a missing range nor zero copies counts as an error to report: the run returns false
    // with no box and no printer call.
    job.range = kPrnRangeNone;
    EXPECT_FALSE(prnRunDocJob(view, &job));
    job = allPages(0);
    EXPECT_FALSE(prnRunDocJob(view, &job));
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(PrintRun, PageListPrintsInItsOrderAndPausesBelowTheLastEntry)
{
    attach(formWith(6));
    // Created after the form is attached, so the form's own memory stays out of the count, while
    // the page list made below must be gone by the end.
    LeakCheck leaks;
    PrintJobRec job = allPages();
    jobListOf(&job, {3, 1, 5});
    job.options = kPrnOptPause;
    EXPECT_TRUE(prnRunDocJob(view, &job));
    EXPECT_EQ(log(), (Calls{"StartDoc", "StartPage", "Draw 3 75 50", "EndPage", "StartPage",
                            "Draw 1 75 50", "EndPage", "StartPage", "Draw 5 75 50", "EndPage",
                            "EndDoc"}));
    ASSERT_EQ(boxes->count(), 2u);
    // The question gives the page number from 1, so entry 3 reads "Page 4". Three entries bring
    // two questions, as nothing is asked after 5.
    EXPECT_EQ(boxes->boxes()[0].text, "Page 4 spooled, continue?");
    EXPECT_EQ(boxes->boxes()[1].text, "Page 2 spooled, continue?");
    EXPECT_EQ(boxes->boxes()[0].type & 0xF, static_cast<unsigned>(MB_OKCANCEL));
    // The record's list went with the run.
    EXPECT_EQ(job.pageList, nullptr);
    EXPECT_EQ(job.listCount, 0);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PrintRun, CancelAtThePauseAbortsTheDocument)
{
    attach(formWith(3));
    PrintJobRec job = allPages();
    job.options = kPrnOptPause;
    // Cancel answers the question after the first sheet. That page has already ended, so the
    // document closes with AbortDoc instead of EndDoc, and job.aborted tells this false result
    // from a failure.
    boxes->answer(IDCANCEL);
    EXPECT_FALSE(prnRunDocJob(view, &job));
    EXPECT_EQ(log(), (Calls{"StartDoc", "StartPage", "Draw 0 75 50", "EndPage", "AbortDoc"}));
    EXPECT_EQ(job.aborted, 1);
}

TEST_F(PrintRun, PageListModeWithoutAListFailsSilently)
{
    attach(formWith(2));
    PrintJobRec job = allPages();
    // The range asks for a list but pageList was not filled, so the run has to give up before
    // StartDoc.
    job.range = kPrnRangeList;
    EXPECT_FALSE(prnRunDocJob(view, &job));
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(PrintRun, LabelLayoutRepeatsThePageThirtyTimesPerBand)
{
    attach(formWith(1));
    PrintJobRec job = allPages();
    job.options = kPrnOptEntireSheet;
    // At the fake DC's 96 pixels an inch: margins 18 and 48 px, pitches 264 and 96 px.
    job.labels.sideMargin = 270;
    // Label sizes are in 1440ths of an inch: 720 * 96 / 1440 = 48 px, and a pitch of 3960 gives
    // 264 px.
    job.labels.topMargin = 720;
    job.labels.pitchX = 3960;
    job.labels.pitchY = 1440;
    job.labels.columns = 3;
    job.labels.rows = 10;
    EXPECT_TRUE(prnRunDocJob(view, &job));
    Calls d = draws();
    ASSERT_EQ(d.size(), 30u);
    // Margins and pitches are subtracted from the origin 75, 50: 75 - 18 = 57 and 50 - 48 = 2.
    // Each column to the right takes off another 264, so the second is at 57 - 264 = -207.
    EXPECT_EQ(d[0], "Draw 0 57 2");
    EXPECT_EQ(d[1], "Draw 0 -207 2");
    EXPECT_EQ(d[2], "Draw 0 -471 2");
    EXPECT_EQ(d[3], "Draw 0 57 -94");
    // Labels run across and then down, so index 29 is column 2 of row 9: x = 57 - 2 * 264 = -471,
    // y = 2 - 9 * 96 = -862.
    EXPECT_EQ(d[29], "Draw 0 -471 -862");

    // A driver with two bands gets the grid in each.
    fake->calls.clear();
    fake->nextBand = true;
    // The two bands split the sheet at y = 1600, and the whole grid is drawn for both: 2 * 3 * 10
    // = 60 draws.
    fake->bands = {{0, 0, 4950, 1600}, {0, 1600, 4950, 3200}};
    job = allPages();
    job.options = kPrnOptEntireSheet;
    job.labels.columns = 3;
    job.labels.rows = 10;
    job.labels.pitchX = 3960;
    job.labels.pitchY = 1440;
    EXPECT_TRUE(prnRunDocJob(view, &job));
    EXPECT_EQ(draws().size(), 60u);
}

TEST_F(PrintRun, LargeCustomPagesPrintAsTilesLabelSheetsNever)
{
    GmHandle f = frmNew();
    // The two pages have the same size and content and differ in the paper value alone, so that
    // value decides between tiles and a single sheet. The order matters too: 50 becomes page 0 and
    // 41 page 1.
    for (int paper : {50, 41}) {
        GmHandle page = pageWith({newRect("Big", 1000)});
        {
            PgLock p(page);
            p.data()->paper = static_cast<uint8_t>(paper);
        }
        PageRect r = {0, 0, 24480, 31680};   // 17 x 22 inches
        obSetRect(page, &r);
        PageRect inner = {720, 720, 24480 - 720, 31680 - 720};
        // The call returns the page handle to go on with, so page is reassigned before the form
        // takes it.
        page = pgSetInnerRect(page, &inner);
        frmAddPage(f, page);
    }
    attach(f);
    PrintJobRec job = allPages();
    EXPECT_TRUE(prnRunDocJob(view, &job));
    // Printable 4950 x 3200 dots = 11880 x 15360 page units: 2 x 2 tiles of
    // the 23040 x 30240 inner area, each on its own sheet; the label sheet's
    // paper resets the DC.
    EXPECT_EQ(log(), (Calls{"StartDoc", "StartPage", "Draw 0 75 50", "EndPage", "StartPage",
                            "Draw 0 5025 50", "EndPage", "StartPage", "Draw 0 75 3250", "EndPage",
                            "StartPage", "Draw 0 5025 3250", "EndPage", "ResetDC", "StartPage",
                            "Draw 1 75 50", "EndPage", "EndDoc"}));
}

TEST_F(PrintRun, PairsShareASheetTheSecondToTheRightOfTheFirst)
{
    attach(formWith(3));
    PageRect r;
    obGetRect(wsGetPage(view, 0), &r);
    // The expected x of the second page rests on this width: 75 - 816 = -741. If the form helper
    // changed its page size, this would fail first and show why.
    ASSERT_EQ(r.right - r.left, 12240);   // 8.5 inches: 816 px at 96 a inch
    PrintJobRec job = allPages();
    job.options = kPrnOptPairs | kPrnOptPause;
    EXPECT_TRUE(prnRunDocJob(view, &job));
    EXPECT_EQ(log(), (Calls{"StartDoc", "StartPage", "Draw 0 75 50", "Draw 1 -741 50", "EndPage",
                            "StartPage", "Draw 2 75 50", "EndPage", "EndDoc"}));
    // One question per sheet, none after the last page.
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Page 2 spooled, continue?");
}

TEST_F(PrintRun, PrintRangeBeyondTheLastPagePrintsAll)
{
    attach(formWith(3));
    // Index 5 is past the last page, 2, so the request falls back to the whole form. The second
    // call, from 1 to 1, shows that a valid range is kept.
    EXPECT_TRUE(prnPrintRange(view, 5, -1, 1, kPrnJobPrint));
    EXPECT_EQ(draws(), (Calls{"Draw 0 75 50", "Draw 1 75 50", "Draw 2 75 50"}));
    fake->calls.clear();
    EXPECT_TRUE(prnPrintRange(view, 1, 1, 1, kPrnJobPrint));
    EXPECT_EQ(draws(), (Calls{"Draw 1 75 50"}));
}

TEST_F(PrintRun, FailuresAndTheirTexts)
{
    attach(formWith(2));
    struct Case {
        const char* what;
        void (*arrange)(FakePrinter&);
        Calls calls;
        const char* text;
    } cases[] = {
        {"no printer", [](FakePrinter& f) { f.devices.clear(); }, {}, "Printer not available"},
        {"StartDoc", [](FakePrinter& f) { f.startDocResult = 0; }, {"StartDoc", "EndDoc"},
         "Output cancelled or failed."},
        {"StartPage", [](FakePrinter& f) { f.startPageResult = -1; },
         {"StartDoc", "StartPage", "EndDoc"}, "Print page failed"},
    };
    for (const Case& c : cases) {
        FakePrinter& f = *fake;
        f.calls.clear();
        // The fake is put back to working order before each case arranges its own fault; otherwise
        // the cleared device list would also fail the cases after it.
        f.devices = {"Fake Printer", "Other Printer"};
        f.startDocResult = f.startPageResult = 1;
        c.arrange(f);
        boxes->clear();
        PrintJobRec job = allPages();
        EXPECT_FALSE(prnRunDocJob(view, &job)) << c.what;
        // With no printer nothing is called at all, while a refused StartDoc or StartPage is still
        // followed by EndDoc, not AbortDoc.
        EXPECT_EQ(log(), c.calls) << c.what;
        ASSERT_EQ(boxes->count(), 1u) << c.what;
        EXPECT_EQ(boxes->last().text, c.text) << c.what;
        // The run disables the host while it works, so a failed one must enable it again or the
        // user could not go on.
        EXPECT_TRUE(IsWindowEnabled(host)) << c.what;
        EXPECT_EQ(f.live.size(), 1u) << c.what;   // the printer IC only
    }
}

TEST_F(PrintRun, EmptyAttachedFileIsUnexpectedEnd)
{
    attach(formWith(1));
    std::string path = home->path("empty.qz");
    writeBytes(path, Bytes());
    PrintJobRec job = allPages();
    // The block holds the path with its terminator, hence size() + 1. The run takes the handle
    // over and clears the field, as checked below.
    job.attached = gmFromBytes(path.c_str(), static_cast<int32_t>(path.size() + 1));
    EXPECT_FALSE(prnRunDocJob(view, &job));
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Unexpected end of file encountered");
    EXPECT_EQ(boxes->last().caption, "Press OK button to continue");
    EXPECT_EQ(job.attached, nullptr);
    // The form's own page is out before the empty file is found, so the document still ends
    // normally although the run returns false.
    EXPECT_EQ(log(), (Calls{"StartDoc", "StartPage", "Draw 0 75 50", "EndPage", "EndDoc"}));
}

TEST_F(PrintRun, CancelInTheAbortWindowAbortsTheDocument)
{
    attach(formWith(3));
    int clicks = 0;
    // Runs inside the job, when a page ends. clicks rises on every call that finds the window, so
    // a final value of 1 also shows that no second page ended.
    fake->onEndPage = [&] {
        HWND w = ownWindow("Processing Untitled");
        if (!w || clicks++) return;
        ASSERT_TRUE(IsWindowVisible(w));
        // Posted rather than sent, so the click waits in the queue until the job handles messages,
        // after this callback has returned.
        PostMessageA(GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0);
    };
    PrintJobRec job = allPages();
    EXPECT_FALSE(prnRunDocJob(view, &job));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log(), (Calls{"StartDoc", "StartPage", "Draw 0 75 50", "EndPage", "AbortDoc"}));
    EXPECT_EQ(job.aborted, 1);
    EXPECT_EQ(ownWindow("Processing Untitled"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(host));
    // The global abort state is cleared again for the next job; job.aborted keeps the outcome for
    // the caller.
    EXPECT_FALSE(prnIsAborted());
}

TEST_F(PrintRun, ARunOfThreeJobsSharesOneAbortWindow)
{
    attach(formWith(2));
    HWND window = nullptr;
    for (int i = 0; i < 3; ++i) {
        PrintJobRec job = allPages();
        job.multi = 1;
        job.jobIndex = i;
        job.jobCount = 3;
        job.lastJob = i == 2;
        // Null for the first job, which creates the window. Later records receive that handle, and
        // the job marked lastJob closes it.
        job.abortWnd = window;
        std::string seenJob;
        // Replaced in each round because it writes to that round's seenJob. A failed ASSERT_NE
        // leaves just the lambda, and the empty seenJob then fails the text check below.
        fake->onEndPage = [&] {
            HWND w = ownWindow("Processing Untitled");
            ASSERT_NE(w, nullptr);
            char text[64] = "";
            GetDlgItemTextA(w, 201, text, sizeof text);
            seenJob = text;
            EXPECT_FALSE(IsWindowEnabled(host));
        };
        EXPECT_TRUE(prnRunDocJob(view, &job)) << i;
        // jobIndex counts from 0 and the window text from 1, so index 0 reads "Job 1 of 3".
        EXPECT_EQ(seenJob, "Job " + std::to_string(i + 1) + " of 3");
        if (i == 0) window = job.abortWnd;
        if (i < 2) {
            EXPECT_EQ(job.abortWnd, window) << i;
            EXPECT_TRUE(IsWindow(window)) << i;
            // The host stays disabled between the jobs, so the user cannot change the form halfway
            // through the run.
            EXPECT_FALSE(IsWindowEnabled(host)) << i;
        } else {
            EXPECT_EQ(job.abortWnd, nullptr);
            // The local copy of the handle is needed here, since the record's own field has been
            // cleared by now.
            EXPECT_FALSE(IsWindow(window));
            EXPECT_TRUE(IsWindowEnabled(host));
        }
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(fake->count("StartDoc"), 3);
    EXPECT_EQ(fake->count("EndDoc"), 3);
    // The window is shared, but each job still opens its own document and installs its own abort
    // procedure.
    EXPECT_EQ(fake->count("SetAbortProc"), 3);
}

TEST_F(PrintRun, DialogFromToPrintsThatRange)
{
    attach(formWith(3));
    PrintJobRec job;
    {
        // The driver goes before the run: it would take the abort window
        // for a dialog of its own.
        DialogDriver driver({DlgStep()
                                 .check(110, false)
                                 .check(112)
                                 .command(112, BN_CLICKED)
                                 .set(114, "2")
                                 .set(116, "3")
                                 .press(IDOK)});
        // This fills the record and prints nothing; prnRunDocJob does the printing once the driver
        // is gone.
        ASSERT_TRUE(prnJobFromDialog(view, &job, kPrnJobPrint));
        ASSERT_EQ(driver.seen().size(), 1u);
        EXPECT_EQ(driver.seen(0).before.caption, "Print - Fake Printer");
    }
    EXPECT_EQ(job.range, kPrnRangeFromTo);
    EXPECT_EQ(job.selectPages, prnSelectPagesCb);
    EXPECT_EQ(job.pageLabel, prnPageLabelSpec);
    EXPECT_TRUE(prnRunDocJob(view, &job));
    // Pages "2" to "3" in the dialog are indexes 1 to 2, so page 0 is not drawn.
    EXPECT_EQ(draws(), (Calls{"Draw 1 75 50", "Draw 2 75 50"}));
}

TEST_F(PrintRun, DialogCancelPrintsNothing)
{
    attach(formWith(3));
    DialogDriver driver({dlgPress(IDCANCEL)});
    // With Cancel the dialog ends the call before any printer call is made, and the result is
    // false.
    EXPECT_FALSE(prnPrintDoc(view, kPrnJobPrint, false, 0));
    EXPECT_TRUE(fake->calls.empty());
}

// Needs no fixture, as it works on the printing flag alone. It ends with the flag off because the
// state is shared with whatever runs next.
TEST(PrintBusy, BusyExactlyWhileAJobRuns)
{
    EXPECT_FALSE(prnIsBusy());
    prnSetPrinting(true);
    EXPECT_TRUE(prnIsBusy());
    prnSetPrinting(false);
    EXPECT_FALSE(prnIsBusy());
}
