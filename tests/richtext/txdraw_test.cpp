// Drawing runs of rich text: justified lines, fixed pitch, sub- and
// superscript, tab arrays, skip codes, bullets in the flow, and fitting the
// screen to the widths measured on the reference DC. Positions are read back
// from enhanced metafiles recorded in page units.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txdraw.h"
#include "richtext/tximage.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/richtext/emfrec.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Measures a line by walking it without drawing. The state is taken by value, so codes met on the
// way cannot alter the caller's copy. The old font is selected back before the new one is deleted,
// since GDI does not delete a font that is still selected.
int32_t naturalWidth(HDC dc, const std::string& s, TxFmtState st)
{
    HFONT f = txCreateStateFont(&st);
    HGDIOBJ old = SelectObject(dc, f);
    int32_t w = txExtentWidth(txWalkLine(dc, dc, 0, 0, s.c_str(), static_cast<int32_t>(s.size()), &st, 0, nullptr, false));
    SelectObject(dc, old);
    DeleteObject(f);
    return w;
}

// Records one line in a metafile and returns its text records. The baseline alignment makes the
// recorded y values baselines. The natural width is measured on the recording DC itself, so it can
// be compared with the recorded advances. The recording is finished before its records are read.
std::vector<EmfText> drawLine(const std::string& s, TxFmtState st, int32_t width, int32_t x = 1000,
                              int32_t y = 2000, int32_t* natural = nullptr)
{
    EmfRecording rec;
    SetTextAlign(rec.dc(), TA_BASELINE);
    if (natural) *natural = naturalWidth(rec.dc(), s, st);
    txBeginRuns(rec.dc(), &st);
    txDrawLine(rec.dc(), x, y, width, s.c_str(), static_cast<int32_t>(s.size()), &st, 0, nullptr, true);
    txEndRuns(rec.dc());
    rec.finish();
    return rec.texts();
}

int32_t sum(const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }

TEST(TxDraw, SpreadingBlanks)
{
    // The share is the whole quotient and the rest is handed back: 10 over 3 blanks gives 3 and 1.
    // Fewer than two blanks, or a negative spare width, give 0 for both.
    struct { int32_t spare; int blanks; int32_t per, rem; } rows[] = {
        {10, 3, 3, 1}, {10, 1, 0, 0}, {10, 0, 0, 0}, {9, 3, 3, 0}, {1, 2, 0, 1}, {-5, 3, 0, 0},
    };
    for (const auto& r : rows) {
        // Neither start value is a valid result, so both outputs must be written even when nothing
        // is spread.
        int32_t per = -1, rem = -1;
        txSpreadBlanks(r.spare, r.blanks, &per, &rem);
        EXPECT_EQ(r.per, per) << r.spare << "/" << r.blanks;
        EXPECT_EQ(r.rem, rem) << r.spare << "/" << r.blanks;
    }
}

TEST(TxDraw, JustifiedLineSharesTheSpareWidthOverItsBlanks)
{
    TxFmtState st = plainState();
    st.align = 0x100;
    int32_t natural = 0;
    // This first pass only fetches the natural width; its records are replaced by the second
    // drawing.
    std::vector<EmfText> t = drawLine("aa bb cc dd", st, 0, 1000, 2000, &natural);
    // Drawn again with 10 units to spare.
    t = drawLine("aa bb cc dd", st, natural + 10);
    ASSERT_EQ(1u, t.size());
    ASSERT_EQ(11u, t[0].dx.size());
    EXPECT_EQ(natural + 10, sum(t[0].dx));
    // The blanks are at 2, 5 and 8. Sharing 10 units gives 3 each, and the one left over goes to
    // the first, so they grow by 4, 3 and 3.
    EXPECT_EQ(t[0].dx[5] + 1, t[0].dx[2]);
    EXPECT_EQ(t[0].dx[5], t[0].dx[8]);
    EXPECT_EQ(1000, t[0].x);

    // One blank: nothing is spread.
    int32_t one = 0;
    drawLine("aa bb", st, 0, 1000, 2000, &one);
    t = drawLine("aa bb", st, one + 10);
    ASSERT_EQ(1u, t.size());
    // A record may carry no advances, and then there is no sum to check.
    if (!t[0].dx.empty()) {
        EXPECT_EQ(one, sum(t[0].dx));
    }

    // The last line of a paragraph keeps its natural width.
    std::string para = "aa bb cc dd\r";
    // The carriage return marks the end of the paragraph. It switches the spreading off and does
    // not appear in the recorded text.
    t = drawLine(para, st, natural + 10);
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ("aa bb cc dd", t[0].text);
    if (!t[0].dx.empty()) {
        EXPECT_EQ(natural, sum(t[0].dx));
    }
}

