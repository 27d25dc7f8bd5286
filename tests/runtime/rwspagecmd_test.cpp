// The page window's smaller commands and the record printing's helpers:
// page-and-name references, copies, the picture field's popup, the View
// Mode position text, names turned into record positions, the stop note
// and the label record steps.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include <vector>
#include "shell/envfile.h"
#include <tuple>
#include "foundation/appenv.h"
#include "foundation/map.h"
#include "runtime/plist.h"
#include "runtime/prtrecords.h"
#include "runtime/rwspagecmd.h"
#include "runtime/vmode.h"
#include "workspace/doc.h"
#include "workspace/wsscroll.h"
#include "tests/runtime/rttest_help.h"

namespace {
// Checks the page commands and record-print helpers mostly by direct calls with a null window and
// tables of cases. The copies test swaps the print service for a recorder: each job lands in
// g_jobs, and g_failAt picks the one that reports failure. PrintSeam resets that shared state and
// puts the former service back when its scope ends. RtSampleRef opens real windows over a
// temporary copy of a sample form, so that page turns and scrolling can be measured on screen.
std::vector<std::tuple<HWND, int, bool, int>> g_jobs;
// Counted from 1, since it is compared with the list's size after the job is added; -1 never
// matches, so no job fails.
int g_failAt = -1;

bool recordJob(HWND view, int kind, bool direct, int copies)
{
    // Logged before the answer is worked out, so a failing job is in the list too: with failAt 2
    // and -3 copies the list ends as {1, 1}.
    g_jobs.emplace_back(view, kind, direct, copies);
    return static_cast<int>(g_jobs.size()) != g_failAt;
}

// Holds the recorder in place for one scope. The job list and failing number are set before the
// recorder goes in, so a new scope starts with no jobs from the last one.
struct PrintSeam {
    PrintSeam(int failAt)
    {
        g_jobs.clear();
        g_failAt = failAt;
        old = rwsSetPrintService(recordJob);
    }
    ~PrintSeam() { rwsSetPrintService(old); }
    RwsPrintFn old;
};
}  // namespace

TEST(RwsPageCmd, ObjectReferences)
{
    // The first comma splits the text, so "12,a,b" gives page 12 and name "a,b". Nothing before
    // the comma counts as page 0, while a text without a comma is refused.
    const struct {
        const char* text;
        bool ok;
        int page;
        const char* name;
    } rows[] = {
        {"1,Box1", true, 1, "Box1"},   {"0,Header", true, 0, "Header"}, {"12,a,b", true, 12, "a,b"},
        {"Box1", false, 0, ""},        {"", false, 0, ""},              {",x", true, 0, "x"},
        {"123456789012345678901234,y", true, -1, "y"},
    };
    for (const auto& r : rows) {
        // No row expects -7, so a page number that was never written shows up, even where 0 is
        // expected.
        int page = -7;
        std::string name;
        EXPECT_EQ(r.ok, rwsSplitObjectRef(r.text, &page, &name)) << r.text;
        // For a refused reference only the answer is checked; the page and name in those rows are
        // fillers.
        if (!r.ok) continue;
        if (r.page >= 0) EXPECT_EQ(r.page, page) << r.text;   // -1: too long a number
        EXPECT_EQ(r.name, name) << r.text;
    }
    // A reference without a comma does nothing and answers 0.
    EXPECT_EQ(0, rwsGoToObjectRef(nullptr, gmFromStr("Box1")));
}

TEST(RwsPageCmd, CopiesMakeJobs)
{
    // Zero or more copies go out as one job carrying the count. A negative count becomes that many
    // jobs of one copy each, so -3 gives {1, 1, 1}. The first failing job ends the run with answer
    // 0.
    const struct {
        int copies, failAt;
        int answer;
        std::vector<int> jobs;   // copies of each job
    } rows[] = {
        {0, -1, 1, {0}},        {1, -1, 1, {1}},         {5, -1, 1, {5}},         {-1, -1, 1, {1}},
        {-3, -1, 1, {1, 1, 1}}, {-3, 2, 0, {1, 1}},      {-2, 1, 0, {1}},         {3, 1, 0, {3}},
    };
    for (const auto& r : rows) {
        // Made anew for each row, so every row starts with an empty job list.
        PrintSeam seam(r.failAt);
        EXPECT_EQ(r.answer, rwsPrintPages(nullptr, false, true, r.copies)) << r.copies;
        std::vector<int> copies;
        for (const auto& j : g_jobs) {
            copies.push_back(std::get<3>(j));
            EXPECT_EQ(0, std::get<1>(j));
            EXPECT_TRUE(std::get<2>(j));
        }
        EXPECT_EQ(r.jobs, copies) << r.copies << " failing at " << r.failAt;
    }
    PrintSeam seam(-1);
    // The command passes its flags on to the job: kind 1 and not direct, with a copy count of 0.
    EXPECT_EQ(1, rwsPrintCmd(nullptr, true, false));
    ASSERT_EQ(1u, g_jobs.size());
    EXPECT_EQ(1, std::get<1>(g_jobs[0]));   // fax
    EXPECT_FALSE(std::get<2>(g_jobs[0]));
    EXPECT_EQ(0, std::get<3>(g_jobs[0]));
}

