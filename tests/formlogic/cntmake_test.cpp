// New counter and entry reference records, their setters, the referenced
// name and the ">> name" label drawn in the design view.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include "formlogic/cntmake.h"
#include "formlogic/cntobj.h"
#include "model/objgeom.h"
#include "tests/formlogic/fldmake.h"
#include "tests/formlogic/fldpix.h"

namespace {
// The negative height asks GDI for the character height without internal leading. All fields not
// set here stay zero.
LOGFONTA arial()
{
    LOGFONTA lf = {};
    lf.lfHeight = -200;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

int32_t lengthOf(GmHandle h)
{
    // A null handle gives -1, which no sound record has as its length, so a failed creation shows
    // up as a wrong length.
    GmLock<ObjRec> r(h);
    return r ? r->length : -1;
}
}  // namespace

TEST(NewCounters, RecordOf190BytesWithTheDefaults)
{
    const LOGFONTA lf = arial();
    // With no block given the record is built from nothing. The values after the font come back as
    // align, frame style and corner.
    GmHandle h = cntNew(nullptr, &lf, 9, 3, 0x00050006u);
    ASSERT_NE(h, nullptr);
    // Only a lower bound, since the allocator may round a block up. The exact length is the one
    // kept in the record: 86 bytes and 104 of type data make 190.
    EXPECT_GE(gmSize(h), 190u);
    EXPECT_EQ(lengthOf(h), 190);
    EXPECT_EQ(obGetType(h), 96);
    const CounterData* d = dataIn<CounterData>(h);
    EXPECT_EQ(d->ownLength, 104);
    EXPECT_EQ(d->counterType, 0);
    // The reserved fields are pinned as well, because they are part of the stored bytes. A counter
    // has 5 here where a reference has 0.
    EXPECT_EQ(d->reserved1, 5);
    EXPECT_EQ(d->align, 9);
    EXPECT_EQ(d->frameStyle, 3);
    EXPECT_EQ(d->corner, 0x00050006u);
    EXPECT_EQ(d->base, 0);
    EXPECT_EQ(d->reserved2, 0);
    EXPECT_EQ(d->increment, 1);
    EXPECT_EQ(d->reserved3, 1);
    EXPECT_STREQ(d->font.lfFaceName, "Arial");
    EXPECT_EQ(d->trailing, 0);
    // cntCalcSize takes the record itself and not the handle, hence the lock here and the unlock
    // after it.
    EXPECT_EQ(cntCalcSize(static_cast<ObjRec*>(gmLock(h))), 190);
    gmUnlock(h);
    cntSetAlign(h, 2);
    // Sets frame style and corner together, so a caller who wants to change only the style must
    // pass the old corner again.
    cntSetFrame(h, 4, 77);
    EXPECT_EQ(cntGetAlign(h), 2);
    EXPECT_EQ(cntGetFrame(h), 4);
    EXPECT_EQ(dataIn<CounterData>(h)->corner, 77u);
    gmFree(h);
}

TEST(NewReferences, RecordOf196BytesFillKindOneNoName)
{
    const LOGFONTA lf = arial();
    // A given block keeps its header: place and colours.
    GmHandle block = makeRecord(kObtRectangle, nullptr, 8, {100, 100, 900, 400});
    {
        GmLock<ObjRec> r(block);
        r->lineColor = RGB(1, 2, 3);
    }
    // On success the given block is taken over: only the new handle is used and freed from here
    // on.
    GmHandle h = erfNew(block, &lf, 4, 1, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(lengthOf(h), 196);
    EXPECT_EQ(obGetType(h), 116);
    EXPECT_EQ(obGetFillKind(h), 1);
    PageRect rc;
    obGetRect(h, &rc);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.right, 900);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->lineColor, static_cast<int32_t>(RGB(1, 2, 3)));
    }
    const EntryRefData* d = dataIn<EntryRefData>(h);
    EXPECT_EQ(d->ownLength, 110);
    EXPECT_EQ(d->reserved1, 0);
    EXPECT_EQ(d->align, 4);
    EXPECT_EQ(d->frameStyle, 1);
    EXPECT_EQ(d->reserved2, 0);
    // The name area begins 78 bytes into the type data and is 32 long, which gives the own length
    // of 110. All 32 bytes are checked, as leftovers behind the NUL would be stored with the
    // record.
    const unsigned char* name = reinterpret_cast<const unsigned char*>(d) + 78;
    for (int i = 0; i < 32; ++i) EXPECT_EQ(name[i], 0) << i;
    char ref[32];
    erfGetRefName(h, ref);
    EXPECT_STREQ(ref, "");
    EXPECT_TRUE(erfSetRefName(h, "PRICE"));
    erfGetRefName(h, ref);
    EXPECT_STREQ(ref, "PRICE");
    // The name has a fixed area, so storing one of another length does not change the record's
    // length.
    EXPECT_EQ(lengthOf(h), 196);
    // At most 31 characters are kept.
    EXPECT_TRUE(erfSetRefName(h, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    erfGetRefName(h, ref);
    EXPECT_STREQ(ref, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    erfSetAlign(h, 0x12);
    erfSetFrame(h, 9, 5);
    EXPECT_EQ(erfGetAlign(h), 0x12);
    EXPECT_EQ(erfGetFrame(h), 9);
    // The setters of the other kind leave the record alone.
    cntSetAlign(h, 1);
    EXPECT_EQ(erfGetAlign(h), 0x12);
    gmFree(h);
}

// A reference whose type data holds a three-byte name ("AB").
GmHandle shortRef()
{
    GmHandle h = makeRecord(kObtEntryReference, "R1", kErfFixedSize + 3, {0, 0, 1000, 400});
    EntryRefData* d = dataIn<EntryRefData>(h);
    // The own length must agree with the bytes really present: 78 fixed and 3 for "AB" with its
    // NUL make 81.
    d->ownLength = kErfFixedSize + 3;
    strcpy(reinterpret_cast<char*>(d) + kErfFixedSize, "AB");
    return h;
}

TEST(NewReferences, ShortNameAreaGrowsForANewName)
{
    GmHandle h = shortRef();
    const int32_t before = lengthOf(h);
    char ref[32];
    erfGetRefName(h, ref);
    EXPECT_STREQ(ref, "AB");
    EXPECT_TRUE(erfSetRefName(h, "QUANTITY"));
    erfGetRefName(h, ref);
    EXPECT_STREQ(ref, "QUANTITY");
    // The name area grows from 3 bytes to the full 32, so 81 becomes 110 and the record gains 29.
    // The type data is looked up again because growing may move the block.
    EXPECT_EQ(dataIn<EntryRefData>(h)->ownLength, 110);
    EXPECT_EQ(lengthOf(h), before + 29);
    gmFree(h);
}

TEST(NewReferences, DamagedLengthsReadNoNameAndStoreNone)
{
    // The record holds 81 bytes of type data. A length of 77 ends before the name area, while 113
    // and 100000 claim more than there is. Neither kind may be read or written through.
    struct Case {
        int32_t own;
        bool stored;
    } cases[] = {{0, false}, {-4, false}, {77, false}, {100000, false}, {81 + 32, false}};
    for (const Case& c : cases) {
        GmHandle h = shortRef();
        dataIn<EntryRefData>(h)->ownLength = c.own;
        char ref[32] = "x";
        erfGetRefName(h, ref);
        EXPECT_STREQ(ref, "") << c.own;
        EXPECT_EQ(erfSetRefName(h, "X"), c.stored) << c.own;
        gmFree(h);
    }
    // A name without its NUL inside the type data reads as none.
    GmHandle h = shortRef();
    // Three letters overwrite "AB" and its NUL. The length is still valid, so only the search for
    // the NUL can stop the reader at the end of the area.
    memcpy(reinterpret_cast<char*>(dataIn<EntryRefData>(h)) + kErfFixedSize, "ABC", 3);
    char ref[32] = "x";
    erfGetRefName(h, ref);
    EXPECT_STREQ(ref, "");
    gmFree(h);
    EXPECT_FALSE(erfSetRefName(nullptr, "X"));
}

TEST(ReferenceLabel, RedTextInsideTheFrameOnlyWithAName)
{
    PageCanvas c(160, 80);
    ASSERT_TRUE(c.mapped());
    const LOGFONTA lf = arial();
    GmHandle h = erfNew(nullptr, &lf, 0, 0, 0);
    ASSERT_NE(h, nullptr);
    const PageRect rect = {100, 100, 1500, 600};
    obSetRect(h, &rect);
    // Drawn first without a name, which must leave no red pixel. The same record is drawn again
    // once it has one.
    erfDrawLabel(c.dc(), h);
    int red = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) red += c.at(x, y) == 0xFF0000u;
    EXPECT_EQ(red, 0);
    ASSERT_TRUE(erfSetRefName(h, "PRICE"));
    erfDrawLabel(c.dc(), h);
    int inside = 0, outside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x) {
            // Counts pure red only. Smoothed edges of the letters have mixed colours, so the limit
            // below is a low one and not an exact count.
            if (c.at(x, y) != 0xFF0000u) continue;
            // The record's rectangle in pixels: 100 to 1500 is 10 to 150 and 100 to 600 is 10 to
            // 60.
            if (x >= 10 && x < 150 && y >= 10 && y < 60) ++inside;
            else ++outside;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    gmFree(h);
}

TEST(NewReferences, SeededDamagedRecordsNeverReadPastTheirBytes)
{
    // The fixed seed gives the same records on each run, so the round printed with a failure is
    // enough to find it again.
    std::mt19937 rng(87);
    PageCanvas c(40, 40);
    for (int round = 0; round < 400; ++round) {
        // 0 to 39 bytes for the name, so the area is sometimes missing and sometimes longer than
        // the usual 32.
        const int32_t room = static_cast<int32_t>(rng() % 40);
        GmHandle h = makeRecord(kObtEntryReference, (rng() & 1) ? "R1" : nullptr, kErfFixedSize + room,
                                {0, 0, 300, 300});
        unsigned char* d = reinterpret_cast<unsigned char*>(dataIn<EntryRefData>(h));
        for (int32_t i = 0; i < kErfFixedSize + room; ++i) d[i] = static_cast<unsigned char>(rng());
        const int32_t pick = static_cast<int32_t>(rng() % 4);
        int32_t own = static_cast<int32_t>(rng());
        // A quarter of the rounds get the true length and another quarter one from 10 below to 69
        // above the fixed part, close to the limits. The rest keep an arbitrary 32-bit value,
        // which may be negative.
        if (pick == 0) own = kErfFixedSize + room;
        else if (pick == 1) own = kErfFixedSize + static_cast<int32_t>(rng() % 80) - 10;
        reinterpret_cast<EntryRefData*>(d)->ownLength = own;
        char name[32];
        memset(name, 'x', sizeof name);
        erfGetRefName(h, name);
        EXPECT_LT(strnlen(name, sizeof name), sizeof name) << round;
        if (own <= kErfFixedSize || own > kErfFixedSize + room) EXPECT_STREQ(name, "") << round;
        erfDrawLabel(c.dc(), h);
        const bool stored = erfSetRefName(h, "NEW");
        if (stored) {
            erfGetRefName(h, name);
            EXPECT_STREQ(name, "NEW") << round;
        }
        // A length equal to the fixed part leaves no room for a name and reads as empty, yet it is
        // sound and can grow. That is why storing accepts it with >= while the check for an empty
        // name above uses <=.
        EXPECT_EQ(stored, own >= kErfFixedSize && own <= kErfFixedSize + room) << round;
        gmFree(h);
    }
}

TEST(NewCounters, NoMemoryGivesNoneAndKeepsTheGivenBlock)
{
    const LOGFONTA lf = arial();
    GmHandle block = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    // Makes the next allocation fail. It is armed again before the second call and switched off
    // with 0 before the checks.
    gmFailAfter(1);
    EXPECT_EQ(cntNew(block, &lf, 0, 1, 0), nullptr);
    gmFailAfter(1);
    EXPECT_EQ(erfNew(block, &lf, 0, 1, 0), nullptr);
    gmFailAfter(0);
    // Type and length are those of the rectangle, so a failed creation neither converts nor frees
    // the block and the caller still owns it.
    EXPECT_EQ(obGetType(block), kObtRectangle);
    EXPECT_EQ(lengthOf(block), kObHeaderSize + 8);
    gmFree(block);
}
