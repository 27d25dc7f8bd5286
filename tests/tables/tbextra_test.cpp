// Entry-cell extra blocks in a table record, their descriptions, the cell
// text object, and trimming the database links of a table.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "model/tag.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tables/tbblock.h"
#include "tables/tbedit.h"
#include "tables/tbops.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"
#include "tests/tables/tbtesthelp.h"

namespace {

std::string equationAt(GmHandle t, int16_t c, int16_t r)
{
    GmHandle x = tbGetCellExtra(t, c, r);
    if (!x) return "<none>";
    char eq[128];
    {
        // The inner scope ends the lock before gmFree gets the handle.
        GmLock<unsigned char> p(x);
        tbExtraGetEquation(eq, sizeof eq, p.get());
    }
    gmFree(x);
    return eq;
}

// A null first argument makes tbExtraBuild allocate a new block, which the caller has to free.
GmHandle extraWith(const char* equation)
{
    TbEntryDesc d = {};
    d.dataType = 14;
    return tbExtraBuild(nullptr, &d, equation);
}

TEST(TbExtra, SetCellExtraMovesLaterBlocks)
{
    MsgRecorder boxes;
    TbSpec s;
    // A block is a 16-byte head, a 6-byte entry head and the text with its NUL: "A1" gives 16 + 6
    // + 3 = 25, "B2+1" gives 27.
    s.entries = {{0, 1, "A1"}, {2, 3, "B2+1"}};   // blocks of 25 and 27 bytes
    GmHandle t = tbMakeTable(s);
    const int32_t length = recLength(t);
    GmHandle longer = extraWith("A1+B1+C1");     // 31 bytes
    EXPECT_EQ(tbSetCellExtra(t, 0, 1, longer), t);
    // The new block has 31 bytes where the old one had 25, and the record grows by just that
    // difference.
    EXPECT_EQ(recLength(t), length + 6);
    {
        GmLock<ObjRec> r(t);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        // The area now holds 31 + 27 = 58 bytes. Cells are indexed as row * 3 + column, and the
        // offset of the second block must move from 25 to 31, or its cell would read from the
        // middle of the first block.
        EXPECT_EQ(a.head->extraBytes, 58);
        EXPECT_EQ(a.cells[1 * 3 + 0].extraOffset, 0);
        EXPECT_EQ(a.cells[3 * 3 + 2].extraOffset, 31);
        EXPECT_TRUE(tbCheckBlock(a.head, r->length - kObHeaderSize - 4));
    }
    EXPECT_EQ(equationAt(t, 0, 1), "A1+B1+C1");
    EXPECT_EQ(equationAt(t, 2, 3), "B2+1");
    // A shorter one for the last block; the first stays where it is.
    GmHandle none = extraWith("");
    // Without an equation only the 16-byte head is left, so the 27-byte block shrinks by 11. No
    // block follows it, so no other offset has to change.
    EXPECT_EQ(tbSetCellExtra(t, 2, 3, none), t);
    EXPECT_EQ(recLength(t), length + 6 - 11);
    EXPECT_EQ(equationAt(t, 2, 3), "");
    EXPECT_EQ(equationAt(t, 0, 1), "A1+B1+C1");
    // No extra block, no cell, no object: nothing happens.
    const int32_t now = recLength(t);
    EXPECT_EQ(tbSetCellExtra(t, 1, 1, longer), t);
    EXPECT_EQ(tbSetCellExtra(t, -1, 1, longer), t);
    // As a 16-bit number 0x8001 is -32767, so this is a negative row, the counterpart of the
    // negative column above.
    EXPECT_EQ(tbSetCellExtra(t, 0, static_cast<int16_t>(0x8001), longer), t);
    // The setter returns the table handle even when it changes nothing, so the result alone can't
    // show a refusal. The length check below does that.
    EXPECT_EQ(tbSetCellExtra(t, 0, 1, nullptr), t);
    EXPECT_EQ(recLength(t), now);
    EXPECT_EQ(equationAt(t, 1, 1), "<none>");
    EXPECT_EQ(tbSetCellExtra(nullptr, 0, 1, longer), nullptr);
    // Without memory the record stays as it was.
    GmHandle longest = extraWith("A1+B1+C1+A2+B2+C2+A3+B3+C3+A4+B4+C4");
    gmFailAfter(1);
    // This block would need 16 + 6 + 36 = 58 bytes in place of 31, so the record has to grow and
    // needs memory. The block itself is built before the failure is armed, so that the failing
    // allocation falls inside the setter.
    EXPECT_EQ(tbSetCellExtra(t, 0, 1, longest), t);
    gmFailAfter(0);
    EXPECT_EQ(recLength(t), now);
    EXPECT_EQ(equationAt(t, 0, 1), "A1+B1+C1");
    // The setter copies the bytes and leaves the block with its caller: longer was passed again
    // after it had been stored, and each block is freed here.
    gmFree(longest);
    gmFree(none);
    gmFree(longer);
    gmFree(t);
}

// Covers both uses of tbExtraBuild: with a null handle it allocates a block, with an existing one
// it rewrites that block and returns the same handle.
TEST(TbExtra, BuildWritesOneEquationEntryOrNone)
{
    TbEntryDesc d = {};
    d.dataType = 3;
    d.focus = 1;
    d.displayFormat = 0x1234;
    GmHandle x = tbExtraBuild(nullptr, &d, "A1*2");
    ASSERT_NE(x, nullptr);
    {
        GmLock<unsigned char> p(x);
        // The 16-byte head holds data type 3, focus 1, format 0x1234 low byte first, mask 4, count
        // 1 and 11 bytes of entries. The one entry is tag 4, length 5 and the text with its NUL: 6
        // + 5 = 11.
        const uint8_t expect[] = {3, 0, 1, 0, 0x34, 0x12, 0, 0, 4, 0, 0, 0, 1, 0, 11, 0,
                                  4, 0, 0, 0, 5, 0, 'A', '1', '*', '2', 0};
        EXPECT_EQ(Bytes(p.get(), p.get() + sizeof expect), Bytes(expect, expect + sizeof expect));
    }
    // Rebuilt without a text: no entries, bit 4 cleared, other bits kept.
    {
        GmLock<TbCellExtra> p(x);
        // Sets a mask bit that has no entry behind it. The mask is then 0x14, and the rebuild
        // without a text must leave 0x10.
        p->mask |= 0x10;
    }
    d.dataType = 14;
    d.focus = 0;
    EXPECT_EQ(tbExtraBuild(x, &d, ""), x);
    {
        GmLock<TbCellExtra> p(x);
        EXPECT_EQ(p->dataType, 14);
        EXPECT_EQ(p->focus, 0);
        EXPECT_EQ(p->mask, 0x10u);
        EXPECT_EQ(p->count, 0);
        EXPECT_EQ(p->bytes, 0);
    }
    // Without a description an existing block still comes back, so the caller keeps a valid handle
    // to free.
    EXPECT_EQ(tbExtraBuild(x, nullptr, "A1"), x);
    gmFree(x);
    gmFailAfter(1);
    // There is no earlier block to return here, so a failed allocation shows as null.
    EXPECT_EQ(tbExtraBuild(nullptr, &d, "A1"), nullptr);
    gmFailAfter(0);
}

TEST(TbExtra, DescriptionAndCellFormat)
{
    TbCell cell = {};
    cell.align = 0x101;
    // The top bit is set, so the value is negative as int16_t. The checks against 0x8219 below
    // also fail if it gets sign-extended on the way.
    cell.editOpts = static_cast<int16_t>(0x8219);
    strcpy(cell.font.lfFaceName, "Courier New");
    cell.font.lfHeight = -240;
    TxFormat f;
    // Filled with junk so that the zero checks below prove that tbCellFormat clears the fields a
    // cell has no value for.
    memset(&f, 0x55, sizeof f);
    tbCellFormat(&f, &cell);
    EXPECT_EQ(f.flags, 0x8219);
    EXPECT_EQ(f.align, 0x101);
    EXPECT_STREQ(f.font.lfFaceName, "Courier New");
    EXPECT_EQ(f.font.lfHeight, -240);
    EXPECT_EQ(f.background, 0);
    EXPECT_EQ(f.frameStyle, 0);
    EXPECT_EQ(f.textLen, 0);
    TbCellExtra e = {};
    e.dataType = 7;
    e.focus = 1;
    e.displayFormat = 42;
    TbEntryDesc d;
    // Three sources meet here: the alignment is the argument 16 and not the format's 0x101, the
    // data type, focus and display format come from the extra block, and the font and options come
    // from the text format.
    tbEntryDescFromExtra(&d, reinterpret_cast<unsigned char*>(&e), 16, &f);
    EXPECT_EQ(d.align, 16);
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.focus, 1);
    EXPECT_EQ(d.displayFormat, 42);
    EXPECT_EQ(d.editOpts, 0x8219);
    EXPECT_STREQ(d.font.lfFaceName, "Courier New");
    // The description still holds data type 7 from the call before, so the 0 expected below shows
    // that missing sources reset it.
    tbEntryDescFromExtra(&d, nullptr, 2, nullptr);
    EXPECT_EQ(d.align, 2);
    EXPECT_EQ(d.dataType, 0);
}

