// The field-match search: reading "dbsrhfld" arguments, the search over a
// database, the command with and without showing its hits, and the
// "Field Data-Match Search" dialog.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/prgstep.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/fms.h"
#include "rtdatabase/srhtextdlg.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// The two lists run in step: values[i] belongs to names[i].
struct Parsed {
    std::vector<std::string> names;
    std::vector<std::string> values;   // "<none>" for an empty value
};

// Copies the criteria into plain strings and frees them, so the tables below can compare without
// owning handles. It also checks that each parsed criterion starts out ignoring case.
Parsed parse(const char* text)
{
    Parsed p;
    int32_t n = 0;
    FieldCriterion* c = fmsParseCriteria(text, &n);
    for (int32_t i = 0; i < n; ++i) {
        p.names.push_back(c[i].name);
        p.values.push_back(c[i].value ? GmLock<char>(c[i].value).get() : "<none>");
        EXPECT_EQ(0, c[i].matchCase);
    }
    fmsFreeCriteria(c, n);
    return p;
}

using Texts = std::vector<std::string>;

TEST(FmsParse, PairsAreReadUpToTheFirstMalformedOne)
{
    struct Case {
        const char* text;
        Texts names;
        Texts values;
    };
    // A name may have 31 characters. One of 32 is malformed and, as the first pair, leaves nothing
    // at all.
    const std::string longName(32, 'N');
    const std::string exact(31, 'N');
    const std::string longText = longName + "=1";
    const std::string exactText = "A=1, " + exact + "=2";
    // Pairs read before the malformed one are kept and the rest is dropped, even if well formed:
    // in "Name=a, =b, Qty=3" Qty is lost. A comma inside quotes belongs to the value, a name with
    // a blank inside is malformed, and an empty value is allowed and stored as null.
    const Case cases[] = {
        {"Name=\"Smith, J\",Qty=2", {"Name", "Qty"}, {"Smith, J", "2"}},
        {" Name = Smith , Qty= 2 ", {"Name", "Qty"}, {"Smith", "2"}},
        {"Name=\"a\" , Qty=3", {"Name", "Qty"}, {"a", "3"}},
        {"Name=, Qty=3", {"Name", "Qty"}, {"<none>", "3"}},
        {"Name=a, Qty", {"Name"}, {"a"}},
        {"Name=a, My Field=b", {"Name"}, {"a"}},
        {"Name=a, =b, Qty=3", {"Name"}, {"a"}},
        {"Name=a, Qty=\"open", {"Name"}, {"a"}},
        {longText.c_str(), {}, {}},
        {exactText.c_str(), {"A", exact}, {"1", "2"}},
        {"", {}, {}},
        {"no pairs at all", {}, {}},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.text);
        EXPECT_EQ(c.names, p.names) << c.text;
        EXPECT_EQ(c.values, p.values) << c.text;
    }
}

TEST(FmsParse, SwitchesChooseTheDatabaseAndWhetherHitsShow)
{
    struct Case {
        const char* text;
        bool ok;
        bool second;
        bool quiet;
        const char* path;
        const char* rest;
    };
    // Switch letters work in either case and can be joined, as in -SC. An unknown one such as -Z
    // is skipped. -DB needs its path in closed parentheses, whose outer blanks are trimmed, and
    // switches with no criteria after them fail.
    const Case cases[] = {
        {"Name=Smith", true, false, false, "", "Name=Smith"},
        {"-C Name=Smith", true, false, true, "", "Name=Smith"},
        {"-c Name=Smith", true, false, true, "", "Name=Smith"},
        {"-S Name=Smith", true, true, false, "", "Name=Smith"},
        {"-SC Name=Smith", true, true, true, "", "Name=Smith"},
        {"-DB(c:\\x.xdb) Name=Smith", true, false, false, "c:\\x.xdb", "Name=Smith"},
        {"-DB( c:\\x.xdb ) Name=Smith", true, false, false, "c:\\x.xdb", "Name=Smith"},
        {"-C -DB(c:\\y.xdb) Qty=2", true, false, true, "c:\\y.xdb", "Qty=2"},
        {"-Z Name=Smith", true, false, false, "", "Name=Smith"},
        {"-DB Name=Smith", false, false, false, "", nullptr},
        {"-DB(c:\\x.xdb Name=Smith", false, false, false, "", nullptr},
        {"-C", false, false, true, "", nullptr},
        {"-DB(c:\\x.xdb)", false, false, false, "c:\\x.xdb", nullptr},
    };
    for (const Case& c : cases) {
        FmsArgs a;
        EXPECT_EQ(c.ok, fmsParseArgs(c.text, &a)) << c.text;
        // After a failure the other outputs are not compared, so those columns in the failing rows
        // check nothing.
        if (!c.ok) continue;
        EXPECT_EQ(c.second, a.second) << c.text;
        EXPECT_EQ(c.quiet, a.quiet) << c.text;
        EXPECT_STREQ(c.path, a.path) << c.text;
        EXPECT_STREQ(c.rest, a.rest) << c.text;
    }
}

