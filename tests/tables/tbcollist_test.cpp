// Column lists of tables: putting, replacing and removing a column's
// record on the table, the column range, and sets from outside walked
// within their blocks (short, overlong and unterminated records, and a
// seeded run of damaged sets).
#include <gtest/gtest.h>
#include <string>
#include "foundation/plist.h"
#include "formlogic/tagrec.h"
#include "tables/tbcollist.h"
#include "model/objtree.h"
#include "tables/tbops.h"
#include "tests/support/damage.h"
#include "tests/tables/tbtest_util.h"

namespace {
GmHandle table5()
{
    TbSpec s;
    s.columns = 5;
    s.rows = 2;
    return tbMakeTable(s);
}

// The table's set of column lists as bytes; empty without one.
Bytes setOf(GmHandle table)
{
    GmHandle iface = tbGetDbLink(table);
    GmHandle set = iface ? tagRecGetDup(iface, kClDbTag) : nullptr;
    gmFree(iface);
    Bytes out;
    if (set) {
        GmLock<unsigned char> p(set);
        out.assign(p.get(), p.get() + gmSize(set));
    }
    gmFree(set);
    return out;
}

GmHandle put(GmHandle table, int16_t column, const char* file)
{
    GmHandle r = clMakeRecord(column, file);
    {
        GmLock<unsigned char> p(r);
        table = clSetOnTable(table, p.get());
    }
    gmFree(r);
    return table;
}

std::string columnFileOf(GmHandle table, int16_t column)
{
    char text[kClFileMax] = "?";
    clGetFile(table, column, text, sizeof text);
    return text;
}

// A set held as bytes: records {length, 0, column, 36 zero, text NUL}.
Bytes record(int16_t column, const std::string& text)
{
    Bytes b(44 + text.size() + 1, 0);
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 6, column);
    memcpy(&b[44], text.c_str(), text.size() + 1);
    return b;
}

Bytes setBytes(std::initializer_list<Bytes> records)
{
    Bytes b(8, 0);
    for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, kClKind);
    put16(b, 6, static_cast<int>(records.size()));
    return b;
}

int16_t indexIn(const Bytes& set, int16_t column)
{
    int16_t index = -2;
    clFind(set.data(), static_cast<uint32_t>(set.size()), column, &index);
    return index;
}
}  // namespace

TEST(ClColumnLists, PutIntoAnEmptyTableMakesASetOfOne)
{
    GmHandle t = put(table5(), 2, "colours.txt");
    const Bytes set = setOf(t);
    ASSERT_EQ(8u + 45 + 11, set.size());
    EXPECT_EQ(64, get32(set, 0));
    EXPECT_EQ(179, set[4] | set[5] << 8);
    EXPECT_EQ(1, set[6] | set[7] << 8);
    EXPECT_EQ(56, get32(set, 8));      // the record: 45 + 11
    EXPECT_EQ(2, set[14]);             // its column
    EXPECT_EQ("colours.txt", columnFileOf(t, 2));
    EXPECT_EQ("", columnFileOf(t, 1));
    obFreeTree(t);
}

TEST(ClColumnLists, ReplaceRemoveAndAppendEmpty)
{
    GmHandle t = put(table5(), 2, "colours.txt");
    t = put(t, 4, "sizes.txt");
    t = put(t, 2, "paints.txt");
    EXPECT_EQ("paints.txt", columnFileOf(t, 2));
    EXPECT_EQ("sizes.txt", columnFileOf(t, 4));
    EXPECT_EQ(2, setOf(t)[6]);
    // An empty text removes the column's record.
    t = put(t, 2, "");
    EXPECT_EQ("", columnFileOf(t, 2));
    EXPECT_EQ(1, setOf(t)[6]);
    t = put(t, 4, "");
    EXPECT_TRUE(setOf(t).empty());   // no set remains: no entry
    // For a column without one, the empty record is appended unchanged.
    t = put(t, 3, "");
    const Bytes set = setOf(t);
    ASSERT_GE(set.size(), 8u + 45);
    EXPECT_EQ(53, get32(set, 0));
    EXPECT_EQ(45, get32(set, 8));
    EXPECT_EQ(0, set[8 + 44]);
    obFreeTree(t);
}

TEST(ClColumnLists, ColumnsOutsideTheTableLeaveItUnchanged)
{
    for (int16_t column : {7, 5, -1}) {
        SCOPED_TRACE(column);
        GmHandle t = table5();
        const int32_t before = static_cast<int32_t>(gmSize(t));
        t = put(t, column, "colours.txt");
        EXPECT_TRUE(setOf(t).empty());
        EXPECT_EQ(before, static_cast<int32_t>(gmSize(t)));
        obFreeTree(t);
    }
}

TEST(ClColumnLists, WalkEndsAtARecordThatDoesNotHoldTogether)
{
    const Bytes a = record(0, "a.txt"), c = record(2, "c.txt");
    Bytes shortRec = record(1, "b.txt");
    put32(shortRec, 0, 44);                    // shorter than 45
    Bytes longRec = record(1, "b.txt");
    put32(longRec, 0, 4000);                   // longer than what is left
    Bytes openRec = record(1, "bbbb");
    openRec.back() = 'x';                      // no NUL in the record
    const struct {
        const char* what;
        Bytes set;
        int16_t a, b, c;
    } cases[] = {
        {"sound", setBytes({a, record(1, "b.txt"), c}), 0, 1, 2},
        {"short", setBytes({a, shortRec, c}), 0, -1, -1},
        {"long", setBytes({a, longRec, c}), 0, -1, -1},
        {"open", setBytes({a, openRec, c}), 0, -1, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.a, indexIn(k.set, 0));
        EXPECT_EQ(k.b, indexIn(k.set, 1));
        EXPECT_EQ(k.c, indexIn(k.set, 2));
    }
    // A total length past the block counts only the block.
    Bytes big = setBytes({a, c});
    put32(big, 0, 100000);
    EXPECT_EQ(1, indexIn(big, 2));
    Bytes cut(big.begin(), big.end() - 3);
    EXPECT_EQ(-1, indexIn(cut, 2));
    EXPECT_EQ(nullptr, clFind(nullptr, 0, 0, nullptr));
}

TEST(ClColumnLists, DamagedSetsAreWalkedWithinTheirBlocks)
{
    const Bytes sound = setBytes({record(0, "a.txt"), record(3, "dd.txt"), record(1, "b.txt")});
    Rng rng(0x97A1);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes b = sound;
        const int hits = 1 + static_cast<int>(rng.below(4));
        for (int h = 0; h < hits; ++h) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            if (!damagePlain(b, at, static_cast<int32_t>(rng.next()), rng.below(4), rng)) b[at] ^= 0x40;
        }
        if (rng.below(5) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        // The bytes end at an inaccessible page: any read past them faults.
        GuardedBytes guard;
        const unsigned char* at = guard.place(b);
        for (int16_t column = -1; column < 5; ++column) {
            int16_t index = -2;
            const ClRecord* r = clFind(at, static_cast<uint32_t>(b.size()), column, &index);
            if (!r) {
                EXPECT_EQ(-1, index);
                continue;
            }
            ++found;
            const unsigned char* p = reinterpret_cast<const unsigned char*>(r);
            ASSERT_GE(p, at + 8);
            ASSERT_LE(p + r->length, at + b.size());
            EXPECT_EQ(column, r->column);
        }
    }
    EXPECT_GT(found, 0);
}
