// Index label formats on their own: a new format, the labels of widths,
// paddings, texts and signs, their lengths, stepping the value, and
// damaged format blocks answered without reading past them.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "tables/tbindex.h"
#include "tests/tables/tbtesthelp.h"

namespace {

std::string label(GmHandle f, int32_t value)
{
    GmHandle t = idxFormatNew(f, value);
    if (!t) return "<none>";
    // The characters are copied into s while the block is locked, so the string stays valid after
    // the handle is freed.
    std::string s = static_cast<const char*>(gmLock(t));
    gmUnlock(t);
    gmFree(t);
    return s;
}

TEST(TbIndexFmt, ANewFormatHoldsOnlyItsSize)
{
    GmHandle f = idxNew();
    ASSERT_NE(f, nullptr);
    IndexFmt h;
    memcpy(&h, gmLock(f), sizeof h);
    gmUnlock(f);
    // 28 is the fixed part alone; the texts add their own lengths to it.
    EXPECT_EQ(h.size, 28);
    EXPECT_EQ(h.current, 0);
    EXPECT_EQ(h.base, 0);
    EXPECT_EQ(h.increment, 0);
    EXPECT_EQ(h.width, 0);
    EXPECT_EQ(h.flags, 0);
    EXPECT_EQ(h.prefixLen, 0);
    EXPECT_EQ(h.suffixLen, 0);
    EXPECT_EQ(idxPrefix(f), nullptr);
    EXPECT_EQ(idxSuffix(f), nullptr);
    EXPECT_EQ(label(f, 0), "0");
    gmFree(f);
}

TEST(TbIndexFmt, LabelsFollowWidthPaddingTextsAndSign)
{
    const struct {
        // The width is a minimum for the number without its texts: 1234 with width 3 keeps its
        // four digits and becomes "No.1234".
        int16_t width;
        bool zeros;
        const char* prefix;
        const char* suffix;
        int32_t value;
        const char* text;
    } cases[] = {
        {3, true, "No.", "", 1, "No.001"},
        {3, true, "No.", "", 2, "No.002"},
        {3, false, "No.", "", 1, "No.  1"},
        {3, true, "No.", "", 1234, "No.1234"},
        {0, false, "No.", "", 10, "No.10"},
        {0, true, "(", ")", 7, "(7)"},
        {0, false, "", "", 0, "0"},
        {2, true, "", " pcs", 5, "05 pcs"},
        // A width counts the minus sign.
        {3, true, "", "", -5, "-05"},
        {3, false, "", "", -5, " -5"},
        {2, true, "R", "", -123, "R-123"},
        {0, false, "", "", INT32_MIN, "-2147483648"},
        {16, true, "", "", 7, "0000000000000007"},
        {16, true, "", "", -7, "-000000000000007"},
        {16, false, "#", "", INT32_MAX, "#      2147483647"},
    };
    for (const auto& k : cases) {
        GmHandle f = makeFormat(1, 1, k.width, k.zeros, k.prefix, k.suffix);
        const std::string want = k.text;
        EXPECT_EQ(label(f, k.value), want) << k.text;
        EXPECT_EQ(idxTextLen(f, k.value), static_cast<int32_t>(want.size())) << k.text;
        // Eight spare bytes are filled with 0x7F to show where writing stops. For "No.001" the
        // length is 6, so byte 6 must be the terminator and byte 7 must still be 0x7F.
        std::vector<char> out(want.size() + 8, '\x7F');
        EXPECT_EQ(cntFormatValue(f, k.value, out.data()), static_cast<int32_t>(want.size())) << k.text;
        EXPECT_EQ(out[want.size()], '\0') << k.text;
        EXPECT_EQ(out[want.size() + 1], '\x7F') << k.text;
        gmFree(f);
    }
}

TEST(TbIndexFmt, TextsComeBackAsTheyWereGiven)
{
    GmHandle f = makeFormat(1, 1, 3, true, "No.", "-A");
    IndexFmt h;
    memcpy(&h, gmLock(f), sizeof h);
    gmUnlock(f);
    // Stored lengths count the terminating zero, so "No." takes 4 and "-A" takes 3, and the block
    // is 28 + 4 + 3 = 35 bytes.
    EXPECT_EQ(h.prefixLen, 4);
    EXPECT_EQ(h.suffixLen, 3);
    EXPECT_EQ(h.size, 35);
    GmHandle p = idxPrefix(f), s = idxSuffix(f);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(static_cast<const char*>(gmLock(p)), "No.");
    EXPECT_STREQ(static_cast<const char*>(gmLock(s)), "-A");
    gmUnlock(p);
    gmUnlock(s);
    gmFree(p);
    gmFree(s);
    // Shorter texts again: the lengths follow.
    IndexFmt again = {};
    // The zeroed fields also replace the old width of 3, which is why the label below is "3x"
    // without padding. An empty prefix is stored as length 0, not 1, so the size is 28 + 0 + 2 =
    // 30.
    ASSERT_TRUE(idxPut(f, again, "", "x"));
    memcpy(&h, gmLock(f), sizeof h);
    gmUnlock(f);
    EXPECT_EQ(h.prefixLen, 0);
    EXPECT_EQ(h.suffixLen, 2);
    EXPECT_EQ(h.size, 30);
    EXPECT_EQ(idxPrefix(f), nullptr);
    EXPECT_EQ(label(f, 3), "3x");
    gmFree(f);
}

TEST(TbIndexFmt, StepAddsTheIncrementAndStoresItWhenAsked)
{
    const struct {
        int32_t base, increment;
        // The values expected before each step, starting with the base itself. The last case runs
        // past INT32_MAX and must wrap to INT32_MIN.
        std::vector<int32_t> values;
    } cases[] = {
        {1, 1, {1, 2, 3, 4}},
        {10, -2, {10, 8, 6, 4}},
        {5, 0, {5, 5, 5}},
        {INT32_MAX, 1, {INT32_MAX, INT32_MIN, INT32_MIN + 1}},
    };
    for (const auto& k : cases) {
        GmHandle f = makeFormat(k.base, k.increment, 0, false, "", "");
        std::vector<int32_t> seen;
        for (size_t i = 0; i < k.values.size(); ++i) {
            // The value is read before the step, so the first one seen is the base.
            seen.push_back(idxGetValue(f));
            idxStep(f, true);
        }
        EXPECT_EQ(seen, k.values) << k.base;
        const int32_t now = idxGetValue(f);
        // With false the step must leave the stored value alone.
        idxStep(f, false);
        EXPECT_EQ(idxGetValue(f), now);
        gmFree(f);
    }
}

TEST(TbIndexFmt, DamagedBlocksAreNeverReadPast)
{
    GmHandle good = makeFormat(3, 1, 4, true, "No.", "th");
    // The fixed part, then "No." and "th" with their terminators.
    const uint32_t n = static_cast<uint32_t>(28 + 4 + 3);
    std::vector<unsigned char> bytes(n);
    memcpy(bytes.data(), gmLock(good), n);
    gmUnlock(good);
    gmFree(good);
    // A fixed seed gives the same damage on every run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(8924);
    int sound = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<unsigned char> b = bytes;
        const int flips = 1 + static_cast<int>(rng() % 4);
        // The new byte may equal the old one, so a round can leave the block unchanged.
        for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<unsigned char>(rng());
        // Some rounds cut the block short.
        const int32_t keep = round % 5 == 0 ? static_cast<int32_t>(rng() % b.size()) : static_cast<int32_t>(b.size());
        // A cut to zero bytes gives a null handle, so the functions below are also called with
        // null.
        GmHandle f = keep ? gmFromBytes(b.data(), keep) : nullptr;
        const bool ok = idxIsSound(f);
        sound += ok;
        const int32_t len = idxTextLen(f, 42);
        EXPECT_GE(len, 0);
        // The bound is the widest number field, 16, plus both stored text lengths, 23 in total.
        EXPECT_LE(len, 16 + 4 + 3) << round;
        std::vector<char> out(static_cast<size_t>(len) + 1 + 8, '\x7F');
        const int32_t written = cntFormatValue(f, 42, out.data());
        // An unsound block must write nothing, whatever length was reported.
        EXPECT_EQ(written, ok ? len : 0) << round;
        for (size_t i = static_cast<size_t>(len) + 1; i < out.size(); ++i) EXPECT_EQ(out[i], '\x7F') << round;
        GmHandle l = idxFormatNew(f, 42);
        EXPECT_EQ(l != nullptr, ok) << round;
        gmFree(l);
        GmHandle p = idxPrefix(f), s = idxSuffix(f);
        if (!ok) {
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(s, nullptr);
        }
        gmFree(p);
        gmFree(s);
        // The result is not checked; the call just has to return on damaged blocks too.
        idxStep(f, true);
        gmFree(f);
    }
    // Flips in the texts or the base leave many blocks sound.
    EXPECT_GT(sound, 20);
    // Together the two limits make sure that both outcomes of ok were really exercised.
    EXPECT_LT(sound, 400);
}
}  // namespace
