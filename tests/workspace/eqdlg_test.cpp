// The equation editor run for real: its limit, operators from the program
// folder's list, the names of numeric fields and tables of a page view,
// the stored form of the text, and the equation entry of tagged lists and
// of equation fields.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/appenv.h"
#include "foundation/msg.h"
#include "formlogic/eqnorm.h"
#include "formlogic/fldrec.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "model/tag.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/eqdlg.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Runs the equation dialogs with scripted user steps and checks what they leave in text handles,
// tagged lists and field records. A DialogDriver is built before the dialog call, because the call
// does not return until the dialog closes; its steps play the user, and the snapshots it keeps are
// read afterwards. Tests that need operators first write the list file beside the executable, and
// the fixture deletes it at the end, so a test that writes none finds an empty list. The text
// comes back through the handle passed in, which the test frees.
std::string eqTextOf(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get()) : std::string("<none>");
}

TEST(EqNormalize, TrimsAndGivesLeadingZeros)
{
    // A zero goes in front of a point that has a digit after it and no digit or letter before it.
    // So "A1*(.5-.25)" gains two zeros, while "1.5", "A1.5", "x.y" and a lone "." stay as they
    // are. Blanks and line ends at both ends are dropped.
    struct Case {
        const char* in;
        const char* out;   // null: nothing left
    } cases[] = {
        {"  .5*A1 \r\n", "0.5*A1"},  {"A1+.25", "A1+0.25"},     {"A1*(.5-.25)", "A1*(0.5-0.25)"},
        {"1.5+2.75", "1.5+2.75"},    {"A1.5", "A1.5"},         {"x.y", "x.y"},
        {"#Total/.1", "#Total/0.1"}, {".", "."},                {"\t \r\n", nullptr},
        {"", nullptr},               {"SUM(A1:A3)", "SUM(A1:A3)"},
    };
    for (const Case& c : cases) {
        GmHandle h = eqNormalize(c.in);
        // Input with nothing but white space gives a null handle, not a handle to an empty string;
        // gmFree below then receives that null.
        if (!c.out) {
            EXPECT_EQ(h, nullptr) << c.in;
        } else {
            EXPECT_EQ(eqTextOf(h), c.out) << c.in;
        }
        gmFree(h);
    }
    EXPECT_EQ(eqNormalize(nullptr), nullptr);
}

// A page view of its own class: only the state block the names need.
LRESULT CALLBACK viewProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Both messages still go on to DefWindowProcA, whose zero answer to WM_CREATE lets the window
    // creation continue.
    if (msg == WM_CREATE) wsOnCreate(w);
    if (msg == WM_DESTROY) wsOnDestroy(w);
    return DefWindowProcA(w, msg, wp, lp);
}

// Builds a one-field object and then overwrites its data type, so one helper makes both fields the
// name list takes (data types 5 and 7 below) and one it leaves out (3).
GmHandle numberField(const char* name, int16_t type, int16_t dataType)
{
    const PageRect r = {0, 0, 1000, 300};
    GmHandle h = makeField(type, 1, 0, -200, r, name);
    dataIn<EntryFieldData>(h)->dataType = dataType;
    return h;
}

