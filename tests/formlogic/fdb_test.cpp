// Form database definitions: walks, lists, lookups, renaming and reading
// them from database files.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "model/qzfhdr.h"
#include "tests/formlogic/fdbtest_util.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/msgrecorder.h"

namespace {
// Checks the functions that read, list, search and rename the fields of a form definition held in
// one memory block. The sample has a 70-byte head and three blocks of 4, 4 and 1 entries, each
// block with its own 40-byte head; entries are numbered from 0 across the blocks, so index 4 opens
// the second. The fixture builds the definition, frees it afterwards and requires that nothing
// stays allocated, so its tests must free the handles they are given. Later tests damage copies of
// the bytes or write them to files behind a header.
struct Sample : testing::Test {
    GmHandle fid = nullptr;
    LeakCheck leaks;
    void SetUp() override { fid = fdbBlock(fdbBytes(samplePages())); }
    void TearDown() override
    {
        gmFree(fid);
        EXPECT_EQ(leaks.delta(), 0);
    }
};

// The separator follows each name, the last one included, so an unnamed field shows as two in a
// row. The count is checked along with the text, and the returned block is freed here.
std::string list(GmHandle fid, int16_t filter, int16_t expectCount)
{
    int16_t n = -1;
    GmHandle h = fdbListFields(fid, '|', filter, &n);
    EXPECT_EQ(n, expectCount) << filter;
    std::string s = blockText(h);
    gmFree(h);
    return s;
}

// Lays out a file as a header, the definitions and an 18-byte tail that includes the string's NUL.
// Type and version are parameters so that a test can write a header that is refused. A failed
// ASSERT_NE ends only this helper, not the calling test.
void writeDb(const std::string& path, const char* type, const char* version, const Bytes& formId)
{
    HANDLE h = flCreate(path.c_str(), false);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    qzfWriteHdrAs(h, type, version);
    flWrite(h, formId.data(), static_cast<uint32_t>(formId.size()));
    const char tail[] = "LIBRARY DIRECTORY";
    flWrite(h, tail, sizeof tail);
    flClose(h);
}
}  // namespace

TEST_F(Sample, Filters)
{
    // Each filter drops more than the one before: the unnamed field, then NOTYPE, then RPT and
    // PIC, then QTY and PRICE.
    EXPECT_EQ(list(fid, kFdbAll, 9), "NAME||QTY|RPT|PRICE|PIC|NOTYPE|total|TOTAL|");
    EXPECT_EQ(list(fid, kFdbNamed, 8), "NAME|QTY|RPT|PRICE|PIC|NOTYPE|total|TOTAL|");
    EXPECT_EQ(list(fid, kFdbTyped, 7), "NAME|QTY|RPT|PRICE|PIC|total|TOTAL|");
    EXPECT_EQ(list(fid, kFdbValues, 5), "NAME|QTY|PRICE|total|TOTAL|");
    EXPECT_EQ(list(fid, kFdbText, 3), "NAME|total|TOTAL|");
    int16_t n = 0;
    GmHandle h = fdbListAllFields(fid, ',', &n);
    EXPECT_EQ(blockText(h), "NAME,,QTY,RPT,PRICE,PIC,NOTYPE,total,TOTAL,");
    gmFree(h);
    h = fdbListNamedFields(fid, ',', &n);
    EXPECT_EQ(n, 8);
    gmFree(h);
}

