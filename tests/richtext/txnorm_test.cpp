// Normalising code runs, tidying links, the clipboard text.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txnorm.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// The text is rewritten in its own buffer, so spare zero bytes are added behind it before the
// call. The state comes in by value: what the normaliser does to it stays in here.
std::string normalized(const std::string& in, TxFmtState st = plainState())
{
    std::string b = in;
    b.append(65, '\0');
    int32_t n = txNormalizeCodes(&b[0], &st);
    EXPECT_EQ(n, txstrlen(b.c_str()));
    return rt(b);
}

// A code goes when the state at the next character is the same without it. Bold on and off before
// "x" cancel out, a face name that differs from the current one only in case changes nothing, and
// a link end with no link open has nothing to close. For the summed offsets, 0x00010001 and
// 0x00010002 make 0x00020003.
TEST(TxNorm, RedundantCodesGo)
{
    EXPECT_EQ("x", normalized(Rt().code(1).code(2).t("x").s()));
    EXPECT_EQ("x", normalized(Rt().str(14, "aRiAl").t("x").s()));
    EXPECT_EQ("x", normalized(Rt().code(111).t("x").s()));
    EXPECT_EQ("x", normalized(Rt().code(110).t("x").s()));
    EXPECT_EQ(Rt().t("a").code(1).t("b").s(), normalized(Rt().t("a").code(3).code(1).code(4).t("b").s()));
    // Offsets of a run are summed into one code.
    EXPECT_EQ(Rt().i32(42, 0x00020003u).t("b").s(),
              normalized(Rt().i32(42, 0x00010001u).i32(42, 0x00010002u).t("b").s()));
    // Caret and inserted-span marks go.
    EXPECT_EQ("ab", normalized(Rt().t("a").code(116).code(96).t("b").s()));
}

TEST(TxNorm, LayoutCodesSurviveARewrite)
{
    std::string tabs = Rt().code(73, Rt::le(2, 2) + Rt::le(720, 2) + Rt::le(1440, 2)).s();
    // The input already has the order in which the normaliser writes a run, so it must come back
    // byte for byte, arguments included.
    std::string in = Rt().t("a").code(1).i32(63, 1440).s() + tabs +
                     Rt().code(65, Rt::le(1, 4) + Rt::le(2, 4)).i16(80, 100).code(101).str(117, "here").t("b").s();
    std::string out = normalized(in);
    EXPECT_EQ(Rt().t("a").code(1).i32(63, 1440).s() + tabs +
                  Rt().code(65, Rt::le(1, 4) + Rt::le(2, 4)).i16(80, 100).code(101).str(117, "here").t("b").s(),
              out);
}

TEST(TxNorm, ALoneUnusualWeightKeepsItsRun)
{
    // Bold off plus the weight would be longer than the run: the run stays.
    std::string in = Rt().t("a").i16(32, 600).t("b").s();
    EXPECT_EQ(in, normalized(in));
    TxFmtState st = plainState();
    std::string b = in + std::string(8, '\0');
    txNormalizeCodes(&b[0], &st);
    // Even when the run is left as it stands, the state must come out with the run's weight
    // applied.
    EXPECT_EQ(600, st.font.lfWeight);
}

