// Box events: equations recalculated over a page, a failed equation
// emptying its box, time and date stamps, entry and exit commands, the
// question before a program starts, and the form's commands before a save.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/ibevent.h"
#include "fillin/iblaunch.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibstamp.h"
#include "fillin/ibtable.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "formlogic/fdo.h"
#include "foundation/wnd.h"
#include "tables/tbops.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
struct Run {
    HWND w;
    int16_t n;
    std::string text;
};
std::vector<Run> g_runs;

// A plain text block's characters.
std::string plain(GmHandle text)
{
    GmLock<char> p(text);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(text))) : std::string("<none>");
}
int16_t g_answer = 1;

int16_t recordEventScript(HWND w, int16_t n, GmHandle text)
{
    g_runs.push_back({w, n, plain(text)});
    gmFree(text);
    return g_answer;
}

bool g_confirm = true;
bool confirmPrograms() { return g_confirm; }

std::vector<std::string> g_started;
intptr_t g_launchAnswer = 1;
intptr_t recordLaunch(const WndLaunch& what)
{
    g_started.push_back(what.commandLine ? what.commandLine : "");
    return g_launchAnswer;
}

struct IbEvent : PageBoxesTest {
    HWND v = nullptr;
    WndLauncherFn previousLauncher = nullptr;
    void SetUp() override
    {
        PageBoxesTest::SetUp();
        g_runs.clear();
        g_answer = 1;
        g_confirm = true;
        g_started.clear();
        g_launchAnswer = 1;
        FisHooks h = fisDesignHooks();
        h.rcmdRunScript = recordEventScript;
        h.optConfirmPrograms = confirmPrograms;
        fisSetHooks(&h);
        previousLauncher = wndSetLauncher(recordLaunch);
    }
    void TearDown() override
    {
        wndSetLauncher(previousLauncher);
        PageBoxesTest::TearDown();
    }
    // A page window over one page of the objects, its boxes built.
    HWND show(const std::vector<GmHandle>& objects)
    {
        v = pageWindow(host, formOf({objects}));
        fisBuildPage(v, -1, false);
        return v;
    }
    std::string shown(int16_t n)
    {
        GmHandle value = ibGetValue(v, n);
        if (!value) return "<none>";
        double d = 0;
        if (valKind(value) != kValText && valGetDouble(value, &d)) {
            char buf[64];
            snprintf(buf, sizeof buf, "%.17g", d);
            return buf;
        }
        return textOf(value);
    }
    void type(int16_t n, const char* text)
    {
        ASSERT_NE(-1, ibSetValueTextAt(v, n, text, static_cast<int32_t>(strlen(text)) + 1)) << text;
    }
};

GmHandle equation(const char* name, const char* text, int row)
{
    return withProp(field(name, 7, at(720, 720 + 480 * row), kObtEquationField), kFpEquation, text);
}
}  // namespace

// Equations run once each, in box order: a field read before its own
// equation ran this time still holds the value of the previous run.
TEST_F(IbEvent, RecalculationRunsEveryEquationInBoxOrder)
{
    MsgRecorder rec;
    show({field("Qty", 4, at(720, 0)), field("Price", 7, at(720, 480)), equation("Total", "#Qty*#Price", 2),
          equation("Late", "#Later+1", 3), equation("Tax", "#Total*2", 4), equation("Later", "SQRT(#Tax)", 5),
          equation("Top", "MAX(#Qty,#Price,(#Total/4))", 6)});
    type(0, "3");
    type(1, "2.5");
    const struct {
        const char* name;
        int16_t box;
        const char* first;
        const char* second;
    } cases[] = {
        {"Total", 2, "7.5", "7.5"},
        {"Late", 3, "<none>", "4.8700000000000001"},   // Later was empty the first time
        {"Tax", 4, "15", "15"},
        // Stored through the field's two-decimal format.
        {"Later", 5, "3.8700000000000001", "3.8700000000000001"},
        {"Top", 6, "3", "3"},
    };
    EXPECT_EQ(1, ibRecalcAll(v));
    for (const auto& c : cases) EXPECT_EQ(c.first, shown(c.box)) << c.name;
    EXPECT_EQ(1, ibRecalcAll(v));
    for (const auto& c : cases) EXPECT_EQ(c.second, shown(c.box)) << c.name;
    // A changed input flows through on the next run.
    type(0, "4");
    ibRecalcAll(v);
    EXPECT_EQ("10", shown(2));
    EXPECT_EQ("20", shown(4));
    EXPECT_EQ(0u, rec.realBoxes());
}

