// The typed command window's own handlers: "flowobj" sending the
// arrangement commands with their gaps, "zip2cell" fitting objects and
// lines into table cells, "setcsl" writing a column's selection record,
// "exportall" asking its folder and before overwriting, "stripallcmnds"
// asking and removing, and the field, arc, picture, text and scroll
// commands.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "editing/tccmds.h"
#include "editing/udstep.h"
#include "formlogic/fdo.h"
#include "formlogic/fldrec.h"
#include "formlogic/tagrec.h"
#include "foundation/appenv.h"
#include "foundation/map.h"
#include "graphics/bmpobj.h"
#include "graphics/fldframe.h"
#include "graphics/grshape.h"
#include "model/obgeo.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txformat.h"
#include "tables/tbcollist.h"
#include "tables/tbops.h"
#include "tests/editing/edclip_util.h"
#include "tests/formlogic/fldmake.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/wsscroll.h"

namespace {

// The WM_COMMAND messages that reach the page view, sent or posted.
struct SeenCommand {
    // The tests compare this whole word with the command number. The gaps travel in lp, the
    // horizontal one in its low word and the vertical one in its high word.
    WPARAM wp;
    LPARAM lp;
};
// Grows with each WM_COMMAND noted. It is emptied around each test and before each case, so index
// 0 belongs to the call just made.
std::vector<SeenCommand> g_commands;
WNDPROC g_tcViewProc = nullptr;

// Stands in front of the view's own procedure while a TypedHandlers test runs. Commands are noted
// and answered here, and all other messages go on to the saved procedure.
LRESULT CALLBACK noteCommands(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        g_commands.push_back({wp, lp});
        // The command stops here, so nothing is arranged and the same group can serve one case
        // after another.
        return 0;
    }
    // CallWindowProcA is needed because the value SetWindowLongPtrA returned may be a handle that
    // only this function understands, not a plain function address.
    return CallWindowProcA(g_tcViewProc, w, msg, wp, lp);
}

// What the folder chooser was given and answers.
struct FolderAnswer {
    std::string initial;
    std::string chosen;   // empty cancels
    int runs = 0;
};
// The folder runner is a plain function with no context argument, so its answer is reached through
// this pointer. It must be set while answerFolder is installed, since that function does not test
// it for null.
FolderAnswer* g_folder = nullptr;

bool answerFolder(HWND, const char*, const char* initial, char* out)
{
    ++g_folder->runs;
    g_folder->initial = initial ? initial : "";
    // A cancel leaves the caller's buffer untouched. The run and the suggested folder have been
    // noted by then, so a test can still check them.
    if (g_folder->chosen.empty()) return false;
    strcpy(out, g_folder->chosen.c_str());
    return true;
}

bool tcExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Empties the folder depth first, because RemoveDirectoryA takes only an empty one. With no such
// folder the search fails and so does the removal, without harm, so it can be called before
// anything was made.
void removeAll(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string n = fd.cFileName;
            // Following these two entries would recurse into the same folder for ever, or climb to
            // its parent and delete there.
            if (n == "." || n == "..") continue;
            const std::string p = folder + "\\" + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeAll(p);
            else DeleteFileA(p.c_str());
        } while (FindNextFileA(h, &fd));
        // The search handle must be closed before the folder is removed, as an open one keeps the
        // directory in use.
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

