// Damaged databases and key lists through the database utilities: bytes
// flipped and overwritten at places drawn from a fixed pseudo-random
// sequence, and files cut short. Every call answers (a list, a record or
// nothing), never a crash, a read outside its blocks or a leak.
#include <gtest/gtest.h>
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/dbusearch.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Zero, small numbers, both sides of the signed 16-bit limit (0x7FFF and 0x8000), the largest
// int32_t and negatives, so that a damaged count, length or offset can be slightly wrong as well
// as wildly wrong.
const int32_t kValues[] = {0, 1, 3, 4, 6, 7, 13, 68, 300, 301, 310, 332, 0x7FFF, 0x8000, 0x7FFFFFFF, -1, -6};

// Works on a copy, so the same good bytes serve every round. One to three places are hit, and a
// hit that damagePlain declines becomes a cut at that place.
Bytes damaged(const Bytes& good, Rng& rng)
{
    Bytes b = good;
    const int hits = 1 + static_cast<int>(rng.below(3));
    // A cut at offset 0 leaves no bytes, and the next place could then not be drawn from an empty
    // range; hence the test for empty on each turn.
    for (int i = 0; i < hits && !b.empty(); ++i) {
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        const uint32_t kind = rng.below(5);
        if (!damagePlain(b, at, kValues[rng.below(sizeof kValues / sizeof kValues[0])], kind, rng)) b.resize(at);
    }
    return b;
}

// Damage aimed at the LibHdr and the records, where a walk reads most.
Bytes damagedTail(const Bytes& good, Rng& rng)
{
    Bytes b = good;
    // The offset comes from the FormID length in the undamaged bytes.
    const size_t from = OrderDb::hdrAt(good);
    if (from >= b.size()) return damaged(good, rng);
    const size_t at = from + rng.below(static_cast<uint32_t>(b.size() - from));
    if (!damagePlain(b, at, kValues[rng.below(sizeof kValues / sizeof kValues[0])], rng.below(4), rng)) b.resize(at);
    return b;
}

// The path may name a damaged file, while goodList is intact and stays owned by the caller.
void everyCall(const std::string& path, GmHandle goodList)
{
    const char* p = path.c_str();
    char name[32];
    GmHandle formId = nullptr;
    int32_t time = 0;
    GmHandle list = dbuGetKeyList(p, "Customer", &formId, &time);
    if (list) {
        EXPECT_GT(dbuKeyCount(list), 0);
        // Only four records were ever appended, so damage must not yield a fifth key.
        EXPECT_LE(dbuKeyCount(list), 4);
    }
    takeText(dbuKeyListText(list, '|'));
    DbuKeyItem item;
    if (dbuFindKeyItem(list, "abc", &item)) gmFree(dbuReadKeyRecord(p, &item, name, nullptr));
    gmFree(list);
    gmFree(formId);
    GmHandle n1 = blockOf(textBlock("n1"));
    gmFree(dbuCreateKeyData(p, "Customer", "Note", n1, nullptr, nullptr));
    gmFree(dbuSearchRcdA2(p, "Note", n1, name, nullptr));
    gmFree(n1);
    GmHandle five = blockOf(shortBlock(5));
    gmFree(dbuSearchRcdA2(p, "Qty", five, name, nullptr));
    gmFree(five);
    // The block from the first call is already freed. Clearing the pointer keeps the gmFree below
    // from freeing it again if the search leaves it alone.
    formId = nullptr;
    gmFree(dbuSearchRcdA(p, "Customer", "Harbour", name, &formId));
    gmFree(formId);
    EXPECT_LE(strlen(name), 31u);
    // Items of a list made from the good file, read from the damaged one.
    for (const char* key : {"abc", "Harbour", "ABC"}) {
        // These items carry slots and offsets that the damaged file may no longer honour.
        if (dbuFindKeyItem(goodList, key, &item)) gmFree(dbuReadKeyRecord(p, &item, name, nullptr));
    }
    dbuClearErr();
}
}  // namespace

TEST(DbuFuzz, DamagedDatabasesAnswerEveryCall)
{
    DbHooks hooks;
    MsgRecorder boxes;
    // Declared outside the inner block, so the database's own handles must be gone too when the
    // delta is taken.
    LeakCheck leaks;
    {
        OrderDb db({{"r1", "abc", "3", "n1"}, {"r2", "", "4", "n2"}, {"r3", "Harbour", "5", "n1"}, {"r4", "ABC", "5", "n3"}});
        db.remove("r2");
        const Bytes good = fileBytes(db.path);
        GmHandle goodList = dbuGetKeyList(db.path.c_str(), "Customer", nullptr, nullptr);
        ASSERT_EQ(3, dbuKeyCount(goodList));
        const std::string bad = db.dir + "bad.xdb";
        // The fixed seed repeats the same damage on every run.
        Rng rng(7401);
        for (int i = 0; i < 250; ++i) {
            putFile(bad, damaged(good, rng));
            everyCall(bad, goodList);
        }
        for (int i = 0; i < 250; ++i) {
            putFile(bad, damagedTail(good, rng));
            everyCall(bad, goodList);
        }
        // Cuts at 0, 7, 14 and so on, starting with an empty file.
        for (size_t n = 0; n <= good.size(); n += 7) {
            putFile(bad, Bytes(good.begin(), good.begin() + n));
            everyCall(bad, goodList);
        }
        gmFree(goodList);
    }
    EXPECT_EQ(0, leaks.delta());
}

// Here the database stays whole and only the list block in memory is damaged.
TEST(DbuFuzz, DamagedKeyListsEndWhereTheyBreak)
{
    DbHooks hooks;
    MsgRecorder boxes;
    LeakCheck leaks;
    {
        OrderDb db({{"r1", "abc", "3", "n1"}, {"r2", "Harbour", "4", "n2"}, {"r3", "ABC", "5", "n1"}});
        GmHandle goodList = dbuGetKeyList(db.path.c_str(), "Customer", nullptr, nullptr);
        const Bytes good = bytesOf(goodList);
        gmFree(goodList);
        // An 8-byte head, then 12 bytes plus key and terminator for each item: "abc" 16, "Harbour"
        // 20, "ABC" 16, together 60.
        ASSERT_EQ(8u + 16 + 20 + 16, good.size());
        Rng rng(7402);
        for (int i = 0; i < 1500; ++i) {
            const Bytes b = damaged(good, rng);
            if (b.empty()) continue;
            GmHandle list = blockOf(b);
            const int32_t count = dbuKeyCount(list);
            EXPECT_GE(count, 0);
            EXPECT_LE(count, 3);
            const std::string text = takeText(dbuKeyListText(list, '|'));
            // Each key gives its characters and one separator, fewer bytes than its item takes, so
            // longer text would mean reading past the block.
            EXPECT_LE(text.size(), b.size()) << text;
            DbuKeyItem item;
            if (dbuFindKeyItem(list, "harbour", &item)) gmFree(dbuReadKeyRecord(db.path.c_str(), &item, nullptr, nullptr));
            gmFree(list);
        }
    }
    EXPECT_EQ(0, leaks.delta());
}
