// Measurement on the right DC and line breaking. Widths come from a fixed
// pitch, so they do not depend on the fonts Wine substitutes.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"
#include "tests/richtext/rttesthelp.h"

namespace {

// A memory DC in page units.
TxFmtState pitchState(int pitch = 100)
{
    TxFmtState st = plainState();
    strcpy(st.font.lfFaceName, "Courier New");
    st.fixedPitch = static_cast<int16_t>(pitch);
    return st;
}

struct Line { int n, w, h; };

std::vector<Line> breakLines(HDC dc, const std::string& text, TxFmtState st, int32_t width, int tabs = 0,
                             const int32_t* stops = nullptr)
{
    std::vector<Line> out;
    int32_t count = 0;
    GmHandle list = txBreakLines(dc, text.c_str(), &st, width, tabs, stops, &count);
    GmLock<TxLineRec> recs(list);
    for (int32_t i = 0; i < count; ++i) out.push_back({recs.get()[i].info.n, recs.get()[i].info.W, recs.get()[i].info.H});
    gmFree(list);
    return out;
}

TEST(TxMeasure, MeasuringDCFollowsTheReferenceAndMetafileMode)
{
    MemDC target, ref;
    txSetRefDC(nullptr);
    EXPECT_EQ(target.get(), txMeasureDCFor(target.get()));
    EXPECT_FALSE(txUseRefDC());
    txSetRefDC(ref.get());
    EXPECT_TRUE(txUseRefDC());
    EXPECT_EQ(ref.get(), txMeasureDCFor(target.get()));
    EXPECT_EQ(ref.get(), txGetMeasureDC(nullptr, true));
    txSetMetafileMode(true);
    HDC meta = txMeasureDCFor(target.get());
    EXPECT_NE(nullptr, meta);
    EXPECT_NE(ref.get(), meta);
    EXPECT_NE(target.get(), meta);
    txSetMetafileMode(false);
    EXPECT_EQ(ref.get(), txMeasureDCFor(target.get()));
    // A page being printed pushes its DC and pops it afterwards.
    MemDC page;
    txPushRefDC(page.get(), true);
    EXPECT_EQ(page.get(), txMeasureDCFor(target.get()));
    txPushRefDC(nullptr, false);
    EXPECT_EQ(ref.get(), txGetRefDC());
    txSetRefDC(nullptr);
    EXPECT_EQ(target.get(), txMeasureDCFor(target.get()));
}

TEST(TxMeasure, LineHeightFollowsTheSpacing)
{
    MemDC dc;
    SetMapMode(dc.get(), MM_TEXT);
    // A font whose cell and external leading add up to 240 (fonts are
    // substitutes here, so the request that gives it is looked for).
    LOGFONTA lf = plainState().font;
    TEXTMETRICA tm;
    bool found = false;
    for (int h = 150; h <= 260 && !found; ++h) {
        for (int sign : {1, -1}) {
            lf.lfHeight = sign * h;
            found = txGetTextMetrics(dc.get(), &lf, &tm) && tm.tmHeight + tm.tmExternalLeading == 240;
            if (found) break;
        }
    }
    ASSERT_TRUE(found);
    int32_t line = 0;
    txGetFontMetrics(dc.get(), &lf, 6, nullptr, nullptr, nullptr, &line, nullptr);
    EXPECT_EQ(360, line);
    txGetFontMetrics(dc.get(), &lf, 0, nullptr, nullptr, nullptr, &line, nullptr);
    EXPECT_EQ(240, line);
    txGetFontMetrics(dc.get(), &lf, 0x100, nullptr, nullptr, nullptr, &line, nullptr);
    EXPECT_EQ(240, line);
    EXPECT_EQ(240, txGetLineHeight(dc.get(), &lf));
    EXPECT_EQ(30, txSpacingUnits(15));
    EXPECT_EQ(-30, txSpacingUnits(-15));
}

TEST(TxMeasure, BaseStateFromTheFormat)
{
    TxFormat f;
    memset(&f, 0, sizeof f);
    f.font = plainState().font;
    f.font.lfCharSet = 128;
    f.flags = kTxfPlainOnly | kTxfRuled | kTxfVertical;
    f.hBorder = 3;
    f.ruledExtra = 5;
    f.fixedPitch = 90;
    RECT frame = {10, 20, 1000, 2000};
    TxFmtState st;
    txInitFmtState(&st, &f, &frame, 0x112233, 0xFFFFFF);
    EXPECT_EQ(4, st.lineSpacing);
    EXPECT_EQ(1, st.bkMode);
    EXPECT_EQ(0x2 | 0x4, st.layoutFlags);
    EXPECT_EQ(932, st.codePage);
    EXPECT_EQ(60, st.hBorder);
    EXPECT_EQ(1, st.columnCount);
    EXPECT_EQ(90, st.fixedPitch);
    EXPECT_EQ(5, st.lineExtra);
    EXPECT_EQ(2000, st.textRect.bottom);
    EXPECT_EQ(0x112233u, st.textColor);
}

TEST(TxLayout, TabStops)
{
    const int32_t stops[] = {720, 1440};
    EXPECT_EQ(720, txNextTab(700, 2, stops));
    EXPECT_EQ(1441, txNextTab(1440, 2, stops));
    EXPECT_EQ(1440, txNextTab(720, 2, stops));
    EXPECT_EQ(5, txNextTab(5, 0, nullptr));
    EXPECT_EQ(0, txTabAt(1, 0, nullptr));
    EXPECT_EQ(720, txTabAt(0, 2, stops));
    EXPECT_EQ(720, txTabAt(3, 2, stops));
    EXPECT_EQ(0, txLevelAt(100, 2, stops));
    EXPECT_EQ(0, txLevelAt(1500, 2, stops));
}

TEST(TxLayout, WordsBreakAfterTheirBlanks)
{
    MemDC dc;
    txSetRefDC(nullptr);
    struct { std::string text; int32_t width; std::vector<Line> lines; } cases[] = {
        // Room for "ab", the blank and one letter.
        {"ab cd", 350, {{3, 200, 0}, {2, 200, 0}}},
        // Exactly as wide as the width: breaks before the last word.
        {"ab cd", 500, {{3, 200, 0}, {2, 200, 0}}},
        {"ab cd", 501, {{5, 500, 0}}},
        // A word wider than the width is cut between characters.
        {"abcdef", 250, {{2, 200, 0}, {2, 200, 0}, {2, 200, 0}}},
        // Narrower than one character: one per line.
        {"abc", 50, {{1, 100, 0}, {1, 100, 0}, {1, 100, 0}}},
        {"ab\rcd", 1000, {{3, 200, 0}, {2, 200, 0}}},
        // A blank before a code lies inside the line and counts.
        {Rt().t("ab ").code(kTxBoldOn).t("cd").s(), 1000, {{10, 500, 0}}},
    };
    for (const auto& c : cases) {
        std::vector<Line> got = breakLines(dc.get(), c.text, pitchState(), c.width);
        ASSERT_EQ(c.lines.size(), got.size()) << c.text << " in " << c.width;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.lines[i].n, got[i].n) << c.text << " line " << i;
            EXPECT_EQ(c.lines[i].w, got[i].w) << c.text << " line " << i;
            EXPECT_GT(got[i].h, 0);
        }
    }
}

