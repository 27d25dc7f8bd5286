// The typed command window: its word table and lookup, the argument
// readers, typed lines on a real page view in selection mode (sizes, scales,
// moves, rotation refusals, modes, unknown words, eval), the line lengths
// read from an edit window, and the frame's commands with and without a
// document (home page, password for opening, help text).
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "tests/editing/seltest_util.h"
#include "editing/cmdwin.h"
#include "editing/edrotate.h"
#include "foundation/fldlg.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pwform.h"
#include "tests/model/pfiletest_util.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"

namespace {
const char kIncorrect[] = "Incorrect command";
const char kSelectOnly[] = "The command is effective only in select mode";

// Copies the whole record, as long as its own length field says, so that two snapshots can be
// compared byte for byte to show that a command changed nothing.
std::vector<unsigned char> bytesOf(GmHandle h)
{
    GmLock<unsigned char> p(h);
    GmLock<ObjRec> r(h);
    return std::vector<unsigned char>(p.get(), p.get() + r->length);
}

PageRect cmdWinRectOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r;
}

// Builds a group whose rectangle encloses its members. The first member's rectangle is taken as it
// is, because uniting it with the zeroed start value could draw the page origin into the bounds.
// An empty list leaves an all-zero rectangle.
GmHandle groupOf(std::vector<GmHandle> members)
{
    GmHandle g = newObj(kObtGroup);
    PageRect all = {};
    bool first = true;
    for (GmHandle m : members) {
        obAppendChild(g, m);
        PageRect r;
        obGetRect(m, &r);
        if (first)
            all = r;
        else
            rcUnion(&all, &all, &r);
        first = false;
    }
    obSetRect(g, &all);
    return g;
}

// A window that notes the commands the frame's words send it (and frees
// the blocks it is given, as the frame does).
struct Sent {
    int id;
    std::string text;
};
// Shared by the window procedure and the tests. Recorder empties it when it is built and when it
// goes, so one test's commands do not show up in the next.
std::vector<Sent> g_sent;

LRESULT CALLBACK recorderProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        std::string text;
        // Only commands 111 and 133 are taken to carry a memory block in lp. For other commands lp
        // is not touched and the text stays empty.
        if ((LOWORD(wp) == 111 || LOWORD(wp) == 133) && lp) {
            GmHandle block = reinterpret_cast<GmHandle>(lp);
            {
                GmLock<char> p(block);
                // The search for the terminator stops at the block's size, so a block without a
                // NUL is not read past its end. The inner scope ends the lock before the block is
                // freed.
                text.assign(p.get(), strnlen(p.get(), gmSize(block)));
            }
            gmFree(block);
        }
        g_sent.push_back({LOWORD(wp), text});
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

struct Recorder {
    HWND w = nullptr;
    Recorder()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = recorderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "cmdwinrec";
        RegisterClassA(&wc);
        w = CreateWindowA("cmdwinrec", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        g_sent.clear();
    }
    ~Recorder()
    {
        DestroyWindow(w);
        UnregisterClassA("cmdwinrec", GetModuleHandleA(nullptr));
        g_sent.clear();
    }
};

// The file dialog's answer: the path it gives (empty: a dialog that gives
// none) or Cancel; what it was set up with is noted.
struct DialogAnswer {
    bool ok = true;
    std::string path;
    std::string title, filter, ext;
    int runs = 0;
};
DialogAnswer g_dlg;

BOOL answerDialog(bool, OPENFILENAMEA* ofn)
{
    // The run is counted and the setup noted before the answer is chosen, so a cancelled dialog
    // leaves its traces too.
    ++g_dlg.runs;
    g_dlg.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    g_dlg.ext = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    g_dlg.filter.clear();
    // The filter is a run of NUL-terminated strings closed by an empty one. Each is followed by a
    // bar here, so "A", "B" becomes "A|B|" and can be compared as one string.
    for (const char* f = ofn->lpstrFilter; f && *f; f += strlen(f) + 1) g_dlg.filter += std::string(f) + "|";
    if (!g_dlg.ok) return FALSE;
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", g_dlg.path.c_str());
    return TRUE;
}

