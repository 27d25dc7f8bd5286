// Damaged record images, definitions, exchange files and databases: bytes
// flipped and overwritten at places drawn from a fixed pseudo-random
// sequence, and copies cut short. Each is walked, read, compared, loaded
// and stored into: fields or nothing, records or a message, never a crash,
// a read past the bytes or a leak. Page records given another kind with
// their lengths sound serve no field and load nothing.
#include <gtest/gtest.h>
#include "fillin/ibvalue.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/xrcfile.h"
#include "rtdatabase/srhengine.h"
#include "store/olb.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
const int32_t kDbValues[] = {0, 1, 5, 6, 7, 8, 30, 36, 72, 0x7FFF, 0x8000, 301, 310, 300, 91, 0x7FFFFFFF, -1, -6};

Bytes damagedCopy(const Bytes& good, Rng& rng)
{
    Bytes b = good;
    const int hits = 1 + static_cast<int>(rng.below(3));
    for (int i = 0; i < hits && !b.empty(); ++i) {
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        const uint32_t kind = rng.below(5);
        if (!damagePlain(b, at, kDbValues[rng.below(sizeof kDbValues / sizeof kDbValues[0])], kind, rng))
            b.resize(at);   // kind 4: cut there
    }
    return b;
}

// Every reader of an image over bytes followed by an inaccessible page.
void walkImage(const Bytes& b)
{
    GuardedBytes room;
    const uint8_t* p = room.place(b);
    const int32_t n = rcdCountFields(p, static_cast<uint32_t>(b.size()));
    for (int32_t k = -1; k <= 8; ++k) {
        const uint8_t* f = rcdGetFieldBlock(p, static_cast<uint32_t>(b.size()), k);
        if (k >= 0 && k < n) {
            EXPECT_NE(nullptr, f);
            const int32_t left = static_cast<int32_t>(p + b.size() - f);
            rcdNextField(f, left);
        } else {
            EXPECT_EQ(nullptr, f);
        }
    }
    int32_t count = 0;
    int status = 0;
    gmFree(rcdListFields(p, static_cast<uint32_t>(b.size()), &count, &status));
    EXPECT_EQ(n < 0 ? 0 : n, count);
    // From any offset the next-field step stays inside.
    for (size_t at = 0; at + 6 <= b.size(); at += 2) rcdNextField(p + at, static_cast<int32_t>(b.size() - at));
    GmHandle h = blockOf(b);
    char text[40];
    for (int32_t k = 0; k < 7; ++k) {
        rcdFieldText(text, h, k, 39);
        rcdFieldNumber(h, k);
        gmFree(rcdGetFieldValue(h, k));
        gmFree(rcdFieldValueAny(h, k));
    }
    rcdIsEmpty(h);
    // A store into a field keeps a sound image sound and a damaged one
    // untouched.
    const int32_t before = rcdFieldCount(h);
    const Bytes was = bytesOf(h);
    GmHandle five = blockOf(shortBlock(5));
    const int set = rcdSetFieldValue(&h, static_cast<int32_t>(b.size() % 6), five, 1);
    gmFree(five);
    EXPECT_EQ(before, rcdFieldCount(h));
    if (before < 0) {
        EXPECT_EQ(0, set);
        EXPECT_EQ(was, bytesOf(h));
    }
    gmFree(h);
}
}  // namespace

TEST(RecordImageFuzz, DamagedImagesGiveFieldsOrNothing)
{
    MsgRecorder rec;
    LeakCheck leaks;
    Rng rng(7301);
    const Bytes good = twoPageImage();
    walkImage(good);
    for (int i = 0; i < 1500; ++i) walkImage(damagedCopy(good, rng));
    for (size_t n = 0; n <= good.size(); ++n) walkImage(Bytes(good.begin(), good.begin() + n));
    EXPECT_EQ(0, leaks.delta());
}

