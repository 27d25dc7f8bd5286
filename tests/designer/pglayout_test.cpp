// The page layout sheet, driven as a user would: paper sizes and
// orientation, envelopes, the presentation page, custom sizes and their
// limits, margins that leave no page, a margin that is no number, the label
// page without its listing, and Cancel.
#include <commctrl.h>
#include <cstring>
#include <gtest/gtest.h>
#include "store/gw.h"
#include "tests/workspace/wstest_util.h"
#include <vector>
#include "designer/pglayout.h"
#include "designer/tmplcoll.h"
#include "foundation/appenv.h"
#include "foundation/app.h"
#include "foundation/flfile.h"
#include "foundation/lbl.h"
#include "model/fopen.h"
#include "model/obj.h"
#include "model/pg.h"
#include "model/pgnewlayout.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/ownhome.h"

namespace {
// Asked for again at each use, because the answer changes with the selected tab.
HWND layoutPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

// The edit a refusal points the user at: its whole text selected, and the
// focus in it. The focus can be read only while the sheet is the active
// window (a window of a test running beside it may hold the foreground);
// then the edit with its text selected answers.
int refusedEdit(HWND sheet, int expected)
{
    if (GetForegroundWindow() == sheet) return GetDlgCtrlID(GetFocus());
    HWND e = GetDlgItem(layoutPage(sheet), expected);
    // The start values cannot pass the test below, so a failed query does not look like a full
    // selection. An empty edit does not count either, since b must be above 0.
    DWORD a = 1, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    const bool whole = a == 0 && b > 0 && b == static_cast<DWORD>(GetWindowTextLengthA(e));
    return whole ? expected : 0;
}

// Chooses a combo box entry as a user would. CB_SETCURSEL sends no notification, so CBN_SELCHANGE
// is sent by hand; without it the page would not react to the new paper.
void pickItem(HWND page, int id, const char* text)
{
    HWND c = GetDlgItem(page, id);
    // Searches the whole list for the full text. If the text is missing, the result is -1, and
    // passing that to CB_SETCURSEL clears the selection.
    const LRESULT at = SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageA(c, CB_SETCURSEL, at, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(c));
}

void setText(HWND page, int id, const char* text) { SetDlgItemTextA(page, id, text); }

std::string pageItemText(HWND page, int id)
{
    char buf[256] = "";
    GetDlgItemTextA(page, id, buf, sizeof buf);
    return buf;
}

// One step of the script: fn works on the open sheet, then the button is pressed, OK unless stated
// otherwise.
DlgStep stepOn(std::function<void(HWND sheet)> fn, int button = IDOK)
{
    return DlgStep().run(fn).press(button);
}

// Holds one page record that the sheet edits in place. Tests that run the sheet more than once
// keep working on the same record, so each run starts from the result of the one before.
struct Sheet : testing::Test {
    GmHandle page = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        page = pgNewRecord(nullptr);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override { pgFree(page); }
    // The sheet does not return until it is closed, so the driver with its steps has to exist
    // before the call and live through it. The sheet gets the address of page, and TearDown frees
    // whatever handle stands there afterwards.
    int run(std::vector<DlgStep> steps, bool create = false, DialogDriver** keep = nullptr)
    {
        (void)keep;
        DialogDriver d(std::move(steps));
        return pgLayoutSheet(nullptr, nullptr, &page, create, nullptr);
    }
    int32_t width()
    {
        GmLock<ObjRec> r(page);
        return r->width;
    }
    int32_t height()
    {
        GmLock<ObjRec> r(page);
        return r->height;
    }
    int kind()
    {
        // Stays 0 if the attribute is not written, which is also the code expected for Letter.
        uint8_t k = 0;
        pgGetAttr(page, kPgaPaper, &k);
        return k;
    }
};
}  // namespace