struct CmdWin : SelView {
    void SetUp() override
    {
        SelView::SetUp();
        unSetUnit(view, kUnitInches);
        // One inch is 1440 page units at every zoom.
        ASSERT_EQ(unToPageX(2.0), 2880);
        ASSERT_EQ(unToPageY(1.0), 1440);
    }
    void TearDown() override
    {
        // The password and the home page are set without naming a view, so they would otherwise
        // carry over into the next test.
        mwSetOpenPassword("");
        cmdWinSetHomePage("");
        SelView::TearDown();
    }
    // Gives 0 when there is no undo step, which is how the tests check that a refused command left
    // none behind.
    int16_t undoKind()
    {
        UndoStep step = {};
        return wsGetUndoStep(view, &step) ? step.kind : 0;
    }
    // Selects the object and only then clears the undo steps and the noted boxes, so what a test
    // finds afterwards comes from the command it runs and not from the selecting or the adding.
    GmHandle pick(GmHandle obj)
    {
        selSelectObj(view, obj);
        settle();
        udClear(view);
        boxes.clear();
        return obj;
    }
    // Returns what cmdWinRun gave, but settles first, so the caller looks at the page after the
    // command's follow-up work.
    int run(GmHandle sel, const char* line)
    {
        const int r = cmdWinRun(view, sel, line);
        settle();
        return r;
    }
};
}  // namespace

TEST(CmdWinTable, RowsInTheirOrderWithTheirNumbers)
{
    // Each row is 18 bytes: a 16-byte name and a 2-byte number with no padding between rows. A row
    // added or removed changes the total and must be matched here.
    EXPECT_EQ(sizeof TypedCmdTable, 87u * 18u);
    const struct {
        int row;
        const char* name;
        uint16_t number;
    } rows[] = {
        {0, "insdwg", 20090},     {11, "sizex", 20207},     {16, "rot", 20213},      {17, "rotate", 20213},
        {25, "movetobc", 20226},  {26, "moveto", 20226},    {32, "eval", 20240},     {40, "tx270", 20276},
        {42, "vtext", 20276},     {52, "first", 20470},     {64, "deltemp", 20477},  {73, "duckhome", 30000},
        {75, "acansel", 30001},   {81, "syspw", 30009},     {84, "txwin", 31800},    {85, "usrobj", 31801},
        {86, "anchor", 31802},
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(TypedCmdTable[r.row].name, r.name) << r.row;
        EXPECT_EQ(TypedCmdTable[r.row].number, r.number) << r.row;
    }
    // Names are NUL-padded and never fill their 16 bytes.
    for (const TypedCmd& row : TypedCmdTable) {
        EXPECT_LT(strlen(row.name), 16u) << row.name;
        for (size_t i = strlen(row.name); i < 16; ++i) EXPECT_EQ(row.name[i], 0) << row.name;
    }
}

TEST(CmdWinTable, LookupIsCaseBlindAndGivesTheRestOfTheLine)
{
    // Leading blanks and commas are skipped, and one separator after the word is dropped, so "size
    // 2 3" leaves " 2 3" with a blank in front. A word must match in full: "sizexx" gives 0, yet
    // the rest of its line is still handed back.
    const struct {
        const char* line;
        uint16_t number;
        const char* rest;
    } cases[] = {
        {"SIZEX 2", 20207, "2"},
        {"sizex,2", 20207, "2"},
        {"SizeX", 20207, ""},
        {" ,, moveto 1 2", 20226, "1 2"},
        {"movetobc,1,2", 20226, "1,2"},
        {"size  2 3", 20210, " 2 3"},
        {"Rotate 45", 20213, "45"},
        {"zc", 20231, ""},
        {"LASTPAGE", 20471, ""},
        {"prevpage", 20473, ""},
        {"acansel", 30001, ""},
        {"syspw Open Sesame", 30009, "Open Sesame"},
        {"anchor", 31802, ""},
        {"sizexx 1", 0, "1"},
        {"size_x", 0, ""},
        {"averyveryverylongword", 0, ""},
        {"", 0, ""},
        {" , ", 0, ""},
    };
    for (const auto& c : cases) {
        const char* rest = nullptr;
        EXPECT_EQ(cmdWinLookup(c.line, &rest), c.number) << c.line;
        ASSERT_NE(rest, nullptr) << c.line;
        EXPECT_STREQ(rest, c.rest) << c.line;
    }
    // Neither the line nor the place for the rest is required; a null line is simply no command.
    EXPECT_EQ(cmdWinLookup(nullptr, nullptr), 0);
}