TEST(RwsPageCmd, PictureFieldPopupItems)
{
    // The flag adds the view item in front. Select File... moves from index 1 to 0 but keeps id
    // 9401, so the id is what identifies a command.
    const std::vector<MenuItemDef> full = rwsPictureFieldItems(true), empty = rwsPictureFieldItems(false);
    ASSERT_EQ(2u, full.size());
    EXPECT_EQ(9400, full[0].id);
    EXPECT_STREQ("View Full Size", full[0].text);
    EXPECT_EQ(9401, full[1].id);
    EXPECT_STREQ("Select File...", full[1].text);
    ASSERT_EQ(1u, empty.size());
    EXPECT_EQ(9401, empty[0].id);
    EXPECT_STREQ("Select File...", empty[0].text);
}

TEST(VmView, PositionText)
{
    // Positions count from 0 and are shown plus one: position 6 of 7 reads "Record 7 of 7".
    const struct { int position, count; const char* text; } rows[] = {
        {0, 7, "View Mode: Record 1 of 7"}, {1, 7, "View Mode: Record 2 of 7"}, {6, 7, "View Mode: Record 7 of 7"},
        {0, 1, "View Mode: Record 1 of 1"},
    };
    for (const auto& r : rows) {
        char text[64];
        vmPositionText(r.position, r.count, text);
        EXPECT_STREQ(r.text, text);
    }
}

TEST(PrtRecords, NamesBecomePositions)
{
    // A position is the name's line in this list, counted from 0. Answers keep the order of the
    // chosen names, case is ignored ("BOB" finds bob at 4), and an unknown name holds its place as
    // -1: "R9\nR1" gives {-1, 0}.
    const std::string all = "R1\nR2\nR3\nAnn\nbob\n";
    const struct { const char* chosen; std::vector<int32_t> positions; } rows[] = {
        {"R2\nAnn\n", {1, 3}}, {"BOB", {4}}, {"R9\nR1", {-1, 0}}, {"", {}}, {"R3\r\nR1\r\n", {2, 0}},
    };
    for (const auto& r : rows) EXPECT_EQ(r.positions, prtNamesToPositions(all, r.chosen)) << r.chosen;
}

TEST(PrtRecords, StopNoteHoldsPathCountAndPosition)
{
    EXPECT_EQ("C:\\data\\order.xdb\n7\n3\n", prtStopNoteText("C:\\data\\order.xdb", 7, 3));
    // A null path still leaves its empty first line, so the two numbers stay on lines two and
    // three.
    EXPECT_EQ("\n0\n0\n", prtStopNoteText(nullptr, 0, 0));
    char path[MAX_PATH] = "";
    ASSERT_TRUE(prtStopNotePath(path));
    const std::string p = path;
    EXPECT_EQ("\\~kzprt.txt", p.substr(p.size() - 11));
    char home[MAX_PATH] = "";
    appGetHomeDir(home);
    EXPECT_EQ(std::string(home) + "\\~kzprt.txt", p);
}