TEST_F(Sheet, PaperAndOrientationGiveTheTableSizes)
{
    // Sizes are in 1/1440 inch: 8 1/2 x 1440 = 12240. Landscape swaps the sides. The metric papers
    // have sizes of their own: 297 mm converts to about 16838, but A4 is expected as 16833, so a
    // computed size would fail here.
    struct Case {
        const char* paper;
        bool landscape;
        int32_t w, h;
        int kind;
    } cases[] = {
        {"Letter 8 1/2 x 11 in", false, 12240, 15840, 0},
        {"A4 210 x 297 mm", true, 16833, 11905, 9},
        {"Legal 8 1/2 x 14 in", false, 12240, 20160, 1},
        {"B5 182 x 257 mm", true, 14572, 10317, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        MsgRecorder rec;
        const int ok = run({stepOn([&](HWND s) {
            pickItem(layoutPage(s), kPlsPaper, c.paper);
            // Set explicitly in both directions, because the record still has the orientation of
            // the previous case.
            CheckRadioButton(layoutPage(s), kPlsPortrait, kPlsLandscape, c.landscape ? kPlsLandscape : kPlsPortrait);
        })});
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(width(), c.w);
        EXPECT_EQ(height(), c.h);
        EXPECT_EQ(kind(), c.kind);
        EXPECT_EQ(rec.count(), 0u);
    }
}

TEST_F(Sheet, EnvelopeForcesLandscapeAndQuarterInchMargins)
{
    std::string left;
    bool portraitOn = true;
    const int ok = run({stepOn([&](HWND s) {
        // Portrait is checked first so that the envelope has something to override.
        CheckRadioButton(layoutPage(s), kPlsPortrait, kPlsLandscape, kPlsPortrait);
        pickItem(layoutPage(s), kPlsPaper, "Envelope #10 4 1/8 x 9 1/2 in");
        // Read while the sheet is open, since its controls are gone once OK closes it. Item 302 is
        // the left margin; 0.25 inch is the 360 units checked below.
        left = pageItemText(layoutPage(s), 302);
        portraitOn = IsWindowEnabled(GetDlgItem(layoutPage(s), kPlsPortrait)) != 0;
    })});
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(left, "0.25");
    EXPECT_FALSE(portraitOn);
    // The long side lies across: 9 1/2 x 1440 = 13680 wide and 4 1/8 x 1440 = 5940 high.
    EXPECT_EQ(width(), 13680);
    EXPECT_EQ(height(), 5940);
    PageRect m;
    pgGetMargins(page, &m);
    EXPECT_EQ(m.left, 360);
    EXPECT_EQ(m.bottom, 360);
}

TEST_F(Sheet, PresentationIsElevenByEightAndAHalfInArial24)
{
    // Changing the tab is a step of its own with no button pressed, so the sheet stays open and
    // the next step meets the new page. The second step changes nothing: the page's own defaults
    // give 11 x 1440 = 15840 by 8 1/2 x 1440 = 12240.
    const int ok = run({DlgStep().run([](HWND s) { PropSheet_SetCurSel(s, nullptr, kPlsSlide); }).press(0),
                        stepOn([](HWND) {})});
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(kind(), 42);
    EXPECT_EQ(width(), 15840);
    EXPECT_EQ(height(), 12240);
    EXPECT_TRUE(pgIsFitWindow(page));
    LOGFONTA lf;
    pgGetFont(page, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // Opened again it starts on the Presentation page; Standard Size drops
    // the fit-window mark.
    EXPECT_EQ(plsStartPage(page, false), kPlsSlide);
    // Runs on the presentation record made above, so the mark is there to be dropped.
    EXPECT_EQ(run({DlgStep().run([](HWND s) { PropSheet_SetCurSel(s, nullptr, kPlsStd); }).press(0),
                   stepOn([](HWND s) { pickItem(layoutPage(s), kPlsPaper, "Letter 8 1/2 x 11 in"); })}),
              1);
    EXPECT_FALSE(pgIsFitWindow(page));
    EXPECT_EQ(plsStartPage(page, false), kPlsStd);
}

TEST_F(Sheet, CustomSizeUpTo22InchesAndAtLeastAQuarter)
{
    // Limits in units: 22 x 1440 = 31680 is still accepted, while 22.01 gives about 31694 and is
    // refused. The minimum is 360; 0.2493 gives just under 359 and 0.2 gives 288. selected is the
    // edit the refusal must point at.
    struct Case {
        const char* w;
        const char* h;
        const char* refusal;
        int selected;
        int32_t width;
    } cases[] = {
        {"22", "10", nullptr, 0, 31680},
        {"22.01", "10", "Page width must not exceed the equivalent of 22 inches.", kPlsWidth, 0},
        {"10", "22.5", "Page height must not exceed the equivalent of 22 inches.", kPlsHeight, 0},
        {"0.2493", "10", "Page size is too small.  Minimum is 1/4 inch.", kPlsWidth, 0},
        {"5", "0.2", "Page size is too small.  Minimum is 1/4 inch.", kPlsHeight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        MsgRecorder rec;
        int focused = 0;
        std::vector<DlgStep> steps = {
            DlgStep().run([](HWND s) { PropSheet_SetCurSel(s, nullptr, kPlsCustom); }).press(0),
            stepOn([&](HWND s) {
                setText(layoutPage(s), kPlsWidth, c.w);
                setText(layoutPage(s), kPlsHeight, c.h);
            })};
        // A refusal keeps the sheet open, so a further step is needed to look at the edit and
        // cancel. An accepted size closes the sheet with OK, and that step would have nothing to
        // run on.
        if (c.refusal)
            steps.push_back(DlgStep().run([&](HWND s) { focused = refusedEdit(s, c.selected); }).press(IDCANCEL));
        const int ok = run(steps);
        if (!c.refusal) {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(width(), c.width);
            // Custom sizes are stored under paper code 255.
            EXPECT_EQ(kind(), 255);
            EXPECT_EQ(rec.count(), 0u);
            continue;
        }
        // After the refusal the sheet is left by Cancel, which is why the result is 0 although OK
        // was pressed before.
        EXPECT_EQ(ok, 0);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.last().text, c.refusal);
        EXPECT_EQ(focused, c.selected);
    }
}

TEST_F(Sheet, MarginsThatLeaveNoPageOrAreNoNumberKeepTheSheetOpen)
{
    MsgRecorder rec;
    int focused = 0;
    // All three steps run on one sheet. Margins of 5 on opposite sides take 10 inches together,
    // more than the page width, so the first OK is refused.
    const int ok = run({stepOn([](HWND s) {
                            for (int id : {300, 302, 304, 306}) setText(layoutPage(s), id, "5");
                        }),
                        stepOn([](HWND s) { setText(layoutPage(s), 302, "x"); }),
                        DlgStep().run([&](HWND s) { focused = refusedEdit(s, 302); }).press(IDCANCEL)});
    EXPECT_EQ(ok, 0);
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Page margins too large.  Please revise.");
    EXPECT_EQ(rec.boxes()[1].text, "Error in field");
    EXPECT_EQ(focused, 302);
}

TEST_F(Sheet, CancelLeavesTheRecord)
{
    // Keeps a copy of the whole record, so a change in any byte is noticed and not only in the
    // size or orientation.
    std::vector<unsigned char> before(gmSize(page));
    {
        // The lock ends with this block, so the record is not held while the sheet works on it.
        GmLock<unsigned char> p(page);
        memcpy(before.data(), p.get(), before.size());
    }
    const int ok = run({DlgStep()
                            .run([](HWND s) {
                                // Paper and orientation are both changed before Cancel, so that
                                // there is something to discard.
                                pickItem(layoutPage(s), kPlsPaper, "A3 297 x 420 mm");
                                CheckRadioButton(layoutPage(s), kPlsPortrait, kPlsLandscape, kPlsLandscape);
                            })
                            .press(IDCANCEL)});
    EXPECT_EQ(ok, 0);
    // The sizes must agree first, otherwise the comparison below could read past the shorter
    // record.
    ASSERT_EQ(gmSize(page), before.size());
    GmLock<unsigned char> p(page);
    EXPECT_EQ(memcmp(p.get(), before.data(), before.size()), 0);
}

TEST_F(Sheet, LabelPageWithoutItsListingSaysWhere)
{
    char path[kFlPathMax] = "";
    // Asks for the path the label code itself uses; the same path must appear in the message.
    // Deleting the file makes the test independent of what an earlier run left there.
    ASSERT_TRUE(lblSpecFile(path));
    DeleteFileA(path);
    MsgRecorder rec;
    // Starts at -1, so the expected 0 can only come from the combo box and not from a step that
    // never ran.
    int makers = -1;
    run({DlgStep().run([](HWND s) { PropSheet_SetCurSel(s, nullptr, kPlsLabel); }).press(0),
         DlgStep().run([&](HWND s) { makers = static_cast<int>(SendDlgItemMessageA(layoutPage(s), kPlsMaker, CB_GETCOUNT, 0, 0)); })
             .press(IDCANCEL)});
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, std::string("Could not find label listing file:\r\n") + path);
    EXPECT_EQ(makers, 0);
}

TEST_F(Sheet, TitlesAndTheTemplatePage)
{
    std::string caption;
    int pages = 0;
    // The same sheet is opened twice; the create flag, passed as true the first time only, changes
    // the caption and adds a sixth page, the one for templates.
    run({DlgStep()
             .run([&](HWND s) {
                 char t[64] = "";
                 GetWindowTextA(s, t, sizeof t);
                 caption = t;
                 // Counts the tabs, so pages that have not been opened yet are included.
                 pages = TabCtrl_GetItemCount(PropSheet_GetTabControl(s));
             })
             .press(IDCANCEL)},
        true);
    EXPECT_EQ(caption, "Create New Page");
    EXPECT_EQ(pages, 6);
    run({DlgStep()
             .run([&](HWND s) {
                 char t[64] = "";
                 GetWindowTextA(s, t, sizeof t);
                 caption = t;
                 pages = TabCtrl_GetItemCount(PropSheet_GetTabControl(s));
             })
             .press(IDCANCEL)});
    EXPECT_EQ(caption, "Change Page Layout");
    EXPECT_EQ(pages, 5);
}

TEST(SheetChecks, SmallRulesAsTables)
{
    // The two rules overlap without being equal: 10 and 40 get quarter-inch margins but do not
    // force landscape. The codes next to each range are tested as well, such as 18 and 24.
    for (int code : {19, 20, 21, 22, 23}) EXPECT_TRUE(plsForcesLandscape(code)) << code;
    for (int code : {0, 9, 10, 18, 24, 40}) EXPECT_FALSE(plsForcesLandscape(code)) << code;
    for (int code : {10, 19, 23, 40}) EXPECT_TRUE(plsQuarterMargins(code)) << code;
    for (int code : {0, 1, 9, 41, 42}) EXPECT_FALSE(plsQuarterMargins(code)) << code;
    // Opposite margins take 360 + 360 = 720. A side of 721 leaves one unit and fits, 720 leaves
    // none and does not; width and height are tested separately.
    const PageRect m = {360, 360, 360, 360};
    EXPECT_TRUE(plsMarginsFit(721, 721, &m));
    EXPECT_FALSE(plsMarginsFit(720, 15840, &m));
    EXPECT_FALSE(plsMarginsFit(12240, 720, &m));
}

TEST(NewPageSheet, CancelMakesNoPageAndOkTheChosenSize)
{
    appSetRuntime(0);
    // Connects the sheet to pgNewWithLayout. The last line of the test takes it out again, so
    // later tests do not open a sheet through that call.
    pgLayoutInstall();
    {
        MsgRecorder rec;
        DialogDriver d({dlgPress(IDCANCEL)});
        // Cancel gives a null handle, so there is no page to free in this block.
        EXPECT_EQ(pgNewWithLayout(nullptr, nullptr, "Create the First Page of the New File"), nullptr);
        EXPECT_EQ(d.seen(0).before.caption, "Create the First Page of the New File");
    }
    {
        MsgRecorder rec;
        DialogDriver d({stepOn([](HWND s) {
            pickItem(layoutPage(s), kPlsPaper, "A4 210 x 297 mm");
            CheckRadioButton(layoutPage(s), kPlsPortrait, kPlsLandscape, kPlsLandscape);
        })});
        // The new page belongs to the caller and is freed below. The lock sits in a block of its
        // own so that it ends before pgFree.
        GmHandle page = pgNewWithLayout(nullptr, nullptr);
        ASSERT_NE(page, nullptr);
        {
            GmLock<ObjRec> r(page);
            EXPECT_EQ(r->width, 16833);
            EXPECT_EQ(r->height, 11905);
        }
        pgFree(page);
    }
    pgSetLayoutSheet(nullptr);
}

namespace {
// A home folder of the test's own for the template collection, under a
// settings key of its own.
struct TemplateHome {
    // The order of members matters: home is built from dir's path, so dir must come first, and it
    // is destroyed last.
    FlTestDir dir;
    OwnHome home{dir.dir()};
    // The collection is closed before the members are destroyed, while the folder and the settings
    // still exist.
    ~TemplateHome() { tmplCloseCollection(); }
    std::string path(const char* name) const { return dir.dir() + name; }
};

bool writeTextFile(const std::string& path, const char* text)
{
    return flWriteStringFile(path.c_str(), text, false);
}

// A control that is no list box, or is missing, gives no positive count, so the loop does not run
// and the result is empty.
std::vector<std::string> listItems(HWND list)
{
    std::vector<std::string> out;
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char t[128] = "";
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t));
        out.emplace_back(t);
    }
    return out;
}
}  // namespace