TEST(TxDraw, JustifiedRunInARasterFontStillShows)
{
    // Raster fonts have no ABC widths: the run falls back to plain advances.
    TxFmtState st = plainState();
    // The face and the default height are set on the state, so both the measuring and the drawing
    // use the raster font.
    strcpy(st.font.lfFaceName, "System");
    st.font.lfHeight = 0;
    st.align = 0x100;
    int32_t natural = 0;
    drawLine("aa bb cc", st, 0, 1000, 2000, &natural);
    std::vector<EmfText> t = drawLine("aa bb cc", st, natural + 20);
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ("aa bb cc", t[0].text);
    if (!t[0].dx.empty()) {
        // The 20 spare units must still be in the advances when the fallback is used.
        EXPECT_EQ(natural + 20, sum(t[0].dx));
    }
}

TEST(TxDraw, FixedPitchCentresEachCharacterInItsCell)
{
    TxFmtState st = plainState();
    // Each character takes a cell of 300 whatever its own width, so two of them measure 600.
    st.fixedPitch = 300;
    EmfRecording rec;
    SetTextAlign(rec.dc(), TA_BASELINE);
    int32_t w = naturalWidth(rec.dc(), "il", st);
    EXPECT_EQ(600, w);
    int32_t ext = txDrawLineAt(rec.dc(), 1000, 2000, "il", 2, &st, 0, nullptr);
    EXPECT_EQ(600, txExtentWidth(ext));
    rec.finish();
    ASSERT_EQ(2u, rec.texts().size());
    EXPECT_EQ("i", rec.texts()[0].text);
    EXPECT_EQ("l", rec.texts()[1].text);
    // The cells start at 1000 and 1300. A narrow letter centred in its cell begins well inside the
    // left edge but before the middle at 150, which rules out drawing at the cell's start.
    EXPECT_GT(rec.texts()[0].x, 1000 + 60);
    EXPECT_LT(rec.texts()[0].x, 1000 + 150);
    EXPECT_GT(rec.texts()[1].x, 1300 + 60);
    EXPECT_LT(rec.texts()[1].x, 1300 + 150);
}

TEST(TxDraw, SuperscriptAndSubscriptMoveOffTheBaseline)
{
    TxFmtState st = plainState();
    // Each change of position ends the current run, so the four letters come out as four records.
    std::string s = Rt().t("a").code(kTxSupOn).t("b").code(kTxSupOff).code(kTxSubOn).t("c").code(kTxSubOff).t("d").s();
    EmfRecording rec;
    SetTextAlign(rec.dc(), TA_BASELINE);
    txDrawLineAt(rec.dc(), 1000, 2000, s.c_str(), static_cast<int32_t>(s.size()), &st, 0, nullptr);
    rec.finish();
    ASSERT_EQ(4u, rec.texts().size());
    EXPECT_EQ(2000, rec.texts()[0].y);
    // With a font height of 240 the superscript rises by half of it, 120, and the subscript below
    // drops by a fifth, 48. The last letter shows that both return to the baseline.
    EXPECT_EQ(1880, rec.texts()[1].y);
    EXPECT_EQ(2048, rec.texts()[2].y);
    EXPECT_EQ(2000, rec.texts()[3].y);
    // The reduced height is two thirds of 240 and comes back positive although the font height
    // given is negative.
    EXPECT_EQ(160, txSubSupHeight(-240));
}

TEST(TxDraw, LeadingTabArraySetsTheStopsAndIsNotDrawn)
{
    // The payload is the count 2 and then the stops 1000 and 3000, each in 2 bytes.
    std::string s = Rt().code(kTxTabArray, Rt::le(2, 2) + Rt::le(1000, 2) + Rt::le(3000, 2)).t("a\tb").s();
    EmfRecording rec;
    RECT r = {500, 500, 8000, 4000};
    TxFmtState base = plainState();
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    int32_t h = txDrawString(rec.dc(), &r, s.c_str(), &base.font, 0, 0, 0, colours, 0);
    EXPECT_GT(h, 0);
    rec.finish();
    ASSERT_EQ(2u, rec.texts().size());
    EXPECT_EQ("a", rec.texts()[0].text);
    EXPECT_EQ("b", rec.texts()[1].text);
    EXPECT_EQ(500, rec.texts()[0].x);
    // Stops count from the left edge of the rectangle: 500 + 1000 = 1500. Reading the array must
    // not move the first letter from 500.
    EXPECT_EQ(1500, rec.texts()[1].x);
    EXPECT_EQ(0, txDrawString(rec.dc(), &r, "", &base.font, 0, 0, 0, colours, 0));
}