// Any negative code leaves the box empty, whatever it held.
TEST_F(IbEvent, AFailedEquationEmptiesItsBox)
{
    MsgRecorder rec;
    show({field("A", 7, at(720, 0)), field("Blank", 7, at(720, 480)), equation("E", "1", 2)});
    type(0, "6");
    const struct {
        const char* text;
        int result;
        const char* value;
    } cases[] = {
        {"#A*2", 1, "12"},
        {"#Nowhere*2", 0, "<none>"},   // no such field
        {"#A*2", 1, "12"},
        {"#A/0", 0, "<none>"},         // division by zero
        {"#A+1", 1, "7"},
        {"#Blank+1", 0, "<none>"},     // a field without value
        {"#A+", 0, "<none>"},          // a syntax error
        {"#A>1", 1, "1"},              // a truth value is stored as its number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, ibRunEvent(v, 2, c.text, kFpEquation)) << c.text;
        EXPECT_EQ(c.value, shown(2)) << c.text;
    }
    // Three failures were reported (a field without value is none).
    EXPECT_EQ(3u, rec.beeps());
    // The store itself: a negative code empties, any other stores.
    ibStoreEquationResult(v, 2, 5.0, 0);
    EXPECT_EQ("5", shown(2));
    ibStoreEquationResult(v, 2, 5.0, -34);
    EXPECT_EQ("<none>", shown(2));
}

TEST_F(IbEvent, TextsRunAsScriptsOrFormulasOrNothing)
{
    show({field("A", 3, at(720, 0))});
    g_answer = 7;
    EXPECT_EQ(1, ibRunEvent(v, 0, nullptr, kFpExitCmds));
    EXPECT_EQ(1, ibRunEvent(v, 0, "", kFpExitCmds));
    EXPECT_EQ(0u, g_runs.size());
    EXPECT_EQ(7, ibRunEvent(v, 0, "msgbox hello", kFpExitCmds));
    ASSERT_EQ(1u, g_runs.size());
    EXPECT_EQ(v, g_runs[0].w);
    EXPECT_EQ(0, g_runs[0].n);
    EXPECT_EQ("msgbox hello", g_runs[0].text);
    // A formula of the form's library never reaches the script runner.
    ibRunEvent(v, 0, "@3", kFpExitCmds);
    EXPECT_EQ(1u, g_runs.size());
}

// The event-script file's commands win over the field's own properties.
TEST_F(IbEvent, EventScriptCommandsWinOverPropertyCommands)
{
    GmHandle both = withProp(withProp(field("Both", 3, at(720, 0)), kFpExitCmds, "prop exit"), kFpEntryCmds,
                             "prop entry");
    GmHandle propOnly = withProp(field("Prop", 3, at(720, 480)), kFpExitCmds, "prop only");
    GmHandle none = field("None", 3, at(720, 960));
    GmHandle button = control(kObtButton, "Go", at(720, 1440));
    show({both, propOnly, none, button});
    {
        InputBoxRec* b = ibLockBox(v, 0);
        ASSERT_NE(nullptr, b);
        b->exitCommands = gmFromStr("own exit");
        ibUnlockList(v);
        InputBoxRec* n = ibLockBox(v, 2);
        n->entryCommands = gmFromStr("own entry of none");
        ibUnlockList(v);
    }
    const struct {
        int16_t box;
        uint32_t tag;
        const char* ran;   // nullptr: nothing ran
    } cases[] = {
        {0, kFpExitCmds, "own exit"},
        {0, kFpEntryCmds, "prop entry"},
        {1, kFpExitCmds, "prop only"},
        {1, kFpEntryCmds, nullptr},
        {2, kFpExitCmds, nullptr},
        {2, kFpEntryCmds, "own entry of none"},
        {3, kFpExitCmds, nullptr},
    };
    g_answer = 3;
    for (const auto& c : cases) {
        g_runs.clear();
        const int r = ibRunEntryExit(v, c.box, false, c.tag);
        if (c.ran) {
            ASSERT_EQ(1u, g_runs.size()) << c.box << " " << c.tag;
            EXPECT_EQ(c.ran, g_runs[0].text);
            EXPECT_EQ(c.box, g_runs[0].n);
            EXPECT_EQ(3, r);
        } else {
            EXPECT_EQ(0u, g_runs.size()) << c.box << " " << c.tag;
            EXPECT_EQ(1, r);
        }
    }
}