TEST_F(Sample, RunningIndexes)
{
    FormDbTypeInfo t;
    int16_t block = -1, inBlock = -1;
    int32_t offset = -1;
    ASSERT_TRUE(fdbGetEntryAt(fid, 1, &t, &block, &inBlock, &offset));
    EXPECT_EQ(block, 0);
    EXPECT_EQ(inBlock, 1);
    EXPECT_EQ(offset, 121);   // 70 + 40 + NAME's 11 bytes
    EXPECT_EQ(fdbEntryOffset(fid, 0), 110);
    // An entry takes 6 bytes, its name and a NUL: 110 + 11 for NAME + 7 for the unnamed one = 128.
    EXPECT_EQ(fdbEntryOffset(fid, 2), 128);
    EXPECT_EQ(fdbEntryOffset(fid, 4), 70 + 78 + 40);   // after the first block's 78 bytes
    EXPECT_EQ(fdbEntryOffset(fid, 9), -1);
    EXPECT_EQ(fdbEntryOffset(fid, -1), -1);
    EXPECT_EQ(fdbEntryOffset(fid, 32768), -1);
    char name[32];
    ASSERT_TRUE(fdbGetFieldAt(fid, 2, &t, name));
    EXPECT_STREQ(name, "QTY");
    EXPECT_EQ(t.lead, 0x03050004u);   // data type 4, then the format's low half
    EXPECT_EQ(t.tail, 0x0102u);
    ASSERT_TRUE(fdbGetFieldAt(fid, 1, &t, name));
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(fdbGetFieldAt(fid, 9, &t, name));
    EXPECT_EQ(fdbBlockFirstIndex(fid, 0), 0);
    EXPECT_EQ(fdbBlockFirstIndex(fid, 1), 4);
    EXPECT_EQ(fdbBlockFirstIndex(fid, 2), 8);
    EXPECT_EQ(fdbBlockFirstIndex(fid, 3), -1);
    EXPECT_EQ(fdbBlockFirstIndex(fid, -1), -1);
}

TEST_F(Sample, Lookups)
{
    FormDbFieldInfo info;
    // Case is ignored and the first match wins: total at 7 comes before TOTAL at 8. This call
    // answers 1 for found, 0 for not found and -1 for an empty name, while fdbFindField returns
    // the index itself or -1.
    ASSERT_EQ(fdbLookupField(fid, "Total", &info), 1);   // the first page's
    EXPECT_STREQ(info.name, "total");
    EXPECT_EQ(info.index, 7);
    EXPECT_EQ(info.block, 1);
    EXPECT_EQ(info.inBlock, 3);
    EXPECT_EQ(info.typeLead, 3u);
    EXPECT_EQ(fdbLookupField(fid, "", &info), -1);
    EXPECT_EQ(fdbLookupField(fid, "nope", &info), 0);
    FormDbTypeInfo t;
    int16_t block = -1;
    EXPECT_EQ(fdbFindField(fid, "TOTAL", &t, &block), 7);
    EXPECT_EQ(block, 1);
    EXPECT_EQ(fdbFindField(fid, "", &t, &block), -1);
    EXPECT_EQ(fdbFindField(fid, "price", &t, &block), 4);
    EXPECT_EQ(t.lead, 0x02050007u);
    FormDbShortField s;
    EXPECT_TRUE(fdbFieldInfo(fid, "pic", &s));
    EXPECT_STREQ(s.name, "PIC");
    EXPECT_EQ(s.index, 5);
    // The fill pattern makes visible that a failed call clears the record instead of leaving it
    // untouched.
    memset(&s, 0x55, sizeof s);
    EXPECT_FALSE(fdbFieldInfo(fid, "none", &s));
    EXPECT_EQ(s.name[0], 0);
    EXPECT_EQ(s.index, 0);
    {
        GmLock<uint8_t> p(fid);
        // This searches a single block, so the answer counts within that block, and PRICE, the
        // first entry of the second block, is not found.
        EXPECT_EQ(fdbFindInBlock(p.get() + 70, 78, "qty", &t), 2);
        EXPECT_EQ(fdbFindInBlock(p.get() + 70, 78, "", &t), -1);
        EXPECT_EQ(fdbFindInBlock(p.get() + 70, 78, "PRICE", &t), -1);
        EXPECT_EQ(fdbFindInBlock(p.get() + 70, 77, "qty", &t), -1);   // block longer than given
        EXPECT_EQ(fdbImageBlockCount(p.get() + 70, 3, static_cast<int32_t>(gmSize(fid)) - 70), 12);
    }
}