TEST(FmsParse, APathOverTheLimitIsCut)
{
    // 400 characters are cut to 259, MAX_PATH less the terminator. The arguments still count as
    // good, so a path that is too long is shortened rather than refused.
    const std::string text = "-DB(" + std::string(400, 'p') + ") Name=a";
    FmsArgs a;
    ASSERT_TRUE(fmsParseArgs(text.c_str(), &a));
    EXPECT_EQ(static_cast<size_t>(MAX_PATH - 1), strlen(a.path));
}

TEST(FmsParse, NumbersFollowTheNumberSyntax)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The whole text must be one number. Blanks around it are accepted, but a second number or a
    // trailing letter makes it fail.
    const Case cases[] = {{"2", true, 2}, {" -15.5 ", true, -15.5}, {"1e3", true, 1000}, {"+7", true, 7},
                          {"abc", false, 0}, {"1 2", false, 0}, {"", false, 0}, {"3x", false, 0}};
    for (const Case& c : cases) {
        // A value none of the rows expects, so a reader that reports success without storing a
        // number is caught.
        double v = -99;
        EXPECT_EQ(c.ok, fmsReadNumber(c.text, &v)) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(c.value, v) << c.text;
        }
    }
}

// Fixture with a small database written anew for each test, so no test sees what another one did
// to the file.
class FmsDb : public ::testing::Test {
protected:
    void SetUp() override { srhtest::writeDb(path_, srhtest::searchRecords()); }
    // Runs one search from criteria text to the names of the hits. The names are read from the
    // result block before it is freed, and with no hits the block isn't read at all.
    Texts find(const char* criteria)
    {
        int32_t n = 0;
        FieldCriterion* c = fmsParseCriteria(criteria, &n);
        GmHandle out = nullptr;
        const int32_t hits = fmsSearch(path_.c_str(), c, n, &out);
        fmsFreeCriteria(c, n);
        const Texts names = hits ? srhtest::namesOf(path_, out, hits) : Texts();
        gmFree(out);
        return names;
    }
    // Must stay before path_: members are initialised in the order they are declared, and path_ is
    // built from dir_.
    rdbtest::RdbDir dir_;
    std::string path_ = dir_ + "fms.xdb";
};

