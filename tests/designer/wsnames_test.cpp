// Automatic object names on the current page, the counter block, and the
// naming dialogs driven for real.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "model/frm.h"
#include "model/nm.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsnamedlg.h"
#include "workspace/wsnames.h"

namespace {
// The name goes through a local buffer, so it must fit 32 bytes with its terminator. The handle to
// keep is the one obSetName answers, not the one passed in.
GmHandle namedObject(int16_t type, const char* name)
{
    GmHandle h = newObj(type, 8);
    char buf[32];
    strcpy(buf, name);
    return obSetName(h, buf);
}

struct Names : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        form = frmNew();
        // The tests lean on these three names and their order: F001 and F002 make 3 the first free
        // field number, and F002 is the second object in the list.
        frmAddPage(form, pageWith({namedObject(41, "F001"), namedObject(41, "F002"), namedObject(7, "R1")}));
        frmAddPage(form, pageWith({}));
        ASSERT_TRUE(wsAttachForm(view, form, 0));
    }
    void TearDown() override
    {
        DestroyWindow(host);
        appSetRuntime(0);
    }
    // A failed ASSERT leaves only this helper, so the calling test would still run on, with the
    // failure recorded.
    void setCounters(const NameCounters& c) { ASSERT_TRUE(frmSetRes(form, kFrmResCounters, &c, sizeof c)); }
    // This is a sound block with every counter at zero; 42 and 315 are the length and type that
    // the damage test below checks for.
    static NameCounters fresh()
    {
        NameCounters c = {};
        c.length = 42;
        c.type = 315;
        c.limit = 9999;
        return c;
    }
};
}  // namespace

TEST(NameCounterBlock, FormsOfNames)
{
    struct Case {
        int kind;
        int32_t number;
        const char* name;
    } cases[] = {{kNmField, 3, "F003"},          {kNmButton, 12, "Button012"},
                 {kNmCheckBox, 1, "CheckBox001"}, {kNmGroupBox, 9999, "GroupBox9999"},
                 {kNmTable, 10000, "Table10000"}, {kNmRadioBtn, 7, "RadioBtn007"},
                 {kNmCounter, 100, "Counter100"}, {kNmRptb, 2, "rptb002"},
                 {kNmImgf, 32767, "Imgf32767"},   {kNmField, 0, ""},
                 {kNmKindCount, 1, ""}};
    // Numbers are padded to three digits and grow beyond that, so 3 gives F003 and 10000 gives
    // Table10000. Number 0 or a kind outside the range must empty the buffer, which starts as
    // "junk" to show it.
    for (const Case& c : cases) {
        char out[kNmNameMax] = "junk";
        nmFormatName(out, c.kind, c.number);
        EXPECT_STREQ(out, c.name);
    }
    // A limit of zero or below counts as 9999, while a positive one is used as it is.
    EXPECT_EQ(nmLimitOf(0), 9999);
    EXPECT_EQ(nmLimitOf(-5), 9999);
    EXPECT_EQ(nmLimitOf(12), 12);
}

TEST_F(Names, NextFieldSkipsNamesOnThePage)
{
    LeakCheck leaks;
    // No block yet: a fresh one on the first name, the form attached again.
    ASSERT_TRUE(frmSetRes(form, kFrmResCounters, nullptr, 0));
    EXPECT_FALSE(nmHasCounters(form));
    char buf[kNmNameMax];
    EXPECT_TRUE(nmNextField(view, form, buf));
    EXPECT_STREQ(buf, "F003");
    EXPECT_TRUE(nmHasCounters(form));
    // Adding the block must not cost the view its form: the same handle has to be attached
    // afterwards.
    EXPECT_EQ(wsGetForm(view), form);
    // The counter holds the last number given, not the next one. It started at 0, passed over 1
    // and 2 because the page has them, and stopped at 3.
    EXPECT_EQ(nmGetCounter(form, kNmField), 3);
    EXPECT_TRUE(nmNextField(view, form, buf));
    EXPECT_STREQ(buf, "F004");
    EXPECT_TRUE(nmNextButton(view, form, buf));
    // Each kind counts for itself, so the first button gets 1 although fields are already at 4.
    EXPECT_STREQ(buf, "Button001");
    EXPECT_EQ(frmGetResLen(form, kFrmResCounters), 42);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Names, CounterWrapsAndTablesGiveTheirNumberBack)
{
    NameCounters c = fresh();
    // The counter stands at the limit, so the next number starts over at 1.
    c.field = 9999;
    setCounters(c);
    char buf[kNmNameMax];
    EXPECT_TRUE(nmNextField(view, form, buf));
    EXPECT_STREQ(buf, "F003");   // 1 and 2 are taken on the page
    EXPECT_EQ(nmGetCounter(form, kNmField), 3);
    EXPECT_TRUE(nmNextTable(view, form, buf));
    EXPECT_STREQ(buf, "Table001");
    // Giving back takes the counter from 1 to 0, so the next table gets number 1 again. No table
    // was put on the page, so the name is still free.
    nmGiveBackTable(form);
    EXPECT_TRUE(nmNextTable(view, form, buf));
    EXPECT_STREQ(buf, "Table001");
    nmGiveBackRptb(form);   // at 0 stays 0
    EXPECT_EQ(nmGetCounter(form, kNmRptb), 0);
    nmResetImgf(form);
    // The reset leaves this counter at 1 rather than 0, which is why the next name is Imgf002.
    EXPECT_EQ(nmGetCounter(form, kNmImgf), 1);
    EXPECT_TRUE(nmNextImgf(view, form, buf));
    EXPECT_STREQ(buf, "Imgf002");
}

