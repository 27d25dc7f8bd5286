// The factory's counters, entry references and type-131 objects on a real
// page view.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include "editing/edmake.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldrec.h"
#include "model/objgeom.h"
#include "richtext/txformat.h"

namespace {
// Leaves the page as the base fixture sets it up and always uses the same drag, 2000 wide and 400
// high, which the size checks below rely on.
struct RefFactory : ActiveView {
    GmHandle make(int16_t kind)
    {
            const PagePoint pts[2] = {{1000, 1000}, {3000, 1400}};
            return edMakeObj(nullptr, kind, pts, 2);
    }
};
}  // namespace

// A counter draws on two page properties: alignment and frame style come from the field record,
// the font from the text format. It starts at 0 and counts up by 1.
TEST_F(RefFactory, CountersAndReferencesTakeThePagesFieldRecordAndFont)
{
    EntryFieldData page;
    wsGetPageProp(view, kPgaFieldProps, &page);
    TxFormat f = {};
    wsGetPageProp(view, kPgaTextFormat, &f);
    GmHandle cnt = make(kObtCounter);
    ASSERT_NE(cnt, nullptr);
    EXPECT_EQ(obGetRecSize(cnt, 0), 190);
    {
            GmLock<ObjRec> r(cnt);
            const CounterData* d = cntDataOf(r.get());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->base, 0);
            EXPECT_EQ(d->increment, 1);
            EXPECT_EQ(d->counterType, 0);
            EXPECT_EQ(d->align, page.align);
            EXPECT_EQ(d->frameStyle, page.frameStyle);
            EXPECT_EQ(memcmp(&d->font, &f.font, sizeof f.font), 0);
            EXPECT_EQ(r->width, 2000);
    }
    GmHandle ref = make(kObtEntryReference);
    ASSERT_NE(ref, nullptr);
    // 86 for the header and the 110 that the data records as its own length.
    EXPECT_EQ(obGetRecSize(ref, 0), 196);
    {
            GmLock<ObjRec> r(ref);
            EXPECT_EQ(r->fillKind, 1);
            const EntryRefData* d = erfDataOf(r.get());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->ownLength, 110);
            EXPECT_EQ(r->height, 400);
    }
    gmFree(cnt);
    gmFree(ref);
}

// The record is the header and 26 data bytes, 86 + 26 = 112. The data opens with its own length,
// and the rest must be zero.
TEST_F(RefFactory, TypeOneThirtyOneIsA112ByteRecord)
{
    const PageRect rect = {500, 600, 2500, 1600};
    GmHandle h = obNew131(&rect);
    ASSERT_NE(h, nullptr);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->type, 131);
        EXPECT_EQ(r->length, 112);
        EXPECT_EQ(r->fillKind, 1);
        EXPECT_EQ(r->width, 2000);
        EXPECT_EQ(r->height, 1000);
        const unsigned char* d = reinterpret_cast<const unsigned char*>(r.get()) + 86;
        int32_t own = 0;
        // Offset 86 is not a multiple of four, so the value is copied out rather than read through
        // an int32_t pointer.
        memcpy(&own, d, 4);
        EXPECT_EQ(own, 26);
        for (int i = 4; i < 26; ++i) EXPECT_EQ(d[i], 0) << i;
    }
    gmFree(h);
    // Without a rectangle no object is made.
    EXPECT_EQ(obNew131(nullptr), nullptr);
}
