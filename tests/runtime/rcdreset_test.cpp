// The data-entry undo of real runtime page windows: Reset Page, Reset All
// Pages and Clear Field take the snapshot Undo restores, once; the modified
// mark after each; the dispatcher keeping or dropping the snapshot; the
// backup of a ported database put back; the order form reset to its
// initial values and brought back; damaged snapshots restored without harm.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include "foundation/app.h"
#include "foundation/dt.h"
#include "fillin/ibfind.h"
#include "fillin/ibvalue.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rcdreset.h"
#include "runtime/rcdundo.h"
#include "runtime/rwsforms.h"
#include "tests/fillin/fistest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "tests/runtime/rttest_help.h"

using namespace fistest;

namespace {
std::string resetTempPath(const std::string& name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + "rcdreset_" + name;
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A hidden runtime page window over a form of `pages` pages whose first
// page holds the boxes.
struct ResetPage {
    HWND host = nullptr;
    HWND view = nullptr;
    ResetPage(int pages, GmHandle boxArray, int16_t count)
    {
        host = newHost();
        view = newRtView(host, formWith(pages));
        gmFree(fisSwapPageTable(view, pageTable({{boxArray, count}})));
    }
    ~ResetPage()
    {
        if (IsWindow(host)) DestroyWindow(host);
    }
    std::string text(int n) const { return textOf(ibGetValue(view, static_cast<int16_t>(n))); }
    std::string hex(int n) const { return hexOf(blockBytes(ibGetValue(view, static_cast<int16_t>(n)))); }
    bool empty(int n) const { return ibGetValue(view, static_cast<int16_t>(n)) == nullptr; }
    int16_t undoKind() const
    {
        int16_t kind = -1;
        fisGetUndo(view, &kind);
        return kind;
    }
    void selectCells(std::initializer_list<int16_t> cells)
    {
        GmHandle sel = gmReAlloc(nullptr, static_cast<int32_t>(2 * cells.size()));
        {
            GmLock<int16_t> s(sel);
            int i = 0;
            for (int16_t c : cells) s.get()[i++] = c;
        }
        fisSetCellSel(view, static_cast<int16_t>(cells.size()), sel, nullptr);
    }
};

// The first page window of the process makes state the runtime keeps for
// the rest of its run; the block counts start after it.
void afterFirstPageWindow()
{
    static const bool made = [] {
        ResetPage first(1, boxes({{3, "A", nullptr}}), 1);
        return true;
    }();
    (void)made;
}

// The snapshot's bytes as far as its length word goes.
std::string undoHex(HWND view)
{
    return hexOf(blockBytes(fisGetUndo(view, nullptr)));
}
}  // namespace

TEST(RcdReset, ResetPageEmptiesTheBoxesAndUndoBringsThemBackOnce)
{
    afterFirstPageWindow();
    // One page: the reset form is as stored, the mark cleared; longer forms
    // differ from their record now, the mark set.
    const struct {
        int pages;
        bool markedBefore, markedAfter;
    } cases[] = {{1, true, false}, {2, false, true}, {3, false, true}};
    {
        // Once before counting: what the first window and reset of the
        // process make for good (message line, title, tool state) is no leak.
        ResetPage warm(1, boxes({{3, "Name", textValue("abc")}}), 1);
        rcdResetPage(warm.view);
        rcdUndo(warm.view);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pages);
        MsgRecorder rec;
        LeakCheck leaks;
        {
            ResetPage w(c.pages, boxes({{3, "Name", textValue("abc")}, {4, "Count", shortValue(7)}}), 2);
            if (c.markedBefore) wsSetModified(w.view);
            else wsClearModified(w.view);
            EXPECT_FALSE(rcdHasUndo(w.view));
            EXPECT_EQ(1, rcdResetPage(w.view));
            EXPECT_TRUE(w.empty(0));
            EXPECT_TRUE(w.empty(1));
            EXPECT_EQ(c.markedAfter, wsIsModified(w.view));
            // The page's record as it was: {24, 301}, "abc" and 7.
            EXPECT_TRUE(rcdHasUndo(w.view));
            EXPECT_EQ(2, w.undoKind());
            EXPECT_EQ("180000002D01" "0A0000002C0161626300" "080000005B000700", undoHex(w.view));
            wsClearModified(w.view);
            EXPECT_EQ(1, rcdUndo(w.view));
            EXPECT_EQ("abc", w.text(0));
            EXPECT_EQ("080000005B000700", w.hex(1));
            // What came back is not what is stored: closing must ask.
            EXPECT_TRUE(wsIsModified(w.view));
            EXPECT_FALSE(rcdHasUndo(w.view));
            EXPECT_EQ(0, rcdUndo(w.view));
            EXPECT_EQ("abc", w.text(0));
        }
        EXPECT_EQ(0, leaks.delta());
        EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
    }
}