TEST(TxLayout, DoubleByteTextBreaksAfterAnyCharacter)
{
    MemDC dc;
    TxFmtState st = pitchState();
    st.font.lfCharSet = 128;
    st.codePage = 932;
    std::string text = "\x82\xA0\x82\xA1\x82\xA2";
    std::vector<Line> got = breakLines(dc.get(), text, st, 450);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(4, got[0].n);
    EXPECT_EQ(400, got[0].w);
    EXPECT_EQ(2, got[1].n);
    // Never split, even where one character is wider than the line.
    got = breakLines(dc.get(), text, st, 150);
    ASSERT_EQ(3u, got.size());
    for (const Line& l : got) EXPECT_EQ(2, l.n);
}

TEST(TxLayout, TabsSkipsAndRuledLines)
{
    MemDC dc;
    const int32_t stops[] = {720, 1440};
    // "ab" reaches 200, the tab moves to 720, "c" ends at 820.
    std::vector<Line> got = breakLines(dc.get(), "ab\tc", pitchState(), 5000, 2, stops);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(820, got[0].w);
    // Without stops a tab takes no room.
    got = breakLines(dc.get(), "ab\tc", pitchState(), 5000);
    EXPECT_EQ(300, got[0].w);

    // Skipped text takes no width and never breaks the line.
    std::string skipped = Rt().t("ab").code(102).t("xxxxxxxxxxxx").code(103).t("cd").s();
    got = breakLines(dc.get(), skipped, pitchState(), 500);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(static_cast<int>(skipped.size()), got[0].n);
    EXPECT_EQ(400, got[0].w);

    // Ruled plain text: every line the ruled pitch, |h| + |h| / 3.
    TxFmtState ruled = pitchState();
    ruled.layoutFlags = 0x2;
    got = breakLines(dc.get(), "ab cd ef", ruled, 350);
    ASSERT_EQ(3u, got.size());
    for (const Line& l : got) EXPECT_EQ(320, l.h);
}