TEST_F(FmsDb, CriteriaMatchWholeValuesOfTheirFields)
{
    struct Case {
        const char* criteria;
        Texts hits;
    };
    // Text matches by whole words rather than by the whole value: Wagon finds "Red Wagon", while
    // Smith doesn't find "Smithson". Criteria are joined with "and", so Name=Wagon with Qty=16
    // finds nothing although the name fits. Where a criterion can't be used, its place in the list
    // can decide whether the search fails or passes over it.
    const Case cases[] = {
        {"Name=Smithson", {"Smithson"}},
        {"Name=SMITHSON", {"Smithson"}},
        {"Name=Smith", {}},                          // the deleted record is never seen
        {"Qty=15", {"Red Wagon"}},
        {"Qty=15.7", {"Red Wagon"}},                 // integer parts compared
        {"Qty= 9 ", {"avenue"}},
        {"Qty=abc", {}},                             // not a number: the criterion fails
        {"Name=Wagon, Qty=15", {"Red Wagon"}},
        {"Name=Wagon, Qty=16", {}},
        {"Nope=1", {}},                              // no such field: fails
        {"Name=Smithson, Nope=x", {}},
        {"Amount=15", {}},                           // a kind not compared: as the first, fails
        {"Name=Smithson, Amount=99", {"Smithson"}},  // later, passed over
        {"Name=", {}},                               // text criterion without a text
        {"Qty=15, Name=", {"Red Wagon"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hits, find(c.criteria)) << c.criteria;
}

TEST_F(FmsDb, CaseSensitiveCriteriaCompareBytes)
{
    int32_t n = 0;
    FieldCriterion* c = fmsParseCriteria("Name=smithson", &n);
    ASSERT_EQ(1, n);
    // Set by hand, since the parser leaves each criterion ignoring case.
    c[0].matchCase = 1;
    // A null result pointer is accepted when only the number of hits is wanted.
    EXPECT_EQ(0, fmsSearch(path_.c_str(), c, n, nullptr));
    // The criterion owns its value, so the old text is freed before a new one takes its place.
    // fmsFreeCriteria then frees the new one.
    gmFree(c[0].value);
    c[0].value = gmFromStr("Smithson");
    EXPECT_EQ(1, fmsSearch(path_.c_str(), c, n, nullptr));
    // The search writes the place of the found field back into the criterion.
    EXPECT_EQ(1, c[0].fieldIndex >= 0);
    fmsFreeCriteria(c, n);
}

TEST_F(FmsDb, ANumberIsFilledFromTheValueText)
{
    int32_t n = 0;
    FieldCriterion* c = fmsParseCriteria("Qty=21.5", &n);
    ASSERT_EQ(1, n);
    EXPECT_EQ(1, fmsSearch(path_.c_str(), c, n, nullptr));
    // The fraction is kept here, although the comparison itself uses only the integer parts.
    EXPECT_DOUBLE_EQ(21.5, c[0].number);
    EXPECT_EQ(2, c[0].fieldIndex);
    fmsFreeCriteria(c, n);
}

TEST_F(FmsDb, NoDatabaseFindsNothing)
{
    int32_t n = 0;
    FieldCriterion* c = fmsParseCriteria("Name=Smithson", &n);
    // A made-up non-null handle, there to show that the search sets the result to null when the
    // database can't be opened. It must never be locked or freed.
    GmHandle out = reinterpret_cast<GmHandle>(1);
    EXPECT_EQ(0, fmsSearch((dir_ + "none.xdb").c_str(), c, n, &out));
    EXPECT_EQ(nullptr, out);
    fmsFreeCriteria(c, n);
}

using namespace dbutest;

// Two rows hold the same customer in different case. Ignoring case finds both, and the note n3
// then narrows them to the third.
std::vector<Row> orderRows()
{
    return {{"First", "Harbour", "3", "n1"}, {"Second", "Alder", "4", "n2"}, {"Third", "harbour", "5", "n3"}};
}

// Fixture for the command and the dialog, with an open order window on a three-row database. The
// recorder answers message boxes, which would otherwise wait for a user.
class FmsCommand : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Goes from the last view to the first, so the positions still to be visited stay valid as
        // the list shrinks. This runs before the members are destroyed, while the database is
        // still there.
        for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
    }
    DbHooks hooks;
    OrderDb db{orderRows()};
    MsgRecorder boxes;
};

TEST_F(FmsCommand, QuietSearchGivesTheHitCountAndShowsNothing)
{
    // Starts at a count no search can give, so the check below shows that the command stored one.
    int32_t hits = -1;
    EXPECT_EQ(1, fmsCommand(db.view, "-C Customer=Harbour", &hits));
    EXPECT_EQ(2, hits);
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ(0, dvListCount());
}

TEST_F(FmsCommand, ShownHitsBecomeTheRowsOfADataView)
{
    int32_t hits = 0;
    EXPECT_EQ(1, fmsCommand(db.view, "Customer=Alder", &hits));
    EXPECT_EQ(1, hits);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Found 1 records, displayed in the DataView window.\r\nYou can double-click the record number to "
              "import the record.",
              boxes.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), boxes.last().type & MB_ICONMASK);
    // The command doesn't return the view it opened, so the test looks it up by the database path.
    HWND v = dvFindByDbPath(db.path.c_str());
    ASSERT_NE(nullptr, v);
    int32_t rows = 0;
    GmHandle order = dvGetRowOrder(v, &rows);
    ASSERT_EQ(1, rows);
    // Row order holds record positions counted from 0, so Alder, the second record, is 1.
    EXPECT_EQ(1, GmLock<int32_t>(order).get()[0]);
    // Marks that the view shows only some of the records, here one of three.
    EXPECT_TRUE(dvGetFlags(v) & kDvRowSubset);
}

