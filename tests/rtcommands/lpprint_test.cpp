// Label printing without the wizard: the 270-byte configuration record and
// its refusals, pages and cells less the margins, the text of a row, the
// sheet walk read back from a metafile's text runs, and the print run on the
// fake printer (pages, progress, abort, missing printer, failed job).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "foundation/map.h"
#include "foundation/prn.h"
#include "foundation/prnabort.h"
#include "rtcommands/lpparams.h"
#include "rtcommands/lpprint.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbtext.h"
#include "tests/foundation/fakeprinter.h"
#include "tests/foundation/prnhome.h"
#include "tests/support/labelsheet.h"
#include "tests/support/msgrecorder.h"

namespace {
// Rows of one or more quoted cells, one row per line.
GmHandle rows(const std::vector<std::string>& lines, int32_t columns = 1)
{
    // Each line gets its own CR LF, the last one too, so n strings make n rows. The caller owns
    // the handle and frees it with gmFree.
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return rptbFromText(text.c_str(), columns);
}
// The cells read "L1" to "Ln", so the texts found on a page tell which rows were drawn and in what
// order.
GmHandle numbered(int n)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("\"L" + std::to_string(i) + "\"");
    return rows(lines);
}

// A sheet of cols x rows labels of 1000 x 500 at pitches 1100 x 600.
LabelPrintParams sheet(int32_t cols, int32_t rws)
{
    LabelPrintParams p;
    lpDefaults(&p);
    // The label in column c and row r begins at (100 + 1100c, 200 + 600r), which leaves gaps of
    // 100 both ways. Only the page-unit layout is set here; p.layout keeps its default, as the
    // drawing tests need page units alone.
    p.page = LabelSheetLayout{100, 200, 1000, 500, 1100, 600, cols, rws, {0, 0}};
    return p;
}

// Copies the bytes instead of casting the pointer, so the offset need not suit the alignment of
// the type. Nothing checks the range: at + 2 must lie within b.
int16_t i16(const std::vector<uint8_t>& b, size_t at)
{
    int16_t v;
    memcpy(&v, &b[at], 2);
    return v;
}
// The same for four bytes: at + 4 must lie within b.
int32_t i32(const std::vector<uint8_t>& b, size_t at)
{
    int32_t v;
    memcpy(&v, &b[at], 4);
    return v;
}

// The text runs of a metafile, in the order drawn.
int CALLBACK collectText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM lp)
{
    auto* v = reinterpret_cast<std::vector<std::string>*>(lp);
    if (r->iType == EMR_EXTTEXTOUTW) {
        // offString counts bytes from the start of the record, and the text need not end in a NUL,
        // so its length comes from nChars alone. Each wide character is cut to one byte, which
        // suits the plain ASCII labels used here.
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
        const wchar_t* w = reinterpret_cast<const wchar_t*>(reinterpret_cast<const uint8_t*>(r) + t->emrtext.offString);
        std::string s;
        for (DWORD i = 0; i < t->emrtext.nChars; ++i) s += static_cast<char>(w[i]);
        v->push_back(s);
    } else if (r->iType == EMR_EXTTEXTOUTA) {
        const auto* t = reinterpret_cast<const EMREXTTEXTOUTA*>(r);
        v->push_back(std::string(reinterpret_cast<const char*>(r) + t->emrtext.offString, t->emrtext.nChars));
    }
    // Zero would end the enumeration at this record and lose the runs after it.
    return 1;
}
std::vector<std::string> textRuns(HENHMETAFILE mf)
{
    std::vector<std::string> out;
    // No DC is needed because the callback only reads the records and plays none of them.
    EnumEnhMetaFile(nullptr, mf, collectText, &out, nullptr);
    return out;
}

// Calls prnFree when the scope ends, also when a failed ASSERT leaves the test early. Declare it
// after PrnHome and FakePrinter: locals are destroyed in reverse order, so the printing code is
// shut down while the fake is still there. Copying is barred, since a copy would call prnFree a
// second time.
struct PrnStarted {
    PrnStarted() = default;
    PrnStarted(const PrnStarted&) = delete;
    PrnStarted& operator=(const PrnStarted&) = delete;
    ~PrnStarted() { prnFree(); }
};
}  // namespace

