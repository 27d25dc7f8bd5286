// Cell ranges through the real clipboard: copy and paste in the private
// format, the type check, a clipboard another thread holds open, and damaged
// data on the clipboard. Every test holds the clipboard lock.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "model/objtree.h"
#include "model/obpack.h"
#include "tables/tbcellclip.h"
#include "tables/tbcliphooks.h"
#include "tables/tbrange.h"
#include "tests/support/cliplock.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbcelltest.h"
#include "tests/tables/tbrange_test.h"

namespace {
// Sends cell ranges through the system clipboard and checks the table after pasting. packed
// flattens an object tree into bytes and putBytes lays them on the clipboard; copyToClip joins the
// two and is hooked in by the fixture, so tbCopyRangeToClip ends up there. The tests open a table,
// select a range, paste and compare the visible texts. runClipSeed skips the copy command and puts
// altered bytes there itself. Registering a format name again gives the same number, so this can
// be called each time the format is needed.
UINT objFormat() { return RegisterClipboardFormatA("QZ32OBJFormat"); }

// Puts bytes on the emptied clipboard under the private format.
bool putBytes(HWND owner, const Bytes& b)
{
    if (!testOpenClipboard(owner)) return false;
    // Emptying also makes the owner window the clipboard's owner, which has to happen before data
    // is set.
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, b.size());
    if (g) {
        memcpy(GlobalLock(g), b.data(), b.size());
        GlobalUnlock(g);
        // Once the clipboard has accepted the memory it belongs to the system, so it is freed here
        // only on failure.
        if (!SetClipboardData(objFormat(), g)) GlobalFree(g);
    }
    CloseClipboard();
    return g != nullptr;
}

Bytes packed(GmHandle obj)
{
    GmHandle p = obPackTree(obj);
    Bytes b;
    // The packed data states its length in its first four bytes, and only that much is taken, not
    // the block's full size. The lock ends with this statement, before the block is freed.
    if (GmLock<uint8_t> q{p}) b.assign(q.get(), q.get() + get32(Bytes(q.get(), q.get() + 4), 0));
    gmFree(p);
    return b;
}

bool copyToClip(HWND view, GmHandle obj) { return putBytes(view, packed(obj)); }

struct TbCellClip : TbCellTest {
    // As a member it is held from before SetUp until after TearDown, so nothing a test does to the
    // clipboard falls outside it.
    ClipboardTestLock lock;
    MsgRecorder boxes;
    void SetUp() override
    {
        TbCellTest::SetUp();
        TbClipHooks h = {};
        h.copyObj = copyToClip;
        h.objFormat = objFormat;
        tbSetClipHooks(&h);
    }
    void TearDown() override
    {
        // Unhooked before the base class takes the table and view down, the reverse of SetUp.
        tbSetClipHooks(nullptr);
        TbCellTest::TearDown();
    }
    // Each text names its own place, "a1" at column 0, row 0 and "d4" at column 3, row 3, so a
    // pasted text shows where it came from.
    TbSpec lettered()
    {
        TbSpec s;
        s.columns = 4;
        s.rows = 4;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) s.texts.push_back(std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1));
        return s;
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        for (int r = 0; r < tbEditHead()->rows; ++r)
            for (int c = 0; c < tbEditHead()->columns; ++c) v.push_back(tbVisible(c, r));
        return v;
    }
};

TEST_F(TbCellClip, ARangeGoesThroughTheClipboardWithItsEquationShifted)
{
    TbSpec s = lettered();
    // The equation sits at column 1, row 0. Pasting moves the range by two columns and two rows,
    // so it lands at column 3, row 2 and its A1 becomes C3.
    s.entries = {{1, 0, "A1+1"}};
    open(s);
    select(0, 0, 1, 1);
    ASSERT_TRUE(tbCopyRangeToClip(view));
    EXPECT_TRUE(tbCanPasteCells(view));
    select(2, 2, 3, 3);
    ASSERT_TRUE(tbPasteCells(view));
    EXPECT_EQ(tbVisible(2, 2), "a1");
    EXPECT_EQ(tbVisible(2, 3), "a2");
    EXPECT_EQ(tbVisible(3, 3), "b2");
    EXPECT_EQ(tbEquationAt(3, 2), "C3+1");
    EXPECT_EQ(range(), (std::vector<int>{2, 2, 3, 3}));
    // Into a range of another size: the warning, nothing pasted.
    select(0, 3, 2, 3);
    EXPECT_FALSE(tbPasteCells(view));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "You must select a 2x2 area before you can paste from the current clipboard");
}

