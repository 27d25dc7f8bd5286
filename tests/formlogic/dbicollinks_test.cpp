// Storing column links as the tag-8 entry of a database-interface record:
// fixed bytes of the record, removal and replacement keeping the other
// entries, refusals, and failing memory that leaves the record as it was.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "formlogic/dbicollinks.h"
#include "formlogic/tagrec.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// The caller answers for n: it must not exceed the block, as nothing is checked here.
Bytes bytesOf(GmHandle h, size_t n)
{
    GmLock<uint8_t> p(h);
    return Bytes(p.get(), p.get() + n);
}

Bytes recordBytes(GmHandle h)
{
    GmLock<TagRec> r(h);
    // The size field of the record sets the length, so spare bytes of the allocation are not
    // compared.
    return bytesOf(h, static_cast<size_t>(r->size));
}

TagRec headOf(GmHandle h)
{
    GmLock<TagRec> r(h);
    // Returns a copy, which stays valid for comparison after the record has been changed or moved.
    return *r.get();
}

Bytes linkBytes(int16_t column, const char* field)
{
    // A link is 46 bytes: its own length at 0, -1 at 4, the column at 6 and the field name from 8.
    // The zero fill ends the name.
    Bytes b(46, 0);
    put32(b, 0, 46);
    put16(b, 4, -1);
    put16(b, 6, column);
    memcpy(&b[8], field, strlen(field));
    return b;
}

// A list of n records in a block 4 bytes longer than its total length.
GmHandle linkListOf(int n)
{
    Bytes b(8, 0);
    for (int i = 0; i < n; ++i) {
        const Bytes l = linkBytes(static_cast<int16_t>(i), i ? "PRICE" : "NAME");
        b.insert(b.end(), l.begin(), l.end());
    }
    // Written before the four extra bytes are added, so the total leaves them out: two links give
    // 8 + 2 * 46 = 100 in a block of 104. A store that went by the size of the block would take
    // the 0xEE bytes along.
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 6, n);
    b.insert(b.end(), {0xEE, 0xEE, 0xEE, 0xEE});
    return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
}

// A record with a name entry (tag 4), a key entry (tag 1) and, when asked,
// a tag-8 list of one record between them.
GmHandle recordWithEntries(bool links)
{
    // The handle is taken anew from each call, as tagRecSet may return another one.
    GmHandle r = tagRecSet(nullptr, "parts.xdb", 9, 4);
    if (links) {
        GmHandle l = linkListOf(1);
        {
            GmLock<uint8_t> p(l);
            // 54 is the total of a one-link list, 8 + 46.
            r = tagRecSet(r, p.get(), 54, 8);
        }
        gmFree(l);
    }
    return tagRecSet(r, "\x01\x02\x03", 3, 1);
}
}  // namespace