TEST(FormIdFuzz, DamagedDefinitionsAreNeverCompatibleByAccident)
{
    LeakCheck leaks;
    Rng rng(7302);
    const Bytes good = formId("ORDER", 1000, orderFields());
    GmHandle base = blockOf(good);
    for (int i = 0; i < 1500; ++i) {
        const Bytes b = damagedCopy(good, rng);
        GmHandle other = blockOf(b);
        const int code = dbCompareFormId(base, other);
        EXPECT_TRUE(code == 0 || (code >= 6001 && code <= 6004)) << code;
        // A definition shorter than its head never fits.
        if (!b.empty() && b.size() < 70) EXPECT_EQ(6004, code);
        fdbFieldCount(other);
        gmFree(fdbTypeArray(other));
        gmFree(rcdEmptyImage(other));
        gmFree(other);
    }
    gmFree(base);
    EXPECT_EQ(0, leaks.delta());
}

TEST(FileFuzz, DamagedExchangeFilesAndDatabasesGiveRecordsOrAMessage)
{
    DbHooks hooks;
    HWND host = newHost();
    RdbDir dir;
    HWND v = orderWindow(host, dir + "order.qz");
    GmHandle id = rcdFormIdOf(v);
    GmHandle img = rcdEmptyImage(id);
    img = rcdSetNamedText(img, id, "Customer", "Harbour");
    const std::string xrc = dir + "good.xrc", db = dir + "order.xdb", bad = dir + "bad.xrc", badDb = dir + "bad.xdb";
    ASSERT_EQ(1, xrcWriteFile(v, xrc.c_str(), img, "First"));
    ASSERT_EQ(1, rcdCreateFormDb(v, db.c_str()));
    GmHandle lib = rcdDescWithPath(v, db.c_str());
    for (const char* n : {"b", "A", "c"}) ASSERT_EQ(1, rcdDbAppend(v, lib, img, n));
    olbFreeLib(lib);
    const Bytes goodXrc = fileBytes(xrc), goodDb = fileBytes(db);
    Rng rng(7303);
    LeakCheck leaks;
    for (int i = 0; i < 300; ++i) {
        MsgRecorder rec;
        putFile(bad, damagedCopy(goodXrc, rng));
        char name[32];
        int code = 0;
        GmHandle back = xrcReadFileRaw(bad.c_str(), nullptr, name, &code);
        if (back) EXPECT_GE(rcdFieldCount(back), 0);
        EXPECT_LE(strlen(name), 31u);
        gmFree(back);
        back = xrcLoadFile(v, bad.c_str());
        if (back) EXPECT_GE(rcdFieldCount(back), 0);
        gmFree(back);
    }
    for (int i = 0; i < 200; ++i) {
        MsgRecorder rec;
        putFile(badDb, damagedCopy(goodDb, rng));
        if (rcdAttachDb(v, badDb.c_str())) {
            gmFree(rcdListNames(v, ','));
            char name[32] = "A";
            dbGetNeighborRcdBSN(v, name, 1);
            GmHandle r = rcdGetByName(v, "b");
            rcdFieldCount(r);
            gmFree(r);
            rcdRecordCount(v);
            rcdUnbindDb(v);
        }
    }
    EXPECT_EQ(0, leaks.delta());
    gmFree(img);
    gmFree(id);
    DestroyWindow(host);
}

namespace {
// Kinds a page record may be found with in a damaged image: the image's own
// kind, value kinds and words drawn from the sequence (never 301).
int16_t otherKind(Rng& rng)
{
    static const int16_t kinds[] = {310, 300, 0, 91, 94, 302, 300, 140, -1};
    int16_t k = rng.below(2) ? kinds[rng.below(sizeof kinds / sizeof kinds[0])] : static_cast<int16_t>(rng.next());
    return k == 301 ? 302 : k;
}
}  // namespace