// Puts the noting procedure over the view and sets inches as the unit for each test, then takes
// both back. The helpers build objects and append them to the view's current page.
struct TypedHandlers : EdClipView {
    MsgRecorder rec;
    int16_t oldUnit = 0;
    void SetUp() override
    {
        EdClipView::SetUp();
        // Typed gaps are read in the current unit, and the expected numbers assume inches of 1440
        // page units. What the call returns is kept so TearDown can put it back.
        oldUnit = unSetUnit(nullptr, kUnitInches);
        g_commands.clear();
        // Must follow the base SetUp, which provides the view. The procedure returned here is the
        // one noteCommands forwards to.
        g_tcViewProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noteCommands)));
    }
    void TearDown() override
    {
        // The view gets its own procedure back before the pointer is cleared and the base tears
        // down. Otherwise messages arriving during the teardown would be forwarded through a null
        // pointer.
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_tcViewProc));
        g_tcViewProc = nullptr;
        g_commands.clear();
        unSetUnit(nullptr, oldUnit);
        EdClipView::TearDown();
    }
    // A group of two rectangles on the page.
    GmHandle addGroup(int16_t type)
    {
        // boxObj takes the centre and then the size, so this rectangle covers 800 to 1200 across
        // and 900 to 1100 down.
        GmHandle a = boxObj(kObtRectangle, 1000, 1000, 400, 200);
        GmHandle b = boxObj(kObtRectangle, 2000, 1500, 400, 200);
        GmHandle g = obMakeGroup(type, a, b, nullptr);
        PageRect r;
        obRecalcRectTree(&r, g);
        wsAppendObj(view, g);
        return g;
    }
    // A table of 3 columns of 900 and 2 rows of 450 from (150, 150).
    GmHandle addTable()
    {
        TbSpec s;
        s.columns = 3;
        s.rows = 2;
        GmHandle t = tbMakeTable(s);
        wsAppendObj(view, t);
        return t;
    }
    // Hands the same handle back, so an object can be made, placed on the page and named in one
    // expression.
    GmHandle add(GmHandle obj)
    {
        wsAppendObj(view, obj);
        return obj;
    }
};

// The table's column selection set as bytes; empty without one.
std::vector<unsigned char> colSelSet(GmHandle table)
{
    // The set is a duplicate taken through the link, so both handles are freed here and only the
    // copied bytes go out. A table without a link or without a set gives an empty vector.
    GmHandle iface = tbGetDbLink(table);
    GmHandle set = iface ? tagRecGetDup(iface, kClDbTag) : nullptr;
    gmFree(iface);
    std::vector<unsigned char> out;
    if (set) {
        // The set's own length word: the block may be held a little larger.
        GmLock<unsigned char> p(set);
        int32_t length = 0;
        if (gmSize(set) >= 4) memcpy(&length, p.get(), 4);
        // A length that is zero, negative or beyond the block yields an empty result instead of a
        // read past its end.
        if (length > 0 && static_cast<uint32_t>(length) <= gmSize(set)) out.assign(p.get(), p.get() + length);
    }
    gmFree(set);
    return out;
}

void tcSetSize(GmHandle page, int32_t w, int32_t h)
{
    GmLock<ObjRec> r(page);
    r->width = w;
    r->height = h;
}

// Copies the value in the machine's own byte order at any offset, aligned or not. The caller must
// have sized the vector to hold all four bytes.
void putI32(std::vector<unsigned char>& b, size_t at, int32_t v) { memcpy(&b[at], &v, 4); }
void putI16(std::vector<unsigned char>& b, size_t at, int16_t v) { memcpy(&b[at], &v, 2); }

}  // namespace

TEST_F(TypedHandlers, FlowObjSendsTheArrangementWithItsGaps)
{
    GmHandle group = addGroup(kObtGroup);
    // Gaps are expected in page units: "-D 0.5" gives 0.5 * 1440 = 720. Up and down fill the
    // vertical gap, left, right and -C the horizontal one, and -G takes both, horizontal first.
    struct Case {
        const char* args;
        WPARAM command;
        int16_t hgap, vgap;
    } cases[] = {
        {"", 781, 0, 0},
        {"  ", 781, 0, 0},
        {"-U", 783, 0, 0},
        {"-D 0.5", 781, 0, 720},
        {"-u 1", 783, 0, 1440},
        {"-R 0.25", 782, 360, 0},
        {"-L 1", 784, 1440, 0},
        {"-G 1 2", 785, 1440, 2880},
        {"-C 0.5", 786, 720, 0},
        {"-G -U 1", 783, 0, 1440},   // D, U, R, L, G, C: the first present decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        g_commands.clear();
        EXPECT_EQ(1, tcFlowObj(view, group, c.args));
        ASSERT_EQ(1u, g_commands.size());
        EXPECT_EQ(c.command, g_commands[0].wp);
        // LOWORD and HIWORD give unsigned words, so the cast brings them back to the signed type
        // of the expected gaps.
        EXPECT_EQ(c.hgap, static_cast<int16_t>(LOWORD(g_commands[0].lp)));
        EXPECT_EQ(c.vgap, static_cast<int16_t>(HIWORD(g_commands[0].lp)));
    }
    EXPECT_EQ(0u, rec.count());
}

