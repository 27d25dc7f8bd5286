// Damaged keyed entries of user objects and 3-D text: walks stay within the
// record, a damaged list draws frame and message only, setters refuse it.
#include <gtest/gtest.h>
#include <cstring>
#include "store/t3text.h"
#include "store/uodlg.h"
#include "store/uoobj.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "tests/model/objtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/dib32.h"
#include "tests/support/msgrecorder.h"

namespace {
// A user object holding content (key 2 then key 1), as bytes.
Bytes sampleBytes()
{
    GmHandle h = newObj(kObtRectangle, 10);
    const PageRect rc = {10, 10, 110, 60};
    obSetRect(h, &rc);
    LOGFONTA lf = {};
    lf.lfHeight = -12;
    strcpy(lf.lfFaceName, "Arial");
    h = uoCreate(h, &lf, 8, 1, 0);
    GmHandle box = newObj(kObtRectangle, 10);
    const PageRect b = {30, 20, 90, 50};
    obSetRect(box, &b);
    {
        GmLock<ObjRec> br(box);
        obDataSetI32(br.get(), 0, br->width);
        obDataSetI32(br.get(), 4, br->height);
        br->fillKind = kFillSolid;
        br->fillColor = br->lineColor = 0x00FF00;
    }
    uoSetContent(h, box);
    // The box is freed before the bytes are taken, so the green content drawn later can come only
    // from what the record itself holds.
    obFreeTree(box);
    Bytes out;
    {
        GmLock<ObjRec> r(h);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        out.assign(p, p + r->length);
    }
    obFreeTree(h);
    return out;
}

GmHandle handleOf(const Bytes& b) { return gmFromBytes(b.data(), static_cast<int32_t>(b.size())); }

// Counted from the record's start, 192 in all: the type data starts at 86 and its entries 106
// further on.
const int32_t kFirstEntry = 86 + 106;
}  // namespace