TEST_F(Names, EveryNumberTakenGivesNoNameAndEnds)
{
    NameCounters c = fresh();
    c.limit = 2;   // F001 and F002 are on the page
    setCounters(c);
    char buf[kNmNameMax] = "junk";
    // With a limit of 2 the search can try just 1 and 2, both taken. It must end with false and an
    // empty name instead of going round again.
    EXPECT_FALSE(nmNextField(view, form, buf));
    EXPECT_STREQ(buf, "");
    // The same limit leaves room here, since no button on the page holds number 1.
    EXPECT_TRUE(nmNextButton(view, form, buf));
    EXPECT_STREQ(buf, "Button001");
}

// Damaged counter blocks from a file: each ends in a name or none, never in
// an endless search, and a block of the wrong length or type is replaced.
TEST_F(Names, DamagedCounterBlocksEndInANameOrNone)
{
    LeakCheck leaks;
    // The fixed seed gives the same sequence of damaged blocks on each run, so a failing round can
    // be repeated.
    Rng rng(2145);
    NameCounters base = fresh();
    for (int round = 0; round < 400; ++round) {
        Bytes b(reinterpret_cast<const uint8_t*>(&base), reinterpret_cast<const uint8_t*>(&base) + 42);
        int edits = 1 + static_cast<int>(rng.below(4));
        for (int e = 0; e < edits; ++e) {
            uint32_t kind = rng.below(4);
            if (kind == 0) b[rng.below(42)] = static_cast<uint8_t>(rng.next());
            else if (kind == 1) put16(b, 6, static_cast<int>(rng.next()));   // limit
            else if (kind == 2) put16(b, 8, static_cast<int>(rng.next()));   // field counter
            else b.resize(rng.below(42) + 1);
        }
        ASSERT_TRUE(frmSetRes(form, kFrmResCounters, b.data(), static_cast<int32_t>(b.size())));
        char buf[kNmNameMax] = "junk";
        bool got = nmNextField(view, form, buf);
        // The answer and the buffer must agree: true comes with a name, false with an empty
        // string.
        EXPECT_EQ(got, buf[0] != 0);
        if (got) {
            EXPECT_EQ(buf[0], 'F');
            EXPECT_TRUE(strcmp(buf, "F001") != 0 && strcmp(buf, "F002") != 0) << buf;
        }
        // A block counts as sound only if its size, its stored length at offset 0 and its type at
        // offset 4 all match. Its limit and counters may still hold anything, so no exact number
        // is expected from it.
        bool sound = b.size() == 42 && get32(b, 0) == 42 && get16(b, 4) == 315;
        if (!sound) {
            // A replaced block starts from zero, so the search passes F001 and F002 and ends at 3,
            // whatever the damaged counter said.
            EXPECT_EQ(nmGetCounter(form, kNmField), 3) << hexOf(b);
        }
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Names, FindByNameAndTypeNames)
{
    // The search ignores case: "f002" finds F002, the object after the first. An empty name finds
    // nothing.
    EXPECT_EQ(wsFindObjByName(view, "f002"), obGetNext(wsGetFirstObj(view)));
    EXPECT_EQ(wsFindObjByName(view, "F009"), nullptr);
    EXPECT_EQ(wsFindObjByName(view, ""), nullptr);
    struct Case {
        int16_t type;
        const char* name;
    } cases[] = {{2, "Line"},       {3, "Line"},          {25, "Polygon"}, {41, "Entry"},
                 {124, "Equation Field"}, {471, "Round Rect"}, {-40, "Vertical Text"},
                 {51, ""},         {422, ""},            {9999, ""}};
    // The last three types have no name; for them the answer is false and "junk" must be
    // overwritten with an empty string.
    for (const Case& c : cases) {
        char out[32] = "junk";
        EXPECT_EQ(obGetTypeName(c.type, out), c.name[0] != 0) << c.type;
        EXPECT_STREQ(out, c.name);
    }
}

TEST_F(Names, NameDialogRefusesEmptyFieldNamesAndDuplicates)
{
    MsgRecorder rec;
    GmHandle field = obGetNext(wsGetFirstObj(view));   // F002
    // Empty for a field: refused, stays; then Cancel.
    DialogDriver d({dlgSetPress(100, "  ", IDOK), dlgPress(IDCANCEL)});
    // The dialog call returns only once the dialog closes, so the driver must hold its steps
    // beforehand. Two spaces count as an empty name here.
    EXPECT_FALSE(nmNameObjectDlg(view, &field, nullptr));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Name required for field object");
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ(d.seen(0).before.caption, "Name the Object");
    std::vector<std::string> used = d.seen(0).before.items(104);
    EXPECT_EQ(used, (std::vector<std::string>{"F001", "F002", "R1"}));
    // The object is named F002, so the spaces come from the step itself: the "before" picture is
    // taken after the text is set and before the button is pressed.
    EXPECT_EQ(d.seen(0).before.text(100), "  ");
    // A duplicate: a warning, stays.
    rec.clear();
    DialogDriver d2({dlgSetPress(100, "f001", IDOK), dlgSetPress(100, "f002", IDOK)});
    // Its own name in other case is taken without the duplicate check.
    EXPECT_TRUE(nmNameObjectDlg(view, &field, nullptr));
    // Two names were entered but only one box was shown, so it belongs to "f001", which clashes
    // with F001 in spite of its case.
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "The entered name is used by another object, please revise");
    EXPECT_EQ(rec.last().caption, "Warning");
    EXPECT_TRUE(rec.last().type & MB_ICONERROR);
    char name[32];
    obGetName(field, name);
    EXPECT_STREQ(name, "f002");
    // A line may lose its name.
    GmHandle rect = wsFindObjByName(view, "R1");
    DialogDriver d3({dlgSetPress(100, "", IDOK)});
    EXPECT_TRUE(nmNameObjectDlg(view, &rect, nullptr));
    obGetName(rect, name);
    EXPECT_STREQ(name, "");
}