TEST(TxNorm, LinksAreTidied)
{
    // openBefore says whether a link is already open where the text begins, and openAfter whether
    // one is open where it ends. That is why an empty link vanishes whole in the second row, while
    // in the third only its start goes: the end is still needed to close the earlier link.
    struct { std::string in; bool openBefore; std::string out; bool openAfter; } cases[] = {
        {Rt().code(111).t("x").s(), false, "x", false},
        {Rt().str(112, "u").code(111).t("x").s(), false, "x", false},
        {Rt().str(112, "u").code(111).t("x").s(), true, Rt().code(111).t("x").s(), false},
        {Rt().str(112, "u").t("x").code(111).s(), false, Rt().str(112, "u").t("x").code(111).s(), false},
        {Rt().str(112, "u").t("x").s(), false, Rt().str(112, "u").t("x").s(), true},
        {Rt().code(110).t("x").s(), false, "x", false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // One terminator is all the room given, as none of these results is longer than its input.
        std::string b = cases[i].in + std::string(1, '\0');
        bool open = cases[i].openBefore;
        // The flag is read and then overwritten, so one variable serves as both input and result.
        int32_t n = txTidyLinks(&b[0], &open);
        EXPECT_EQ(cases[i].out, rt(b)) << i;
        EXPECT_EQ(static_cast<int32_t>(cases[i].out.size()), n) << i;
        EXPECT_EQ(cases[i].openAfter, open) << i;
    }
    // The normaliser keeps a link that was opened and drops a stray end.
    EXPECT_EQ(Rt().str(112, "u").t("x").code(111).t("y").s(),
              normalized(Rt().str(112, "u").t("x").code(111).code(111).t("y").s()));
}

TEST(TxNorm, ClipboardTextIsTheStateThenTheText)
{
    LeakCheck leaks;
    TxFmtState st = plainState();
    std::string text = Rt().t("ab").str(112, "http://x").t("cd").s();   // cut inside the link
    // The block includes the terminator, hence the extra byte.
    GmHandle h = gmFromBytes(text.c_str(), static_cast<int32_t>(text.size() + 1));
    GmHandle clip = txMakeClipText(h, &st);
    ASSERT_NE(nullptr, clip);
    char state[400];
    int16_t n = txPutStateCodes(state, &st);
    {
        GmLock<char> p(clip);
        std::string got(p.get(), static_cast<size_t>(txstrlen(p.get())));
        // The state's own hyperlink-off has no link to close: the tidier drops it.
        std::string codes(state, n);
        // The link end is the five bytes from offset 5 of the state codes.
        codes.erase(5, 5);
        // The text was cut inside its link, so a link end is added behind it; without that the
        // link would run on into whatever follows a paste.
        EXPECT_EQ(codes + text + Rt().code(111).s(), got);
    }
    gmFree(clip);

    // Appending puts the state behind the text and tidies nothing: all n bytes are there, the link
    // end among them.
    GmHandle app = txAppendStateCodes(h, &st);
    ASSERT_NE(nullptr, app);
    {
        GmLock<char> p(app);
        EXPECT_EQ(text + std::string(state, n), std::string(p.get(), static_cast<size_t>(txstrlen(p.get()))));
    }
    gmFree(app);

    // Without memory: none, the caller's block untouched.
    {
        MsgRecorder rec;
        gmFailAfter(1);
        EXPECT_EQ(nullptr, txMakeClipText(h, &st));
        gmFailAfter(0);
    }
    // Neither function takes over the source block, so it is still the caller's to free, also
    // after the failed call.
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxNorm, PositionsFollowTheRewrite)
{
    TxFmtState st = plainState();
    std::string b = Rt().code(1).code(2).t("ab").code(3).code(4).t("cd").buf();
    // Each bare code takes five bytes, so the first pair fills 0 to 9, "a" is at 10 and "b" at 11.
    // With the pair gone "b" is at 1, and the position has moved with it.
    int32_t pos = 11;   // at "b"
    int32_t n = txNormalizeAt(&b[0], &st, &pos);
    EXPECT_EQ("abcd", rt(b));
    EXPECT_EQ(4, n);
    EXPECT_EQ(1, pos);

    st = plainState();
    b = Rt().t("a").code(1).code(2).t("bc").code(3).code(4).t("d").buf();
    // Start is the first byte of the bold pair, which "b" takes over when the pair goes, so it
    // stays 1. End is 1 + 10 + 2 = 13, just behind "c", and drops by the ten removed bytes to 3.
    int32_t start = 1, end = 13;   // at "b" and at the italic pair
    n = txNormalizeSpan(&b[0], &st, &start, &end);
    EXPECT_EQ("abcd", rt(b));
    EXPECT_EQ(1, start);
    EXPECT_EQ(3, end);

    // An end at the string's length changes nothing.
    std::string in = Rt().t("a").code(1).code(2).t("b").s();
    b = in + std::string(1, '\0');
    st = plainState();
    start = 0;
    end = static_cast<int32_t>(in.size());
    // The redundant pair stays in the text here, though the same pair is removed in the case
    // above, where the end lies before the string's end.
    EXPECT_EQ(end, txNormalizeSpan(&b[0], &st, &start, &end));
    EXPECT_EQ(in, rt(b));
    EXPECT_EQ(400, st.font.lfWeight);
}

} // namespace
