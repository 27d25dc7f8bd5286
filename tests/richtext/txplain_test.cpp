// Plain-text helpers.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/txlineinfo.h"
#include "richtext/txplain.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Takes over the handle and frees it. A null handle and an empty text both give "", so the tests
// that expect null compare the handle itself.
std::string textOf(GmHandle h)
{
    if (!h) return std::string();
    std::string s;
    {
        GmLock<char> p(h);
        s = rt(std::string(p.get(), gmSize(h)));
    }
    gmFree(h);
    return s;
}

TEST(TxPlain, PointSizes)
{
    // Sizes are in twentieths of a point: 10.5 gives 210. A minus sign is dropped, trailing
    // letters make the result 0, and 0.025 is half a unit, which rounds up to 1.
    struct { const char* s; int32_t v; } cases[] = {
        {"10.5", 210}, {"-12", 240}, {"12pt", 0}, {"12", 240}, {"1e1", 200}, {"", 0}, {"0.025", 1}, {"x", 0}};
    for (const auto& c : cases) EXPECT_EQ(c.v, txParsePointSize(c.s)) << c.s;
    EXPECT_EQ(0, txParsePointSize(nullptr));
}

TEST(TxPlain, AsciiText)
{
    EXPECT_TRUE(txIsAsciiText("abc\x1A"));
    // Ctrl-Z is accepted only as the last character. The literal is split because a hex escape
    // would otherwise take in the "d".
    EXPECT_FALSE(txIsAsciiText("abc\x1A" "d"));
    EXPECT_FALSE(txIsAsciiText("caf\xE9"));
    EXPECT_TRUE(txIsAsciiText("a\tb\r\n\x0C"));
    EXPECT_TRUE(txIsAsciiText(""));
    EXPECT_FALSE(txIsAsciiText("a\x01"));
}

TEST(TxPlain, BrokenLinesBecomeLaidOutText)
{
    LeakCheck leaks;
    // The CR stays in the text and counts in its line, hence 3 for "ab". A bare line feed, as in
    // the next check, ends a line without leaving a character, and the empty line between two of
    // them vanishes.
    EXPECT_EQ(Rt().lineInfo(3).t("ab\r").lineInfo(2).t("cd").s(), textOf(txFromBrokenLines("ab\r\ncd")));
    EXPECT_EQ(Rt().lineInfo(1).t("a").lineInfo(1).t("b").s(), textOf(txFromBrokenLines("a\n\nb")));
    // Control bytes from outside never open a code; a final Ctrl-Z is left out.
    EXPECT_EQ(Rt().lineInfo(5).t("a b c").s(), textOf(txFromBrokenLines("a\x1B" "b\x1D" "c\x1A")));
    EXPECT_EQ(Rt().lineInfo(2).t("a\r").lineInfo(1).t("b").s(), textOf(txFromBrokenLines("a\x0C" "b")));
    EXPECT_EQ(nullptr, txFromBrokenLines(""));
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxPlain, VisibleCharacters)
{
    // Five visible characters: the object, "abc" and the CR. The format code and the byte 5 add
    // nothing, and the flag adds a line feed for the CR, which makes six.
    std::string s = Rt().obj(3, std::string(28, '\0') + "p.bmp" + '\0').t("abc").code(1).byte(5).t("\r").s();
    EXPECT_EQ(5, txCountVisible(s.c_str(), false));
    EXPECT_EQ(6, txCountVisible(s.c_str(), true));
    EXPECT_EQ(4, txCountVisible(Rt().obj(3, std::string(28, '\0') + "p.bmp" + '\0').t("abc").s().c_str(), false));
    char out[8];
    EXPECT_STREQ("^abc\r\n", txToVisible(out, 7, s.c_str(), true));
    // One byte short of the count and its NUL: refused, nothing written.
    memset(out, 'z', sizeof out);
    EXPECT_EQ(nullptr, txToVisible(out, 6, s.c_str(), true));
    EXPECT_EQ('z', out[0]);
    EXPECT_STREQ("^ab", txToVisibleN(out, s.c_str(), 3));
    // A CR that already has its line feed does not get a second one.
    EXPECT_EQ("a\r\nb\r\n", textOf(txCrToCrLf("a\rb\r\n")));
    EXPECT_EQ(nullptr, txCrToCrLf(""));
}

TEST(TxPlain, WrappingHasAFloorOf12Points)
{
    HDC dc = CreateCompatibleDC(nullptr);
    TxFormat f;
    memset(&f, 0, sizeof f);
    f.font = plainState().font;
    // A small font, so that the text has to break even at the floor of 240 units, which is 12
    // points. The width 100 is raised to that floor and must give the same lines.
    f.font.lfHeight = -40;
    const char* s = "aa bb cc dd ee ff gg hh ii jj kk ll mm";
    std::string narrow = textOf(txWrapText(dc, 100, s, &f));
    std::string floor = textOf(txWrapText(dc, 240, s, &f));
    EXPECT_EQ(floor, narrow);
    EXPECT_NE(std::string::npos, narrow.find('\n'));
    EXPECT_NE(textOf(txWrapText(dc, 100000, s, &f)), narrow);
    EXPECT_EQ(nullptr, txWrapText(dc, 100, "", &f));
    DeleteDC(dc);
}

TEST(TxPlain, WideToAnsi)
{
    EXPECT_EQ("abc", textOf(txWideToAnsi(L"abc", 0)));
    // Character set 128 selects code page 932, where this one character takes two bytes.
    EXPECT_EQ("\x82\xA0", textOf(txWideToAnsi(L"\x3042", 128)));
    EXPECT_EQ(nullptr, txWideToAnsi(L"", 0));
}

} // namespace