// Rows of damage in the first entry's size: each makes the list unsound.
TEST(UserObjectDamage, ShortOrOverlongEntriesAreRefused)
{
    // A row overwrites one 32-bit word of a good record, with at counted from the record's start.
    // In the last row a data size of 106 + 30 = 136 leaves only 30 bytes for entries.
    struct Row {
        const char* what;
        int32_t at, value;
    } rows[] = {
        {"entry shorter than its head", kFirstEntry, 4},
        {"negative entry size", kFirstEntry, -8},
        {"entry past the data size", kFirstEntry, 5000},
        {"count beyond the entries", 86 + 90, 7},
        {"data size cutting the second entry", 86, 106 + 30},
    };
    MsgRecorder boxes;
    LeakCheck leaks;
    const Bytes good = sampleBytes();
    {
        // The undamaged record is tried first, so that the refusals below can be put down to the
        // damage. The box spans x 30 to 90 and y 20 to 50, and (60, 35) is its middle.
        GuardedBytes g;
        ObjRec* r = reinterpret_cast<ObjRec*>(g.place(good.data(), good.size()));
        int32_t held = 0;
        const UoData* d = uoDataOf(r, &held);
        EXPECT_TRUE(uoKeysSound(d, held));
        Dib32 dc(120, 70, 0x808080);
        uoDraw(dc.dc, r);
        EXPECT_EQ(dc.at(60, 35), 0x00FF00u);
    }
    for (const Row& c : rows) {
        Bytes b = good;
        put32(b, static_cast<size_t>(c.at), c.value);
        GuardedBytes g;
        ObjRec* r = reinterpret_cast<ObjRec*>(g.place(b.data(), b.size()));
        int32_t held = 0;
        const UoData* d = uoDataOf(r, &held);
        ASSERT_NE(d, nullptr) << c.what;
        EXPECT_FALSE(uoKeysSound(d, held)) << c.what;
        // The frame is drawn, the content is not.
        Dib32 dc(120, 70, 0x808080);
        uoDraw(dc.dc, r);
        // The object's rectangle starts at x = 10, so this pixel is on its left edge; black on the
        // 0x808080 ground shows that the frame was painted.
        EXPECT_EQ(dc.at(10, 30), 0x000000u) << c.what;
        EXPECT_EQ(dc.count(0x00FF00), 0) << c.what;   // no content
        // The setters take a handle, so the same damaged bytes go into a block of their own. A
        // refusal must leave them as they were, which the memcmp below checks, and leaves h for
        // the test to free.
        GmHandle h = handleOf(b);
        EXPECT_EQ(uoSetMessage(h, "x"), nullptr) << c.what;
        EXPECT_EQ(uoSetContent(h, nullptr), nullptr) << c.what;
        EXPECT_EQ(uoGetContent(h), nullptr) << c.what;
        {
            GmLock<ObjRec> hr(h);
            EXPECT_EQ(memcmp(hr.get(), b.data(), b.size()), 0) << c.what;
        }
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

// Seeded damage anywhere in the record: every walk stays within the bytes
// (the record ends at an inaccessible page), drawing never faults, and a
// setter either refuses or leaves a sound list behind.
TEST(UserObjectDamage, SeededDamageStaysWithinTheRecord)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    const Bytes good = sampleBytes();
    // The fixed seed gives the same sequence of draws in each run, so a failing round can be
    // repeated.
    Rng rng(0x210F);
    const int32_t values[] = {0, 1, 7, 8, 9, 28, 106, 134, -1, 0x7FFFFFFF, INT32_MIN, 2};
    int refused = 0, kept = 0;
    for (int i = 0; i < 400; ++i) {
        Bytes b = good;
        const size_t at = 86 + rng.below(static_cast<uint32_t>(b.size() - 86));
        // Kinds 0 to 3 are all handled, so no round is skipped here. A word that would cross the
        // end is not written, which leaves the record as it was.
        if (!damagePlain(b, at, values[rng.below(12)], rng.below(4), rng)) continue;
        if (rng.below(5) == 0) b.resize(b.size() - 1 - rng.below(30));
        GuardedBytes g;
        ObjRec* r = reinterpret_cast<ObjRec*>(g.place(b.data(), b.size()));
        // After a cut the record still names its old length. It is brought down to the bytes in
        // hand, since the guard page follows directly and the walks are held to this length.
        if (r->length > static_cast<int32_t>(b.size()) || r->length < 0) r->length = static_cast<int32_t>(b.size());
        int32_t held = 0;
        const UoData* d = uoDataOf(r, &held);
        if (!d) continue;
        if (const char* m = uoMessage(d, held)) {
            // m + strlen(m) is where the terminator stands, so it too must lie before the record's
            // end.
            EXPECT_LT(m + strlen(m), reinterpret_cast<const char*>(r) + r->length);
        }
        {
            Dib32 dc(120, 70);
            uoDraw(dc.dc, r);
        }
        const bool sound = uoKeysSound(d, held);
        const unsigned char* at0 = reinterpret_cast<const unsigned char*>(r);
        // Taken from the guarded bytes and not from b, so the copy carries the corrected length.
        Bytes copy(at0, at0 + r->length);
        GmHandle h = handleOf(copy);
        // The dialog's fields come only from a sound record, the message
        // within it.
        UoFields f;
        EXPECT_EQ(uoReadFields(h, &f), sound);
        if (sound) EXPECT_LT(strlen(f.message), sizeof f.message);
        GmHandle done = uoSetMessage(h, "changed");
        // A sound list may still be refused by the setter; such a round counts as neither refused
        // nor kept.
        if (!sound) {
            EXPECT_EQ(done, nullptr);
            ++refused;
        } else if (done) {
            GmLock<ObjRec> hr(h);
            int32_t hheld = 0;
            const UoData* hd = uoDataOf(hr.get(), &hheld);
            EXPECT_TRUE(uoKeysSound(hd, hheld));
            EXPECT_STREQ(uoMessage(hd, hheld), "changed");
            ++kept;
        }
        gmFree(h);
    }
    // Both outcomes must turn up in the 400 rounds, or the checks in one branch would never have
    // run.
    EXPECT_GT(refused, 0);
    EXPECT_GT(kept, 0);
    EXPECT_EQ(leaks.delta(), 0);
}

// 3-D text: an entry shorter than its head or running past the data makes
// the text unreadable and the setters refuse.
TEST(Tx3dDamage, DamagedEntriesAreRefused)
{
    LOGFONTA lf = {};
    lf.lfHeight = -40;
    strcpy(lf.lfFaceName, "Arial");
    const Tx3dColors colours = {0, 0xFF, 0xFFFFFF};
    const ShadowSpec shadow = {4, 4, 0x808080};
    // Here at counts from the type data, not from the record: 126 is byte 212 of the record.
    struct Row {
        const char* what;
        int32_t at, value;
    } rows[] = {
        {"entry shorter than its head", 126, 4},
        {"entry past the data size", 126, 400},
        {"count beyond the entries", 118, 2},
    };
    for (const Row& c : rows) {
        LeakCheck leaks;
        GmHandle h = tx3dCreate("text", 1, &colours, &shadow, &lf);
        ASSERT_NE(h, nullptr);
        {
            GmLock<ObjRec> r(h);
            unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + 86;
            memcpy(d + c.at, &c.value, 4);
            int32_t held = 0;
            const Tx3dData* d3 = tx3dDataOf(r.get(), &held);
            // Only damage to the entry's size, at 126, hides the text. With a count of 2 the first
            // entry is still whole and its text must be found, yet the setters below refuse.
            EXPECT_EQ(t3GetText(d3, held) == nullptr, c.at == 126) << c.what;
        }
        EXPECT_EQ(t3SetText(h, "other"), nullptr) << c.what;
        GmHandle copy = t3CopyData(h);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(t3SetKey(copy, 1, "x", 2), nullptr) << c.what;
        gmFree(copy);
        obFreeTree(h);
        EXPECT_EQ(leaks.delta(), 0) << c.what;
    }
}