TEST(TbExtra, CellTextObjectSitsInTheCellLessItsMargin)
{
    TbSpec s;   // 900 x 450 cells at (150, 150)
    s.texts = {"", "", "", "", "Hello"};
    // The join starts at column 0, row 2 and is two columns wide, so it covers cell (1, 2), which
    // is asked for at the end.
    s.joins = {{0, 2, 2, 1}};
    GmHandle t = tbMakeTable(s);
    const struct { int16_t align; } cases[] = {{0}, {8}, {16}};
    int32_t heights[3] = {};
    for (int i = 0; i < 3; ++i) {
        {
            GmLock<ObjRec> r(t);
            TbAreas a;
            ASSERT_TRUE(tbAreasOf(r.get(), &a));
            // The cell is changed in the record itself, and the lock ends before tbCellTextObj
            // reads the table.
            a.cells[4].align = cases[i].align;
            a.cells[4].editOpts = 0x219;
        }
        GmHandle x = tbCellTextObj(t, 1, 1);
        ASSERT_NE(x, nullptr);
        PageRect rc;
        obGetRect(x, &rc);
        // Cell (1, 1) runs from 150 + 900 = 1050 to 1950 across and from 600 to 1050 down. An
        // inset of 80 on each side gives 1130 to 1870 and 680 to 970.
        EXPECT_EQ(rc.left, 1130);
        EXPECT_EQ(rc.right, 1870);
        heights[i] = rc.bottom - rc.top;
        // With alignment 0 the object takes the whole inner height of 290. With 8 and 16 it is
        // only as high as its text, centred or set at the bottom.
        switch (cases[i].align) {
        case 0:
            EXPECT_EQ(rc.top, 680);
            EXPECT_EQ(rc.bottom, 970);
            break;
        case 8:
            EXPECT_LT(heights[i], 290);
            EXPECT_GT(heights[i], 0);
            // The gaps above and below may differ by one unit, since an odd remainder can't be
            // halved evenly.
            EXPECT_LE(std::abs((rc.top - 680) - (970 - rc.bottom)), 1);
            break;
        default:
            EXPECT_EQ(rc.bottom, 970);
            EXPECT_GT(rc.top, 680);
            break;
        }
        GmHandle plain = txGetPlainText(x);
        ASSERT_NE(plain, nullptr);
        {
            GmLock<char> p(plain);
            EXPECT_STREQ(p.get(), "Hello");
        }
        gmFree(plain);
        TxFormat* f = txLockFormat(x);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->font.lfFaceName, "Arial");
        EXPECT_EQ(f->align, cases[i].align);
        EXPECT_EQ(f->flags, 0x219);
        // txLockFormat leaves the object locked while the format is in use, so it is unlocked
        // before it is freed.
        gmUnlock(x);
        gmFree(x);
    }
    EXPECT_EQ(heights[1], heights[2]);
    EXPECT_EQ(tbCellTextObj(t, 0, 0), nullptr) << "no text";
    EXPECT_EQ(tbCellTextObj(t, 1, 2), nullptr) << "covered";
    EXPECT_EQ(tbCellTextObj(t, -1, 1), nullptr);
    EXPECT_EQ(tbCellTextObj(nullptr, 1, 1), nullptr);
    gmFree(t);
}