TEST(CmdWinArgs, NumbersReadAsFarAsTheyGo)
{
    // Reading stops at the first character that does not fit. An exponent without digits is
    // ignored, so "1e" is 1, and a number too large for a double, such as 1e400, gives 0 and not
    // infinity.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2", 2},      {"  -1.5e1x", -15}, {"+.5", 0.5}, {"3.", 3},     {"1e", 1},     {"2E+2,", 200},
        {"abc", 0},    {"", 0},            {"-", 0},     {".", 0},      {"7px", 7},    {"1e400", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(tcReadNumber(c.text, nullptr), c.value) << c.text;

    double v[3] = {9, 9, 9};
    EXPECT_TRUE(tcParseReals("1,2 ,  3", v, 3));
    EXPECT_DOUBLE_EQ(v[0], 1);
    EXPECT_DOUBLE_EQ(v[1], 2);
    EXPECT_DOUBLE_EQ(v[2], 3);
    // A word that is no number still takes up a place and counts as 0, so "abc 4" fills both
    // values. Too few words, or separators alone, make the call fail.
    EXPECT_TRUE(tcParseReals("abc 4", v, 2));
    EXPECT_DOUBLE_EQ(v[0], 0);
    EXPECT_DOUBLE_EQ(v[1], 4);
    EXPECT_FALSE(tcParseReals("5", v, 2));
    EXPECT_FALSE(tcParseReals(" , ", v, 1));

    // Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3, and a value beyond 32 bits
    // is held at the largest int32_t.
    const struct {
        double in;
        int32_t out;
    } rounds[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-0.4, 0}, {1e12, 2147483647}};
    for (const auto& r : rounds) EXPECT_EQ(tcRoundHalfAway(r.in), r.out) << r.in;
}

TEST(CmdWinArgs, DamagedLinesStayInsideTheirText)
{
    // Lines drawn from a fixed pseudo-random sequence over the characters
    // the readers look at (and a few they do not), cut at every length.
    const char alphabet[] = "0123456789+-.eE, \t\r\nxyzsizexmovetoSIZEX_\x80\xff";
    // The fixed seed makes every run produce the same lines, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the higher bits are used for the draw.
    uint32_t seed = 20240611;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 400; ++round) {
        std::string line;
        const size_t n = next() % 40;
        // The size less one keeps the string's closing NUL out of the draw, so no line is cut
        // short by a NUL inside it.
        for (size_t i = 0; i < n; ++i) line += alphabet[next() % (sizeof alphabet - 1)];
        const char* rest = nullptr;
        cmdWinLookup(line.c_str(), &rest);
        ASSERT_NE(rest, nullptr);
        // The returned pointers may stand on the terminator, one past the last character, but not
        // beyond it. An empty line therefore gives back its own start.
        EXPECT_GE(rest, line.c_str()) << line;
        EXPECT_LE(rest, line.c_str() + line.size()) << line;
        const char* end = nullptr;
        const double v = tcReadNumber(line.c_str(), &end);
        EXPECT_TRUE(std::isfinite(v)) << line;
        EXPECT_GE(end, line.c_str()) << line;
        EXPECT_LE(end, line.c_str() + line.size()) << line;
        double pair[2];
        // The pair is not initialised, so it may be looked at only when the parse reports that it
        // filled both values.
        if (tcParseReals(line.c_str(), pair, 2)) {
            EXPECT_TRUE(std::isfinite(pair[0]) && std::isfinite(pair[1])) << line;
        }
    }
}

TEST_F(CmdWin, PairsBecomePageUnitsInTheDisplayUnit)
{
    // With inches set, each number is multiplied by 1440: 0.5 becomes 720 and -0.25 becomes -360.
    // The count is in pairs, so two pairs need four numbers and "1 2 3" is refused.
    int32_t v[4] = {};
    EXPECT_TRUE(tcParseXY("1 0.5, 2,-0.25", v, 2));
    EXPECT_EQ(v[0], 1440);
    EXPECT_EQ(v[1], 720);
    EXPECT_EQ(v[2], 2880);
    EXPECT_EQ(v[3], -360);
    EXPECT_FALSE(tcParseXY("1 2 3", v, 2));
}