TEST(RecordImageFuzz, PageRecordsOfAnotherKindServeNoField)
{
    LeakCheck leaks;
    Rng rng(7304);
    const Bytes good = twoPageImage();
    ASSERT_EQ(6, rcdCountFields(good.data(), static_cast<uint32_t>(good.size())));
    for (int i = 0; i < 200; ++i) {
        Bytes b = good;
        // Page 1 at 6, page 2 at 36; or a value block turned container.
        const uint32_t where = rng.below(3);
        const size_t at = where == 0 ? 6 : where == 1 ? 36 : 42;
        put16(b, at + 4, where == 2 ? (rng.below(2) ? 301 : 310) : otherKind(rng));
        const uint8_t* p = b.data();
        EXPECT_EQ(-1, rcdCountFields(p, static_cast<uint32_t>(b.size()))) << hexOf(b);
        for (int32_t n = 0; n < 6; ++n) EXPECT_EQ(nullptr, rcdGetFieldBlock(p, static_cast<uint32_t>(b.size()), n));
        GmHandle h = blockOf(b);
        char text[16] = "kept";
        EXPECT_EQ(1, rcdFieldText(text, h, 3, 15));
        EXPECT_STREQ("kept", text);
        EXPECT_EQ(nullptr, rcdGetFieldValue(h, 3));
        EXPECT_EQ(0.0, rcdFieldNumber(h, 3));
        int32_t v = -7;
        EXPECT_FALSE(rcdFieldInt(h, 3, &v));
        gmFree(h);
        walkImage(b);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(RecordImageFuzz, APageRecordOfAnotherKindLoadsNothing)
{
    DbHooks hooks;
    HWND host = newHost();
    RdbDir dir;
    HWND v = orderWindow(host, dir + "order.qz");
    GmHandle id = rcdFormIdOf(v);
    GmHandle img = rcdEmptyImage(id);
    img = rcdSetNamedText(img, id, "Customer", "Loaded");
    img = rcdSetNamedText(img, id, "Price", "7.5");
    const Bytes good = bytesOf(img);
    const int32_t second = 6 + get32(good, 6);
    ASSERT_LT(static_cast<size_t>(second) + 6, good.size());
    Rng rng(7305);
    for (int i = 0; i < 40; ++i) {
        ibSetValueTextAt(v, 0, "Typed", 6);
        Bytes b = good;
        put16(b, static_cast<size_t>(rng.below(2) ? 6 : second) + 4, otherKind(rng));
        GmHandle bad = blockOf(b);
        MsgRecorder rec;
        EXPECT_EQ(0, LoadMRPtoRcdList(v, bad)) << hexOf(b);
        gmFree(bad);
        ASSERT_EQ(1u, rec.count()) << hexOf(b);
        EXPECT_EQ("Error at LoadMRPtoRcdList.", rec.last().text);
        int16_t count = 0;
        EXPECT_EQ("Typed", fistest::textOf(fistest::valueOf(fisGetPageBoxes(v, 0, &count), 0))) << hexOf(b);
    }
    // The sound image loads.
    {
        MsgRecorder rec;
        EXPECT_EQ(1, LoadMRPtoRcdList(v, img));
        EXPECT_EQ(0u, rec.count());
        int16_t count = 0;
        EXPECT_EQ("Loaded", fistest::textOf(fistest::valueOf(fisGetPageBoxes(v, 0, &count), 0)));
    }
    gmFree(img);
    gmFree(id);
    DestroyWindow(host);
}

TEST(RecordImageFuzz, ASearchFindsNothingInAPageRecordOfAnotherKind)
{
    // The search's own walk keeps the same rule: a stored record whose second
    // page record has another kind gives no value of its first page's field.
    DbHooks hooks;
    HWND host = newHost();
    RdbDir dir;
    HWND v = orderWindow(host, dir + "order.qz");
    GmHandle id = rcdFormIdOf(v);
    GmHandle img = rcdEmptyImage(id);
    img = rcdSetNamedText(img, id, "Customer", "Harbour");
    const std::string db = dir + "order.xdb";
    ASSERT_EQ(1, rcdCreateFormDb(v, db.c_str()));
    GmHandle lib = rcdDescWithPath(v, db.c_str());
    ASSERT_EQ(1, rcdDbAppend(v, lib, img, "Sound"));
    Bytes b = bytesOf(img);
    put16(b, static_cast<size_t>(6 + get32(b, 6)) + 4, 300);
    GmHandle bad = blockOf(b);
    ASSERT_EQ(1, rcdDbAppend(v, lib, bad, "Damaged"));
    gmFree(bad);
    olbFreeLib(lib);
    GmHandle found = nullptr;
    EXPECT_EQ(1, srhAllFields(db.c_str(), nullptr, 0, "Harbour", false, false, &found));
    gmFree(found);
    gmFree(img);
    gmFree(id);
    DestroyWindow(host);
}
