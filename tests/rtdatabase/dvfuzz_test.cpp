// Damaged layout files and databases through a DataView's loading and
// painting: layout files cut at every offset or overwritten with bytes from
// a fixed pseudo-random sequence are deleted and the defaults kept; damaged
// databases paint what they can. No crash, no read outside a block, no leak.
#include <gtest/gtest.h>
#include <string>
#include "foundation/flfile.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/dvlayout.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Values planted into numeric fields: zero, negatives, the edges of the 16-bit and 32-bit ranges,
// and various smaller numbers.
const int32_t kViewValues[] = {0, 1, 3, 4, 6, 7, 18, 24, 232, 305, 307, 310, 332, 1000, 1001, 0x7FFF, 0x8000,
                           0x7FFFFFFF, -1, -6};

std::vector<Row> fuzzRows()
{
    return {{"First", "Harbour", "3", "n1"}, {"Second", "Alder", "4", "n2"}, {"Third", "Zed", "5", "n3"}};
}

// UpdateWindow paints at once instead of waiting for the queue; the loop then handles whatever the
// painting posted, so boxes and errors have surfaced when this returns.
void paintNow(HWND v)
{
    InvalidateRect(v, nullptr, TRUE);
    UpdateWindow(v);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Replaces the last three characters, so "order.xdb" becomes "order.DVE"; the path must end in a
// three-letter extension.
std::string layoutOf(const std::string& db) { return db.substr(0, db.size() - 3) + "DVE"; }

// A sound layout file of the database, written by closing a view on it.
Bytes goodLayout(OrderDb& db)
{
    HWND v = dvShowDb(db.host, db.view, db.path.c_str());
    {
        // The reference lives in its own block so that it is released before the window is closed.
        // The width of 140 is a mark that the parse test looks for.
        DvRef d(v);
        d->nameWidth = 140;
    }
    SendMessageA(v, WM_CLOSE, 0, 0);
    return fileBytes(layoutOf(db.path));
}
}  // namespace

TEST(DvFuzz, ALayoutFileCutAnywhereIsRefused)
{
    DbHooks hooks;
    OrderDb db(fuzzRows());
    const Bytes good = goodLayout(db);
    ASSERT_GT(good.size(), 300u);
    GmHandle id = nullptr;
    {
        // The form id block starts at byte 272 with its own length, and that length includes the
        // four bytes holding it.
        const uint32_t n = static_cast<uint32_t>(get32(good, 272));
        id = gmFromBytes(good.data() + 272, static_cast<int32_t>(n));
    }
    DvLayout l;
    // The uncut file must parse first; without that, the refusals below would prove nothing.
    ASSERT_EQ(1, dvParseLayout(good.data(), static_cast<uint32_t>(good.size()), id, nullptr, &l));
    EXPECT_EQ(140, l.nameWidth);
    // The parsed column block belongs to the caller.
    gmFree(l.columnBlock);
    GuardedBytes g;
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // The bytes end right where the cut is: a read past them faults.
        const unsigned char* at = g.place(good.data(), cut);
        EXPECT_EQ(0, dvParseLayout(at, static_cast<uint32_t>(cut), id, nullptr, &l)) << cut;
        // The same structure is reused for every cut, so a refused parse has to clear this handle;
        // otherwise it would still name the block freed above.
        EXPECT_EQ(nullptr, l.columnBlock);
    }
    gmFree(id);
}

TEST(DvFuzz, DamagedLayoutFilesAreDeletedAndTheDefaultsKept)
{
    DbHooks hooks;
    MsgRecorder boxes;
    OrderDb db(fuzzRows());
    const Bytes good = goodLayout(db);
    Rng rng(9411);
    int deleted = 0;
    for (int round = 0; round < 24; ++round) {
        Bytes b = good;
        const int hits = 1 + static_cast<int>(rng.below(3));
        for (int i = 0; i < hits; ++i) {
            // Single hits start at byte 40; the bytes before that change only in the rounds that
            // randomize the whole file.
            const size_t at = 40 + rng.below(static_cast<uint32_t>(b.size() - 40));
            const uint32_t kind = rng.below(5);
            // When damagePlain reports false the file is cut at that place instead, so each hit
            // does some damage.
            if (!damagePlain(b, at, kViewValues[rng.below(sizeof kViewValues / sizeof kViewValues[0])], kind, rng))
                b.resize(at);
        }
        // Rounds 7, 15 and 23.
        if (round % 8 == 7)
            for (uint8_t& c : b) c = static_cast<uint8_t>(rng.next());   // random bytes throughout
        putFile(layoutOf(db.path), b);
        LeakCheck leaks;
        HWND v = dvShowDb(db.host, db.view, db.path.c_str());
        ASSERT_NE(nullptr, v);
        {
            DvRef d(v);
            // These limits must hold whether the file was accepted or refused, since painting
            // works with the values. Six is the number of fields in the form, and the last
            // character of the face name must be the terminating zero.
            EXPECT_GE(d->rowHeight, 1);
            EXPECT_LE(d->rowHeight, 1000);
            EXPECT_GE(d->charWidth, 1);
            EXPECT_GE(d->columnCount, 1);
            EXPECT_LE(d->columnCount, 6);
            EXPECT_EQ(0, d->font.lfFaceName[31]);
            GmLock<DvColumn> c(d->columns);
            for (int32_t i = 0; c && i < d->columnCount; ++i) {
                EXPECT_GE(c.get()[i].width, 1);
                EXPECT_LE(c.get()[i].width, 32767);
            }
        }
        // Checked while the view is still open, straight after loading had its chance to delete
        // the file.
        deleted += !flExists(layoutOf(db.path).c_str());
        paintNow(v);
        DestroyWindow(v);
    }
    // Not all 24 are expected, because a hit may change a byte that still leaves an acceptable
    // layout.
    EXPECT_GT(deleted, 12);
}