TEST_F(FmsCommand, NoHitsSaySo)
{
    int32_t hits = -1;
    // The return value says that the command ran, not that it found something: 1 with a hit count
    // of 0.
    EXPECT_EQ(1, fmsCommand(db.view, "Customer=Nobody", &hits));
    EXPECT_EQ(0, hits);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Did not find any records matching the criteria.", boxes.last().text);
    EXPECT_EQ(0, dvListCount());
}

TEST_F(FmsCommand, ANamedDatabaseIsSearched)
{
    rdbtest::RdbDir other;
    const std::string path = other + "named.xdb";
    srhtest::writeDb(path, srhtest::searchRecords());
    // The order database has no Name field, so a hit can only come from the file given with -DB,
    // even though the order window is passed too.
    const std::string args = "-C -DB(" + path + ") Name=Wagon";
    int32_t hits = 0;
    EXPECT_EQ(1, fmsCommand(db.view, args.c_str(), &hits));
    EXPECT_EQ(1, hits);
}

TEST_F(FmsCommand, MalformedArgumentsAnswerZeroSilently)
{
    // In order: a -DB without a path, a switch without criteria, an unclosed parenthesis, an empty
    // text, and a text without '='. Each must also set the hit count back to 0 and show no box.
    const char* bad[] = {"-DB Customer=Harbour", "-C", "-DB(", "", "Customer Harbour"};
    for (const char* a : bad) {
        int32_t hits = -1;
        EXPECT_EQ(0, fmsCommand(db.view, a, &hits)) << a;
        EXPECT_EQ(0, hits) << a;
    }
    int32_t hits = -1;
    // The criteria are good here, but without a window and without -DB there is nothing to search.
    EXPECT_EQ(0, fmsCommand(nullptr, "Customer=Harbour", &hits));   // no database at all
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(FmsCommand, TheDialogTurnsFilledRowsIntoCriteria)
{
    // Controls go by row: 101 and 111 are the field and value of the first, 102 and 112 of the
    // second, 103, 113 and 123 of the third, the last being its case box. The second row has a
    // value but no field, so it is dropped and two criteria remain.
    DialogDriver d({DlgStep()
                        .selectText(101, "Customer")
                        .set(111, "harbour")
                        .selectText(103, "Note")
                        .check(123)
                        .set(113, "n3")
                        .set(112, "no field chosen")
                        .press(IDOK)});
    int32_t n = 0;
    FieldCriterion* c = fmsDialog(nullptr, db.path.c_str(), &n, nullptr);
    EXPECT_FALSE(d.overran());
    EXPECT_EQ("Field Data-Match Search", d.seen(0).before.caption);
    EXPECT_EQ((Texts{"Customer", "Qty", "Note", "Count", "Price"}), d.seen(0).before.items(105));
    // This box appears only when the caller passes a pointer for the extra flag, which is null
    // here.
    EXPECT_FALSE(d.seen(0).before.at(130).visible);
    ASSERT_EQ(2, n);
    EXPECT_STREQ("Customer", c[0].name);
    EXPECT_STREQ("harbour", GmLock<char>(c[0].value).get());
    EXPECT_EQ(0, c[0].matchCase);
    EXPECT_STREQ("Note", c[1].name);
    EXPECT_EQ(1, c[1].matchCase);
    GmHandle out = nullptr;
    // Customer alone would find two records; the case-sensitive Note leaves one. This shows that
    // the dialog's criteria can go straight into a search.
    EXPECT_EQ(1, fmsSearch(db.path.c_str(), c, n, &out));
    gmFree(out);
    fmsFreeCriteria(c, n);
}

TEST_F(FmsCommand, NoFilledRowAsksBeforeClosing)
{
    // Answers are used in the order queued: Cancel keeps the dialog open for the second step, OK
    // then closes it.
    boxes.answer(IDCANCEL);
    boxes.answer(IDOK);
    // Starts at 1 and the second step unchecks the box, so the 0 at the end must come from the
    // dialog. It is stored even though no criteria are returned.
    int32_t extra = 1;
    DialogDriver d({DlgStep().press(IDOK), DlgStep().check(130, false).press(IDOK)});
    int32_t n = -1;
    EXPECT_EQ(nullptr, fmsDialog(nullptr, db.path.c_str(), &n, &extra));
    EXPECT_EQ(0, n);
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("No fields to check.  Ok to close the dialog?", boxes.boxes()[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL), boxes.boxes()[0].type & MB_TYPEMASK);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).before.at(130).visible);
    EXPECT_EQ(0, extra);
}