// A stamp marks the form modified only when it replaces a value.
TEST_F(IbEvent, StampsFillByDataTypeAndMarkOnlyAReplacedValue)
{
    const time_t noon = 1710504000;   // 15 March 2024, 12:00 UTC
    const time_t nextDay = noon + 86400;
    show({field("S2", 15, at(720, 0)), field("S3", 16, at(720, 480)), field("S25", 18, at(720, 960)),
          field("S26", 19, at(720, 1440)), field("Secs", 17, at(720, 1920)), field("Obj", 10, at(720, 2400)),
          field("Txt", 3, at(720, 2880)), field("Pic", 14, at(720, 3360))});
    const struct {
        int16_t box;
        bool stamps;
        const char* first;
        const char* second;
    } cases[] = {
        {0, true, "03/15/24", "03/16/24"},       {1, true, "15/03/24", "16/03/24"},
        {2, true, "03/15/2024", "03/16/2024"},   {3, true, "15/03/2024", "16/03/2024"},
        {4, true, "1710504000", "1710590400"},   {5, false, "<none>", "<none>"},
        {6, false, "<none>", "<none>"},          {7, false, "<none>", "<none>"},
    };
    for (const auto& c : cases) {
        wsClearModified(v);
        EXPECT_EQ(c.stamps, ibStampValueAt(v, c.box, noon)) << c.box;
        EXPECT_EQ(c.first, shown(c.box)) << c.box;
        EXPECT_FALSE(wsIsModified(v)) << c.box;   // filling an empty box
        ibStampValueAt(v, c.box, noon);
        EXPECT_FALSE(wsIsModified(v)) << c.box;   // the same value again
        ibStampValueAt(v, c.box, nextDay);
        EXPECT_EQ(c.second, shown(c.box)) << c.box;
        EXPECT_EQ(c.stamps, wsIsModified(v)) << c.box;
    }
    // Seconds since 1970 as a Long value block.
    EXPECT_EQ("0A0000005C00C089F565", hexOf(blockBytes(ibGetValue(v, 4))));
}

TEST_F(IbEvent, StampTypes)
{
    const struct {
        int16_t type;
        bool stamp;
    } cases[] = {{7, false}, {8, true}, {9, true}, {10, false}, {12, false}, {14, false}, {15, true},
                 {16, true}, {17, true}, {18, true}, {19, true}, {20, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(c.stamp, ibIsStampType(c.type)) << c.type;
}

// A second update started from a command run by the first returns at once.
TEST_F(IbEvent, ComputedValuesUpdateOnceAtATime)
{
    show({withProp(field("A", 3, at(720, 0)), 0x1000, "recompute"), field("D", 19, at(720, 480))});
    static HWND s_view;
    static int s_nested;
    s_view = v;
    s_nested = 0;
    FisHooks h = fisHooks();
    h.rcmdRunScript = [](HWND w, int16_t n, GmHandle text) -> int16_t {
        g_runs.push_back({w, n, plain(text)});
        gmFree(text);
        ++s_nested;
        return static_cast<int16_t>(ibUpdateComputed(s_view));
    };
    fisSetHooks(&h);
    EXPECT_EQ(1, ibUpdateComputed(v));
    ASSERT_EQ(1u, g_runs.size());
    EXPECT_EQ("recompute", g_runs[0].text);
    EXPECT_EQ(1, s_nested);
    EXPECT_NE("<none>", shown(1));   // the date was stamped
    EXPECT_EQ(0, fisGetComputeFlags(v));
}

TEST_F(IbEvent, AcceptsTypingByKindModeAndType)
{
    const struct {
        int16_t kind, mode, type;
        bool accepts;
    } cases[] = {
        {kObtEntry, 1, 3, true},      {kObtEntry, 1, 7, true},         {kObtListField, 1, 14, true},
        {kObtTable, 1, 31, true},     {kObtEntry, 3, 3, false},        {kObtEntry, 1, 8, false},
        {kObtEntry, 1, 2, false},     {kObtEquationField, 1, 7, false}, {kObtCheckbox, 1, 3, false},
    };
    for (const auto& c : cases) {
        InputBoxRec b = {};
        b.kind = c.kind;
        b.inputMode = c.mode;
        b.dataType = c.type;
        EXPECT_EQ(c.accepts, ibAcceptsTyping(&b)) << c.kind << " " << c.mode << " " << c.type;
    }
    EXPECT_FALSE(ibAcceptsTyping(nullptr));
}

TEST_F(IbEvent, ProgramsStartAfterTheQuestion)
{
    show({field("A", 3, at(720, 0))});
    const char* warning = "Warning!!  Are you sure you want to execute the command:\r\n  ";
    const struct {
        const char* line;
        bool confirm;
        int answer;        // 0: no question expected
        bool started;
    } cases[] = {
        {"", true, 0, false},
        {"C:\\tools\\report.exe /a", true, IDYES, true},
        {"C:\\tools\\report.exe /a", true, IDNO, false},
        {"C:\\tools\\report.exe /a", false, 0, true},
        {"C:\\windows\\notepad.exe x.txt", true, 0, true},
        {"c:\\Windows\\System32\\NOTEPAD.EXE", true, 0, true},
        // Only the system's own Notepad goes unasked.
        {"C:\\tools\\notepad.exe x.txt", true, IDNO, false},
        {"C:\\windows\\notepadx.exe", true, IDNO, false},
    };
    for (const auto& c : cases) {
        MsgRecorder rec;
        g_started.clear();
        g_confirm = c.confirm;
        if (c.answer) rec.answer(c.answer);
        EXPECT_EQ(c.started, ibConfirmRun(v, c.line)) << c.line;
        if (c.answer) {
            ASSERT_EQ(1u, rec.count()) << c.line;
            EXPECT_EQ(std::string(warning) + c.line + "?", rec.last().text);
            EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION), rec.last().type);
        } else {
            EXPECT_EQ(0u, rec.count()) << c.line;
        }
        ASSERT_EQ(c.started ? 1u : 0u, g_started.size()) << c.line;
        if (c.started) EXPECT_EQ(c.line, g_started[0]);
    }
    // A program that does not start is reported.
    MsgRecorder rec;
    g_launchAnswer = 0;
    g_confirm = false;
    EXPECT_FALSE(ibConfirmRun(v, "nothing.exe here"));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Failed to execute: \r\nnothing.exe here", rec.last().text);
}