// The first start makes the collection from the control file's
// [defaulttmpl] lines (a line whose file is missing is left out, other
// sections are not read); the Template page of "Create New Page" lists it,
// and the page chosen in its preview becomes the new page.
TEST(TemplateSheet, FirstStartSeedsTheCollectionAndTheChosenPageIsTheNewPage)
{
    ensureClasses();   // the design page view that previews the template's pages
    appSetRuntime(0);
    TemplateHome home;
    // Under Wine, drive Z: stands for the root of the Unix file system, so the prefix turns the
    // build's source path into one CopyFileA can open.
    const std::string sample = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/sample.qz";
    ASSERT_TRUE(CopyFileA(sample.c_str(), home.path("letters.qz").c_str(), FALSE));
    // "Elsewhere" names a file that does exist, so its absence from the list shows that the
    // section was skipped; "Gone" is in the right section, so only its missing file can keep it
    // out.
    ASSERT_TRUE(writeTextFile(home.path(kTmplControl),
                          "[other]\r\nElsewhere::letters.qz\r\n"
                          "[defaulttmpl]\r\nLetters::letters.qz\r\nGone::missing.qz\r\n"));
    MsgRecorder rec;
    ASSERT_TRUE(tmplOpenCollection(nullptr, kTmplCollection));
    EXPECT_EQ(rec.count(), 0u);
    EXPECT_TRUE(flExists(home.path(kTmplCollection).c_str()));

    // Filled by the script while the sheet is open and checked after it has closed, when the
    // controls can no longer be asked.
    std::vector<std::string> names;
    int32_t pages = 0;
    std::string shownPath;
    GmHandle page = pgNewRecord(nullptr);
    ASSERT_NE(page, nullptr);
    int answer = 0;
    {
        DialogDriver d({DlgStep()
                            .run([](HWND s) { PropSheet_SetCurSel(s, nullptr, kPlsTmpl); })
                            .press(0),
                        stepOn([&](HWND s) {
                            HWND t = layoutPage(s);
                            names = listItems(GetDlgItem(t, 101));
                            shownPath = pageItemText(t, 103);
                            // Item 102 is only the frame; the preview grid is a child window
                            // inside it and is found by its class.
                            HWND grid = FindWindowExA(GetDlgItem(t, 102), nullptr, kGwClassSimple, nullptr);
                            pages = gwGetCount(grid);
                            // Indexes start at 0, so this picks the second page of the template,
                            // the one titled "Details" below.
                            gwSetSelected(grid, 1);
                        })});
        answer = pgLayoutSheet(nullptr, nullptr, &page, true, nullptr);
    }
    EXPECT_NE(answer, 0);
    EXPECT_EQ(names, std::vector<std::string>({"Letters"}));
    // Compared without regard to case, as Windows paths are.
    EXPECT_EQ(_stricmp(shownPath.c_str(), home.path("letters.qz").c_str()), 0) << shownPath;
    // With fewer than two pages the selection of index 1 would mean nothing, so the test stops
    // here.
    ASSERT_GE(pages, 2);
    char title[64] = "";
    pgGetTitleBuf(page, title, 63);
    EXPECT_STREQ(title, "Details");
    // The title alone could have been copied; an object shows that the page's contents came along.
    EXPECT_NE(pgGetFirstObj(page), nullptr);
    pgFree(page);

    // Opened again, the collection is kept as it is: not seeded twice. (By
    // its full path: the sheet's page previews read settings of their own.)
    tmplCloseCollection();
    ASSERT_TRUE(tmplOpenCollection(nullptr, home.path(kTmplCollection).c_str()));
    // A bare window with a list box under id 101 is enough for tmplFillList, so the second look
    // needs no sheet. Destroying the parent removes the list box too.
    HWND dlg = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 10, 10, dlg, reinterpret_cast<HMENU>(101), nullptr, nullptr);
    tmplFillList(dlg);
    // One entry is the proof: seeding again would have listed "Letters" twice.
    EXPECT_EQ(listItems(GetDlgItem(dlg, 101)), std::vector<std::string>({"Letters"}));
    DestroyWindow(dlg);
    EXPECT_EQ(rec.count(), 0u) << (rec.count() ? rec.last().text : std::string());
}