TEST_F(FmsCommand, ANumericFieldRefusesAValueThatIsNotANumber)
{
    // The refusal leaves the dialog open, so a second step is needed to cancel it.
    DialogDriver d({DlgStep().selectText(101, "Qty").set(111, "lots").press(IDOK), dlgPress(IDCANCEL)});
    int32_t n = -1;
    EXPECT_EQ(nullptr, fmsDialog(nullptr, db.path.c_str(), &n, nullptr));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Must enter a number.", boxes.last().text);
    EXPECT_TRUE(d.seen(0).after.open);
}

TEST_F(FmsCommand, AMissingDatabaseEndsTheDialogAtOnce)
{
    // No dialog steps are prepared, because the call must return before it shows a window.
    int32_t n = -1;
    EXPECT_EQ(nullptr, fmsDialog(nullptr, (db.dir + "none.xdb").c_str(), &n, nullptr));
    EXPECT_EQ(0, n);
}
}  // namespace

namespace {
TEST(SrhSmallDialogs, TheTextDialogRefusesAnEmptyTextAndReadsItsBoxes)
{
    MsgRecorder boxes;
    std::string shown;
    // Actions in a step run in the order they are chained: the lambda reads the edit first, so
    // shown holds the starting text and not the empty one set after it.
    DialogDriver d({DlgStep().run([&](HWND dlg) {
                        char t[32] = "";
                        GetDlgItemTextA(dlg, 104, t, sizeof t);
                        shown = t;
                    }).set(104, "").press(IDOK),
                    DlgStep().set(104, "red car").check(107).press(IDOK)});
    // The handle goes both ways: its text fills the edit, and on OK it refers to the new text. The
    // caller frees whatever it holds at the end.
    GmHandle text = gmFromStr("old");
    // The flags start out different, so a change to the first and no change to the second can both
    // be seen.
    int caseFlag = 0, allWords = 1;
    EXPECT_TRUE(srhTextDialog(nullptr, &text, &caseFlag, &allWords));
    EXPECT_EQ("Search", d.seen(0).before.caption);
    EXPECT_EQ("old", shown);
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Please enter text to search or click Cancel.", boxes.last().text);
    EXPECT_STREQ("red car", GmLock<char>(text).get());
    EXPECT_EQ(1, caseFlag);
    EXPECT_EQ(1, allWords);   // no all-words box in this template: kept
    gmFree(text);
}

TEST(SrhSmallDialogs, WithoutFlagsOnlyTheTextIsAsked)
{
    DialogDriver d({DlgStep().run([](HWND dlg) {
                        EXPECT_EQ(nullptr, GetDlgItem(dlg, 107));
                    }).set(104, "x").press(IDOK)});
    // A null handle is accepted as the starting text, and OK fills it in.
    GmHandle text = nullptr;
    EXPECT_TRUE(srhTextDialog(nullptr, &text, nullptr, nullptr));
    EXPECT_STREQ("x", GmLock<char>(text).get());
    gmFree(text);
    DialogDriver cancel({dlgPress(IDCANCEL)});
    // Cancel must leave the caller's text as it was.
    text = gmFromStr("kept");
    EXPECT_FALSE(srhTextDialog(nullptr, &text, nullptr, nullptr));
    EXPECT_STREQ("kept", GmLock<char>(text).get());
    gmFree(text);
}

TEST(SrhSmallDialogs, TheNumberDialogWantsNumbersButNoOrder)
{
    MsgRecorder boxes;
    // Neither expected end of the selection is 99, so the checks fail if the message doesn't fill
    // them in.
    DWORD start = 99, end = 99;
    DialogDriver d({DlgStep().set(105, "9").set(106, "three").press(IDOK),
                    DlgStep()
                        .run([&](HWND dlg) {
                            // Asks before the next action replaces the text, which would also
                            // change the selection. "three" has five characters, so a full
                            // selection runs from 0 to 5.
                            SendDlgItemMessageA(dlg, 106, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                reinterpret_cast<LPARAM>(&end));
                        })
                        .set(106, " 3 ")
                        .press(IDOK)});
    // The limits come back as typed, 9 and 3, without being swapped. A caller that needs them in
    // order has to sort them itself.
    double lo = 0, hi = 0;
    int16_t sort = -1;
    EXPECT_TRUE(srhNumbersDialog(nullptr, &lo, &hi, &sort));
    EXPECT_EQ("Search Numbers", d.seen(0).before.caption);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Must enter a number.", boxes.last().text);
    // The refused field is selected whole.
    EXPECT_EQ(0u, start);
    EXPECT_EQ(5u, end);
    EXPECT_DOUBLE_EQ(9, lo);
    EXPECT_DOUBLE_EQ(3, hi);
    // The sort value isn't touched when this dialog closes with OK.
    EXPECT_EQ(-1, sort);
}
}  // namespace