TEST_F(IbEvent, NotepadTest)
{
    const struct {
        const char* line;
        bool notepad;
    } cases[] = {
        {"C:\\WINDOWS\\NOTEPAD.EXE", true},          {"c:\\windows\\notepad.exe a b", true},
        {"\"C:\\windows\\notepad.exe\" a", true},    {"C:\\windows\\system32\\notepad.exe", true},
        {"C:\\windows\\notepad.exe.bak", false},     {"C:\\windows\\notepadx.exe", false},
        {"D:\\notepad.exe", false},                  {"C:\\windows\\sub\\notepad.exe", false},
        {"C:\\windows\\notepad", false},             {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.notepad, ibIsNotepad(c.line)) << c.line;
    EXPECT_FALSE(ibIsNotepad(nullptr));
}

TEST_F(IbEvent, BeforeSaveCommandsDecideTheSave)
{
    LeakCheck leaks;
    show({field("A", 3, at(720, 0))});
    EXPECT_EQ(1, fisRunBeforeSave(v));   // none: saved
    EXPECT_EQ(0u, g_runs.size());
    fdoSetBeforeSaveRcdCmds(wsGetForm(v), "checkall");
    const struct {
        int16_t answer;
        int saved;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}};
    for (const auto& c : cases) {
        g_runs.clear();
        g_answer = c.answer;
        EXPECT_EQ(c.saved, fisRunBeforeSave(v)) << c.answer;
        ASSERT_EQ(1u, g_runs.size());
        EXPECT_EQ("checkall", g_runs[0].text);
        EXPECT_EQ(-1, g_runs[0].n);
    }
    DestroyWindow(v);
    EXPECT_EQ(0, leaks.delta());
}

namespace {
// A 2 x 2 table of Double cells (column by column) whose cells hold the
// equations given, row-major, "" for none.
GmHandle numberTable(const char* name, const std::vector<std::string>& equations)
{
    TbSpec s;
    s.columns = 2;
    s.rows = 2;
    s.at = PageRect{720, 720, 0, 0};
    s.defEditOpts = 536;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) s.entries.push_back({c, r, equations[static_cast<size_t>(r * 2 + c)]});
    GmHandle t = named(tbMakeTable(s), name);
    GmLock<ObjRec> rec(t);
    for (int16_t r = 0; r < 2; ++r)
        for (int16_t c = 0; c < 2; ++c) {
            unsigned char* x = tbCellExtraAt(rec.get(), c, r);
            const int16_t dataType = 7;
            if (x) memcpy(x, &dataType, sizeof dataType);
        }
    return t;
}
}  // namespace