TEST(TxDraw, SkippedTextDrawsNothingAndTakesNoWidth)
{
    TxFmtState st = plainState();
    // The skipped part holds a bullet object as well as letters, so both kinds of content have to
    // be passed over.
    std::string s = Rt().t("a").code(kTxSkipOn).t("hidden").obj(1, Rt::le(3, 2)).code(kTxSkipOff).t("b").s();
    EmfRecording rec;
    SetTextAlign(rec.dc(), TA_BASELINE);
    int32_t wa = naturalWidth(rec.dc(), "a", st);
    int32_t wab = naturalWidth(rec.dc(), "ab", st);
    int32_t ext = txDrawLineAt(rec.dc(), 1000, 2000, s.c_str(), static_cast<int32_t>(s.size()), &st, 0, nullptr);
    rec.finish();
    ASSERT_EQ(2u, rec.texts().size());
    EXPECT_EQ("a", rec.texts()[0].text);
    EXPECT_EQ("b", rec.texts()[1].text);
    EXPECT_EQ(1000 + wa, rec.texts()[1].x);
    // The bullet would be recorded as an ellipse, so a count of 0 shows that it was skipped too.
    EXPECT_EQ(0, rec.count(EMR_ELLIPSE));
    // The letters are measured as two runs here and as one in wab, so rounding may differ by a
    // unit or two.
    EXPECT_NEAR(wab, txExtentWidth(ext), 2);
}

TEST(TxDraw, BulletInTheFlowTakesTwoAverageWidths)
{
    TxFmtState st = plainState();
    std::string s = Rt().t("a").obj(1, Rt::le(3, 2)).t("b").s();
    EmfRecording rec;
    SetTextAlign(rec.dc(), TA_BASELINE);
    // The average width must come from the font the line is drawn with, so that font is selected
    // just for reading the metrics and taken out again before it is deleted.
    HFONT f = txCreateStateFont(&st);
    HGDIOBJ old = SelectObject(rec.dc(), f);
    TEXTMETRICA tm;
    GetTextMetricsA(rec.dc(), &tm);
    SelectObject(rec.dc(), old);
    DeleteObject(f);
    int32_t wa = naturalWidth(rec.dc(), "a", st);
    txDrawLineAt(rec.dc(), 1000, 2000, s.c_str(), static_cast<int32_t>(s.size()), &st, 0, nullptr);
    rec.finish();
    ASSERT_EQ(2u, rec.texts().size());
    EXPECT_EQ(1000 + wa + 2 * tm.tmAveCharWidth, rec.texts()[1].x);
    // Exactly one ellipse shows that the gap before the b holds a drawn bullet and is not merely
    // left free.
    EXPECT_EQ(1, rec.count(EMR_ELLIPSE));
}

TEST(TxDraw, ScreenRunsTakeTheWidthMeasuredOnTheReference)
{
    // The reference stands for a printer: a memory DC whose page units are
    // finer than the screen's, so fonts there measure apart.
    HDC ref = CreateCompatibleDC(nullptr);
    // 1440 units to 600 pixels is 2.4 units to the pixel on the reference, against 15 on the
    // screen below. Font widths round differently at the two scales, and this is the difference
    // the fitting has to take up.
    SetMapMode(ref, MM_ANISOTROPIC);
    SetWindowExtEx(ref, 1440, 1440, nullptr);
    SetViewportExtEx(ref, 600, 600, nullptr);
    // The reference is shared by later measuring and drawing, so it has to be set before the width
    // is taken and the run is drawn.
    txSetRefDC(ref);
    DibCanvas screen(800, 200);
    SetMapMode(screen.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(screen.dc(), 1440, 1440, nullptr);
    SetViewportExtEx(screen.dc(), 96, 96, nullptr);
    SetTextAlign(screen.dc(), TA_BASELINE);
    TxFmtState st = plainState();
    const char* s = "Measured on the printer";
    int32_t w = naturalWidth(ref, s, st);
    txBeginRuns(screen.dc(), &st);
    txWalkLineCtx(screen.dc(), 150, 1500, s, static_cast<int32_t>(strlen(s)), &st, 0, nullptr, true);
    txEndRuns(screen.dc());
    RECT ink;
    ASSERT_TRUE(screen.inkBox(&ink));
    // Clearing the reference makes the second canvas use its own measurements. It must also be
    // cleared before the DC is deleted, or later text would be measured on a dead handle.
    txSetRefDC(nullptr);
    // The same run measured on the screen itself.
    DibCanvas own(800, 200);
    SetMapMode(own.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(own.dc(), 1440, 1440, nullptr);
    SetViewportExtEx(own.dc(), 96, 96, nullptr);
    SetTextAlign(own.dc(), TA_BASELINE);
    txBeginRuns(own.dc(), &st);
    txWalkLineCtx(own.dc(), 150, 1500, s, static_cast<int32_t>(strlen(s)), &st, 0, nullptr, true);
    txEndRuns(own.dc());
    RECT ownInk;
    ASSERT_TRUE(own.inkBox(&ownInk));
    // 15 page units to the pixel: the ink ends within a few pixels of the
    // width measured on the reference.
    int32_t target = 10 + w / 15;
    EXPECT_NEAR(target, ink.right, 6) << "own " << ownInk.right;
    // Fitting may not end further from the target than the same run drawn without a reference.
    EXPECT_LE(std::abs(target - ink.right), std::abs(target - ownInk.right));
    txSetRefDC(nullptr);
    DeleteDC(ref);
}

} // namespace