// A database-interface record: a path, the column links and a key link.
Bytes dbRecord(const std::vector<int16_t>& columns)
{
    Bytes list;
    // Appends one tagged entry: a 4-byte tag, a 2-byte data length, then the data.
    auto entry = [&list](int32_t tag, const Bytes& data) {
        Bytes head(6);
        put32(head, 0, tag);
        put16(head, 4, static_cast<int>(data.size()));
        list.insert(list.end(), head.begin(), head.end());
        list.insert(list.end(), data.begin(), data.end());
    };
    entry(kTbDbPath, Bytes{'d', 'b', '.', 'q', 'd', 'b'});
    Bytes links(8);
    // The list's length counts its own 8-byte head: three links give 8 + 3 * 46 = 146. The link
    // count follows at offset 6.
    put32(links, 0, static_cast<int32_t>(8 + 46 * columns.size()));
    put16(links, 6, static_cast<int>(columns.size()));
    for (int16_t c : columns) {
        TbFieldLink l = {};
        l.length = 46;
        l.minusOne = -1;
        l.column = c;
        snprintf(l.field, sizeof l.field, "F%d", c);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&l);
        links.insert(links.end(), p, p + sizeof l);
    }
    entry(kTbDbColumnLinks, links);
    TbFieldLink key = {};
    key.minusOne = -1;
    key.column = 1;
    entry(kTbDbKeyLink, Bytes(reinterpret_cast<uint8_t*>(&key), reinterpret_cast<uint8_t*>(&key) + sizeof key));
    Bytes rec(sizeof(TbDbInterface));
    // The size word covers the 54-byte head and the entry list. For three links the entries take
    // 12 + 152 + 52 = 216 bytes, so the record has 270. The mask, the count of 3 and the byte
    // count must agree with the list, or tagListValid would reject it.
    put32(rec, 0, static_cast<int32_t>(rec.size() + list.size()));
    put32(rec, 6, kTbDbPath | kTbDbColumnLinks | kTbDbKeyLink);
    put16(rec, 10, 3);
    put16(rec, 12, static_cast<int>(list.size()));
    put32(rec, 14, 0x20);
    rec.insert(rec.end(), list.begin(), list.end());
    return rec;
}