// The fields get values that differ from one another, so a field written at a wrong offset shows
// up as a wrong number.
TEST(LabelConfig, TheRecordHoldsEveryFieldAtItsOffset)
{
    LabelPrintParams p;
    lpDefaults(&p);
    EXPECT_EQ(kLpModePrint, p.mode);
    EXPECT_EQ(9, p.align);
    EXPECT_EQ(10, lpFontPoints(&p.font));
    p.mode = kLpModePreview;
    p.margins[0] = 11;
    p.margins[3] = 44;
    p.align = kLpAlignRight | kLpAlignBottom;
    p.borderStyle = 0x0102;
    p.borderValue = 77;
    p.layout = testLabelSheet();
    GmHandle h = lpMakeRecord(&p);
    ASSERT_NE(h, nullptr);
    // Only a lower bound is checked for the block; the exact length is the one the record states
    // about itself at offset 0.
    ASSERT_GE(gmSize(h), 270u);
    std::vector<uint8_t> b(270);
    {
        GmLock<uint8_t> l(h);
        memcpy(b.data(), l.get(), 270);
    }
    EXPECT_EQ(270, i32(b, 0));
    EXPECT_EQ(160, i16(b, 4));
    EXPECT_EQ(2, i16(b, 6));
    // The font begins at 8 with its height: 10 points of 20 units each, negative as a character
    // height. The face name lies 28 bytes into a LOGFONTA, hence 36, and the 60 bytes of the font
    // end at 68, where the margins begin.
    EXPECT_EQ(-200, i32(b, 8));
    EXPECT_EQ("Arial", std::string(reinterpret_cast<const char*>(&b[36])));
    EXPECT_EQ(11, i32(b, 68));
    EXPECT_EQ(44, i32(b, 80));
    // Right and bottom together make the word 18; the default checked above was 9.
    EXPECT_EQ(18, i16(b, 84));
    EXPECT_EQ(0x0102, i16(b, 86));
    EXPECT_EQ(77, i32(b, 88));
    // The sheet layout states its own length first. It begins at 92, and 92 + 178 = 270, so it
    // runs to the end of the record.
    EXPECT_EQ(178, i32(b, 92));
    EXPECT_EQ(3, i32(b, 92 + 56));
    // Read back: the page-unit layout is computed again.
    LabelPrintParams q;
    lpDefaults(&q);
    ASSERT_TRUE(lpFromRecord(b.data(), 270, &q));
    EXPECT_EQ(kLpModePreview, q.mode);
    EXPECT_EQ(18, q.align);
    EXPECT_EQ(3, q.page.columns);
    EXPECT_EQ(10, q.page.rows);
    // There are 1440 page units to the inch: 2.625 x 1440 = 3780 and 2.75 x 1440 = 3960. p.page
    // was never set from the test sheet, so these numbers can only come from the inches held in
    // the layout.
    EXPECT_EQ(3780, q.page.labelWidth);   // 2.625 inches
    EXPECT_EQ(1440, q.page.labelHeight);
    EXPECT_EQ(3960, q.page.pitchX);       // 2.75 inches
    gmFree(h);
}

// Each case spoils one thing in a sound record, so a refusal can be put down to that one check.
// The sound case guards against a reader that refuses everything.
TEST(LabelConfig, RecordsThatAreNotConfigurationsAreRefused)
{
    LabelPrintParams p;
    lpDefaults(&p);
    p.layout = testLabelSheet();
    LpConfRec good;
    lpToRecord(&p, &good);
    // held is the byte count told to the reader. The "short" case changes nothing in the record
    // itself and only claims 269 bytes instead of 270.
    struct Case {
        const char* what;
        std::function<void(LpConfRec*)> damage;
        int32_t held;
    } cases[] = {
        {"sound", [](LpConfRec*) {}, 270},
        {"short", [](LpConfRec*) {}, 269},
        {"length word", [](LpConfRec* r) { r->length = 271; }, 270},
        {"type", [](LpConfRec* r) { r->type = 161; }, 270},
        {"face without NUL", [](LpConfRec* r) { memset(r->font.lfFaceName, 'A', sizeof r->font.lfFaceName); }, 270},
        {"columns", [](LpConfRec* r) { r->layout.columns = 101; }, 270},
        {"layout length", [](LpConfRec* r) { r->layout.length = 100; }, 270},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b(280, 0);
        // A fresh copy for each case, so that the damage of one does not carry over into the next.
        LpConfRec r = good;
        c.damage(&r);
        memcpy(b.data(), &r, sizeof r);
        LabelPrintParams q;
        lpDefaults(&q);
        // 7 is a marker: a refused record must leave the caller's parameters as they were, so it
        // must still be there afterwards.
        q.mode = 7;
        const bool ok = lpFromRecord(b.data(), c.held, &q);
        EXPECT_EQ(std::string(c.what) == "sound", ok) << c.what;
        if (!ok) EXPECT_EQ(7, q.mode) << c.what;
    }
}