TEST_F(CmdWin, SizeXTypedEitherWayKeepsTheCentre)
{
    GmHandle a = add(1000, 1000, 1440, 720);   // centre 1720, 1360
    GmHandle b = add(1000, 3000, 1440, 720);
    pick(a);
    EXPECT_EQ(run(a, "SIZEX 2"), 1);
    // Two inches are 2880 units, half of them on each side of the centre at 1720: 1720 - 1440 =
    // 280 and 1720 + 1440 = 3160. Top and bottom stay.
    EXPECT_EQ(str(cmdWinRectOf(a)), "280,1000,3160,1720");
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    pick(b);
    EXPECT_EQ(run(b, "sizex,2"), 1);
    EXPECT_EQ(str(cmdWinRectOf(b)), "280,3000,3160,3720");
    EXPECT_EQ(boxes.count(), 0u);
    // At the present width: success, the object as it was.
    const std::vector<unsigned char> before = bytesOf(b);
    pick(b);
    EXPECT_EQ(run(b, "sizex 2"), 1);
    EXPECT_EQ(bytesOf(b), before);
    EXPECT_EQ(boxes.count(), 0u);
    // Height, and both at once.
    pick(b);
    EXPECT_EQ(run(b, "sizey 1"), 1);
    // The centre is at 3360, so a height of 1440 reaches from 2640 to 4080, while the width from
    // the earlier line is kept.
    EXPECT_EQ(str(cmdWinRectOf(b)), "280,2640,3160,4080");
    pick(b);
    EXPECT_EQ(run(b, "size 1 0.5"), 1);
    EXPECT_EQ(str(cmdWinRectOf(b)), "1000,3000,2440,3720");
}

TEST_F(CmdWin, FailingObjectCommandsSayIncorrectAndLeaveNoUndo)
{
    GmHandle r = add(1000, 1000, 1440, 720);
    const std::vector<unsigned char> before = bytesOf(r);
    // A scale of 100 percent and a turn by 0 or 360 degrees change nothing and count as failures,
    // unlike sizex at the present width, which succeeds. The others have a zero, missing or
    // unreadable argument, or a word that cannot act on this object.
    for (const char* line : {"scale 0", "scale 100", "sizex 0", "sizex abc", "sizey", "xyscale 100 100",
                             "xyscale 50 0", "rot 0", "rot 360", "move 1", "deltemp", "nosuchword 3"}) {
        pick(r);
        // The flag is cleared before each line, so if it is set afterwards the failing command
        // must have set it.
        wsClearModified(view);
        EXPECT_EQ(run(r, line), 0) << line;
        ASSERT_EQ(boxes.count(), 1u) << line;
        EXPECT_EQ(boxes.last().text, kIncorrect) << line;
        EXPECT_EQ(undoKind(), 0) << line;
        EXPECT_EQ(bytesOf(r), before) << line;
        EXPECT_FALSE(wsIsModified(view)) << line;
    }
    // Scales that do change.
    pick(r);
    EXPECT_EQ(run(r, "scale 50"), 1);
    // Half of 1440 by 720 is 720 by 360 around the centre 1720, 1360, which gives 1360 to 2080
    // across and 1180 to 1540 down.
    EXPECT_EQ(str(cmdWinRectOf(r)), "1360,1180,2080,1540");
    pick(r);
    EXPECT_EQ(run(r, "xyscale 200 100"), 1);
    EXPECT_EQ(str(cmdWinRectOf(r)), "1000,1180,2440,1540");
}

TEST_F(CmdWin, MovesPutEdgesAndCentresWhereTyped)
{
    // Each line starts from 1000,1000,2440,1720. "move" adds its distances, so 1 and -0.5 shift by
    // 1440 and -720. The other words give the place of an edge, a corner or the centre: "movetobr
    // 2" puts the right edge at 2880, and "movetobc 1 2" puts the centre at 1440, 2880.
    const struct {
        const char* line;
        const char* rect;
    } cases[] = {
        {"move 1 -0.5", "2440,280,3880,1000"},
        {"movetobl 2", "2880,1000,4320,1720"},
        {"movetobt 2", "1000,2880,2440,3600"},
        {"movetobr 2", "1440,1000,2880,1720"},
        {"movetobb 2", "1000,2160,2440,2880"},
        {"movetobhc 1", "720,1000,2160,1720"},
        {"movetobvc 1", "1000,1080,2440,1800"},
        {"movetobc 1 2", "720,2520,2160,3240"},
        {"moveto 1 2", "720,2520,2160,3240"},
        {"movetobtl 0.5,0.5", "720,720,2160,1440"},
    };
    for (const auto& c : cases) {
        GmHandle r = add(1000, 1000, 1440, 720);
        pick(r);
        EXPECT_EQ(run(r, c.line), 1) << c.line;
        EXPECT_EQ(str(cmdWinRectOf(r)), c.rect) << c.line;
        EXPECT_EQ(undoKind(), kUdChange) << c.line;
        EXPECT_EQ(boxes.count(), 0u) << c.line;
        // The one undo step puts it back.
        edCommand(view, r, kUdCmdUndo, 0);
        settle();
        // The selected object is asked from the view again, so the check does not depend on the
        // handle from before the undo.
        EXPECT_EQ(str(cmdWinRectOf(wsGetSelObj(view))), "1000,1000,2440,1720") << c.line;
    }
}