std::vector<int16_t> linkColumns(GmHandle rec)
{
    GmLock<unsigned char> p(rec);
    TbDbInterface d;
    memcpy(&d, p.get(), sizeof d);
    std::vector<int16_t> out;
    const unsigned char* l = tagFindData(p.get() + sizeof d, d.count, kTbDbColumnLinks);
    // No column number in these tests is -99, so this stands for a missing entry as opposed to an
    // entry with an empty list.
    if (!l) return {-99};
    TbLinkList head;
    memcpy(&head, l, sizeof head);
    for (int i = 0; i < head.count; ++i) {
        TbFieldLink x;
        // Links lie 46 bytes apart and needn't be aligned, so each is copied out before its fields
        // are read.
        memcpy(&x, l + 8 + 46 * i, sizeof x);
        out.push_back(x.column);
    }
    return out;
}

TEST(TbDbLinks, TrimDropsLinksToColumnsThatAreGone)
{
    const Bytes rec = dbRecord({0, 4, 2});
    // A link stays when its column is below the column count. With 3 columns the link to 4 goes
    // and 46 bytes with it. With none the whole entry goes: 6 for its head, 8 for the list head
    // and 138 for the links, which leaves 118 of 270 bytes.
    const struct { int32_t columns; bool dropped; std::vector<int16_t> left; int32_t size; } cases[] = {
        {5, false, {0, 4, 2}, static_cast<int32_t>(rec.size())},
        {3, true, {0, 2}, static_cast<int32_t>(rec.size()) - 46},
        {1, true, {0}, static_cast<int32_t>(rec.size()) - 92},
        {0, true, {-99}, static_cast<int32_t>(rec.size()) - 6 - 8 - 138},
    };
    for (const auto& c : cases) {
        GmHandle h = gmFromBytes(rec.data(), static_cast<int32_t>(rec.size()));
        EXPECT_EQ(tbTrimDbLinks(h, c.columns), c.dropped) << c.columns;
        EXPECT_EQ(linkColumns(h), c.left) << c.columns;
        {
            GmLock<TbDbInterface> d(h);
            EXPECT_EQ(d->size, c.size) << c.columns;
            // The path and the key link stay in each case, even with no columns left, though the
            // key names column 1.
            EXPECT_EQ(d->count, c.columns == 0 ? 2 : 3);
            EXPECT_EQ(d->mask & kTbDbColumnLinks, c.columns == 0 ? 0u : static_cast<uint32_t>(kTbDbColumnLinks));
            EXPECT_EQ(d->options, 0x20);
            EXPECT_TRUE(tagListValid(reinterpret_cast<unsigned char*>(d.get()) + 54, d->size - 54, d->count, d->bytes,
                                     d->mask));
            if (c.left.size() && c.left[0] >= 0) {
                // The list's own length follows its links.
                const unsigned char* l = tagFindData(reinterpret_cast<unsigned char*>(d.get()) + 54, d->count, 8);
                int32_t n;
                memcpy(&n, l, 4);
                EXPECT_EQ(n, static_cast<int32_t>(8 + 46 * c.left.size()));
            }
        }
        gmFree(h);
    }
    EXPECT_FALSE(tbTrimDbLinks(nullptr, 3));
}

