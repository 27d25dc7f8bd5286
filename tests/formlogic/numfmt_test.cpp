// Number display formats.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include "formlogic/numfmt.h"
#include "foundation/str.h"

namespace {
// Packs a format code with the kind in the lowest byte, then decimals, suffix and prefix, one byte
// each. The arguments put the prefix before the suffix, but the prefix takes the highest byte:
// code(12, 2, 1, 5) is 0x0105020C.
int32_t code(int kind, int decimals = 0, int prefix = 0, int suffix = 0)
{
    return kind | (decimals << 8) | (suffix << 16) | (prefix << 24);
}

std::string format(double v, int32_t c)
{
    char out[kFmtTextMax];
    // Filled with letters, so that a missing NUL shows as extra text in the comparison.
    memset(out, 'x', sizeof out);
    EXPECT_TRUE(fmtFormatNumber(out, v, c));
    return out;
}
}  // namespace

TEST(NumberFormat, Kinds)
{
    // The rows also fix the less obvious rules. Halves round away from zero, and -0.3 gives 0
    // without a sign. Kind 5 with 0 decimals still shows two, as do kinds 0, 7 and 13 whatever
    // they ask for. Kind 2 keeps the low 32 bits, so 1e10 gives 540be400. Decimals stop at 24, and
    // an unknown symbol code adds nothing.
    const struct {
        double value;
        int32_t code;
        const char* text;
    } cases[] = {
        {1234.0, code(1), "1234"},
        {1234.0, code(6), "1,234"},
        {1234.0, code(3, 2), "1234.00"},
        {1234.0, code(3, 0), "1234"},
        {1234.0, code(4, 2), "1.23E+03"},
        {1234.0, code(5, 2), "1,234.00"},
        {1234.0, code(5, 0), "1,234.00"},
        {1234.0, code(10, 2), "1.234,00"},
        {1234.0, code(11, 3), "1,234.000"},
        {-1234.5, code(12, 2), "(-1,234.50)"},
        {-1234.5, code(12, 2, 1, 5), "$(-1,234.50)%"},
        {1234.5, code(12, 2), "1,234.50"},
        {255.4, code(2), "ff"},
        {-1, code(2), "ffffffff"},
        {1e10, code(2), "540be400"},
        {2.5, code(1), "3"},
        {-2.5, code(1), "-3"},
        {0.5, code(1), "1"},
        {-0.5, code(1), "-1"},
        {-0.3, code(1), "0"},
        {999, code(6), "999"},
        {-1000, code(6), "-1,000"},
        {1e15, code(6), "1,000,000,000,000,000"},
        {-3e9, code(1), "-3000000000"},
        {3.14159, 0, "3.14"},
        {3.14159, code(7, 5), "3.14"},
        {3.14159, code(13, 5), "3.14"},
        {0.1 + 0.2, code(3, 2), "0.30"},
        {1234.5678, code(3, 3), "1234.568"},
        {0.000123, code(4, 1), "1.2E-04"},
        {1e200, code(4, 2), "1.00E+200"},
        {7, code(3, 1, 2, 3), "#7.0*"},
        {7, code(3, 1, 4, 9), "~7.0"},
        {1e200, code(3, 2), "1.00E+200"},
        {std::nan(""), code(3, 2), "nan"},
        {std::numeric_limits<double>::infinity(), code(5, 2), "inf"},
        {-std::numeric_limits<double>::infinity(), code(1, 0, 1), "$-inf"},
        {1.0 / 3.0, code(3, 30), "0.333333333333333314829616"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.value, c.code), c.text) << c.value << " " << c.code;
}

TEST(NumberFormat, TextNeverPassesItsBuffer)
{
    // The widest fixed-point text: every digit of the largest double.
    const std::string big = format(-1.7976931348623157e308, code(12, 24, 1, 5));
    EXPECT_LT(big.size(), static_cast<size_t>(kFmtTextMax));
    // Kind 12 puts a negative number in brackets, but at this size the exponent form takes over
    // with a plain minus. Both symbols and the limit of 24 decimals still apply.
    EXPECT_EQ(big, "$-1.797693134862315708145274E+308%");
    EXPECT_EQ(format(1e120, code(6)), "1E+120");   // 160 characters grouped
}

TEST(NumberFormat, Helpers)
{
    // Only the low two bytes remain, without the symbols. Kind 0 also has its decimals set to 2,
    // so 7 becomes 0x200.
    EXPECT_EQ(fmtKindDecimals(code(5, 3, 1, 2)), code(5, 3));
    EXPECT_EQ(fmtKindDecimals(code(0, 7, 1, 2)), 0x200);
    EXPECT_EQ(fmtSymbolChar(1), '$');
    EXPECT_EQ(fmtSymbolChar(5), '%');
    EXPECT_EQ(fmtSymbolChar(0), 0);
    EXPECT_EQ(fmtSymbolChar(6), 0);
    // Grouping covers the run of digits that ends at the point or at the end of the text. A sign
    // or letter stops it, and the decimals stay as they are.
    const struct {
        const char* in;
        const char* out;
    } groups[] = {
        {"123", "123"}, {"1234", "1,234"}, {"-1234567.891", "-1,234,567.891"},
        {"+12345", "+12,345"}, {"ab1234", "ab1,234"}, {"12a4567", "12a4,567"}, {"", ""},
    };
    for (const auto& g : groups) {
        char buf[32];
        // The text is changed in place, so it needs a writable buffer with room for the
        // separators.
        strcpy(buf, g.in);
        EXPECT_STREQ(fmtGroupThousands(buf, sizeof buf), g.out) << g.in;
    }
    // Five digits and the NUL fill all 6 bytes, while 12,345 would need 7.
    char tight[6] = "12345";   // no room for a separator: left as it was
    EXPECT_STREQ(fmtGroupThousands(tight, sizeof tight), "12345");
    char swap[] = "1,234.50";
    EXPECT_STREQ(fmtSwapPointComma(swap), "1.234,50");
}

TEST(Strings, TrimBlanksAndInsert)
{
    char a[] = " \t a b \t ";
    EXPECT_STREQ(strTrimBlanks(a), "a b");
    char b[] = "\t\t";
    EXPECT_STREQ(strTrimBlanks(b), "");
    EXPECT_EQ(strTrimBlanks(nullptr), nullptr);
    // The same buffer goes through all the inserts below, so each expected text builds on the one
    // before.
    char c[16] = "12345";
    EXPECT_STREQ(strInsertAt(c, ",", 2, sizeof c), "12,345");
    // A position equal to the length, here 6, appends. Position 9 lies past the 7 characters then
    // present and changes nothing, as does -1.
    EXPECT_STREQ(strInsertAt(c, "!", 6, sizeof c), "12,345!");
    EXPECT_STREQ(strInsertAt(c, "?", 9, sizeof c), "12,345!");
    EXPECT_STREQ(strInsertAt(c, "?", -1, sizeof c), "12,345!");
    EXPECT_STREQ(strInsertAt(c, "(", 0, sizeof c), "(12,345!");
    EXPECT_STREQ(strInsertAt(c, "abcdefgh", 0, sizeof c), "(12,345!");   // 17 bytes: refused
    // 7 + 8 characters and the NUL make exactly 16 bytes, the largest result that fits.
    EXPECT_STREQ(strInsertAt(c, "abcdefg", 0, sizeof c), "abcdefg(12,345!");
}