TEST(LabelRun, PagesCellsAndRowTexts)
{
    // The page count is the items divided by the labels on a sheet, rounded up: 7 on 2 x 3 takes 2
    // pages, 6 takes 1, and 31 on 3 x 10 takes 2. A sheet without columns or rows gives 0 pages,
    // not a division by zero.
    const struct {
        int32_t items, cols, rows, pages;
    } cases[] = {{7, 2, 3, 2}, {6, 2, 3, 1}, {0, 2, 3, 0}, {5, 0, 3, 0}, {5, 2, 0, 0}, {31, 3, 10, 2}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        LabelSheetLayout l = {0, 0, 10, 10, 10, 10, c.cols, c.rows, {0, 0}};
        EXPECT_EQ(c.pages, lpPageCount(c.items, &l)) << c.items << " on " << c.cols << "x" << c.rows;
    }
    LabelPrintParams p = sheet(2, 3);
    p.margins[0] = 10;
    p.margins[1] = 20;
    p.margins[2] = 30;
    p.margins[3] = 40;
    RECT r;
    ASSERT_TRUE(lpCellRect(&p, 1, 2, &r));
    // Column and row count from 0, and the margins run left, top, right, bottom. The label starts
    // at 100 + 1100 = 1200 and 200 + 2 x 600 = 1400. Its inner edges are therefore 1200 + 10, 1400
    // + 20, 1200 + 1000 - 30 and 1400 + 500 - 40.
    EXPECT_EQ(1210, r.left);
    EXPECT_EQ(1420, r.top);
    EXPECT_EQ(2170, r.right);
    EXPECT_EQ(1860, r.bottom);
    // On a sheet of two columns the last index is 1, so column 2 is refused.
    EXPECT_FALSE(lpCellRect(&p, 2, 0, &r));
    // Three cells in one row make one label, not three: the walk counts one item and puts the
    // cells on lines of their own.
    GmHandle data = rows({"\"A\"\t\"B\"\t\"C\""}, 3);
    ASSERT_NE(data, nullptr);
    LpWalk walk(data);
    EXPECT_EQ(1, walk.count());
    std::string text;
    ASSERT_TRUE(walk.next(&text));
    EXPECT_EQ("A\nB\nC", text);
    EXPECT_FALSE(walk.next(&text));
    gmFree(data);
}