TEST(DvFuzz, ColumnWidthsFromTheFileAreKeptBetweenTheSmallestAndTheLargest)
{
    DbHooks hooks;
    OrderDb db(fuzzRows());
    const Bytes good = goodLayout(db);
    // The column block follows the form id block: a head of 6 bytes, then 18 bytes for each
    // column, and the size check asks for three columns.
    const size_t block = 272 + static_cast<size_t>(get32(good, 272));
    ASSERT_GE(good.size(), block + 6 + 3 * 18);
    // Widths that are too small are raised to the view's minimum and those above 32767 are lowered
    // to it: 32768 gives 32767, while 200 stays 200.
    const struct {
        int32_t stored, shown;   // shown: 0 for the view's smallest width
    } cases[] = {{0, 0}, {-5, 0}, {1, 0}, {0x7FFFFFFF, 32767}, {32768, 32767}, {32767, 32767}, {200, 200}};
    for (const auto& c : cases) {
        Bytes b = good;
        // Skips the 6-byte head and the first 18-byte column, then 4 bytes into the second one, so
        // offset 28 in the block.
        put32(b, block + 6 + 18 + 4, c.stored);   // the second column's width
        putFile(layoutOf(db.path), b);
        HWND v = dvShowDb(db.host, db.view, db.path.c_str());
        ASSERT_NE(nullptr, v);
        {
            DvRef d(v);
            ASSERT_GE(d->columnCount, 2);
            ASSERT_GE(d->minWidth, 1);
            GmLock<DvColumn> col(d->columns);
            EXPECT_EQ(c.shown ? c.shown : d->minWidth, col.get()[1].width) << c.stored;
        }
        // An extreme width is corrected while loading and is no reason to delete the layout file.
        EXPECT_TRUE(flExists(layoutOf(db.path).c_str())) << c.stored;
        DestroyWindow(v);
    }
}

TEST(DvFuzz, DamagedDatabasesPaintTheReadableRowsAndCountTheRest)
{
    DbHooks hooks;
    MsgRecorder boxes;
    OrderDb db(fuzzRows());
    const Bytes good = fileBytes(db.path);
    Rng rng(9412);
    for (int round = 0; round < 24; ++round) {
        Bytes b = good;
        // Damage starts at the header's position, and what comes before it stays intact.
        const size_t from = OrderDb::hdrAt(good);
        const size_t at = from + rng.below(static_cast<uint32_t>(b.size() - from));
        if (!damagePlain(b, at, kViewValues[rng.below(sizeof kViewValues / sizeof kViewValues[0])], rng.below(4), rng))
            b.resize(at);
        putFile(db.path, b);
        // Each round begins with the default layout, so none depends on a file from an earlier
        // one.
        DeleteFileA(layoutOf(db.path).c_str());
        LeakCheck leaks;
        HWND v = dvShowDb(db.host, db.view, db.path.c_str());
        ASSERT_NE(nullptr, v);
        paintNow(v);
        // Moving the selection makes the view work with the damaged rows beyond the first paint.
        SendMessageA(v, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageA(v, WM_KEYDOWN, VK_RIGHT, 0);
        SendMessageA(v, WM_COMMAND, 202, 0);
        DestroyWindow(v);
    }
}

TEST(DvFuzz, ReadErrorsAreReportedOncePerLoad)
{
    DbHooks hooks;
    MsgRecorder boxes;
    OrderDb db(fuzzRows());
    Bytes b = fileBytes(db.path);
    // The second record's length word lies past the end of the file.
    put32(b, static_cast<size_t>(OrderDb::recordAt(b, 1)), 0x7FFFFF);
    putFile(db.path, b);
    HWND v = dvShowDb(db.host, db.view, db.path.c_str());
    // Each paint meets the unreadable record again, yet only one box may appear until the reload,
    // which starts a new count and brings the second.
    paintNow(v);
    paintNow(v);
    paintNow(v);
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("Found 1 read errors when reading the database records.", boxes.last().text);
    dvReload(v);
    paintNow(v);
    EXPECT_EQ(2u, boxes.realBoxes());
    DestroyWindow(v);
}