TEST_F(TypedHandlers, FlowObjRefusesBadOptionsAndOtherObjects)
{
    // A chain is accepted just as a group is, so the failures below come from the option text and
    // not from the object.
    GmHandle chain = addGroup(kObtChain);
    // In turn: an unknown letter, -G with only one of its two gaps, a gap that is no number, and
    // an unknown option after a valid one.
    for (const char* args : {"-X", "-G 1", "-D abc", "-U -Q"}) {
        SCOPED_TRACE(args);
        rec.clear();
        EXPECT_EQ(0, tcFlowObj(view, chain, args));
        ASSERT_EQ(1u, rec.count());
        EXPECT_EQ("Syntax error in flowobj command.", rec.last().text);
        EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), rec.last().type & MB_ICONMASK);
    }
    EXPECT_TRUE(g_commands.empty());
    rec.clear();
    GmHandle rect = addRect("r", 3000, 3000);
    // A wrong object shows its message yet returns 1, while a syntax error returns 0. The return
    // value alone does not tell whether a command was sent.
    EXPECT_EQ(1, tcFlowObj(view, rect, "-U"));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("To use the flowobj command, you must select a group or chain object.", rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), rec.last().type & MB_ICONMASK);
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(TypedHandlers, ZipFitsTheCellHoldingTheObjectOrTheLargestOverlap)
{
    addTable();
    // Inside column 1, row 1 (1050 ... 1950, 600 ... 1050).
    GmHandle inside = add(boxObj(kObtRectangle, 1500, 825, 200, 100));
    EXPECT_EQ(1, tcZipToCell(view, inside, ""));
    EXPECT_EQ((PageRect{1050, 600, 1950, 1050}), rectOf(inside));
    // 150 over column 0 and 250 over column 1 of row 0.
    GmHandle across = add(boxObj(kObtRectangle, 1100, 375, 400, 200));
    EXPECT_EQ(1, tcZipToCell(view, across, ""));
    EXPECT_EQ((PageRect{1050, 150, 1950, 600}), rectOf(across));
    // A horizontal line keeps its height, a vertical one its place across.
    GmHandle hline = add(pointObj(kObtLine, {{1200, 700}, {1700, 700}}));
    EXPECT_EQ(1, tcZipToCell(view, hline, ""));
    // A line has no area to overlap a cell with, yet the cell from 1050 to 1950 is still found.
    // Only the direction the line runs in is stretched.
    EXPECT_EQ((PageRect{1050, 700, 1950, 700}), rectOf(hline));
    GmHandle vline = add(pointObj(kObtLine, {{2000, 200}, {2000, 500}}));
    EXPECT_EQ(1, tcZipToCell(view, vline, ""));
    // Column 2 runs from 1950 to 2850, so x = 2000 lies in it. The line grows to the row's full
    // height, 150 to 600.
    EXPECT_EQ((PageRect{2000, 150, 2000, 600}), rectOf(vline));
}

TEST_F(TypedHandlers, ZipWithoutATableBeneathChangesNothing)
{
    GmHandle off = add(boxObj(kObtRectangle, 6000, 6000, 200, 100));
    // The table is drawn after this one, so it does not count.
    GmHandle beneath = add(boxObj(kObtRectangle, 1500, 825, 200, 100));
    // Appending order is drawing order. Adding the table last puts it above both rectangles,
    // although the second one lies well inside a cell.
    addTable();
    EXPECT_EQ(1, tcZipToCell(view, off, ""));
    // The box centred on (6000, 6000) keeps its bounds, and the command still reports success.
    EXPECT_EQ((PageRect{5900, 5950, 6100, 6050}), rectOf(off));
    EXPECT_EQ(1, tcZipToCell(view, beneath, ""));
    EXPECT_EQ((PageRect{1400, 775, 1600, 875}), rectOf(beneath));
}

