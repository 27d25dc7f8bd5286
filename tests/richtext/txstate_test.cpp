// Format state: applying codes, the full code set, the difference codes.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txstate.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Kinds of the codes of a written set, in order.
std::string kindsOf(const char* p, int32_t n)
{
    std::string k;
    // The second byte of a code holds its length less 2 and the third its kind. A bare code of 5
    // bytes stores 3 there, so the step is 5. The text must consist of codes alone, since a plain
    // character would be read as one.
    for (int32_t i = 0; i < n; i += static_cast<unsigned char>(p[i + 1]) + 2) {
        if (!k.empty()) k += ' ';
        k += std::to_string(static_cast<unsigned char>(p[i + 2]));
    }
    return k;
}

TEST(TxState, FullSetOfAnUnusualWeight)
{
    TxFmtState st = plainState();
    st.font.lfWeight = 600;
    char buf[400];
    int16_t n = txPutStateCodes(buf, &st);
    EXPECT_EQ("114 111 14 4 8 6 2 32 10 12 23 25 13 20 21 15 16 17 18 19 50 51 180", kindsOf(buf, n));
    EXPECT_LE(n, txStateCodesSize(&st));
    // Bold off, then the weight 600.
    std::string s(buf, n);
    size_t at = s.find(Rt().code(2).i16(32, 600).s());
    EXPECT_NE(std::string::npos, at);
    // A sound text gives back its length. The size passed in is one more, for the closing NUL.
    EXPECT_EQ(n, txCheckText(std::string(s).c_str(), n + 1));

    // With a link on, 113 leads the set and 111 is gone; weight 700 needs only code 1 in place of
    // 2 and 32, and the font width adds 62.
    st.hyperlink = 1;
    st.selection = 1;
    st.font.lfWidth = 100;
    st.font.lfWeight = 700;
    n = txPutStateCodes(buf, &st);
    EXPECT_EQ("113 14 4 8 6 1 10 12 23 25 13 62 20 21 15 16 17 18 19 50 51 180", kindsOf(buf, n));
    // The size is thus an upper bound for the buffer, and the length to use is the one that
    // txPutStateCodes returns.
    EXPECT_EQ(n + 7, txStateCodesSize(&st));   // the weight code is counted though absent

    LeakCheck leaks;
    GmHandle h = txStateToCodes(&st);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(n, txstrlen(static_cast<char*>(gmLock(h))));
    gmUnlock(h);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxState, DifferencesAreMinimal)
{
    TxFmtState a = plainState(), b = plainState();
    char buf[400];
    a.font.lfEscapement = 900;
    int16_t n = txPutDiffCodes(buf, &a, &b);
    // The code carries the change and not the new value: from 900 to 0 is written as -900.
    EXPECT_EQ(Rt().i16(20, -900).s(), std::string(buf, n));
    EXPECT_EQ(7, txDiffCodesSize(&a, &b));

    // Code page and layout fields are not compared.
    a = plainState();
    b.codePage = 932;
    b.layoutFlags = 0x4;
    b.columnCount = 3;
    SetRect(&b.frame, 1, 2, 3, 4);
    b.fixedPitch = 99;
    b.indentLevel = 2;
    EXPECT_EQ(0, txPutDiffCodes(buf, &a, &b));
    EXPECT_EQ(0, txDiffCodesSize(&a, &b));

    // Face compared without case; weight 600 takes bold off plus the weight.
    b = plainState();
    strcpy(b.font.lfFaceName, "ARIAL");
    b.font.lfWeight = 600;
    b.hyperlink = 0;
    a.hyperlink = 1;
    b.skip = 1;
    n = txPutDiffCodes(buf, &a, &b);
    // In order: the link goes off, bold goes off, the weight 600 is set and skipping starts. The
    // face name gives no code, as it differs only in case.
    EXPECT_EQ("111 2 32 102", kindsOf(buf, n));
    EXPECT_EQ(n, txDiffCodesSize(&a, &b));
    // A link is never switched on by a difference.
    EXPECT_EQ("2 103", kindsOf(buf, txPutDiffCodes(buf, &b, &a)));
}