TEST(RcdReset, ClearFieldOverCellsThenUndoRestoresEveryCell)
{
    afterFirstPageWindow();
    MsgRecorder rec;
    LeakCheck leaks;
    {
        ResetPage w(2, boxes({{3, "C1", textValue("one"), kObtTable}, {3, "C2", nullptr, kObtTable},
                           {3, "C3", textValue("three"), kObtTable}, {3, "Other", textValue("kept")}}),
                 4);
        wsClearModified(w.view);
        w.selectCells({2, 1, 0});
        EXPECT_EQ(1, rcdClearField(w.view));
        for (int n : {0, 1, 2}) EXPECT_TRUE(w.empty(n)) << n;
        EXPECT_EQ("kept", w.text(3));
        EXPECT_TRUE(wsIsModified(w.view));
        EXPECT_EQ(4, w.undoKind());
        EXPECT_EQ(1, rcdUndo(w.view));
        EXPECT_EQ("one", w.text(0));
        EXPECT_TRUE(w.empty(1));
        EXPECT_EQ("three", w.text(2));
        EXPECT_EQ("kept", w.text(3));
        EXPECT_EQ(0, rcdUndo(w.view));
        fisClearCellSel(w.view);
    }
    EXPECT_EQ(0, leaks.delta());
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

TEST(RcdReset, ClearFieldClearsOnlyWhatHeldAValue)
{
    afterFirstPageWindow();
    // The current box, or a selection of cells: cleared (1, marked, a
    // snapshot) only when something held a value.
    const struct {
        bool cells, filled;
        int answer;
        bool marked;
        int16_t kind;
    } cases[] = {
        {false, true, 1, true, 2},
        {false, false, 0, false, 0},
        {true, true, 1, true, 4},
        {true, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cells ? "cells" : "box") + (c.filled ? " filled" : " empty"));
        LeakCheck leaks;
        {
            ResetPage w(
                2, boxes({{3, "A", c.filled ? textValue("x") : nullptr, kObtTable}, {3, "B", nullptr, kObtTable}}), 2);
            wsClearModified(w.view);
            if (c.cells) w.selectCells({0, 1});
            else ibSetCurrent(w.view, 0);
            EXPECT_EQ(c.answer, rcdClearField(w.view));
            EXPECT_TRUE(w.empty(0));
            EXPECT_EQ(c.marked, wsIsModified(w.view));
            EXPECT_EQ(c.kind, w.undoKind());
            if (c.filled) {
                EXPECT_EQ(1, rcdUndo(w.view));
                EXPECT_EQ("x", w.text(0));
            }
            EXPECT_EQ(0, rcdUndo(w.view));
            fisClearCellSel(w.view);
        }
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST(RcdReset, ClearFieldWithoutCurrentBoxClearsNothing)
{
    ResetPage w(1, boxes({{3, "A", textValue("x")}}), 1);
    wsClearModified(w.view);
    EXPECT_EQ(0, rcdClearField(w.view));
    EXPECT_EQ("x", w.text(0));
    EXPECT_FALSE(wsIsModified(w.view));
    EXPECT_EQ(0, rcdClearField(nullptr));
    EXPECT_EQ(0, rcdResetPage(nullptr));
    EXPECT_EQ(0, rcdResetAll(nullptr));
    EXPECT_EQ(0, rcdUndo(nullptr));
    EXPECT_EQ(0, rcdRefreshComputed(nullptr));
    EXPECT_FALSE(rcdHasUndo(nullptr));
}

TEST(RcdReset, DispatcherKeepsTheSnapshotOnlyForItsOwnCommands)
{
    MsgRecorder rec;
    // Copy drops it; the zoom commands and the object-relative ids keep it.
    const struct {
        int id;
        bool kept;
    } cases[] = {{202, false}, {180, true}, {181, true}, {185, true}, {189, true}, {20005, true},
                 {29999, true},  {30000, false}, {617, false}, {9150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ResetPage w(1, boxes({{3, "A", textValue("x")}}), 1);
        fisSetUndo(w.view, gmFromStr("snapshot"), 2);
        SendMessageA(w.view, WM_COMMAND, static_cast<WPARAM>(c.id), 0);
        EXPECT_EQ(c.kept, rcdHasUndo(w.view));
    }
}

TEST(RcdReset, UndoThroughTheDispatcher)
{
    MsgRecorder rec;
    // 9153 resets, 200 brings the value back; 200 again finds nothing.
    ResetPage w(2, boxes({{3, "A", textValue("typed")}}), 1);
    SendMessageA(w.view, WM_COMMAND, 9153, 0);
    EXPECT_EQ(1, wsGetCmdResult(w.view));
    EXPECT_TRUE(w.empty(0));
    SendMessageA(w.view, WM_COMMAND, 200, 0);
    EXPECT_EQ("typed", w.text(0));
    EXPECT_FALSE(rcdHasUndo(w.view));
    SendMessageA(w.view, WM_COMMAND, 9150, 0);   // no current box
    EXPECT_EQ(2, wsGetCmdResult(w.view));
    EXPECT_EQ("typed", w.text(0));
    SendMessageA(w.view, WM_COMMAND, 9200, 0);
    EXPECT_EQ(1, wsGetCmdResult(w.view));
}

TEST(RcdReset, UndoOfAPortCopiesTheBackupBackAndDeletesIt)
{
    afterFirstPageWindow();
    const std::string file = resetTempPath("port.xdb"), backup = resetTempPath("port.bak");
    const struct {
        bool backupThere;
        const char* fileAfter;
    } cases[] = {{true, "before"}, {false, "after"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backupThere);
        LeakCheck leaks;
        {
            putFile(file, Bytes{'a', 'f', 't', 'e', 'r'});
            DeleteFileA(backup.c_str());
            if (c.backupThere) putFile(backup, Bytes{'b', 'e', 'f', 'o', 'r', 'e'});
            ResetPage w(1, boxes({{3, "A", nullptr}}), 1);
            EXPECT_EQ(1, rcdSaveUndo(w.view, 6, -1, gmFromStr((file + "\n" + backup).c_str())));
            EXPECT_EQ(6, w.undoKind());
            EXPECT_EQ(1, rcdUndo(w.view));
            const Bytes after = fileBytes(file);
            EXPECT_EQ(std::string(c.fileAfter), std::string(after.begin(), after.end()));
            EXPECT_FALSE(exists(backup));
            EXPECT_FALSE(rcdHasUndo(w.view));
            EXPECT_EQ(0, rcdUndo(w.view));
        }
        EXPECT_EQ(0, leaks.delta());
    }
    DeleteFileA(file.c_str());
    DeleteFileA(backup.c_str());
}

namespace {
// A record store that hands out a fixed image and keeps what it is asked
// to load.
struct FakeStore {
    static Bytes& loaded()
    {
        static Bytes b;
        return b;
    }
    static bool& failMake()
    {
        static bool f = false;
        return f;
    }
    static GmHandle makeImage(HWND)
    {
        if (failMake()) return nullptr;
        // {18, 310} and one page record {12, 301} of one empty box {6, 0}.
        const Bytes image = fromHex("120000003601" "0C0000002D01" "060000000000");
        return gmFromBytes(image.data(), static_cast<int32_t>(image.size()));
    }
    static int loadImage(HWND, GmHandle image)
    {
        loaded() = blockBytes(image);
        return 1;
    }
    static RcdStore table()
    {
        RcdStore s = rcdStore();
        s.makeImage = makeImage;
        s.loadImage = loadImage;
        return s;
    }
};
}  // namespace

TEST(RcdReset, ResetAllKeepsTheRecordImageForUndo)
{
    MsgRecorder rec;
    static const RcdStore store = FakeStore::table();
    const RcdStore* before = rcdSetStore(&store);
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "no image" : "image");
        FakeStore::failMake() = fail;
        FakeStore::loaded().clear();
        ResetPage w(2, boxes({{3, "A", textValue("x")}}), 1);
        wsSetModified(w.view);
        EXPECT_EQ(1, rcdResetAll(w.view));
        EXPECT_FALSE(wsIsModified(w.view));
        if (fail) {
            // Nothing could be kept: Undo has nothing to do.
            EXPECT_FALSE(rcdHasUndo(w.view));
            EXPECT_EQ(0, rcdUndo(w.view));
            EXPECT_TRUE(FakeStore::loaded().empty());
            continue;
        }
        EXPECT_EQ(1, w.undoKind());
        EXPECT_EQ(1, rcdUndo(w.view));
        EXPECT_EQ("1200000036010C0000002D01060000000000", hexOf(FakeStore::loaded()));
        EXPECT_TRUE(wsIsModified(w.view));
        EXPECT_EQ(0, rcdUndo(w.view));
    }
    rcdSetStore(before);
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}

TEST(RcdReset, UndoOfOtherKindsFreesTheirBlock)
{
    afterFirstPageWindow();
    // A table's order (restored by the table), and kinds nothing restores:
    // answered once, freed.
    for (int16_t kind : {3, 5, 7}) {
        SCOPED_TRACE(kind);
        LeakCheck leaks;
        {
            ResetPage w(1, boxes({{3, "A", textValue("x")}}), 1);
            fisSetUndo(w.view, gmFromStr("order"), kind);
            EXPECT_EQ(kind, w.undoKind());
            EXPECT_EQ(1, rcdUndo(w.view));
            EXPECT_EQ("x", w.text(0));
            EXPECT_EQ(0, rcdUndo(w.view));
        }
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST(RcdReset, RefreshComputedAnswersOne)
{
    ResetPage w(1, boxes({{3, "A", textValue("x")}}), 1);
    fisSetUndo(w.view, gmFromStr("snapshot"), 2);
    EXPECT_EQ(1, rcdRefreshComputed(w.view));
    EXPECT_EQ("x", w.text(0));
    // Called directly it leaves the snapshot; the dispatcher drops it first.
    EXPECT_TRUE(rcdHasUndo(w.view));
}

TEST(RcdReset, DamagedSnapshotsRestoreWithoutHarm)
{
    afterFirstPageWindow();
    // Page records, cell lists and port texts as damage may leave them: each
    // restored without a fault, answered 1 once, and freed.
    Rng rng(0x5EED0127);
    const Bytes good = fromHex("180000002D01" "0A0000002C0161626300" "080000005B000700");
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        LeakCheck leaks;
        {
            ResetPage w(1, boxes({{3, "A", textValue("keep")}, {4, "B", nullptr}}), 2);
            const uint32_t kind = rng.below(3);
            if (kind == 0) {
                Bytes b = good;
                b.resize(rng.below(static_cast<uint32_t>(good.size()) + 1));
                for (int i = 0, n = static_cast<int>(rng.below(4)); i < n && !b.empty(); ++i)
                    damagePlain(b, rng.below(static_cast<uint32_t>(b.size())), static_cast<int32_t>(rng.next()),
                                rng.below(4), rng);
                fisSetUndo(w.view, b.empty() ? gmReAlloc(nullptr, 1) : gmFromBytes(b.data(), static_cast<int32_t>(b.size())),
                           2);
            } else if (kind == 1) {
                // A count that does not fit the handles held.
                const int16_t counts[] = {-1, 0, 1, 2, 3, 32767, -32768};
                const int16_t count = counts[rng.below(7)];
                // The handles a count names are the snapshot's; more are
                // never made.
                const int most = count < 0 ? 0 : (count < 2 ? count : 2);
                const int held = static_cast<int>(rng.below(static_cast<uint32_t>(most) + 1));
                GmHandle block = gmReAlloc(nullptr, 2 + 4 * held + static_cast<int32_t>(rng.below(4)));
                {
                    GmLock<unsigned char> p(block);
                    memset(p.get(), 0, gmSize(block));
                    memcpy(p.get(), &count, 2);
                    for (int i = 0; i < held; ++i) {
                        GmHandle v = textValue("cell");
                        memcpy(p.get() + 2 + 4 * i, &v, 4);
                    }
                }
                w.selectCells({0, 1, 5, -3});
                fisSetUndo(w.view, block, 4);
            } else {
                // Texts of names no file can carry, with and without line
                // feeds and their end.
                Bytes b(1 + rng.below(24));
                for (uint8_t& c : b) {
                    const uint32_t r = rng.below(8);
                    c = r == 0 ? '\n' : (r == 1 ? 0 : static_cast<uint8_t>("?*<>|\"?*"[r]));
                }
                fisSetUndo(w.view, gmFromBytes(b.data(), static_cast<int32_t>(b.size())), 6);
            }
            EXPECT_EQ(1, rcdUndo(w.view));
            EXPECT_EQ(0, rcdUndo(w.view));
            fisClearCellSel(w.view);
        }
        EXPECT_EQ(0, leaks.delta());
    }
}

namespace {
std::string orderCopy(const std::string& name)
{
    std::string src = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/order.qz";
    for (char& c : src)
        if (c == '/') c = '\\';
    const std::string path = resetTempPath(name + ".qz");
    CopyFileA(src.c_str(), path.c_str(), FALSE);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return path;
}

// Today as a date box holds it: "December 14, 2026".
std::string today()
{
    static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[40];
    snprintf(text, sizeof text, "%s %d, %04d", months[t.wMonth - 1], t.wDay, t.wYear);
    return text;
}
}  // namespace

TEST(RcdReset, OrderFormResetsToItsInitialValuesAndComesBack)
{
    appSetRuntime(1);
    envLoadSetup(nullptr);
    envSetFlags(0);
    rulRegisterClasses(GetModuleHandleA(nullptr));
    // The month names come from the string table, as the runtime's frame
    // loads them.
    dtInitNames(nullptr);
    MsgRecorder rec;
    HWND host = newHost();
    CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
    CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440, host, nullptr,
                    GetModuleHandleA(nullptr), &ccs);
    const std::string path = orderCopy("order");
    HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
    pump();
    ASSERT_NE(nullptr, doc);
    HWND page = docGetView(doc);
    ASSERT_TRUE(page);
    ASSERT_EQ(3, wsGetPageCount(page));   // Order, Summary and Report
    const int16_t customer = ibFindByName(page, "Customer"), notes = ibFindByName(page, "Notes"),
                  date = ibFindByName(page, "Date");
    ASSERT_GE(customer, 0);
    ASSERT_GE(notes, 0);
    ASSERT_GE(date, 0);
    EXPECT_EQ("none", textOf(ibGetValue(page, notes)));
    ibSetValueTextAt(page, customer, "ACME", 5);
    ibSetValueTextAt(page, notes, "Rush", 5);
    EXPECT_EQ(1, rcdResetPage(page));
    pump();
    EXPECT_EQ(nullptr, ibGetValue(page, customer));
    EXPECT_EQ("none", textOf(ibGetValue(page, notes)));
    EXPECT_EQ(today(), textOf(ibGetValue(page, date)));
    EXPECT_TRUE(wsIsModified(page));   // two pages
    EXPECT_EQ(rwsFirstTabBox(page), fisCurBox(page));
    EXPECT_TRUE(rcdHasUndo(page));
    EXPECT_EQ(1, rcdUndo(page));
    pump();
    EXPECT_EQ("ACME", textOf(ibGetValue(page, customer)));
    EXPECT_EQ("Rush", textOf(ibGetValue(page, notes)));
    EXPECT_EQ(0, rcdUndo(page));
    rec.answer(IDNO);
    DestroyWindow(host);
    pump();
    DeleteFileA(path.c_str());
    DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
    appSetRuntime(0);
    envSetFlags(0);
}