TEST_F(TypedHandlers, SetColSelWritesReplacesAndRemovesTheColumnRecord)
{
    GmHandle table = addTable();
    EXPECT_EQ(1, tcSetColSel(view, table, "-C 2 -S -T 5 abc"));
    // An 8-byte head is followed by one record: 44 fixed bytes and "abc" with its terminator, 48
    // in all. The whole set is therefore 56 bytes, the number stored first.
    std::vector<unsigned char> want(8 + 48, 0);
    putI32(want, 0, 56);
    putI16(want, 4, 179);
    putI16(want, 6, 1);
    putI32(want, 8 + 0, 48);
    // The typed column counts from 1 and the stored one from 0, so "-C 2" is kept as 1.
    putI16(want, 8 + 6, 1);
    putI16(want, 8 + 40, 5);
    // This word is 1 because -S was given. The second command leaves -S out, and there it stays 0.
    putI16(want, 8 + 42, 1);
    memcpy(&want[8 + 44], "abc", 4);
    EXPECT_EQ(want, colSelSet(table));
    EXPECT_TRUE(wsIsModified(view));
    // The same column again replaces it; lower-case switches read alike.
    EXPECT_EQ(1, tcSetColSel(view, table, "-c 2 -t 7 xy"));
    // The text "xy" takes 3 bytes with its terminator, so the record is 44 + 3 = 47 and the set
    // 55. The odd length shows that no padding is added.
    std::vector<unsigned char> second(8 + 47, 0);
    putI32(second, 0, 55);
    putI16(second, 4, 179);
    putI16(second, 6, 1);
    putI32(second, 8 + 0, 47);
    putI16(second, 8 + 6, 1);
    putI16(second, 8 + 40, 7);
    memcpy(&second[8 + 44], "xy", 3);
    EXPECT_EQ(second, colSelSet(table));
    // An empty text removes the column's record, and the set with it.
    EXPECT_EQ(1, tcSetColSel(view, table, "-C 2"));
    EXPECT_TRUE(colSelSet(table).empty());
}