TEST(TbDbLinks, DamagedRecordsAreLeftAlone)
{
    const Bytes good = dbRecord({0, 4, 2, 7});
    // The fixed seed repeats the same damage on each run, so a case number in a failure message
    // can be traced.
    Rng rng(4646);
    int dropped = 0;
    for (int i = 0; i < 1500; ++i) {
        Bytes b = good;
        const int hits = 1 + static_cast<int>(rng.below(4));
        for (int k = 0; k < hits; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
        if (rng.below(5) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        if (!h) continue;
        // Two outcomes are allowed: either links were dropped and the result is a valid list
        // within its block, or the call returns false and not one byte has changed.
        if (tbTrimDbLinks(h, 3)) {
            ++dropped;
            GmLock<TbDbInterface> d(h);
            EXPECT_LE(static_cast<uint32_t>(d->size), gmSize(h)) << i;
            EXPECT_TRUE(tagListValid(reinterpret_cast<unsigned char*>(d.get()) + 54, d->size - 54, d->count, d->bytes,
                                     d->mask))
                << i;
        } else if (b.size()) {
            GmLock<uint8_t> p(h);
            EXPECT_EQ(Bytes(p.get(), p.get() + b.size()), b) << i;
        }
        gmFree(h);
    }
    // Keeps the test from passing on refusals alone, as the checks on trimmed records run only
    // when a trim succeeds.
    EXPECT_GT(dropped, 100);
}

// A 2-column table whose interface still links a third column. The entry
// goes in as the runtime puts it (its commit drops nothing).
GmHandle linkedTable()
{
    GmHandle t = tbMakeTable([] {
        TbSpec s;
        s.columns = 2;
        return s;
    }());
    const Bytes rec = dbRecord({0, 1, 2});
    // The runtime flag is global. It is set just for storing the entry and cleared again, so
    // callers that need runtime mode must set it after this call.
    appSetRuntime(1);
    t = tbSetObjExt(t, rec.data(), static_cast<int16_t>(rec.size()), kTbExtDbLink);
    appSetRuntime(0);
    return t;
}

TEST(TbDbLinks, CommitTrimsInTheDesignProgramOnly)
{
    MsgRecorder boxes;
    {
        GmHandle t = linkedTable();
        GmHandle rec = tbGetDbLink(t);
        EXPECT_EQ(linkColumns(rec), (std::vector<int16_t>{0, 1, 2}));
        gmFree(rec);
        gmFree(t);
    }
    for (int runtime : {0, 1}) {
        GmHandle t = linkedTable();
        appSetRuntime(runtime);
        const int32_t length = recLength(t);
        ASSERT_TRUE(tbOpenEdit(t));
        ASSERT_EQ(tbCommitEdit(nullptr, t), t);
        tbCloseEdit();
        GmHandle rec = tbGetDbLink(t);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(linkColumns(rec), runtime ? (std::vector<int16_t>{0, 1, 2}) : (std::vector<int16_t>{0, 1}));
        // Just the link to column 2 is out of range in a 2-column table, so a commit in the design
        // program shortens the record by one 46-byte link.
        EXPECT_EQ(recLength(t), runtime ? length : length - 46);
        gmFree(rec);
        gmFree(t);
    }
    // The last pass leaves the runtime flag set, which would stop the trimming in later tests.
    appSetRuntime(0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(TbDbLinks, EveryAllocationOfACommitFailsCleanly)
{
    MsgRecorder boxes;
    int failures = 0;
    for (int n = 1; n < 12; ++n) {
        GmHandle t = linkedTable();
        const int32_t length = recLength(t);
        // Counted before the edit opens, so that after it closes any copy left behind shows up as
        // an extra block.
        const int32_t live = gmLiveBlocks();
        ASSERT_TRUE(tbOpenEdit(t));
        // Longer than the link dropped, so the record has to grow.
        tbPutText(1, 3, "a text that makes the record grow by more than one link does");
        // Fails the n-th allocation from here on. Once n passes the number the commit makes, it
        // goes through and the branch for failures is skipped.
        gmFailAfter(n);
        GmHandle out = tbCommitEdit(nullptr, t);
        gmFailAfter(0);
        if (!out) {
            ++failures;
            EXPECT_NE(tbEditHead(), nullptr) << n << ": the copies stay open";
            EXPECT_EQ(recLength(t), length) << n;
            ASSERT_EQ(tbCommitEdit(nullptr, t), t) << n << ": a second try goes through";
        }
        // Empties the cell again and commits, so that both paths end in the same state: the
        // starting length less the one dropped link.
        tbPutText(1, 3, "");
        ASSERT_EQ(tbCommitEdit(nullptr, t), t);
        tbCloseEdit();
        EXPECT_EQ(gmLiveBlocks(), live) << n;
        EXPECT_EQ(recLength(t), length - 46) << n;
        gmFree(t);
    }
    EXPECT_GE(failures, 4) << "entry copy, header copy, its replacement, the record";
}
}  // namespace

namespace {
TEST(TbDbLinks, LockAndSetTheInterfaceEntry)
{
    MsgRecorder boxes;
    GmHandle t = tbMakeTable(TbSpec());
    // A failed lock returns null and leaves the lock count at 0, so the caller must not unlock
    // after it. A successful one holds the table until gmUnlock.
    EXPECT_EQ(tbLockDbLink(t), nullptr);
    EXPECT_EQ(gmLockCount(t), 0);
    const Bytes rec = dbRecord({0, 2});
    GmHandle h = gmFromBytes(rec.data(), static_cast<int32_t>(rec.size()));
    appSetRuntime(1);   // stored as it is: no commit trims it
    EXPECT_EQ(tbSetDbLink(t, h), t);
    appSetRuntime(0);
    unsigned char* p = tbLockDbLink(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(gmLockCount(t), 1);
    EXPECT_EQ(Bytes(p, p + rec.size()), rec);
    gmUnlock(t);
    EXPECT_EQ(tbLockExtData(t, kTbExtAltRow), nullptr);
    EXPECT_EQ(gmLockCount(t), 0);
    // A record whose size word passes its block, or none: nothing changes.
    const int32_t length = recLength(t);
    {
        GmLock<TbDbInterface> d(h);
        // Makes the record claim 4 bytes more than its block holds. A setter that believed the
        // size word would copy past the end.
        d->size = static_cast<int32_t>(gmSize(h)) + 4;
    }
    EXPECT_EQ(tbSetDbLink(t, h), t);
    EXPECT_EQ(tbSetDbLink(t, nullptr), t);
    EXPECT_EQ(recLength(t), length);
    EXPECT_EQ(tbLockDbLink(nullptr), nullptr);
    gmFree(h);
    gmFree(t);
    EXPECT_EQ(boxes.count(), 0u);
}
}  // namespace