// A table's cells compute with its head box, and the page goes on after them.
TEST_F(IbEvent, TableCellsRecalculateWithTheirTable)
{
    show({numberTable("T", {"", "A1*2", "B1+1", "SUM(A1:B1)"}),
          withProp(field("After", 7, at(720, 2880), kObtEquationField), kFpEquation, "#Before+2"),
          field("Before", 7, at(720, 3360))});
    const int16_t a1 = ibFindCell(v, "T", 0, 0);
    ASSERT_GE(a1, 1);
    type(a1, "3");
    type(static_cast<int16_t>(ibCount(v) - 1), "5");
    ibRecalcAll(v);
    const struct {
        int16_t column, row;
        const char* value;
    } cases[] = {{0, 0, "3"}, {1, 0, "6"}, {0, 1, "7"}, {1, 1, "9"}};
    for (const auto& c : cases) EXPECT_EQ(c.value, shown(ibFindCell(v, "T", c.column, c.row))) << c.column << c.row;
    EXPECT_EQ("7", shown(static_cast<int16_t>(ibCount(v) - 2)));
    EXPECT_EQ(-1, fisGetTableBox(v));
    int16_t visited = 0;
    EXPECT_EQ(1, ibRecalcTable(v, 0, &visited));
    EXPECT_EQ(5, visited);   // the head and its four cells
    EXPECT_EQ("", ibCellPropText(v, a1, kFpEquation, 512));
    EXPECT_EQ("SUM(A1:B1)", ibCellPropText(v, ibFindCell(v, "T", 1, 1), kFpEquation, 512));
    EXPECT_EQ("SUM(", ibCellPropText(v, ibFindCell(v, "T", 1, 1), kFpEquation, 4));
    EXPECT_EQ(1, ibRunCellEvent(v, a1, kFpExitCmds));
    EXPECT_EQ(0u, g_runs.size());
}

TEST_F(IbEvent, TestRecordCommandSavesTheAskedCount)
{
    static std::vector<int32_t> s_counts;
    s_counts.clear();
    FisHooks h = fisHooks();
    h.dbtSaveTestRecords = [](HWND, int32_t count) {
        s_counts.push_back(count);
        return 0;
    };
    fisSetHooks(&h);
    show({field("A", 3, at(720, 0))});
    const struct {
        int id;
        const char* argument;
        std::vector<int32_t> saved;
    } cases[] = {
        {31600, "12", {12}}, {31600, nullptr, {5}}, {31600, "", {5}}, {31601, "12", {}}, {1, nullptr, {}},
    };
    for (const auto& c : cases) {
        s_counts.clear();
        EXPECT_EQ(1, ibTestRecordCommand(v, c.id, c.argument)) << c.id;
        EXPECT_EQ(c.saved, s_counts) << c.id;
    }
}

// A mask holding the equation and another computed bit names no single
// property: the computed run does nothing, the equation still runs.
TEST_F(IbEvent, TwoComputedBitsRunNothing)
{
    show({withProp(withProp(field("Both", 7, at(720, 0)), kFpEquation, "6*7"), 0x1000, "other"),
          withProp(field("Eq", 7, at(720, 480)), kFpEquation, "6*7"), field("None", 7, at(720, 960))});
    EXPECT_EQ(1, ibRunComputed(v, 0));
    EXPECT_EQ("<none>", shown(0));
    EXPECT_EQ(0u, g_runs.size());
    EXPECT_EQ(1, ibRunEquation(v, 0));
    EXPECT_EQ("42", shown(0));
    EXPECT_EQ(1, ibRunComputed(v, 1));   // the equation alone is computed
    EXPECT_EQ("42", shown(1));
    EXPECT_EQ(0, ibRunEquation(v, 2));   // no equation
    EXPECT_EQ(1, ibRunComputed(v, 2));
}

// Showing a page stamps only the stamp boxes still empty: a value typed or
// retrieved stays, a new record's date is today, and nothing is marked.
TEST_F(IbEvent, OnlyEmptyStampsAreFilled)
{
    const time_t noon = 1710504000;   // 15 March 2024, 12:00 UTC
    show({field("Kept", 18, at(720, 0)), field("New", 18, at(720, 480)), field("Txt", 3, at(720, 960))});
    type(0, "01/02/2003");
    wsClearModified(v);
    EXPECT_EQ(1, ibStampEmptyAt(v, noon));
    EXPECT_EQ("01/02/2003", shown(0));
    EXPECT_EQ("03/15/2024", shown(1));
    EXPECT_EQ("<none>", shown(2));
    EXPECT_FALSE(wsIsModified(v));
    EXPECT_EQ(0, ibStampEmptyAt(v, noon + 86400));
    EXPECT_EQ("03/15/2024", shown(1));
}