TEST_F(TypedHandlers, SetColSelRefusesColumnsOutsideTheTableAndOtherObjects)
{
    GmHandle table = addTable();
    // The table has 3 columns and the switch counts from 1, so 0, -1 and 4 fall outside. The last
    // two texts have no number after -C and an unknown switch.
    for (const char* args : {"-C 0 abc", "-C -1 abc", "-C 4 abc", "-C abc", "-Z 1 abc"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(0, tcSetColSel(view, table, args));
    }
    EXPECT_TRUE(colSelSet(table).empty());
    // Without -C the first column.
    EXPECT_EQ(1, tcSetColSel(view, table, "list.txt"));
    std::vector<unsigned char> set = colSelSet(table);
    // The same layout with "list.txt": 8 for the head, 44 fixed and 9 for the text with its
    // terminator, 61 in all.
    ASSERT_EQ(8u + 45 + 8, set.size());
    int16_t column = -1;
    memcpy(&column, &set[8 + 6], 2);
    EXPECT_EQ(0, column);
    EXPECT_STREQ("list.txt", reinterpret_cast<const char*>(&set[8 + 44]));
    GmHandle rect = addRect("r", 3000, 3000);
    EXPECT_EQ(0, tcSetColSel(view, rect, "-C 1 abc"));
}

// Adds a scripted folder chooser and a scratch folder of its own, so exporting opens no dialog and
// leaves no pictures behind.
struct TypedExport : TypedHandlers {
    FolderAnswer folder;
    FdlgFolderRunFn oldRunner = nullptr;
    std::string base;
    void SetUp() override
    {
        TypedHandlers::SetUp();
        g_folder = &folder;
        oldRunner = fdlgSetFolderRunner(answerFolder);
        char temp[MAX_PATH + 1] = "";
        GetTempPathA(sizeof temp, temp);
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        base = std::string(temp) + "tcx" + std::to_string(GetCurrentProcessId());
        removeAll(base);
    }
    void TearDown() override
    {
        // The old runner goes back before g_folder is cleared, because answerFolder would
        // dereference the null pointer.
        fdlgSetFolderRunner(oldRunner);
        g_folder = nullptr;
        removeAll(base);
        TypedHandlers::TearDown();
    }
};

TEST_F(TypedExport, AsksTheFolderMakesItAndConfirmsBeforeOverwriting)
{
    tcSetSize(wsGetCurPage(view), 2880, 1440);
    addRect("r", 1440, 720);
    GmHandle page = pgNewRecord(nullptr);
    tcSetSize(page, 1440, 1440);
    pgSetFirstObj(page, boxObj(kObtRectangle, 720, 720, 720, 720, 0, kFillSolid));
    ASSERT_GE(frmAddPage(wsGetForm(view), page), 0);
    char temp[MAX_PATH + 1] = "";
    GetTempPathA(sizeof temp, temp);
    // SetUp removed the base folder, so the command has to create two levels, the base and the one
    // inside it.
    folder.chosen = base + "\\pictures";
    EXPECT_EQ(1, tcExportAll(view, nullptr, ""));
    EXPECT_EQ(1, folder.runs);
    EXPECT_EQ(std::string(temp), folder.initial);
    EXPECT_TRUE(tcExists(folder.chosen + "\\p1.bmp"));
    EXPECT_TRUE(tcExists(folder.chosen + "\\p2.bmp"));
    EXPECT_EQ(0u, rec.count());
    // Pictures there: asked first; No writes nothing.
    DeleteFileA((folder.chosen + "\\p2.bmp").c_str());
    // With p2.bmp deleted, p1.bmp alone is enough to raise the question, and the return of p2.bmp
    // shows whether anything was written.
    rec.answer(IDNO);
    EXPECT_EQ(0, tcExportAll(view, nullptr, ""));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("The folder " + folder.chosen + " already holds pictures named p*.bmp.  Do you want to replace them?",
              rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION), rec.last().type);
    EXPECT_FALSE(tcExists(folder.chosen + "\\p2.bmp"));
    rec.answer(IDYES);
    EXPECT_EQ(1, tcExportAll(view, nullptr, ""));
    EXPECT_TRUE(tcExists(folder.chosen + "\\p2.bmp"));
    // A cancelled choice writes nothing and asks nothing more.
    rec.clear();
    // An empty choice makes answerFolder report a cancel.
    folder.chosen.clear();
    EXPECT_EQ(0, tcExportAll(view, nullptr, ""));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(TypedHandlers, StripAllAsksNamingTheFormAndPageThenRemoves)
{
    // The three kinds of place to be stripped are each given a command: this field, the form, and
    // the page. The lengths passed count the terminator, so "focus A" is 8.
    GmHandle field = add(fldSetProp(makeField(kObtEntry, 1, 0, -240, PageRect{100, 100, 1500, 400}), kFpEntryCmds,
                                    "focus A", 8));
    GmHandle form = fdoSetAfterNewRcdCmds(wsGetForm(view), "newrcd");
    ASSERT_NE(form, nullptr);
    pgSetRes(wsGetCurPage(view), kPgResEntryCmds, "gopage 2", 9);
    const std::string question =
        "Are you sure you want to remove all the runtime commands of the form and of the current page and its "
        "objects (once done, it can not be undone)?";
    rec.answer(IDNO);
    // Answering No still returns 1 here, whereas exportall returns 0 for it. The page's command
    // keeps its 9 bytes, which shows that nothing was removed.
    EXPECT_EQ(1, tcStripAllCommands(view, nullptr, ""));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ(question, rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION), rec.last().type);
    EXPECT_EQ(9, pgGetResLen(wsGetCurPage(view), kPgResEntryCmds));
    rec.clear();
    rec.answer(IDYES);
    EXPECT_EQ(1, tcStripAllCommands(view, nullptr, ""));
    // Yes brings two boxes: the question and then the closing notice.
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ(question, rec.boxes()[0].text);
    EXPECT_EQ("Runtime commands stripped", rec.last().text);
    EXPECT_EQ(0, pgGetResLen(wsGetCurPage(view), kPgResEntryCmds));
    EXPECT_EQ(nullptr, fdoGetAfterNewRcdCmds(wsGetForm(view)));
    GmHandle left = fldGetPropDup(field, kFpEntryCmds);
    EXPECT_EQ(nullptr, left);
    gmFree(left);
}