TEST(TxState, ApplyingCodes)
{
    TxFmtState st = plainState();
    bool changed = false;
    int32_t packed = -1;
    std::string sp = Rt().i16(46, 0).s();
    // A line spacing of 0 leaves 4 in the state and is not reported as a change.
    EXPECT_EQ(7, txApplyCode(&st, sp.c_str(), &packed, &changed));
    EXPECT_EQ(4, st.lineSpacing);
    EXPECT_FALSE(changed);

    // x in the low 16 bits, y in the high ones, both unsigned.
    std::string off = Rt().i32(42, 0xFFFF0003u).s();
    // The low half adds 3 to x. The high half 0xFFFF counts as 65535 and not as -1.
    int32_t x = 10, y = 20;
    txApplyCodeEx(&st, off.c_str(), 0, 0, &x, &y, &packed, nullptr, &changed);
    EXPECT_EQ(13, x);
    EXPECT_EQ(20 + 65535, y);
    EXPECT_EQ(static_cast<int32_t>(0xFFFF0003u), packed);

    std::string run = Rt().code(1).i16(15, 128).i16(21, 2700).i32(42, 0x00020001u).i32(42, 0x00030001u).t("x").s();
    changed = false;
    // The run ends at the "x", after 37 bytes of codes. The two offsets add up half by half: x is
    // 1 + 1 = 2 and y is 2 + 3 = 5, hence 0x00050002. The character set code also changes the code
    // page, to 932.
    EXPECT_EQ(5 + 7 + 7 + 9 + 9, txApplyCodeRun(&st, run.c_str(), &packed, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(0x00050002, packed);
    EXPECT_EQ(700, st.font.lfWeight);
    EXPECT_EQ(128, st.font.lfCharSet);
    EXPECT_EQ(932, st.codePage);
    EXPECT_EQ(2700, st.font.lfOrientation);
    int32_t len = 0;
    // Skips the first two codes, 5 + 7 bytes, to stand on the angle code. Its 2700 is returned as
    // 900, with the code's 7 bytes as the length.
    EXPECT_EQ(900, txCodeAngle(run.c_str() + 12, &len));
    EXPECT_EQ(7, len);

    std::string links = Rt().code(3).str(112, "u").code(4).s();
    TxFmtState t = plainState();
    // Stops in front of the link code, so only the 5 bytes of the italic code are used. The plain
    // variant below goes on through the link.
    EXPECT_EQ(5, txApplyRunNoLink(&t, links.c_str(), nullptr, nullptr));
    EXPECT_EQ(1, t.font.lfItalic);
    EXPECT_EQ(0, t.hyperlink);
    txApplyCodeRun(&t, links.c_str(), nullptr, nullptr);
    EXPECT_EQ(1, t.hyperlink);

    TxFmtState r = plainState();
    SetRect(&r.frame, 0, 0, 100, 100);
    r.textRect = r.frame;
    // Moves the text rectangle by 5 and 7 without resizing it: the left edge becomes 5 and the
    // bottom 100 + 7 = 107. Code 67 then takes the shift back.
    txApplyCode(&r, Rt().code(65, Rt::le(5, 4) + Rt::le(7, 4)).s().c_str(), nullptr, nullptr);
    EXPECT_EQ(5, r.textRect.left);
    EXPECT_EQ(107, r.textRect.bottom);
    txApplyCode(&r, Rt().code(67).s().c_str(), nullptr, nullptr);
    EXPECT_EQ(0, r.textRect.left);
    txApplyCode(&r, Rt().i32(63, 1440).s().c_str(), nullptr, nullptr);
    EXPECT_EQ(1, r.columnFlags);

    TxFmtState o = plainState();
    o.font.lfWeight = 700;
    o.font.lfItalic = 1;
    o.inverse = 1;
    o.subscript = 1;
    // Only codes that switch something off take effect. Bold on follows bold off here, yet the
    // weight ends at 400.
    txApplyOffCodes(Rt().code(2).code(1).code(4).code(23).code(10).s().c_str(), &o);
    EXPECT_EQ(400, o.font.lfWeight);
    EXPECT_EQ(0, o.font.lfItalic);
    EXPECT_EQ(0, o.inverse);
    EXPECT_EQ(0, o.subscript);
}

TEST(TxState, GlyphPlacementChangesFontAndOffsets)
{
    // Eight 32-bit values. The first is added to the font height, so -240 becomes -260; the second
    // to the font width; the third and fourth come back through x and y, which therefore need no
    // starting value.
    std::string payload = Rt::le(static_cast<uint32_t>(-20), 4) + Rt::le(10, 4) + Rt::le(3, 4) + Rt::le(4, 4) +
                          Rt::le(450, 4) + Rt::le(900, 4) + Rt::le(0, 4) + Rt::le(0, 4);
    std::string g = Rt().code(75, payload).s();
    TxFmtState st = plainState();
    int32_t x, y;
    txApplyGlyphCode(g.c_str(), &st, &x, &y);
    EXPECT_EQ(-260, st.font.lfHeight);
    EXPECT_EQ(10, st.font.lfWidth);
    EXPECT_EQ(450, st.font.lfOrientation);
    EXPECT_EQ(900, st.font.lfEscapement);
    EXPECT_EQ(3, x);
    EXPECT_EQ(4, y);
}

TEST(TxState, CodePagesOfCharacterSets)
{
    // Sets without an entry of their own, such as 200, give 0, which Windows takes as the system's
    // ANSI code page; 1 stands for its OEM code page.
    struct { int cs, cp; } cases[] = {{0, 0}, {128, 932}, {129, 949}, {136, 950}, {161, 737}, {177, 862},
                                      {178, 1}, {255, 1}, {186, 775}, {200, 0}, {77, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.cp, txCodePageOf(c.cs)) << c.cs;
}

} // namespace