TEST_F(Sample, ArraysAndTextLists)
{
    int16_t n = 0, error = 0;
    GmHandle h = fdbNamedFieldArray(fid, &n);
    ASSERT_EQ(n, 8);
    ASSERT_EQ(gmSize(h), 8u * 40);
    {
        GmLock<char> p(h);
        EXPECT_STREQ(p.get() + 40 * 3, "PRICE");
    }
    gmFree(h);
    // Commas and blanks separate names, and the result keeps the order of the text. The unknown
    // name is left out and sets the error to -1, but the other three are still returned.
    h = fdbParseFieldList(fid, "qty, price  nope,,NAME", &n, &error);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(error, -1);
    {
        GmLock<FormDbFieldInfo> p(h);
        EXPECT_STREQ(p.get()[0].name, "QTY");
        EXPECT_STREQ(p.get()[1].name, "PRICE");
        EXPECT_EQ(p.get()[2].index, 0);
    }
    gmFree(h);
    h = fdbParseFieldList(fid, "NAME", &n, &error);
    EXPECT_EQ(error, 0);
    gmFree(h);
    // Here unknown and empty parts are skipped with no error value to tell of it: X and the gap
    // vanish, leaving indexes 4 and 0.
    h = fdbMapFieldList(fid, "PRICE|X||name|", '|', &n);
    ASSERT_EQ(n, 2);
    {
        GmLock<FormDbShortField> p(h);
        EXPECT_EQ(p.get()[0].index, 4);
        EXPECT_EQ(p.get()[1].index, 0);
    }
    gmFree(h);
    h = fdbValueFieldArray(fid, &n);
    ASSERT_EQ(n, 6);   // named, neither type 0 nor 200
    {
        GmLock<FormDbFieldInfo> p(h);
        const char* names[] = {"NAME", "QTY", "PRICE", "PIC", "total", "TOTAL"};
        for (int i = 0; i < 6; ++i) EXPECT_STREQ(p.get()[i].name, names[i]);
        EXPECT_EQ(p.get()[5].block, 2);
    }
    gmFree(h);
}

TEST_F(Sample, WalkAndHead)
{
    const FormDbHead* head = fdbLockHead(fid);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(fdbBlockCount(head), 3);
    EXPECT_EQ(fdbBlocksSize(head), 78 + 87 + 52);
    EXPECT_STREQ(head->formName, "ORDERS");
    const uint8_t* first = fdbFirstBlock(head);
    ASSERT_NE(first, nullptr);
    // Adding 40 steps over the block head to NAME; the next entry's name starts after its 6
    // leading bytes and is empty.
    EXPECT_STREQ(reinterpret_cast<const char*>(fdbNextField(first + 40) + 6), "");
    // fdbLockHead leaves the block locked when it succeeds, so the caller has to unlock it; the
    // walk below has given up its lock once fdbIterEnd returns.
    gmUnlock(fid);
    EXPECT_EQ(gmLockCount(fid), 0);
    FormDbIter it;
    std::string names;
    for (const uint8_t* e = fdbIterStart(&it, fid); e; e = fdbIterNext(&it))
        names += std::string(reinterpret_cast<const char*>(e + 6)) + "/";
    fdbIterEnd(&it);
    EXPECT_EQ(names, "NAME//QTY/RPT/PRICE/PIC/NOTYPE/total/TOTAL/");
    EXPECT_EQ(gmLockCount(fid), 0);
}

