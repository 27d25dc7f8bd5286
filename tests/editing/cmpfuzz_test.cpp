// Damaged composite records, as a form file may bring them: the setup's
// bytes overwritten and the record cut short at places drawn from a fixed
// pseudo-random sequence. Reading the setup, the scale question and storing
// a setup must stay within the record, and a setup that does not fit the
// record is left alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <iterator>
#include "editing/cmp.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
const int32_t kInteresting[] = {0, 1, 2, 49, 50, 58, 59, 0x7FFF, -0x8000, -1, 0x7FFFFFFF, 0x3F800000};

Bytes soundComposite(Rng& rng)
{
    GmHandle base = boxObj(kObtRectangle, 1440, 1440, 720, 360);
    CmpData s;
    cmpSetupDefault(&s);
    s.kind = static_cast<int16_t>(rng.below(6));
    s.count = static_cast<int16_t>(1 + rng.below(6));
    s.rows = static_cast<int16_t>(1 + rng.below(4));
    s.stepX = static_cast<int32_t>(rng.below(2000));
    GmHandle c = cmpMakeAround(nullptr, base, s);
    Bytes b;
    {
        GmLock<unsigned char> p(c);
        b.assign(p.get(), p.get() + gmSize(c));
    }
    obFreeTree(c);
    // The link slots hold nothing of a file's.
    memset(&b[58], 0, 28);
    return b;
}
uint32_t bitsOf(const float& f)
{
    uint32_t v;
    memcpy(&v, &f, 4);
    return v;
}

bool finite(const float& f) { return (bitsOf(f) & 0x7F800000u) != 0x7F800000u; }

// Equal scales without loading a damaged value into the FPU: values that
// are no finite number are equal when their bits are.
bool sameScales(const CmpData& d)
{
    const uint32_t x = bitsOf(d.scaleX), y = bitsOf(d.scaleY);
    if (!finite(d.scaleX) || !finite(d.scaleY)) return x == y;
    if (((x | y) & 0x7FFFFFFFu) == 0) return true;   // +0 and -0
    return x == y;
}
}  // namespace

TEST(CmpFuzz, DamagedCompositeRecordsAreReadWithinTheirBytes)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    Rng rng(0xc0a1e5u);
    int readableRounds = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes b = soundComposite(rng);
        const int damages = 1 + static_cast<int>(rng.below(3));
        for (int d = 0; d < damages && b.size() > 86; ++d) {
            const size_t at = 86 + rng.below(static_cast<uint32_t>(b.size() - 86));
            const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
            if (!damagePlain(b, at, value, rng.below(5), rng)) b.resize(86 + rng.below(static_cast<uint32_t>(b.size() - 85)));
        }
        put32(b, 0, static_cast<int32_t>(b.size()));
        GmHandle c = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        ASSERT_NE(c, nullptr);
        obSetAttached(c, boxObj(kObtRectangle, 1440, 1440, 720, 360));

        CmpData d;
        bool readable;
        {
            GmLock<ObjRec> r(c);
            readable = cmpReadData(r.get(), &d);
        }
        readableRounds += readable;
        const bool even = cmpIsIsotropic(c);
        if (readable) EXPECT_EQ(even, sameScales(d)) << round;
        else EXPECT_TRUE(even) << round;
        CmpData shown;
        ASSERT_EQ(cmpReadSetup(c, &shown), readable) << round;
        if (readable) {
            EXPECT_TRUE(finite(shown.scaleX) && finite(shown.scaleY)) << round;
            EXPECT_EQ(shown.count, d.count) << round;
        }

        CmpData s;
        cmpSetupDefault(&s);
        s.count = 2;
        s.stepX = 720;
        cmpApplySetup(c, s);
        {
            GmLock<ObjRec> r(c);
            ASSERT_LE(static_cast<uint32_t>(r->length), gmSize(c)) << round;
            CmpData now;
            if (readable) {
                ASSERT_TRUE(cmpReadData(r.get(), &now)) << round;
                EXPECT_EQ(now.count, 2) << round;
                EXPECT_EQ(now.stepX, 720) << round;
                EXPECT_EQ(now.size, d.size) << round;
            } else {
                // Nothing stored: the setup bytes are those of the file.
                EXPECT_EQ(0, memcmp(reinterpret_cast<const unsigned char*>(r.get()) + 86, b.data() + 86, b.size() - 86))
                    << round;
            }
        }
        GmHandle back = cmpDissolve(nullptr, c);
        ASSERT_NE(back, nullptr) << round;
        obFreeTree(back);
    }
    // The sequence brings both kinds of record.
    EXPECT_GT(readableRounds, 30);
    EXPECT_LT(readableRounds, 270);
    EXPECT_EQ(0, leaks.delta());
}