// Keeps the operator file from leaking between tests and records message boxes, so that a test can
// assert that none came up.
struct EqDlgTest : testing::Test {
    MsgRecorder boxes;
    std::string opFile;
    void SetUp() override
    {
        char path[MAX_PATH];
        appJoinExeDir(path, kEqOperatorFile);
        opFile = path;
    }
    // Deleting is harmless when the test wrote no file: DeleteFileA just fails. When it did, a
    // file left behind would fill the operator list of the next test.
    void TearDown() override { DeleteFileA(opFile.c_str()); }
    void writeOperators(const std::string& text)
    {
        // CREATE_ALWAYS replaces an earlier list completely. The share mode of 0 keeps other
        // openers out, so the handle has to be closed before the dialog reads the file.
        HANDLE h = CreateFileA(opFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
        CloseHandle(h);
    }
};

TEST_F(EqDlgTest, OpensWithTheLimitOperatorsAndTheTextSelected)
{
    // The X under [Other] must not reach the operator list; the three lines below [EQUATION] must,
    // in file order.
    writeOperators("[Other]\r\nX\r\n[EQUATION]\r\n+\r\n-\r\nSUM()\r\n");
    GmHandle text = gmFromStr("A1+B1");
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(eqEditDlg(nullptr, "Equation", &text, kEqMaxChars));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Equation");
    EXPECT_EQ(s.text(kEqText), "A1+B1");
    EXPECT_EQ(s.text(kEqLimitLabel), "Maximum characters allowed in equation:");
    EXPECT_EQ(s.text(kEqLimit), "512");
    EXPECT_EQ(s.items(kEqOperators), (std::vector<std::string>{"+", "-", "SUM()"}));
    // No view is passed, so there is no form from which names could come.
    EXPECT_TRUE(s.items(kEqNames).empty());
    EXPECT_EQ(eqTextOf(text), "A1+B1");
    gmFree(text);
}

TEST_F(EqDlgTest, NoLimitAndNoOperatorFile)
{
    GmHandle text = nullptr;
    // 600 characters are more than the 512 of kEqMaxChars, so the full length coming back shows
    // that -1 really lifts the limit and does not cut the text silently.
    DialogDriver d({DlgStep().set(kEqText, std::string(600, '1')).press(IDOK)});
    ASSERT_TRUE(eqEditDlg(nullptr, "Custom", &text, -1));
    EXPECT_EQ(d.seen(0).before.text(kEqLimitLabel), "");
    EXPECT_TRUE(d.seen(0).before.items(kEqOperators).empty());
    EXPECT_EQ(eqTextOf(text).size(), 600u);
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(text);
}

TEST_F(EqDlgTest, OkStoresTheNormalisedTextAndIgnoresAnEmptyOne)
{
    GmHandle text = nullptr;
    // Both steps serve the same dialog: OK on an empty text leaves it open, which
    // seen(0).after.open confirms, and the second OK closes it with a text that is stored trimmed
    // and with its leading zero.
    DialogDriver d({DlgStep().set(kEqText, "").press(IDOK), DlgStep().set(kEqText, "  A1*.5 \r\n").press(IDOK)});
    ASSERT_TRUE(eqEditDlg(nullptr, "Equation", &text, kEqMaxChars));
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ(eqTextOf(text), "A1*0.5");
    gmFree(text);
}

TEST_F(EqDlgTest, InsertsOperatorsAndNamesOfNumericFieldsAndTables)
{
    // The section name is in lower case here and in capitals in the earlier test; both have to be
    // found.
    writeOperators("[equation]\r\n*\r\n+\r\n");
    HINSTANCE inst = GetModuleHandleA(nullptr);
    wsRegisterClass(inst, "eqtest_ws", viewProc);
    HWND view = wsCreateWindow(nullptr, "eqtest_ws", nullptr, WS_POPUP);
    ASSERT_NE(view, nullptr);
    GmHandle form = frmNew();
    GmHandle p0 = pgNewRecord(nullptr);
    pgAppendObj(p0, numberField("Price", kObtEntry, 5));
    // Data type 3 keeps "Title" out of the names, so "Total" has index 1 in the list although it
    // is the third field made.
    pgAppendObj(p0, numberField("Title", kObtEntry, 3));
    GmHandle p1 = pgNewRecord(nullptr);
    pgAppendObj(p1, numberField("Total", kObtEquationField, 7));
    frmAddPage(form, p0);
    frmAddPage(form, p1);
    ASSERT_TRUE(wsAttachForm(view, form, 0));
    GmHandle text = gmFromStr("2");
    // The text grows from "2" to "2*" with operator 0, then to "2*#Total" with name 1. The number
    // sign is added by the insertion; the list itself shows the bare name.
    DialogDriver d({DlgStep().select(kEqOperators, 0).press(kEqInsertOperator),
                    DlgStep().select(kEqNames, 1).press(kEqInsertName), DlgStep().press(IDOK)});
    ASSERT_TRUE(eqEditDlg(view, "Equation", &text, kEqMaxChars));
    EXPECT_EQ(d.seen(0).before.items(kEqNames), (std::vector<std::string>{"Price", "Total"}));
    EXPECT_EQ(eqTextOf(text), "2*#Total");
    gmFree(text);
    DestroyWindow(view);
}

// A stand-alone tagged list holding entries of tags 1 and 4.
GmHandle listWith(const char* equation, int16_t* count, int16_t* bytes)
{
    *count = 0;
    *bytes = 0;
    // Two bytes of data give an entry of 8 bytes, so an entry costs 6 bytes beyond its data. The
    // byte sums in the tests below rest on this.
    GmHandle h = tagReplace(nullptr, 0, count, bytes, "ab", 2, 1);
    // The terminating NUL is stored and counted with the equation, which lets tagFindData's result
    // be read as a C string.
    if (equation) h = tagReplace(h, 0, count, bytes, equation, static_cast<int16_t>(strlen(equation) + 1), 4);
    return h;
}

TEST_F(EqDlgTest, TheTaggedEntryIsReplacedOrRemoved)
{
    int16_t count, bytes;
    GmHandle list = listWith("A1+1", &count, &bytes);
    // The flag word goes along with the entries present: 1 for tag 1 and 4 for tag 4. It has to
    // agree with the list after each edit.
    uint32_t flags = 1 | 4;
    // One step for each of the three dialog calls below, in that order.
    DialogDriver d({DlgStep().set(kEqText, " .5 ").press(IDOK), DlgStep().set(kEqText, "   ").press(IDOK),
                    DlgStep().press(IDCANCEL)});
    ASSERT_TRUE(eqEditTaggedEquation(nullptr, &list, 0, &count, &bytes, &flags));
    EXPECT_EQ(d.seen(0).before.caption, "Enter Equation");
    EXPECT_EQ(count, 2);
    // The "ab" entry keeps its 8 bytes; "0.5" with its NUL is 4 bytes, plus 6 for the entry, which
    // makes 10.
    EXPECT_EQ(bytes, 8 + 10);
    EXPECT_EQ(flags, 5u);
    {
        GmLock<unsigned char> p(list);
        EXPECT_STREQ(reinterpret_cast<const char*>(tagFindData(p.get(), count, 4)), "0.5");
    }
    // A blank text on OK counts as a change here: the equation entry goes, together with its flag,
    // and the "ab" entry stays.
    ASSERT_TRUE(eqEditTaggedEquation(nullptr, &list, 0, &count, &bytes, &flags));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(bytes, 8);
    EXPECT_EQ(flags, 1u);
    EXPECT_FALSE(eqEditTaggedEquation(nullptr, &list, 0, &count, &bytes, &flags));
    EXPECT_EQ(d.seen(2).before.text(kEqText), "");
    EXPECT_EQ(count, 1);
    gmFree(list);
}

// Adds an equation while an allocation is made to fail, moving the failure point with n. Whatever
// the outcome, list, count, byte total and flags must all be old or all be new, never a mixture.
TEST_F(EqDlgTest, MemoryRunningOutLeavesTheListWhole)
{
    int failures = 0;
    for (int n = 1; n <= 4; ++n) {
        int16_t count, bytes;
        GmHandle list = listWith(nullptr, &count, &bytes);
        uint32_t flags = 1;
        bool done;
        {
            // The failure is armed from inside the dialog step, so building the list and opening
            // the dialog are not hit, just the work that follows.
            DialogDriver d({DlgStep().set(kEqText, "A1*2").run([n](HWND) { gmFailAfter(n); }).press(IDOK)});
            done = eqEditTaggedEquation(nullptr, &list, 0, &count, &bytes, &flags);
        }
        // Switched off before the checks and the next round, which allocate memory themselves.
        gmFailAfter(0);
        if (done) {
            EXPECT_EQ(count, 2) << n;
            EXPECT_EQ(flags, 5u) << n;
        } else {
            ++failures;
            EXPECT_EQ(count, 1) << n;
            EXPECT_EQ(bytes, 8) << n;
            EXPECT_EQ(flags, 1u) << n;
            EXPECT_EQ(gmSize(list), 8u) << n;
        }
        gmFree(list);
    }
    // Without at least one failed round the rollback checks above would not have run at all.
    EXPECT_GE(failures, 1);
}

TEST_F(EqDlgTest, AnEquationFieldBecomesComputedAndBack)
{
    const PageRect r = {0, 0, 1000, 300};
    GmHandle field = makeField(kObtEquationField, 1, 0, -200, r, "Sum");
    const int32_t at = kObHeaderSize + 4;   // header and "Sum" with its NUL
    int32_t lengthBefore;
    {
        GmLock<ObjRec> o(field);
        lengthBefore = o->length;
    }
    DialogDriver d({DlgStep().set(kEqText, "A1+A2").press(IDOK), DlgStep().set(kEqText, " ").press(IDOK)});
    ASSERT_TRUE(eqEditFieldEquation(nullptr, field, at));
    {
        EntryFieldData* f = dataIn<EntryFieldData>(field);
        EXPECT_EQ(f->propMask, 4u);
        EXPECT_EQ(f->propCount, 1);
        // "A1+A2" with its NUL is 6 bytes, plus 6 for the entry. The object's own length must grow
        // by the same 12.
        EXPECT_EQ(f->propBytes, 12);
        EXPECT_EQ(f->dataType, 7);
        EXPECT_EQ(f->fillMode, 2);
        GmLock<ObjRec> o(field);
        EXPECT_EQ(o->length, lengthBefore + 12);
    }
    GmHandle eq = fldGetPropDup(field, kFpEquation);
    EXPECT_EQ(eqTextOf(eq), "A1+A2");
    gmFree(eq);
    ASSERT_TRUE(eqEditFieldEquation(nullptr, field, at));
    // The pointer is fetched again because the second edit changes the size of the record, and an
    // earlier pointer into it need not hold any more.
    EntryFieldData* f = dataIn<EntryFieldData>(field);
    EXPECT_EQ(f->propMask, 0u);
    EXPECT_EQ(f->propCount, 0);
    EXPECT_EQ(f->fillMode, 1);
    EXPECT_EQ(fldGetPropDup(field, kFpEquation), nullptr);
    gmFree(field);
}
}  // namespace

namespace {
std::vector<std::string> g_keywords;
// Takes the place of the help viewer and notes the keyword. The data is read as a HelpKeywordLink
// for the keyword command alone, since its meaning depends on the command.
HWND recordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup) g_keywords.push_back(reinterpret_cast<const HelpKeywordLink*>(data)->keywords);
    return nullptr;
}

TEST(EqHelp, HelpOpensTheEquationKeyword)
{
    // Viewer and help file are global, so both are put back once the dialog has closed.
    HelpViewerFn previous = hlpSetViewer(recordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    g_keywords.clear();
    GmHandle text = nullptr;
    // Help leaves the dialog open, so a second step has to cancel it.
    DialogDriver d({DlgStep().press(kEqHelp), dlgPress(IDCANCEL)});
    EXPECT_FALSE(eqEditDlg(nullptr, "Equation", &text, kEqMaxChars));
    hlpFreeFile();
    hlpSetViewer(previous);
    EXPECT_EQ(g_keywords, std::vector<std::string>{"Equation"});
}
}  // namespace