TEST(PrtRecords, RecordStepsWithoutRecords)
{
    // Codes that need no record: positions, the end test, the failure words.
    EXPECT_EQ(1, prtRecordStep(nullptr, 1, 0, 0));
    EXPECT_EQ(0, prtRecordStep(nullptr, 5, 0, 0));   // an empty list: nothing to come
    EXPECT_EQ(0, prtRecordStep(nullptr, 2, 0, 0));   // nothing to read
    EXPECT_EQ(0, prtRecordStep(nullptr, 11, 0, 0));
    EXPECT_EQ(-1, prtRecordStep(nullptr, 12, 0, 0));
    // From here the calls depend on one another: 10 sets the kept position to 4, 13 reads it, 3
    // moves it on to 5, and after 4 it reads -1.
    EXPECT_EQ(1, prtRecordStep(nullptr, 10, 4, 0));
    EXPECT_EQ(4, prtRecordStep(nullptr, 13, 0, 0));
    EXPECT_EQ(1, prtRecordStep(nullptr, 3, 0, 0));
    EXPECT_EQ(5, prtRecordStep(nullptr, 13, 0, 0));
    EXPECT_EQ(0, prtRecordStep(nullptr, 4, 0, 0));
    EXPECT_EQ(-1, prtRecordStep(nullptr, 13, 0, 0));
    EXPECT_EQ(0, prtRecordStep(nullptr, 99, 0, 0));
}

namespace {
struct RtSampleRef : testing::Test {
    HWND host = nullptr, client = nullptr, doc = nullptr, view = nullptr;
    int first = kDocFirstNone;
    std::string path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Set after the setup is loaded, so a loaded zoom or flag does not decide where things
        // lie.
        envSetZoomCode(-1);
        envSetZoom(100);
        envSetFlags(0);
        host = newHost();
        ASSERT_NE(host, nullptr);
        ensureRtClasses();
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ShowWindow(host, SW_SHOW);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        // The process id keeps test runs going on at the same time from sharing one file.
        path = std::string(dir) + "rwspagecmd_sample" + std::to_string(GetCurrentProcessId()) + ".qz";
        CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
        // CopyFileA carries attributes over; a read-only sample would give a copy that DeleteFileA
        // refuses to remove.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        doc = docOpen(host, "vxkz_ws", path.c_str(), nullptr, 0, &first, false, 0);
        ASSERT_NE(doc, nullptr) << path;
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        pump();
    }
    void TearDown() override
    {
        // Also reached when SetUp stopped early, with host still null. Destroying the host takes
        // its child windows with it.
        if (IsWindow(host)) DestroyWindow(host);
        envSetFlags(0);
        appSetRuntime(0);
        DeleteFileA(path.c_str());
        // Cutting two characters drops "qz" but keeps the dot, so the name ends in ".xlg".
        DeleteFileA((path.substr(0, path.size() - 2) + "xlg").c_str());
    }
};
}  // namespace

TEST_F(RtSampleRef, PageAndNameTurnsAndScrollsTheObjectIntoView)
{
    // Scrolled far right and down first, so that Box1 lies outside the view.
    SendMessageA(view, WM_COMMAND, 182, 0);   // 200 %
    pump();
    SendMessageA(view, WM_HSCROLL, SB_BOTTOM, 0);
    SendMessageA(view, WM_VSCROLL, SB_BOTTOM, 0);
    pump();
    const POINT before = devPoint(view, 3060, 2160);
    EXPECT_EQ(1, rwsGoToObjectRef(view, gmFromStr("1,Box1")));
    pump();
    // The number in a reference is the page index itself, counted from 0: "1,Box1" leads to index
    // 1.
    EXPECT_EQ(1, wsGetCurPageIndex(view));
    // Measured again because scrolling moves the same page point to another place in the window.
    const POINT at = devPoint(view, 3060, 2160);
    RECT c;
    GetClientRect(view, &c);
    EXPECT_TRUE(PtInRect(&c, at)) << at.x << "," << at.y << " was " << before.x << "," << before.y;

    // An absent name turns the page only.
    EXPECT_EQ(0, rwsGoToObjectRef(view, gmFromStr("0,NoSuchBox")));
    pump();
    EXPECT_EQ(0, wsGetCurPageIndex(view));
}

TEST(PickLists, LinesAndShownItems)
{
    // One line for each item up to 12, so 30 items still give 12 lines.
    const struct { int items, lines; } rows[] = {{0, 0}, {1, 1}, {3, 3}, {11, 11}, {12, 12}, {30, 12}};
    for (const auto& r : rows) EXPECT_EQ(r.lines, plDropLines(r.items)) << r.items;
    // With true each item is cut at its "::"; with false it stays whole. Either way the CR LF
    // between items becomes a single LF.
    EXPECT_EQ("Red\nBlue", plDisplayItems("Red::nextpage\r\nBlue::beep", true));
    EXPECT_EQ("Red::nextpage\nBlue", plDisplayItems("Red::nextpage\r\nBlue", false));
    EXPECT_EQ("", plDisplayItems("", true));
}