TEST(LabelRun, SevenRowsOnATwoByThreeSheetWalkSixThenOne)
{
    GmHandle data = numbered(7);
    LabelPrintParams p = sheet(2, 3);
    // One walk serves both sheets. lpDrawSheet goes on from where the walk stands, which is why
    // the second sheet begins with L7; a new walk per page would draw L1 to L6 again.
    LpWalk walk(data);
    std::vector<std::vector<std::string>> pages;
    for (int n = 0; n < lpPageCount(walk.count(), &p.page); ++n) {
        // With no file name the metafile is kept in memory. CloseEnhMetaFile turns the DC into a
        // handle that must be deleted once its texts are read.
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        SetMapMode(dc, MM_TEXT);
        // A null band draws the whole sheet.
        lpDrawSheet(dc, &walk, &p, nullptr);
        HENHMETAFILE mf = CloseEnhMetaFile(dc);
        pages.push_back(textRuns(mf));
        DeleteEnhMetaFile(mf);
    }
    ASSERT_EQ(2u, pages.size());
    EXPECT_EQ((std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6"}), pages[0]);
    EXPECT_EQ(std::vector<std::string>{"L7"}, pages[1]);
    gmFree(data);
}

TEST(LabelRun, OnlyTheLabelsMeetingTheBandAreDrawn)
{
    GmHandle data = numbered(6);
    LabelPrintParams p = sheet(2, 3);
    LpWalk walk(data);
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    // The rows of labels lie at y 200-700, 800-1300 and 1400-1900. The first ends just where the
    // band begins and is still left out, so touching edges do not count as meeting.
    const RECT band = {0, 700, 5000, 1300};   // the second row only
    lpDrawSheet(dc, &walk, &p, &band);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    EXPECT_EQ((std::vector<std::string>{"L3", "L4"}), textRuns(mf));
    DeleteEnhMetaFile(mf);
    // The walk has passed all six rows although only two were drawn: labels outside the band use
    // up their rows too. Without that, L1 and L2 would land in the second row of labels.
    EXPECT_TRUE(walk.done());
    gmFree(data);
}

TEST(LabelPrint, SevenRowsPrintOnTwoPages)
{
    PrnHome home;
    FakePrinter printer;
    PrnStarted started;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    MsgRecorder boxes;
    GmHandle data = numbered(7);
    LabelPrintParams p = sheet(2, 3);
    EXPECT_EQ(1, lpPrintLabels(nullptr, data, &p));
    EXPECT_EQ((std::vector<std::string>{"StartDoc", "StartPage", "EndPage", "StartPage", "EndPage", "EndDoc"}),
              [&] {
                  std::vector<std::string> jobs;
                  // The abort procedure is left out of the comparison, so the test fixes the order
                  // of document and page calls but not the place where that procedure is set.
                  for (const std::string& c : printer.calls)
                      if (c != "SetAbortProc") jobs.push_back(c);
                  return jobs;
              }());
    ASSERT_EQ(1u, printer.docNames.size());
    EXPECT_EQ("Print Label", printer.docNames[0]);
    EXPECT_EQ(0u, boxes.realBoxes());
    gmFree(data);
}

// The fake's DCs draw at the screen's 96 dots an inch while its printable
// offset is 75 by 50 dots: the first band begins at page (1125, 750). This
// sheet of 2 x 3 labels of 1000 x 1000 at pitches 1100 x 2000 lies clear of
// it, from (1500, 1500); its rows of labels lie at device y 50-117,
// 183-250 and 317-383.
LabelPrintParams printSheet()
{
    LabelPrintParams p;
    lpDefaults(&p);
    // At 96 dots an inch a dot is 15 page units. The first row of labels thus starts at 1500 / 15
    // - 50 = dot 50 and ends at 2500 / 15 - 50, about 117.
    p.page = LabelSheetLayout{1500, 1500, 1000, 1000, 1100, 2000, 2, 3, {0, 0}};
    return p;
}

// What the fake printer recorded, in the order drawn.
std::vector<std::string> printedRuns(const FakePrinter& printer)
{
    std::vector<std::string> runs;
    for (HENHMETAFILE mf : printer.pictures)
        for (const std::string& r : textRuns(mf)) runs.push_back(r);
    return runs;
}

TEST(LabelPrint, OneBandPerPageDrawsEachRowOnce)
{
    PrnHome home;
    FakePrinter printer;
    // Set before the run, because printedRuns reads the texts from the pictures kept while
    // printing.
    printer.keepPictures = true;
    PrnStarted started;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    MsgRecorder boxes;
    GmHandle data = numbered(7);
    LabelPrintParams p = printSheet();
    EXPECT_EQ(1, lpPrintLabels(nullptr, data, &p));
    EXPECT_EQ(2, printer.count("StartPage"));
    // The list is compared as a whole, so a label drawn twice or left out fails the test as surely
    // as a wrong order does.
    EXPECT_EQ((std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6", "L7"}), printedRuns(printer));
    gmFree(data);
}

TEST(LabelPrint, EveryBandOfASheetDrawsThatSheetsLabels)
{
    PrnHome home;
    FakePrinter printer;
    printer.keepPictures = true;
    // A dot is 15 page units, so the edge between the bands at dot 350 lies at 750 + 350 x 15 =
    // 6000. It falls in the gap between the first and second rows of labels, and no label is cut
    // by it.
    printer.nextBand = true;
    // The bands in page units: y 750 to 6000, and 6000 on. The sheet's
    // rows lie at 1500-3000, 6500-8000 and 11500-13000, its columns right of
    // the printable offset: the first band of each page holds the first row
    // of labels only.
    printer.bands = {RECT{0, 0, 2550, 350}, RECT{0, 350, 2550, 3200}};
    PrnStarted started;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    MsgRecorder boxes;
    GmHandle data = numbered(12);
    LabelPrintParams p = sheet(2, 3);
    p.page = LabelSheetLayout{1500, 1500, 1000, 1500, 1100, 5000, 2, 3, {0, 0}};
    EXPECT_EQ(1, lpPrintLabels(nullptr, data, &p));
    // Two pages for 12 labels although four bands are drawn. A band that does not begin the page
    // must start again from the first label of its sheet, as drawing the band before has already
    // moved the walk past all six.
    EXPECT_EQ(2, printer.count("StartPage"));
    EXPECT_EQ(1, printer.count("EndDoc"));
    // Page 1: the top band draws rows 1 and 2, the band below rows 3 to 6;
    // page 2 goes on with rows 7 to 12 the same way.
    EXPECT_EQ((std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11", "L12"}),
              printedRuns(printer));
    gmFree(data);
}

TEST(LabelPrint, AbortOnPageTwoOfThreeEndsWithAbortDoc)
{
    PrnHome home;
    FakePrinter printer;
    // 13 labels on sheets of six need three pages. The flag goes up as the second page ends, so
    // the run must notice it before a third StartPage and close the job with AbortDoc in place of
    // EndDoc.
    printer.onEndPage = [&] {
        if (printer.count("EndPage") == 2) prnSetAborted(true);
    };
    PrnStarted started;
    ASSERT_TRUE(prnStart(nullptr, nullptr));
    MsgRecorder boxes;
    GmHandle data = numbered(13);
    LabelPrintParams p = sheet(2, 3);
    EXPECT_EQ(0, lpPrintLabels(nullptr, data, &p));
    EXPECT_EQ(2, printer.count("StartPage"));
    EXPECT_EQ(1, printer.count("AbortDoc"));
    EXPECT_EQ(0, printer.count("EndDoc"));
    // The abort flag belongs to no single job or printer object, so it is cleared here to keep it
    // from later tests.
    prnSetAborted(false);
    gmFree(data);
}

// Each block has its own fake printer, started state and recorder, all gone before the next block
// begins. The rows and parameters are shared, since they stay the caller's after a failed run.
TEST(LabelPrint, MissingPrinterAndFailedJobSayWhy)
{
    PrnHome home;
    GmHandle data = numbered(2);
    LabelPrintParams p = sheet(2, 3);
    {
        FakePrinter printer;
        printer.hasPrinter = false;
        printer.defaultDevice = "";
        PrnStarted started;
        // The result is not asserted: there is no printer to start with, and the message must come
        // from lpPrintLabels.
        prnStart(nullptr, nullptr);
        MsgRecorder boxes;
        EXPECT_EQ(0, lpPrintLabels(nullptr, data, &p));
        ASSERT_EQ(1u, boxes.realBoxes());
        EXPECT_EQ("Printer not available", boxes.last().text);
    }
    {
        FakePrinter printer;
        printer.startDocResult = 0;
        PrnStarted started;
        ASSERT_TRUE(prnStart(nullptr, nullptr));
        MsgRecorder boxes;
        EXPECT_EQ(0, lpPrintLabels(nullptr, data, &p));
        ASSERT_EQ(1u, boxes.realBoxes());
        EXPECT_EQ("Unable to start print job", boxes.last().text);
    }
    {
        FakePrinter printer;
        // The job has been started by the time StartPage fails, so it still has to be closed; the
        // test expects EndDoc for that, next to the single message.
        printer.startPageResult = 0;
        PrnStarted started;
        ASSERT_TRUE(prnStart(nullptr, nullptr));
        MsgRecorder boxes;
        EXPECT_EQ(0, lpPrintLabels(nullptr, data, &p));
        ASSERT_EQ(1u, boxes.realBoxes());
        EXPECT_EQ("Printing label failed.", boxes.last().text);
        EXPECT_EQ(1, printer.count("EndDoc"));
    }
    gmFree(data);
}
