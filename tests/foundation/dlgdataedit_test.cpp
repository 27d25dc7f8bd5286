// The text a dropped file gives the data edit: line breaks made CR LF, NUL
// bytes left out, the input bounded; damaged inputs read safely.
#include <gtest/gtest.h>
#include <string>
#include "foundation/dlgdataedit.h"
#include "tests/support/msgrecorder.h"

namespace {
// Frees the block after copying its text up to the first NUL. A null handle gives an empty string.
std::string take(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s = p.get();
    gmFree(h);
    return s;
}

// LF, CR and CR LF each become one CR LF, and a last line without a break gets one. Zero length or
// null input gives no block.
TEST(DataEditText, LinesEndWithCrLf)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"1 2", "1 2\r\n"},
        {"1\n2\n", "1\r\n2\r\n"},
        {"1\r2\r\n3", "1\r\n2\r\n3\r\n"},
        {"\n\n", "\r\n\r\n"},
        {std::string("a\0b", 3), "ab\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(take(dlgDataEditText(c.in.data(), static_cast<int32_t>(c.in.size()))), c.out);
    EXPECT_EQ(dlgDataEditText("x", 0), nullptr);
    EXPECT_EQ(dlgDataEditText(nullptr, 4), nullptr);
}

TEST(DataEditText, DamagedInputsStayInsideTheirBytes)
{
    LeakCheck leaks;
    // The fixed seed makes each run use the same bytes.
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        std::string in(static_cast<size_t>(i % 97), '\0');
        for (char& c : in) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 24);
        }
        GmHandle h = dlgDataEditText(in.data(), static_cast<int32_t>(in.size()));
        const std::string out = take(h);
        // At worst each byte is a break that doubles, plus a closing CR LF: 2n + 2.
        EXPECT_LE(out.size(), in.size() * 2 + 2);
        EXPECT_EQ(out.find('\0'), std::string::npos);
    }
    std::string big(kDlgDataEditMaxBytes + 100, 'a');
    EXPECT_EQ(take(dlgDataEditText(big.data(), static_cast<int32_t>(big.size()))).size(),
              static_cast<size_t>(kDlgDataEditMaxBytes) + 2);
    // Fails the first, then the second allocation; the leak count shows whether earlier blocks
    // were released.
    for (int n = 1; n <= 2; ++n) {
        gmFailAfter(n);
        GmHandle h = dlgDataEditText("1\n2", 3);
        gmFailAfter(0);
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}
}  // namespace