TEST_F(Sample, Rename)
{
    const uint32_t before = gmPrefixSize(fid);
    int16_t changed = -1;
    // The returned handle has to replace the old one after each call. A name that differs only in
    // case counts as no change, and so does index 9, which is past the last field.
    fid = fdbRenameField(fid, 0, "name", &changed);   // same name, other case
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(static_cast<uint32_t>(gmPrefixSize(fid)), before);
    fid = fdbRenameField(fid, 9, "X", &changed);
    EXPECT_EQ(changed, 0);
    fid = fdbRenameField(fid, 0, "FULLNAME", &changed);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(static_cast<uint32_t>(gmPrefixSize(fid)), before + 4);
    {
        GmLock<uint8_t> p(fid);
        int32_t blockLength;
        memcpy(&blockLength, p.get() + 70, 4);
        // The four extra letters must show in the block's own length as well as in the total size.
        EXPECT_EQ(blockLength, 78 + 4);
    }
    EXPECT_EQ(list(fid, kFdbAll, 9), "FULLNAME||QTY|RPT|PRICE|PIC|NOTYPE|total|TOTAL|");
    fid = fdbRenameField(fid, 1, "SKU", &changed);   // an unnamed box gets a name
    EXPECT_EQ(changed, 1);
    fid = fdbRenameField(fid, 8, "", &changed);       // and a named one loses it
    EXPECT_EQ(list(fid, kFdbAll, 9), "FULLNAME|SKU|QTY|RPT|PRICE|PIC|NOTYPE|total||");
    // FULLNAME adds 4 bytes, SKU adds 3 and the removed TOTAL takes 5 away; the emptied entry
    // itself stays and is still counted.
    EXPECT_EQ(static_cast<uint32_t>(gmPrefixSize(fid)), before + 4 + 3 - 5);
    EXPECT_EQ(fdbFindField(fid, "TOTAL", nullptr, nullptr), 7);
}