TEST_F(CmdWin, RotationOfATreeHoldingATableIsRefusedThenIncorrect)
{
    TbSpec spec;
    spec.at = {2640, 1640, 0, 0};
    // The rectangle alone could be turned; the table beside it in the group is what makes the
    // whole tree be refused.
    GmHandle g = groupOf({boxObj(kObtRectangle, 2000, 2000, 720, 720), tbMakeTable(spec)});
    wsAppendObj(view, g);
    pick(g);
    EXPECT_EQ(run(g, "rot 30"), 0);
    // The refusal shows its own box and the line still returns 0, so the general message follows
    // as a second box.
    ASSERT_EQ(boxes.realBoxes(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "The selected object contains objects such as Table, Entry, Button, and Label "
                                     "objects that can not be rotated");
    EXPECT_EQ(boxes.last().text, kIncorrect);
    EXPECT_EQ(undoKind(), 0);
    // A rectangle turns by the angle, rounded to tenths half away from zero.
    GmHandle r = add(2880, 2880, 1440, 720);
    pick(r);
    EXPECT_EQ(run(r, "rotate 30.25"), 1);
    GmLock<ObjRec> rec(r);
    // The record keeps tenths of a degree: 30.25 degrees are 302.5 tenths, which round to 303.
    EXPECT_EQ(rec->rotation, 303);
}

// A typed rotation is one undo step: Undo turns the object back.
TEST_F(CmdWin, TypedRotationIsUndone)
{
    for (const char* line : {"rot 45", "rotate -30", "rot 100"}) {
        GmHandle r = add(2880, 2880, 1440, 720);
        pick(r);
        ASSERT_EQ(run(r, line), 1) << line;
        {
            // This lock lives in its own scope so that it is released before the undo works on the
            // object.
            GmLock<ObjRec> rec(wsGetSelObj(view));
            EXPECT_NE(rec->rotation, 0) << line;
        }
        EXPECT_EQ(undoKind(), kUdChange) << line;
        edCommand(view, wsGetSelObj(view), kUdCmdUndo, 0);
        settle();
        GmHandle back = wsGetSelObj(view);
        ASSERT_NE(back, nullptr) << line;
        GmLock<ObjRec> rec(back);
        EXPECT_EQ(rec->rotation, 0) << line;
        EXPECT_EQ(str(cmdWinRectOf(back)), "2880,2880,4320,3600") << line;
    }
}

TEST_F(CmdWin, LockedObjectsAreRefusedWithTheVerb)
{
    GmHandle r = add(1000, 1000, 1440, 720);
    obSetFlags(r, kObfLock, true);
    const struct {
        const char* line;
        const char* verb;
    } cases[] = {{"sizex 1", "resize"}, {"size 1 1", "resize"}, {"scale 50", "scale"}, {"rot 5", "rotate"},
                 {"arc 10 20", "set arc angle"}, {"movetobtl 1 1", "move"}, {"move 1 1", "move"}};
    for (const auto& c : cases) {
        pick(r);
        // A refusal for a lock counts as handled and returns 1, so the general message is not
        // added and the one box names the verb.
        EXPECT_EQ(run(r, c.line), 1) << c.line;
        ASSERT_EQ(boxes.count(), 1u) << c.line;
        EXPECT_EQ(boxes.last().text, std::string("Can not ") + c.verb +
                                         " the object because the object is either locked or in a non-editable layer");
    }
    // Other words show nothing.
    pick(r);
    EXPECT_EQ(run(r, "zc"), 1);
    // On a locked object even an unknown word returns 1 without a box, whereas on an unlocked one
    // it returns 0 and is called incorrect.
    EXPECT_EQ(run(r, "nosuchword"), 1);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(CmdWin, OnlySelectionModeRunsLinesAndUnknownWordsAloneSayNothing)
{
    // Nothing selected: an unknown word does nothing, quietly.
    EXPECT_EQ(run(nullptr, "nosuchword"), 1);
    EXPECT_EQ(run(nullptr, "sizex 2"), 1);
    EXPECT_EQ(boxes.count(), 0u);
    // Merging texts asks for the multiple selection.
    EXPECT_EQ(run(nullptr, "mergetx"), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text,
              "Use multiple-select to select the text objects to merge before issuing the text merge command.");
    boxes.clear();
    edCommand(view, nullptr, kMsToolCmd, 0);
    settle();
    ASSERT_EQ(wsGetMode(view), kMsMode);
    // The mode is checked ahead of the word: "help" and "eval", which need no selected object, are
    // refused here just like an unknown word.
    for (const char* line : {"nosuchword", "help", "sizex 2", "eval 1"}) {
        boxes.clear();
        EXPECT_EQ(run(nullptr, line), 0) << line;
        ASSERT_EQ(boxes.count(), 1u) << line;
        EXPECT_EQ(boxes.last().text, kSelectOnly) << line;
    }
}

TEST_F(CmdWin, EvalShowsTheValueCaptionedResult)
{
    EXPECT_EQ(run(nullptr, "eval 2*3"), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The value is 6.000000");
    EXPECT_EQ(boxes.last().caption, "Result");
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    // An error says nothing.
    EXPECT_EQ(run(nullptr, "eval 2*("), 0);
    EXPECT_EQ(boxes.count(), 1u);
    // With a document acanhelp answers.
    EXPECT_EQ(run(nullptr, "acanhelp"), 1);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, "We have: home, hide, show, spcl, safe, and selhome.");
}

TEST_F(CmdWin, LinesFromTheEditAreCutAtTheirLimit)
{
    HWND edit = CreateWindowA("EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100, 20, view, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // The 520th character is the 5; what follows it is not read.
    std::string line = "eval " + std::string(514, ' ') + "5+1";
    ASSERT_EQ(line.find('5'), 519u);
    SetWindowTextA(edit, line.c_str());
    EXPECT_EQ(cmdWinReadLine(view, nullptr, edit), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The value is 5.000000");
    // Without a document the limit is 260.
    line = "eval " + std::string(254, ' ') + "7+1";
    SetWindowTextA(edit, line.c_str());
    EXPECT_EQ(cmdWinFrameReadLine(frame, edit), 1);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, "The value is 7.000000");
    // An empty line gives the view the focus.
    SetWindowTextA(edit, "   ");
    SetFocus(edit);
    EXPECT_EQ(cmdWinReadLine(view, nullptr, edit), 1);
    EXPECT_EQ(GetFocus(), view);
    EXPECT_EQ(boxes.count(), 2u);
    DestroyWindow(edit);
}

TEST_F(CmdWin, WithoutADocumentOnlyTheFrameWordsAct)
{
    Recorder rec;
    // These words return 0 without a box or a sent command, even those that act when a document is
    // open, such as "acanhelp".
    for (const char* line : {"acanhelp", "sizex 2", "help", "acanhide", "nosuchword", "ret", "exit"})
        EXPECT_EQ(cmdWinFrameRun(rec.w, line), 0) << line;
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(cmdWinFrameRun(rec.w, "  eval 2*3  "), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The value is 6.000000");
    // No home page yet: duckhome does nothing.
    EXPECT_EQ(cmdWinFrameRun(rec.w, "duckhome"), 0);
    EXPECT_TRUE(g_sent.empty());
    // selhome: Cancel leaves the home page, a dialog without a path clears it.
    FlDialogRunFn old = flSetDialogRunner(answerDialog);
    g_dlg = DialogAnswer();
    g_dlg.path = "C:\\forms\\home.qz";
    EXPECT_EQ(cmdWinFrameRun(rec.w, "SelHome"), 1);
    EXPECT_EQ(g_dlg.title, "Select Home Page");
    EXPECT_EQ(g_dlg.filter, "Quillvane Files (*.qz)|*.qz|All(*.*)|*.*|");
    EXPECT_EQ(g_dlg.ext, "qz");
    char home[MAX_PATH];
    cmdWinGetHomePage(home, sizeof home);
    EXPECT_STREQ(home, "C:\\forms\\home.qz");
    g_dlg.ok = false;
    // "acansel" opens the same dialog as "selhome". Cancel makes it return 0 and leaves the stored
    // path untouched.
    EXPECT_EQ(cmdWinFrameRun(rec.w, "acansel"), 0);
    cmdWinGetHomePage(home, sizeof home);
    EXPECT_STREQ(home, "C:\\forms\\home.qz");
    // duckhome opens it, with a password when one follows.
    EXPECT_EQ(cmdWinFrameRun(rec.w, "duckhome"), 1);
    // A password changes both the command and its text: 133 in place of 111, with the path and the
    // password joined by a line break. The extra blank before the password is dropped, while its
    // capitals and inner blank are kept.
    EXPECT_EQ(cmdWinFrameRun(rec.w, "duckhome  Open Sesame"), 1);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[0].id, 111);
    EXPECT_EQ(g_sent[0].text, "C:\\forms\\home.qz");
    EXPECT_EQ(g_sent[1].id, 133);
    EXPECT_EQ(g_sent[1].text, "C:\\forms\\home.qz\nOpen Sesame");
    g_dlg.ok = true;
    // Accepting the dialog with an empty path differs from cancelling it: the line succeeds and
    // the stored home page is cleared.
    g_dlg.path = "";
    EXPECT_EQ(cmdWinFrameRun(rec.w, "selhome"), 1);
    cmdWinGetHomePage(home, sizeof home);
    EXPECT_STREQ(home, "");
    // One run each for the accepted, the cancelled and the empty answer; "duckhome" never opens
    // the dialog.
    EXPECT_EQ(g_dlg.runs, 3);
    flSetDialogRunner(old);
}

TEST_F(CmdWin, PresetPasswordIsKeptShortAndOpensProtectedFormsWithoutAsking)
{
    Recorder rec;
    // Of the 70 characters typed, the first 64 are kept and the line still succeeds.
    EXPECT_EQ(cmdWinFrameRun(rec.w, ("syspw " + std::string(70, 'x')).c_str()), 1);
    char kept[kMwOpenPasswordMax + 1];
    ASSERT_TRUE(mwGetOpenPassword(kept, sizeof kept));
    EXPECT_EQ(std::string(kept), std::string(64, 'x'));
    // Too small a buffer gets nothing.
    char small[8];
    EXPECT_FALSE(mwGetOpenPassword(small, sizeof small));
    EXPECT_STREQ(small, "");

    ScratchDir dir;
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("Secret", 1000)}));
    // The call hands back the form to go on with, so its result must replace the old handle before
    // saving.
    form = frmSetPassword(form, "opensesame");
    const std::string path = dir.file("locked.qz");
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
    frmFree(form);
    // A lambda without captures is needed to convert to the plain function pointer, so the counter
    // has to be static. It is set to 0 separately because a static initialiser runs only once per
    // process.
    static int asked;
    asked = 0;
    FrmPwAskFn old = frmSetPasswordAsker([](HWND, const void*, int32_t, int) {
        ++asked;
        return 0;
    });
    int first = kDocFirstDone;
    // A wrong kept password still asks.
    EXPECT_EQ(run(nullptr, "syspw opensesam"), 1);
    // One letter is missing, so the kept password does not fit and the asker is called. It answers
    // 0, and the open then gives no window.
    EXPECT_EQ(docOpen(frame, "vxqz_ws", path.c_str(), nullptr, 0, &first, false, 0), nullptr);
    EXPECT_EQ(asked, 1);
    // The right one, in any case, opens without asking.
    EXPECT_EQ(run(nullptr, "syspw OpenSesame"), 1);
    boxes.clear();
    HWND doc = docOpen(frame, "vxqz_ws", path.c_str(), nullptr, 0, &first, false, 0);
    EXPECT_NE(doc, nullptr);
    // The count is still 1 from the wrong password before, which shows that this open did not ask
    // at all.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(boxes.count(), 0u);
    if (doc) SendMessageA(MdiHostTest::client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(doc), 0);
    settle();
    frmSetPasswordAsker(old);
    // An empty text forgets it.
    EXPECT_EQ(cmdWinFrameRun(rec.w, "syspw"), 1);
    // The buffer is the one that was large enough before, so the failure here means that no
    // password is kept.
    EXPECT_FALSE(mwGetOpenPassword(kept, sizeof kept));
}

