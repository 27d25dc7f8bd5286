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
    EXPECT_EQ(rec.count(), 1u);
}