TEST(FormDb, AbsentAndEmpty)
{
    Bytes seventy = fdbBytes({});
    ASSERT_EQ(seventy.size(), 70u);
    GmHandle fid = fdbBlock(seventy);
    int16_t n = -1;
    EXPECT_EQ(fdbListFields(fid, '|', kFdbAll, &n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(fdbFindField(fid, "A", nullptr, nullptr), -1);
    EXPECT_NE(fdbLockHead(fid), nullptr);
    gmUnlock(fid);
    put32(seventy, 0, 69);   // below 70: absent
    gmFree(fid);
    fid = fdbBlock(seventy);
    EXPECT_EQ(fdbLockHead(fid), nullptr);
    EXPECT_EQ(gmLockCount(fid), 0);
    gmFree(fid);
    EXPECT_EQ(fdbLockHead(nullptr), nullptr);
    EXPECT_EQ(fdbListFields(nullptr, '|', 0, &n), nullptr);
    EXPECT_EQ(fdbBlockCount(nullptr), 0);
    EXPECT_EQ(fdbImageBlockCount(nullptr, 3, 100), 0);
}

TEST(FormDb, DamagedDefinitionsAreRefused)
{
    const Bytes good = fdbBytes(samplePages());
    // Changes one number in a fresh copy, 16 bits wide if word is set and 32 otherwise, so each
    // case differs from the good bytes in one place. Offset 0 holds the total size, 40 the block
    // count, 70 the first block's length and 108 its entry count.
    auto damaged = [&](size_t at, int32_t v, bool word) {
        Bytes b = good;
        if (word) put16(b, at, v);
        else put32(b, at, v);
        return b;
    };
    const Bytes cases[] = {
        damaged(0, static_cast<int32_t>(good.size()) + 8, false),   // total past the bytes
        damaged(70, 39, false),                                     // block shorter than its head
        damaged(70, 1000, false),                                   // block past the total
        damaged(40, 4, true),                                       // one block more than there is
        damaged(40, -1, true),
        damaged(70 + 38, 5, true),                                  // entries past the block
        damaged(70 + 38, -2, true),
    };
    for (const Bytes& b : cases) {
        GmHandle fid = fdbBlock(b);
        int16_t n = -1;
        GmHandle h = fdbListFields(fid, '|', kFdbAll, &n);
        EXPECT_EQ(h, nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(fdbLockHead(fid), nullptr);
        EXPECT_EQ(fdbEntryOffset(fid, 0), -1);
        EXPECT_FALSE(fdbIsSound(b.data(), static_cast<uint32_t>(b.size())));
        gmFree(fid);
    }
    Bytes noNul = fdbBytes({{{3, 0, "ABC"}}});
    noNul.pop_back();   // the name's NUL outside the block
    // Both lengths are lowered to match the shortened bytes, so the missing NUL is the one thing
    // left to refuse.
    put32(noNul, 0, static_cast<int32_t>(noNul.size()));
    put32(noNul, 70, static_cast<int32_t>(noNul.size()) - 70);
    EXPECT_FALSE(fdbIsSound(noNul.data(), static_cast<uint32_t>(noNul.size())));
    EXPECT_TRUE(fdbIsSound(good.data(), static_cast<uint32_t>(good.size())));
}

TEST(FormDb, ReadFromDatabaseFiles)
{
    FlTestDir dir;
    MsgRecorder rec;
    LeakCheck leaks;
    const Bytes fid = fdbBytes(samplePages());
    const std::string db = dir.path("orders.xdb");
    writeDb(db, "FORMDB", "2.0", fid);

    uint32_t size = 0, mode = 0;
    int32_t left = 0;
    GmHandle read = nullptr;
    HANDLE h = fdbOpen(db.c_str(), &size, &read, &left, &mode);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fdbGetError(), 0);
    EXPECT_EQ(size, 40 + fid.size() + 18);
    EXPECT_EQ(left, 18);
    EXPECT_NE(mode & 0x8000, 0u);   // a regular file
    // The open handle stands just behind the definitions, so the caller can read on into the tail.
    char tail[18];
    EXPECT_EQ(flRead(h, tail, sizeof tail), 18u);
    EXPECT_STREQ(tail, "LIBRARY DIRECTORY");
    flClose(h);
    ASSERT_EQ(static_cast<size_t>(gmPrefixSize(read)), fid.size());
    {
        GmLock<uint8_t> p(read);
        EXPECT_EQ(memcmp(p.get(), fid.data(), fid.size()), 0);
    }
    gmFree(read);

    GmHandle names = fdbReadNamedFields(db.c_str(), ';');
    EXPECT_EQ(blockText(names), "NAME;QTY;RPT;PRICE;PIC;NOTYPE;total;TOTAL;");
    gmFree(names);
    EXPECT_EQ(rec.count(), 0u);

    const std::string page = dir.path("page.qz");
    // This file has another type, the later one the right type with a lower version; both end in
    // 6052, apart from 6050 for a missing file and 6051 for an empty one.
    writeDb(page, "FORM", "3.0", fid);
    EXPECT_EQ(fdbRead(page.c_str()), nullptr);
    EXPECT_EQ(fdbGetError(), 6052);
    EXPECT_EQ(rec.count(), 1u);   // the header check's own message

    const std::string old = dir.path("old.xdb");
    writeDb(old, "FORMDB", "1.0", fid);
    EXPECT_EQ(fdbRead(old.c_str()), nullptr);
    EXPECT_EQ(fdbGetError(), 6052);

    EXPECT_EQ(fdbRead(dir.path("missing.xdb").c_str()), nullptr);
    EXPECT_EQ(fdbGetError(), 6050);
    EXPECT_EQ(fdbOpen(dir.path("missing.xdb").c_str(), &size, &read, &left, &mode), INVALID_HANDLE_VALUE);
    EXPECT_EQ(mode, 0u);

    dir.write("empty.xdb", "");
    EXPECT_EQ(fdbRead(dir.path("empty.xdb").c_str()), nullptr);
    EXPECT_EQ(fdbGetError(), 6051);

    Bytes bad = fid;
    put32(bad, 70, 1000);
    const std::string broken = dir.path("broken.xdb");
    writeDb(broken, "FORMDB", "2.0", bad);
    rec.clear();
    EXPECT_EQ(fdbRead(broken.c_str()), nullptr);
    EXPECT_EQ(fdbGetError(), 6053);
    EXPECT_EQ(rec.count(), 0u);

    // The stored total still says 70 + 78 + 87 + 52 = 287, but only these 50 bytes and the 18 of
    // the tail follow the header.
    Bytes cut(fid.begin(), fid.begin() + 50);   // the packet runs past the file
    writeDb(broken, "FORMDB", "2.0", cut);
    EXPECT_EQ(fdbRead(broken.c_str()), nullptr);
    EXPECT_EQ(fdbGetError(), 6053);
    EXPECT_EQ(leaks.delta(), 0);
}