TEST_F(Names, PickDialogAnswersTheNamedObject)
{
    DialogDriver d({DlgStep().selectText(104, "R1").press(IDOK)});
    EXPECT_EQ(nmPickObjectDlg(view), wsFindObjByName(view, "R1"));
    DialogDriver d2({dlgPress(IDCANCEL)});
    EXPECT_EQ(nmPickObjectDlg(view), nullptr);
}

TEST_F(Names, ListOptionsFilterByType)
{
    GmHandle eq = namedObject(124, "E1");
    GmHandle b = namedObject(43, "B1");
    GmHandle t = namedObject(45, "T1");
    // Types 124, 43 and 45 are tried against the option numbers. Option 0 lets the table through
    // as well, and type 124 passes both 5 and 7.
    EXPECT_TRUE(nmPassesOption(eq, 7));
    EXPECT_FALSE(nmPassesOption(eq, 1));
    EXPECT_TRUE(nmPassesOption(eq, 5));
    EXPECT_TRUE(nmPassesOption(b, 3));
    EXPECT_TRUE(nmPassesOption(t, 4));
    EXPECT_FALSE(nmPassesOption(t, 6));
    EXPECT_TRUE(nmPassesOption(t, 0));
    // These objects were never put on a page, so freeing the form would not reach them.
    obFreeRecord(eq);
    obFreeRecord(b);
    obFreeRecord(t);
}

TEST_F(Names, RenamingAsksTheOpenNameListToRefill)
{
    HWND list = nmShowNames(host);
    ASSERT_TRUE(list);
    // A second call answers the window already open instead of making another.
    EXPECT_EQ(nmShowNames(host), list);
    char title[64];
    GetWindowTextA(list, title, sizeof title);
    EXPECT_STREQ(title, "List Object Names");
    HWND combo = GetDlgItem(list, 120);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 8);
    char item[32];
    // CB_GETLBTEXT is not told the buffer's size, so the buffer must be large enough for the text
    // and its terminator.
    SendMessageA(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "Equation Field");
    // The queue is emptied first so that command 121 below can only come from the renaming.
    drainPosted(list);
    char name[32] = "F777";
    obSetName(wsGetFirstObj(view), name);
    std::vector<Posted> posted = drainPosted(list);
    EXPECT_TRUE(hasCommand(posted, 121));
    SendMessageA(list, WM_COMMAND, IDOK, 0);   // Close
    EXPECT_FALSE(IsWindow(list));
    // The stored window must be forgotten on closing, because the renaming below would otherwise
    // address a destroyed window.
    EXPECT_EQ(nmGetShowNamesWindow(), nullptr);
    drainPosted(nullptr);
    obSetName(wsGetFirstObj(view), name);   // nothing to refresh
}