TEST(DbiColLinks, TwoRecordsIntoNoRecordMakeOne)
{
    LeakCheck leaks;
    GmHandle list = linkListOf(2);
    GmHandle rec = dbiSetColLinks(nullptr, list);
    ASSERT_NE(rec, nullptr);
    const TagRec h = headOf(rec);
    // A head of 54 bytes and one entry of 106, which is an entry head of 6 and the list of 100.
    EXPECT_EQ(h.size, 160);
    EXPECT_EQ(h.count, 1);
    EXPECT_EQ(h.bytes, 106);
    EXPECT_EQ(h.mask, 8u);
    const Bytes all = recordBytes(rec);
    // The entry head is the tag in four bytes and the length in two, low byte first: 0x64 is 100.
    EXPECT_EQ(hexOf(Bytes(all.begin() + 54, all.begin() + 60)), "08000000" "6400");
    EXPECT_EQ(Bytes(all.begin() + 60, all.end()), bytesOf(list, 100));
    gmFree(rec);
    gmFree(list);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DbiColLinks, NoListIntoNoRecordMakesAnEmptyRecord)
{
    LeakCheck leaks;
    GmHandle rec = dbiSetColLinks(nullptr, nullptr);
    ASSERT_NE(rec, nullptr);
    // With no entries the size is the only field that is not zero.
    Bytes want(54, 0);
    want[0] = 54;
    EXPECT_EQ(recordBytes(rec), want);
    gmFree(rec);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DbiColLinks, NoListRemovesTheEntryAndKeepsTheOthers)
{
    LeakCheck leaks;
    GmHandle rec = recordWithEntries(true);
    ASSERT_NE(rec, nullptr);
    const TagRec before = headOf(rec);
    ASSERT_EQ(before.count, 3);
    // The mask is the tags joined: 1 + 4 + 8 = 13. Removing tag 8 leaves 5.
    ASSERT_EQ(before.mask, 0xDu);
    EXPECT_EQ(dbiSetColLinks(rec, nullptr), rec);
    const TagRec after = headOf(rec);
    EXPECT_EQ(after.count, 2);
    // 60 is the entry head of 6 and the 54 bytes of the list.
    EXPECT_EQ(after.bytes, before.bytes - 60);
    EXPECT_EQ(after.size, before.size - 60);
    EXPECT_EQ(after.mask, 0x5u);
    const Bytes all = recordBytes(rec);
    EXPECT_EQ(hexOf(Bytes(all.begin() + 54, all.end())),
              "04000000" "0900" "70617274732E786462" "01000000" "0300" "010203");
    gmFree(rec);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DbiColLinks, StoringAgainLeavesOneEntryAtTheEnd)
{
    LeakCheck leaks;
    GmHandle rec = recordWithEntries(true);
    GmHandle list = linkListOf(2);
    ASSERT_EQ(dbiSetColLinks(rec, list), rec);
    // Storing twice must replace the entry and not add a second one, so count and size are those
    // of a single store.
    ASSERT_EQ(dbiSetColLinks(rec, list), rec);
    const TagRec h = headOf(rec);
    EXPECT_EQ(h.count, 3);
    EXPECT_EQ(h.mask, 0xDu);
    // The head, the name entry of 6 + 9, the key entry of 6 + 3 and the list entry of 6 + 100.
    EXPECT_EQ(h.size, 54 + 15 + 9 + 106);
    const Bytes all = recordBytes(rec);
    // Name, key, then the one tag-8 entry.
    EXPECT_EQ(hexOf(Bytes(all.begin() + 54, all.begin() + 78)),
              "04000000" "0900" "70617274732E786462" "01000000" "0300" "010203");
    EXPECT_EQ(hexOf(Bytes(all.begin() + 78, all.begin() + 84)), "08000000" "6400");
    EXPECT_EQ(Bytes(all.begin() + 84, all.end()), bytesOf(list, 100));
    gmFree(list);
    gmFree(rec);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DbiColLinks, RefusesDamagedOrOversizedListsAndUnsoundRecords)
{
    struct Case {
        const char* what;
        int32_t total;
        int16_t count;
    };
    // An entry keeps its length in 16 bits. 712 links take 32760 bytes and fit, while 713 take
    // 32806 and pass the limit of 32767. That total also exceeds the block used here.
    const Case cases[] = {
        {"total below the head", 6, 0},
        {"total beyond the block", 500, 2},
        {"negative count", 100, -1},
        {"713 records", 8 + 46 * 713, 713},
    };
    for (const Case& c : cases) {
        LeakCheck leaks;
        GmHandle rec = recordWithEntries(false);
        const Bytes before = recordBytes(rec);
        GmHandle list = linkListOf(2);
        {
            GmLock<uint8_t> p(list);
            memcpy(p.get(), &c.total, 4);
            memcpy(p.get() + 6, &c.count, 2);
        }
        // Null means refused, but the record still belongs to the caller. Assigning the result
        // straight to rec would lose it.
        EXPECT_EQ(dbiSetColLinks(rec, list), nullptr) << c.what;
        EXPECT_EQ(dbiSetColLinks(nullptr, list), nullptr) << c.what;
        EXPECT_EQ(recordBytes(rec), before) << c.what;
        gmFree(list);
        gmFree(rec);
        EXPECT_EQ(leaks.delta(), 0) << c.what;
    }
    LeakCheck leaks;
    GmHandle rec = recordWithEntries(false);
    {
        GmLock<TagRec> r(rec);
        r->count = 40;   // more entries than it holds
    }
    // Taken by a fixed length, 15 bytes of name entry and 9 of key entry after the head.
    const Bytes before = bytesOf(rec, 54 + 24);
    GmHandle list = linkListOf(1);
    EXPECT_EQ(dbiSetColLinks(rec, list), nullptr);
    // Removal is refused as well, since it also has to walk the entries by the count.
    EXPECT_EQ(dbiSetColLinks(rec, nullptr), nullptr);
    EXPECT_EQ(bytesOf(rec, 54 + 24), before);
    gmFree(list);
    gmFree(rec);
    EXPECT_EQ(leaks.delta(), 0);
}

// Every allocation of a store failing in turn: none and the record byte for
// byte as it was, or the stored entry; nothing leaks either way.
TEST(DbiColLinks, FailingMemoryLeavesTheRecord)
{
    for (bool given : {true, false}) {
        // The failing allocation moves one further each time. Once k is past the last one a store
        // makes, it succeeds, so both results are accepted below.
        for (int k = 1; k < 8; ++k) {
            LeakCheck leaks;
            GmHandle rec = given ? recordWithEntries(true) : nullptr;
            const Bytes before = rec ? recordBytes(rec) : Bytes();
            GmHandle list = linkListOf(3);
            GmHandle out;
            {
                MsgRecorder boxes;
                gmFailAfter(k);
                out = dbiSetColLinks(rec, list);
                // Switched off at once, or the checks that follow could meet the failure instead
                // of the store.
                gmFailAfter(0);
            }
            if (out) {
                int16_t n = 0;
                const unsigned char* d = tagRecGetLocked(out, 8, &n);
                ASSERT_NE(d, nullptr) << k;
                // Three links: 8 + 3 * 46 = 146.
                EXPECT_EQ(n, 146) << k;
                // tagRecGetLocked leaves the record locked while its pointer is in use, so the
                // unlock belongs to the caller.
                gmUnlock(out);
                if (rec) {
                    EXPECT_EQ(out, rec) << k;
                }
            } else if (rec) {
                EXPECT_EQ(recordBytes(rec), before) << k;
            }
            // A store into a given record returns that same handle, which must not be freed twice.
            gmFree(out && out != rec ? out : nullptr);
            gmFree(rec);
            gmFree(list);
            EXPECT_EQ(leaks.delta(), 0) << k;
        }
    }
}