namespace {
// A click on the progress window's Cancel as soon as it is shown.
HHOOK gHook = nullptr;
// Global because a hook procedure gets no pointer of its own. It also serves as the mark that the
// click was already posted, so only one is sent.
HWND gProgress = nullptr;
LRESULT CALLBACK clickCancel(int code, WPARAM wp, LPARAM lp)
{
    // For this code wp is the window about to be activated. Windows without a Cancel button are
    // ignored, so another window coming up first doesn't use up the click.
    if (code == HCBT_ACTIVATE && !gProgress) {
        HWND w = reinterpret_cast<HWND>(wp);
        if (HWND cancel = GetDlgItem(w, IDCANCEL)) {
            gProgress = w;
            // The button's click as it reaches the dialog: a press and
            // release posted to the button itself is lost when the window
            // loses the mouse capture in between (another process's window
            // coming forward on the shared screen).
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        }
    }
    // The call is passed on in each case, since a nonzero answer to an activation would stop the
    // window from being activated.
    return CallNextHookEx(gHook, code, wp, lp);
}

TEST_F(FmsDb, ALongSearchShowsProgressAndCancelFindsNothing)
{
    int32_t n = 0;
    FieldCriterion* c = fmsParseCriteria("Qty=15", &n);
    GmHandle out = nullptr;
    // Below the threshold no window shows.
    gProgress = nullptr;
    // Hooks this thread only, so the search has to create its window on the same thread. The
    // window mark is cleared before, or the hook would never click.
    gHook = SetWindowsHookExA(WH_CBT, clickCancel, nullptr, GetCurrentThreadId());
    // The last argument is the threshold: 1000 is more than this small database reaches, while the
    // 1 used below makes the progress window appear.
    EXPECT_EQ(1, fmsSearchIn(nullptr, path_.c_str(), c, n, &out, 1000));
    EXPECT_EQ(nullptr, gProgress);
    gmFree(out);
    out = nullptr;
    {
        StepClock clock;
        EXPECT_EQ(0, fmsSearchIn(nullptr, path_.c_str(), c, n, &out, 1));
    }
    // The checks before this are of the kind that carries on after a failure, so the hook is
    // removed in either case.
    UnhookWindowsHookEx(gHook);
    EXPECT_NE(nullptr, gProgress);
    // The mark still holds the old handle, which shows both that the window appeared and that it
    // is gone again.
    EXPECT_FALSE(IsWindow(gProgress));
    // The same criterion found one record above, so the empty result comes from the cancelling.
    // Hits found up to then are not handed out.
    EXPECT_EQ(nullptr, out);
    fmsFreeCriteria(c, n);
}
}  // namespace
