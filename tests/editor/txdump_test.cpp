// The rich-text dump and the editor line checks.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "editor/txedit.h"
#include "editor/txlinecheck.h"
#include "richtext/txcode.h"
#include "richtext/txdump.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Turns a piece of rich text into its printed dump and compares that with the exact string
// expected. The Rt builder supplies the coded bytes, txDumpText returns a global memory handle,
// and this helper copies the string out before it unlocks and frees the handle. A caret of -1
// leaves out both the '^' mark and the report on the byte at the caret. The line tests at the end
// use the editor's module-wide line list, so they link, damage and free it in one sequence.
std::string dump(const std::string& s, int32_t caret, const TxFmtState* st = nullptr)
{
    GmHandle h = txDumpText(s.c_str(), st, caret);
    EXPECT_NE(nullptr, h);
    std::string out = static_cast<char*>(gmLock(h));
    gmUnlock(h);
    gmFree(h);
    return out;
}

TEST(TxDump, UnitsAndCaret)
{
    EXPECT_EQ("A^[Bold on][Tab][Rtn]", dump(Rt().t("A").code(1).t("\t\r").s(), 1));
    // Sizes are stored in twentieths of a point and the sign is dropped: -240 gives 240 / 20 = 12.
    EXPECT_EQ("[Size 12]", dump(Rt().i16(13, -240).s(), -1));
    // Byte 5 has a name, Indent, while byte 6 has none and appears as its number.
    EXPECT_EQ("^A[SEol][Indent][6]\r\nA,  65  ( 0x41 ) Non Lead Byte\r\n",
              dump(Rt().t("A\n").byte(5).byte(6).s(), 0));
    EXPECT_EQ("ab^c\r\nc,  99  ( 0x63 ) Non Lead Byte\r\n", dump("abc", 2));
}

TEST(TxDump, CodeLabels)
{
    // Values are decoded before printing: 0x00020001 splits into low word 1 and high word 2, width
    // 200 becomes 200 / 20 = 10, and 0x12345 keeps its low 16 bits, 0x2345 = 9029.
    struct { std::string code; const char* label; } cases[] = {
        {Rt().code(4).s(), "[Italic off]"},
        {Rt().str(14, "Arial").s(), "[Fn Arial]"},
        {Rt().i16(15, 128).s(), "[Cs 128]"},
        {Rt().i16(19, 34).s(), "[Pf 34]"},
        {Rt().i16(20, 900).s(), "[Esnt 900"},
        {Rt().i32(42, 0x00020001u).s(), "[Offset (1, 2)]"},
        {Rt().i16(45, 0x1).s(), "[Align HC]"},
        {Rt().i16(45, 0x10).s(), "[Align L]"},
        {Rt().i16(45, 0x12).s(), "[Align R]"},
        {Rt().i16(45, 0x100).s(), ""},
        {Rt().i16(46, 6).s(), "[Space 6/4]"},
        {Rt().i32(50, 0xFF).s(), "[Fore ff]"},
        {Rt().code(60).s(), "[Ovstk On"},
        {Rt().i16(62, 200).s(), "[Width 10]"},
        {Rt().i32(71, 0x12345).s(), "[DelTab 9029]"},
        {Rt().lineInfo(3, 480, 276, 221).s(), "[n    3][W   480][H   276][nBLO   221]"},
        {Rt().str(112, "http://q").s(), "[HyperOn: http://q]"},
        {Rt().str(117, "top").s(), "[Anchor: top]"},
        {Rt().i16(180, 15).s(), "[H Spacing 15]"},
        {Rt().obj(1, Rt::le(7, 2)).s(), "[Sym 7]"},
        {Rt().obj(2).s(), "[Obj]"},
        {Rt().obj(3, std::string(28, '\0') + "pic.bmp" + '\0').s(), "[Img pic.bmp]"},
        {Rt().code(43, std::string(8, '\0')).s(), ""},
        {Rt().i16(45, 3).s(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.label, dump(c.code, -1)) << c.label;
}

TEST(TxDump, LongLinksDumpWhole)
{
    std::string link(250, 'L');
    std::string s;
    for (int i = 0; i < 40; ++i) s += Rt().str(112, link.c_str()).t("x").s();
    std::string out = dump(s, -1);
    // "[HyperOn: " and "]" take 11 characters, the link 250 and the "x" one, so each unit is 262
    // and all forty make 10480.
    EXPECT_EQ(40u * (11 + 250 + 1), out.size());
    EXPECT_EQ("[HyperOn: " + link + "]x", out.substr(out.size() - 262));
}

TEST(TxDump, LeadByteReportFollowsTheDoubleByteSwitch)
{
    TxFmtState st = plainState();
    st.codePage = 932;
    std::string s = "\x82\x61";
    // In code page 932 the byte 0x82 starts a pair, yet it counts as a single byte while the
    // switch is off.
    EXPECT_NE(std::string::npos, dump(s, 0, &st).find(" Non Lead Byte"));
    txSetDbcsEnabled(true);
    EXPECT_NE(std::string::npos, dump(s, 0, &st).find("( 0x82 ) Lead Byte"));
    // The switch is global, so it is put back for the tests that follow.
    txSetDbcsEnabled(false);
}

TEST(TxLines, CheckStoresCountsAndNormalises)
{
    LeakCheck leaks;
    TxFmtState st = plainState();
    // Two characters, two codes of 5 bytes and the return make 13 bytes.
    const std::string first = Rt().t("ab").code(1).code(2).t("\r").s();
    GmHandle a = txNewLine(first.c_str(), static_cast<int32_t>(first.size()), &st);
    GmHandle b = txNewLine("cd", 2, &st);
    ASSERT_TRUE(a && b);
    txLinkLines(a, b);
    txSetLineList(a);
    {
        GmLock<TxLine> l(a);
        // The count is spoiled on purpose; the check must work it out again from the bytes.
        l->info.n = 0;
    }
    EXPECT_TRUE(txCheckLines());
    {
        GmLock<TxLine> l(a);
        EXPECT_EQ(13, l->info.n);
    }
    EXPECT_TRUE(txCheckLine(a, true));
    {
        GmLock<TxLine> l(a);
        // Normalising drops the bold on and off pair with nothing between them: 13 - 10 = 3.
        EXPECT_EQ(3, l->info.n);
        EXPECT_EQ("ab\r", std::string(txLineText(l.get()) + 13));
    }
    // A damaged line fails and keeps its count.
    {
        GmLock<TxLine> l(b);
        // The line info takes the first 13 bytes, so index 13 is the "c".
        txLineText(l.get())[13] = 1;
    }
    EXPECT_FALSE(txCheckLines());
    {
        GmLock<TxLine> l(b);
        EXPECT_EQ(2, l->info.n);
    }

    txSetCaret(a, 1);
    GmHandle d = txCaretLineDump();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("a^b[Rtn]\r\nb,  98  ( 0x62 ) Non Lead Byte\r\n", std::string(static_cast<char*>(gmLock(d))));
    gmUnlock(d);
    gmFree(d);
    txTraceCaretLine();
    EXPECT_EQ(b, txNextLineRec(a));
    txFreeLines();
    EXPECT_EQ(nullptr, txGetFirstLine());
    EXPECT_EQ(nullptr, txCaretLineDump());
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