TEST_F(TypedHandlers, GridStyleMakesLetterCellsOfTheLimitedField)
{
    // Base-line cells of 200 kept; the limit of 6 letters gives the width.
    GmHandle field =
        add(makeField(kObtEntry, kFrmCellsBase | kFrmDoubleLine, 200 | (5u << 16), -240, PageRect{1000, 500, 3000, 800}));
    dataIn<EntryFieldData>(field)->maxChars = 6;
    EXPECT_EQ(1, tcGridStyle(view, field, ""));
    PageRect r = rectOf(field);
    EXPECT_EQ(1000, r.left);
    // Six letters in cells of 200 take 1200, so the right edge moves from 3000 to 1000 + 1200 =
    // 2200 while the left one stays.
    EXPECT_EQ(2200, r.right);
    EXPECT_EQ(kFrmCells | kFrmDoubleLine, dataIn<EntryFieldData>(field)->frameStyle);
    // The low word holds the cell width and the high word the number of letters. The 5 stored
    // before gives way to the limit of 6.
    EXPECT_EQ(200u | (6u << 16), dataIn<EntryFieldData>(field)->corner);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(0u, rec.count());
    // A plain frame: cells as wide as one and a half letters of the font.
    GmHandle plain = add(makeField(kObtEntry, kFrmRect, 0, -240, PageRect{1000, 2500, 3000, 2800}, "F3"));
    dataIn<EntryFieldData>(plain)->maxChars = 4;
    EXPECT_EQ(1, tcGridStyle(view, plain, ""));
    const uint32_t corner = dataIn<EntryFieldData>(plain)->corner;
    EXPECT_EQ(4u, corner >> 16);
    // The width comes from the font's measurements, which vary between machines, so only a range
    // is checked here. The field's width is then checked against the cell width actually stored.
    EXPECT_GT(corner & 0xFFFF, 100u);
    EXPECT_LT(corner & 0xFFFF, 400u);
    r = rectOf(plain);
    EXPECT_EQ(1000, r.left);
    EXPECT_EQ(static_cast<int32_t>(4 * (corner & 0xFFFF)), r.right - r.left);
    // Without a limit: the message, nothing changed.
    GmHandle open = add(makeField(kObtEntry, kFrmRect, 0, -240, PageRect{1000, 1500, 3000, 1800}, "F2"));
    // A limit of -1 stands for no limit.
    dataIn<EntryFieldData>(open)->maxChars = -1;
    EXPECT_EQ(0, tcGridStyle(view, open, ""));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Must limit the number of letters allowed before you can set grid style.", rec.last().text);
    EXPECT_EQ(kFrmRect, dataIn<EntryFieldData>(open)->frameStyle);
    // Other objects and none: silent failures.
    rec.clear();
    EXPECT_EQ(0, tcGridStyle(view, addRect("r", 3000, 3000), ""));
    EXPECT_EQ(0, tcGridStyle(view, nullptr, ""));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(TypedHandlers, LineCountAndLineRuler)
{
    GmHandle field = add(makeField(kObtEntry, kFrmRect, 0, -240, PageRect{1000, 500, 3000, 800}));
    dataIn<EntryFieldData>(field)->textFlags |= kFtfMultiline;
    const int32_t before = rectOf(field).bottom - rectOf(field).top;
    // The argument is the number of lines wanted, and the field's height is changed to hold them.
    EXPECT_EQ(1, tcLineCount(view, field, "4"));
    const int32_t four = rectOf(field).bottom - rectOf(field).top;
    EXPECT_GT(four, before);
    EXPECT_EQ(4, fldGetLineCount(field));
    // Not an integer: nothing changes, still a success.
    EXPECT_EQ(1, tcLineCount(view, field, "2.5"));
    EXPECT_EQ(four, rectOf(field).bottom - rectOf(field).top);
    // An object that is no field is passed over with success by this command, while the ruler
    // command below returns 0 for one.
    EXPECT_EQ(1, tcLineCount(view, addRect("r", 3000, 3000), "3"));

    // An empty argument turns the ruling on and a 0 turns it off, with leading blanks skipped.
    EXPECT_EQ(1, tcLineRuler(view, field, ""));
    EXPECT_TRUE(dataIn<EntryFieldData>(field)->textFlags & kFtfRuled);
    EXPECT_EQ(1, tcLineRuler(view, field, " 0"));
    EXPECT_FALSE(dataIn<EntryFieldData>(field)->textFlags & kFtfRuled);
    EXPECT_EQ(0, tcLineRuler(view, addRect("s", 4000, 3000), ""));
}

TEST_F(TypedHandlers, EntrySetItemsStoresLinesOnDropDownFieldsOnly)
{
    GmHandle list = add(makeField(kObtListField, kFrmRect, 0, -240, PageRect{1000, 500, 3000, 800}));
    // Each "::" in the typed text becomes a line break in the stored list.
    EXPECT_EQ(1, tcEntrySetItems(view, list, "Red::Green::Blue"));
    char items[64] = "";
    ASSERT_GT(fldReadPropN(list, kFpListSql, items, sizeof items), 0);
    EXPECT_STREQ("Red\nGreen\nBlue", items);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(1, tcEntrySetItems(view, list, ""));
    GmHandle gone = fldGetPropDup(list, kFpListSql);
    EXPECT_EQ(nullptr, gone);
    gmFree(gone);
    GmHandle entry = add(makeField(kObtEntry, kFrmRect, 0, -240, PageRect{1000, 1500, 3000, 1800}, "F2"));
    // A plain entry field is also answered with 1, so the missing property is the only sign that
    // nothing was stored.
    EXPECT_EQ(1, tcEntrySetItems(view, entry, "a::b"));
    GmHandle none = fldGetPropDup(entry, kFpListSql);
    EXPECT_EQ(nullptr, none);
    gmFree(none);
}

TEST_F(TypedHandlers, ArcAnglesStoreTenthsAndShrinkToTheCurve)
{
    GmHandle arc = add(boxObj(kObtArc, 3000, 3000, 2000, 1000, 0, 0, sizeof(ArcData)));
    {
        GmLock<ObjRec> r(arc);
        // The last two numbers are the start and end angles in tenths of a degree, read back below
        // at bytes 16 and 18. The arc begins as nearly a full turn.
        ArcData a = {2000, 1000, 0, 0, 0, 3599};
        memcpy(obDataAt(r.get(), 0, sizeof a), &a, sizeof a);
    }
    EXPECT_EQ(1, tcArcAngles(view, arc, "0 90"));
    EXPECT_EQ(0, dataI16(arc, 16));
    EXPECT_EQ(900, dataI16(arc, 18));
    // The full ellipse is centred on (3000, 3000) with radii 1000 and 500. The quarter from 0 to
    // 90 degrees is its upper right part, and the tolerance of 2 allows for rounding.
    const PageRect r = rectOf(arc);
    EXPECT_NEAR(3000, r.left, 2);
    EXPECT_NEAR(2500, r.top, 2);
    EXPECT_NEAR(4000, r.right, 2);
    EXPECT_NEAR(3000, r.bottom, 2);
    // Halves away from zero; negative angles come round.
    EXPECT_EQ(1, tcArcAngles(view, arc, "12.25,-90"));
    // 12.25 degrees are 122.5 tenths, stored as 123. The end angle of -90 becomes 270 degrees, or
    // 2700. A comma separates the two as well as a blank does.
    EXPECT_EQ(123, dataI16(arc, 16));
    EXPECT_EQ(2700, dataI16(arc, 18));
    EXPECT_EQ(0, tcArcAngles(view, arc, "45"));
    EXPECT_EQ(0, tcArcAngles(view, addRect("r", 6000, 3000), "0 90"));
}

TEST_F(TypedHandlers, TransparentWhiteOnPicturesOnly)
{
    GmHandle bmp = add(makeRecord(kObtBitmap, nullptr, sizeof(BmpData), PageRect{100, 100, 900, 900}));
    EXPECT_EQ(1, tcTransparentWhite(view, bmp, ""));
    // Starts as neither black nor white, so a colour that was never written cannot pass for the
    // expected one.
    COLORREF colour = 1;
    {
        GmLock<ObjRec> r(bmp);
        EXPECT_EQ(1, bmpGetTransparent(r.get(), &colour));
    }
    EXPECT_EQ(0xFFFFFFu, colour);
    GmHandle rect = addRect("r", 3000, 3000);
    const std::vector<unsigned char> before = typeData(rect);
    EXPECT_EQ(1, tcTransparentWhite(view, rect, ""));
    EXPECT_EQ(before, typeData(rect));
}

TEST_F(TypedHandlers, FontWeightNeedsATextObject)
{
    EXPECT_EQ(0, tcFontWeight(view, addRect("r", 3000, 3000), ""));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Must select a text object in order to use this command.", rec.last().text);
}

TEST_F(TypedHandlers, DebugScrollListsTheRanges)
{
    // Sets a known range, so the first line of the listing can be checked to the digit. The later
    // figures depend on the window, and only their labels are looked for.
    wsSetVRange(view, 0, 700, false);
    EXPECT_EQ(1, tcDebugScroll(view, nullptr, ""));
    ASSERT_EQ(1u, rec.count());
    const std::string text = rec.last().text;
    EXPECT_EQ(0u, text.find("ScrollRange 0, 700\r\nScroll Info: min, max = ")) << text;
    EXPECT_NE(std::string::npos, text.find("\r\nScroll Info: nPos = ")) << text;
    EXPECT_NE(std::string::npos, text.find("\r\nScroll Info: nPage = ")) << text;
}

TEST_F(TypedHandlers, SeededArgumentTextsAreReadWithinThemselves)
{
    GmHandle group = addGroup(kObtGroup);
    GmHandle table = addTable();
    GmHandle arc = add(boxObj(kObtPie, 3000, 3000, 2000, 1000, 0, 0, sizeof(ArcData)));
    GmHandle field = add(makeField(kObtListField, kFrmRect, 0, -240, PageRect{1000, 1500, 3000, 1800}));
    const char alphabet[] = "-DURLGCSTXZdurlgcst0123456789.,:e+ []abc";
    // The fixed seed gives the same texts on each run, so a failure can be repeated. SCOPED_TRACE
    // shows the text that caused it.
    std::mt19937 random(20261216);
    for (int i = 0; i < 400; ++i) {
        std::string text;
        const int n = static_cast<int>(random() % 24);
        // The alphabet's closing terminator is left out of the draw, since a zero byte would cut
        // the text short.
        for (int k = 0; k < n; ++k) text += alphabet[random() % (sizeof alphabet - 1)];
        SCOPED_TRACE(text);
        rec.clear();
        g_commands.clear();
        const int flow = tcFlowObj(view, group, text.c_str());
        // Whatever the text, the result must agree with what was sent: 1 with exactly one command,
        // or 0 with none.
        EXPECT_EQ(flow, static_cast<int>(g_commands.size()));
        EXPECT_GE(tcSetColSel(view, table, text.c_str()), 0);
        EXPECT_GE(tcArcAngles(view, arc, text.c_str()), 0);
        EXPECT_EQ(1, tcLineCount(view, field, text.c_str()));
        EXPECT_EQ(1, tcEntrySetItems(view, field, text.c_str()));
    }
    // A column text of 520 characters or more is refused.
    const std::string longText = "-C 1 " + std::string(520, 'x');
    // The limit is tested from both sides: 520 characters are refused and 519 accepted. The "-C 1
    // " in front does not count towards it.
    EXPECT_EQ(0, tcSetColSel(view, table, longText.c_str()));
    EXPECT_EQ(1, tcSetColSel(view, table, ("-C 1 " + std::string(519, 'x')).c_str()));
}
