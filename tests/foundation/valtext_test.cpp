/*
 * Checks text values held as memory blocks: a 6-byte head, made of a 32-bit length and a 16-bit
 * type of 300, then the text and its NUL, with the length counting all three. Blocks are made,
 * appended to, cut and read as numbers, and bytesOf turns a result into hex so that head and
 * contents are compared at once. Tests that make blocks free them before they read the LeakCheck
 * delta. gmFailAfter(1) makes the next allocation fail, and gmFailAfter(0) ends that.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/valtext.h"
#include "foundation/plist.h"
#include "tests/support/msgrecorder.h"

TEST(TextValue, LastByteForcedToNulAndLengthByTheString)
{
    LeakCheck leaks;
    struct Case {
        const char* bytes;
        int32_t n;
        int32_t length;
        const char* text;
    } cases[] = {{"Hello", 6, 12, "Hello"},
                 {"Hello", 5, 11, "Hell"},      // the count includes the NUL
                 {"A\0BC", 5, 8, "A"},          // length stops at the first NUL
                 {"x", 1, 7, ""}};
    for (const Case& c : cases) {
        // The byte at n - 1 is overwritten with the NUL, so 5 bytes of "Hello" leave "Hell" and a
        // length of 6 + 4 + 1 = 11.
        GmHandle h = valNewText(c.bytes, c.n);
        ASSERT_TRUE(h) << c.n;
        EXPECT_GE(gmSize(h), static_cast<uint32_t>(6 + c.n));
        {
            GmLock<unsigned char> p(h);
            TypedBlock tb;
            memcpy(&tb, p.get(), sizeof tb);
            EXPECT_EQ(tb.length, c.length) << c.bytes;
            EXPECT_EQ(tb.type, 300);
            EXPECT_STREQ(reinterpret_cast<char*>(p.get()) + 6, c.text);
            // Holds also where the text ended earlier: for "A\0BC" byte 10 is zero although the
            // length is only 8.
            EXPECT_EQ(p.get()[6 + c.n - 1], 0);
        }
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(TextValue, NothingBelowOneByteOrWithoutMemory)
{
    EXPECT_EQ(valNewText("abc", 0), nullptr);
    EXPECT_EQ(valNewText("abc", -4), nullptr);
    EXPECT_EQ(valNewText(nullptr, 4), nullptr);
    MsgRecorder rec;
    gmFailAfter(1);
    EXPECT_EQ(valNewText("abc", 4), nullptr);
    gmFailAfter(0);
    // The recorder was set up after the refused arguments, so the one message belongs to the
    // failed allocation.
    EXPECT_EQ(rec.count(), 1u);
}

namespace {
// The block's bytes as far as its length word goes.
std::string bytesOf(GmHandle h)
{
    if (!h) return "<none>";
    GmLock<unsigned char> p(h);
    TypedBlock tb;
    memcpy(&tb, p.get(), sizeof tb);
    std::string s;
    static const char digits[] = "0123456789ABCDEF";
    // The block size bounds the loop too, so a length word that is too large cannot lead the read
    // past the block.
    for (int32_t i = 0; i < tb.length && static_cast<uint32_t>(i) < gmSize(h); ++i) {
        s += digits[p.get()[i] >> 4];
        s += digits[p.get()[i] & 15];
    }
    return s;
}

// A text value allocated longer than its length word, with bytes after the
// NUL that no reader may see.
GmHandle roomyText(const char* text)
{
    GmHandle h = gmReAlloc(nullptr, 64);
    GmLock<unsigned char> p(h);
    memset(p.get(), 'Z', 64);
    const int32_t n = static_cast<int32_t>(strlen(text));
    // 7 is the head of 6 plus the NUL: "ab" gets 9 while the block stays 64 bytes long. The text
    // may have at most 57 characters.
    TypedBlock tb = {7 + n, kValText};
    memcpy(p.get(), &tb, sizeof tb);
    memcpy(p.get() + 6, text, static_cast<size_t>(n) + 1);
    return h;
}
}  // namespace

TEST(TextValue, SettingAndAppendingByTheLengthWord)
{
    LeakCheck leaks;
    GmHandle empty = valSetText(nullptr, "");
    EXPECT_EQ("070000002C0100", bytesOf(empty));
    // The old NUL is overwritten by the appended text.
    empty = valAppendText(empty, "ab");
    EXPECT_EQ("090000002C01616200", bytesOf(empty));
    empty = valAppendText(empty, "c");
    EXPECT_EQ("0A0000002C0161626300", bytesOf(empty));
    gmFree(empty);
    // A block allocated longer than its length word is read by the word.
    GmHandle roomy = roomyText("ab");
    roomy = valAppendText(roomy, "c");
    EXPECT_EQ("0A0000002C0161626300", bytesOf(roomy));
    // Only the text of the second value is joined, not its head: 6 + 1 + 3 + 1 = 11. The second
    // value stays the caller's to free.
    GmHandle joined = valAppendValue(valNewText("x", 2), roomy);
    EXPECT_EQ("0B0000002C017861626300", bytesOf(joined));
    GmHandle copy = valAppendValue(nullptr, roomy);
    EXPECT_EQ(bytesOf(roomy), bytesOf(copy));
    EXPECT_EQ(joined, valAppendValue(joined, nullptr));
    GmHandle fresh = valAppendText(nullptr, "new");
    EXPECT_EQ("0A0000002C016E657700", bytesOf(fresh));
    for (GmHandle h : {roomy, joined, copy, fresh}) gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TextValue, TrimmingAndCutting)
{
    LeakCheck leaks;
    GmHandle h = valSetText(nullptr, "Hello");
    EXPECT_TRUE(valTruncText(h, 2));
    EXPECT_EQ("090000002C01486500", bytesOf(h));
    EXPECT_FALSE(valTruncText(h, 2));   // n must be below the text length
    EXPECT_FALSE(valTruncText(h, -1));
    // A length word longer than the text is trimmed to it.
    {
        GmLock<unsigned char> p(h);
        const int32_t wide = 11;
        memcpy(p.get(), &wide, 4);
    }
    // Answers the text length without the NUL and sets the length word back from 11 to 6 + 2 + 1 =
    // 9.
    EXPECT_EQ(2, valTrimText(h));
    EXPECT_EQ("090000002C01486500", bytesOf(h));
    char* text = valText(h);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("He", text);
    // valText leaves the block locked for the pointer it gave, so the lock must be undone before
    // the block is freed.
    gmUnlock(h);
    EXPECT_EQ(nullptr, valText(nullptr));
    gmFree(h);
    EXPECT_EQ(0, valTrimText(nullptr));
    EXPECT_EQ(0, leaks.delta());
}

TEST(TextValue, NumbersReadAfterTheFirstAt)
{
    LeakCheck leaks;
    const struct {
        const char* text;
        int16_t kind;
        const char* bytes;
    } cases[] = {
        {"Qty@12", 92, "0A0000005C000C000000"},
        {"12", 91, "080000005B000C00"},
        {"a@-3@b", 92, "0A0000005C00FDFFFFFF"},
        {"a@b@-3", 92, "0A0000005C0000000000"},
        {"x@2.5", 94, "0E0000005E000000000000000440"},
        {"x@2.5", 93, "0A0000005D0000002040"},
        {"Qty@12", 300, "<none>"},
        {"Qty@12", 95, "<none>"},
        {"", 92, "<none>"},
        {"Qty@", 92, "<none>"},
    };
    for (const auto& c : cases) {
        GmHandle t = valNewText(c.text, static_cast<int32_t>(strlen(c.text)) + 1);
        // Kind 91 stores 2 bytes, 92 stores 4, 93 a float and 94 a double, low byte first. Without
        // an '@' the whole text is read. "b@-3" after the first '@' gives 0, while nothing after
        // it gives no value at all.
        GmHandle n = valNumberFromText(t, c.kind);
        EXPECT_EQ(c.bytes, bytesOf(n)) << c.text << " " << c.kind;
        gmFree(n);
        gmFree(t);
    }
    EXPECT_EQ(nullptr, valNumberFromText(nullptr, 92));
    EXPECT_EQ(0, leaks.delta());
}

TEST(TextValue, MakersAnswerNoneWithoutMemory)
{
    LeakCheck leaks;
    MsgRecorder rec;
    GmHandle small = valSetText(nullptr, "a");
    gmFailAfter(1);
    EXPECT_EQ(nullptr, valSetText(nullptr, "abc"));
    gmFailAfter(1);
    // On failure the old block still belongs to the caller, so writing the null answer over the
    // only handle would lose it.
    EXPECT_EQ(nullptr, valAppendText(small, "a text longer than the block"));
    EXPECT_EQ("080000002C016100", bytesOf(small));   // the block as it was
    gmFailAfter(1);
    EXPECT_EQ(nullptr, valAppendValue(nullptr, small));
    gmFailAfter(0);
    EXPECT_EQ(3u, rec.count());
    gmFree(small);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TextValue, EmptyBlockHead)
{
    unsigned char six[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Writes six bytes, length 6 and type 0. The last two array bytes show that nothing behind the
    // head is touched.
    valInitEmpty(six);
    const unsigned char want[8] = {6, 0, 0, 0, 0, 0, 7, 8};
    EXPECT_EQ(0, memcmp(want, six, 8));
}