namespace {
// The menu commands the words hand the page view, noted and not carried
// out.
struct Handed {
    int id;
    LPARAM lp;
};
std::vector<Handed> g_handed;
WNDPROC g_viewProc = nullptr;
// The command ids that notingProc holds back from the page view. An id missing here would be
// carried out for real and not noted, so a new word in the test needs its command listed.
const int kNoted[] = {92, 143, 199, 200, 594, 611, 617, 618, 619, 684, 685, 1140, 1143, 2201, 2204, 2206, 2224, 2225};

LRESULT CALLBACK notingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        for (int id : kNoted)
            if (LOWORD(wp) == id) {
                g_handed.push_back({id, lp});
                return 0;
            }
    // Everything not held back goes to the procedure that was replaced, so the page view keeps
    // working while its commands are noted.
    return CallWindowProcA(g_viewProc, w, msg, wp, lp);
}

std::string g_keyword;
HWND recordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    // The data is read as a keyword link only for the keyword lookup command, since its meaning
    // depends on the command. The text is copied so that it can be compared after the call.
    if (command == kHelpKeywordLookup && data) g_keyword = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}
}  // namespace

TEST_F(CmdWin, WordsHandThePageViewTheirMenuCommands)
{
    g_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(notingProc)));
    GmHandle g = groupOf({boxObj(kObtRectangle, 2000, 2000, 720, 720), boxObj(kObtRectangle, 3000, 2000, 720, 720)});
    wsAppendObj(view, g);
    // The selected column says whether the line runs with the group or with nothing selected. For
    // the shadow words the number is passed on in lp, and a missing number or 0 becomes 6.
    const struct {
        const char* line;
        bool selected;
        int id;
        LPARAM lp;
    } cases[] = {
        {"preview", false, 92, 0},      {"basepage", false, 594, 0},    {"reload", false, 143, 0},
        {"undopage", false, 199, 0},    {"undo", false, 200, 0},        {"gofirstpage", false, 684, 0},
        {"last", false, 685, 0},        {"nextpage", false, 618, 0},    {"goprevpage", false, 617, 0},
        {"gopagenum 0", false, 619, 0}, {"acansafe", false, 611, 0},    {"shadowb", true, 1140, 6},
        {"shadowb 3", true, 1140, 3},   {"shadowedb 0", true, 1143, 6}, {"shadowedb 2", true, 1143, 2},
        {"cvt2verttx", true, 2224, 0},  {"cvt2horztx", true, 2225, 0},  {"flow2curve", true, 2201, 0},
    };
    for (const auto& c : cases) {
        // Without a selection this passes null, which drops the object picked by an earlier case
        // and clears the undo steps and boxes all the same.
        pick(c.selected ? g : nullptr);
        g_handed.clear();
        EXPECT_EQ(cmdWinRun(view, c.selected ? g : nullptr, c.line), 1) << c.line;
        settle();
        ASSERT_EQ(g_handed.size(), 1u) << c.line;
        EXPECT_EQ(g_handed[0].id, c.id) << c.line;
        EXPECT_EQ(g_handed[0].lp, c.lp) << c.line;
        EXPECT_EQ(boxes.count(), 0u) << c.line;
    }
    // A page that does not exist is no page to go to.
    g_handed.clear();
    // Page 0 was accepted above, so the numbers count from zero and 1 is already past the end of
    // this form.
    EXPECT_EQ(cmdWinRun(view, nullptr, "gopagenum 1"), 0);
    EXPECT_EQ(cmdWinRun(view, nullptr, "gopagename nosuchpage"), 0);
    settle();
    EXPECT_TRUE(g_handed.empty());
    // The flows refuse the wrong objects with their own words first.
    GmHandle r = add(1000, 4000, 1440, 720);
    // A null text marks a word without a refusal of its own: only the general message appears, one
    // box and not two.
    const struct {
        const char* line;
        const char* text;
    } refusals[] = {
        {"flow2curve", nullptr},
        {"flow2nodes", "You must select a group or chain object in order to use the flow command."},
        {"flow2np", "You must select a text object in order to flow the text into the next page"},
    };
    for (const auto& c : refusals) {
        pick(r);
        g_handed.clear();
        EXPECT_EQ(cmdWinRun(view, r, c.line), 0) << c.line;
        settle();
        EXPECT_TRUE(g_handed.empty()) << c.line;
        ASSERT_EQ(boxes.count(), c.text ? 2u : 1u) << c.line;
        if (c.text) {
            EXPECT_EQ(boxes.boxes()[0].text, c.text);
        }
        EXPECT_EQ(boxes.last().text, kIncorrect) << c.line;
    }
    // In multiple selection the merge goes to the page view (whose
    // procedure is then the mode's).
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));
    edCommand(view, nullptr, kMsToolCmd, 0);
    settle();
    ASSERT_EQ(wsGetMode(view), kMsMode);
    // The procedure to pass messages on to is fetched afresh after the mode change. Keeping the
    // earlier one would send the view's messages round the mode's own handling.
    g_viewProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(notingProc)));
    g_handed.clear();
    EXPECT_EQ(cmdWinRun(view, nullptr, "MergeTx"), 1);
    settle();
    ASSERT_EQ(g_handed.size(), 1u);
    EXPECT_EQ(g_handed[0].id, 2204);
    // The view gets the mode's procedure back before the teardown, so that closing it no longer
    // runs through the noting one.
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));

    HelpViewerFn previous = hlpSetViewer(recordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    g_keyword.clear();
    // The recording viewer opens nothing and keeps only the keyword, so the test can check which
    // topic the word asks for without a help file being there.
    EXPECT_EQ(cmdWinExec(view, nullptr, "help"), 1);
    EXPECT_EQ(g_keyword, "Command");
    hlpFreeFile();
    hlpSetViewer(previous);
}