TEST_F(TbCellClip, AReportTableOnTheClipboardPastesNothingIntoATable)
{
    TbSpec rs;
    rs.type = 54;
    rs.columns = 2;
    rs.rows = 2;
    rs.texts = {"r1", "r2", "r3", "r4"};
    GmHandle report = tbMakeTable(rs);
    ASSERT_TRUE(copyToClip(view, report));
    gmFree(report);
    open(lettered());
    // A report table passes this first check; it is the paste itself that turns it down, without a
    // message.
    EXPECT_TRUE(tbCanPasteCells(view));
    const std::vector<std::string> before = texts();
    select(0, 0, 1, 1);
    EXPECT_FALSE(tbPasteCells(view));
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbCellClip, OtherDataOnTheClipboardIsNoTableToPaste)
{
    open(lettered());
    // Eight bytes that state a length of 8, in the right format but with no table inside.
    ASSERT_TRUE(putBytes(view, Bytes{8, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(tbCanPasteCells(view));
    ASSERT_TRUE(testOpenClipboard(view));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(tbCanPasteCells(view));
    select(0, 0, 0, 0);
    EXPECT_FALSE(tbPasteCells(view));
}

// Opens the clipboard in a thread of its own and keeps it until told to stop: events[0] reports
// that the attempt was made, events[1] asks for the release. The thread that opened the clipboard
// also has to close it.
DWORD WINAPI holdClipboard(void* arg)
{
    HANDLE* events = static_cast<HANDLE*>(arg);
    HWND w = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const bool open = testOpenClipboard(w);
    // Set even if opening failed, so the test does not sit out its full wait.
    SetEvent(events[0]);
    WaitForSingleObject(events[1], 30000);
    if (open) CloseClipboard();
    DestroyWindow(w);
    return 0;
}

TEST_F(TbCellClip, AClipboardThatCannotBeOpenedPastesNothing)
{
    open(lettered());
    select(0, 0, 0, 1);
    // A range that would fit is on the clipboard first, so missing data cannot be the reason for
    // the refusal.
    ASSERT_TRUE(tbCopyRangeToClip(view));
    HANDLE events[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HANDLE t = CreateThread(nullptr, 0, holdClipboard, events, 0, nullptr);
    // Without this wait the paste could run before the other thread has the clipboard.
    WaitForSingleObject(events[0], 30000);
    select(3, 0, 3, 1);
    // Kept for later, so that the thread is released and its handles closed before the result is
    // judged.
    const bool pasted = tbPasteCells(view);
    SetEvent(events[1]);
    WaitForSingleObject(t, 30000);
    CloseHandle(t);
    CloseHandle(events[0]);
    CloseHandle(events[1]);
    EXPECT_FALSE(pasted);
    EXPECT_EQ(tbVisible(3, 0), "d1");
}

// Damaged copies of a packed range: a tree or none, the table sound and,
// after the damage was found, unchanged.
void runClipSeed(TbCellClip& t, uint32_t seed, int copies)
{
    TbSpec s = t.lettered();
    // An equation and a joined pair of cells bring more kinds of content into the packed range for
    // the damage to hit.
    s.entries = {{1, 1, "A1*3"}};
    s.joins = {{2, 0, 2, 1}};
    t.open(s);
    TbCellTest::select(1, 0, 3, 1);
    GmHandle range = nullptr;
    {
        int16_t v[4];
        tbSelRange(&v[0], &v[1], &v[2], &v[3]);
        const TbCell a = TbCellTest::cell(v[0], v[1]), e = TbCellTest::cell(v[2], v[3]);
        range = tbCopySelectedToObj(&a, &e);
    }
    ASSERT_NE(range, nullptr);
    const Bytes whole = packed(range);
    obFreeTree(range);
    ASSERT_GT(whole.size(), 300u);
    Rng rng(seed);
    const int32_t values[] = {0, 1, 3, 4, 6, 7, 72, 0x7F, 0xFFFF, 0x7FFFFFFF, -1, 1000};
    int refused = 0;
    for (int k = 0; k < copies; ++k) {
        Bytes b = whole;
        // One to three damages for each copy. When damagePlain returns false the data is cut at
        // that position instead, possibly down to nothing, hence the check for empty in the loop.
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n && !b.empty(); ++j) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            if (!damagePlain(b, at, values[rng.below(12)], rng.below(5), rng)) b.resize(at);
        }
        ASSERT_TRUE(putBytes(t.view, b));
        // Taken anew for each copy: the table is not reopened, so earlier pastes that succeeded
        // are still in it.
        const std::vector<std::string> before = t.texts();
        t.boxes.clear();
        // Three columns by two rows, the same size as the range that was packed, so an undamaged
        // size does not run into the size warning.
        TbCellTest::select(0, 2, 2, 3);
        // The result is not checked, since some damage leaves data that can still be pasted. What
        // must hold is the state afterwards.
        tbPasteCells(t.view);
        EXPECT_LE(t.boxes.count(), 1u) << "seed " << seed << ", copy " << k;
        if (t.boxes.count() == 1 && t.boxes.last().text == "Input file data error") {
            ++refused;
            EXPECT_EQ(t.texts(), before) << "seed " << seed << ", copy " << k;
        }
        ASSERT_EQ(tbCommitEdit(t.view, t.table), t.table);
        GmLock<ObjRec> r(t.table);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        // The block's size is the record's length without its head and name. The check runs after
        // every copy, whether the paste was refused or not.
        ASSERT_TRUE(tbCheckBlock(a.head, r->length - kObHeaderSize - r->nameLen)) << "seed " << seed << ", copy " << k;
    }
    // The damages reach the packing and the table block alike.
    EXPECT_GT(refused, copies / 10) << "seed " << seed;
}

// A fixed seed repeats the same damages on every run, so the seed and copy number in a failure are
// enough to find it again.
TEST_F(TbCellClip, DamagedDataFirstSequence) { runClipSeed(*this, 0x7B860001u, 120); }
TEST_F(TbCellClip, DamagedDataSecondSequence) { runClipSeed(*this, 0x7B860002u, 120); }
}  // namespace