TEST(TxLayout, DegenerateSizesStillEnd)
{
    MemDC dc;
    // A size code of 0 or 1 unit.
    for (int h : {0, 1}) {
        std::string text = Rt().i16(13, h).t("abc def ghi").s();
        TxFmtState st = plainState();
        std::vector<Line> got = breakLines(dc.get(), text, st, 80);
        EXPECT_GE(got.size(), 1u);
        int sum = 0;
        for (const Line& l : got) sum += l.n;
        EXPECT_EQ(static_cast<int>(text.size()), sum);
    }
    // A line never reaches 32767 bytes.
    std::string longLine(40000, 'a');
    std::vector<Line> got = breakLines(dc.get(), longLine, pitchState(1), 60000);
    int sum = 0;
    for (const Line& l : got) {
        EXPECT_GT(l.n, 0);
        EXPECT_LT(l.n, 32767);
        sum += l.n;
    }
    EXPECT_EQ(40000, sum);
    EXPECT_GE(got.size(), 2u);
}

TEST(TxLayout, LaidOutTextCarriesLineInfoCodes)
{
    MemDC dc;
    LeakCheck leaks;
    LOGFONTA lf = plainState().font;
    std::string text = "ab\r";
    text.push_back('\0');
    GmHandle laid = txLayoutLinesEx(dc.get(), 10000, &text[0], &lf, 4, 0, 0, nullptr, false);
    ASSERT_NE(nullptr, laid);
    {
        GmLock<char> p(laid);
        TxLineInfo a, b;
        memcpy(&a, p.get(), 13);
        memcpy(&b, p.get() + 16, 13);
        EXPECT_EQ(3, a.n);
        EXPECT_EQ(0, b.n);
        EXPECT_EQ(0, b.W);
        EXPECT_EQ(a.H, b.H);
        EXPECT_EQ(a.nBLO, b.nBLO);
        EXPECT_EQ(29, txstrlen(p.get()));
        EXPECT_EQ(29, txCheckText(p.get(), 30));
    }
    gmFree(laid);

    // A leading tab-array code comes back at the head; layout codes are stripped first.
    std::string tabbed = Rt().code(73, Rt::le(2, 2) + Rt::le(720, 2) + Rt::le(1440, 2)).lineInfo(9).t("x\ny").s();
    tabbed.push_back('\0');
    laid = txLayoutLines(dc.get(), 10000, &tabbed[0], &lf, 4, 0, 0);
    ASSERT_NE(nullptr, laid);
    {
        GmLock<char> p(laid);
        EXPECT_EQ(Rt().code(73, Rt::le(2, 2) + Rt::le(720, 2) + Rt::le(1440, 2)).s(), std::string(p.get(), 11));
        EXPECT_TRUE(txIsLineInfo(p.get() + 11));
        EXPECT_EQ("xy", std::string(p.get() + 24));
    }
    gmFree(laid);
    std::string empty(1, '\0');
    EXPECT_EQ(nullptr, txLayoutLinesEx(dc.get(), 1000, &empty[0], &lf, 4, 0, 0, nullptr, false));
    // Without memory: none.
    {
        MsgRecorder rec;
        std::string t = "abc";
        gmFailAfter(1);
        EXPECT_EQ(nullptr, txLayoutLinesEx(dc.get(), 1000, &t[0], &lf, 4, 0, 0, nullptr, false));
        gmFailAfter(0);
    }
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
