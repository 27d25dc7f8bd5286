// Columns of text objects, tab-array codes, tab stops fitted to the text
// width and the resizing that columns rely on.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/objgeom.h"
#include "richtext/txcode.h"
#include "richtext/txcolumns.h"
#include "richtext/txresize.h"
#include "richtext/txtext.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/msgrecorder.h"
#include "tests/richtext/rttesthelp.h"

namespace {

// Letters of each column, split at the column-break codes.
std::vector<std::string> columnsOf(GmHandle h)
{
    // Starting with one empty string keeps out.back() valid and makes a text without breaks count
    // as one column. Two breaks in a row, or one at the very end, give an empty entry.
    std::vector<std::string> out(1);
    GmLock<ObjRec> r(h);
    // A null text pointer ends the loop at once, which leaves the single empty column.
    for (const char* p = txTextOf(r.get()); p && *p;) {
        unsigned char b = static_cast<unsigned char>(*p);
        if (b == kTxCodeOpen) {
            if (txCodeKind(p) == kTxColBreak) out.emplace_back();
            // Codes are stepped over by their whole length, because their payload may hold zero
            // bytes or bytes that look like letters. Walking them byte by byte could end the loop
            // early.
            p += txCodeLen(p);
        } else {
            out.back() += *p++;
        }
    }
    return out;
}

// Copies the object's tab stops out while the lock is held, so callers can compare them after it
// is released. An object without a stop array gives an empty vector, and tabCount is read only
// when there is an array.
std::vector<int32_t> stopsOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    int32_t* s = txStopsOf(r.get());
    return s ? std::vector<int32_t>(s, s + f->tabCount) : std::vector<int32_t>();
}

TEST(TxColumns, ColumnRectangles)
{
    const PageRect rc = {0, 0, 3000, 1000};
    // Each column is an equal share of the width, with the borders taken off on both sides. For
    // index 1 of 3 in a width of 3000 the share runs from 1000 to 2000, and borders of 100 leave
    // 1100 to 1900. Counts of 0 and below act as one column, so index 0 is good there, while an
    // index outside the count fails.
    const struct {
        int count, index;
        int32_t hb, vb;
        bool ok;
        PageRect want;
    } cases[] = {
        {3, 1, 100, 50, true, {1100, 50, 1900, 950}},
        {3, 0, 100, 50, true, {100, 50, 900, 950}},
        {3, 2, 0, 0, true, {2000, 0, 3000, 1000}},
        {3, -1, 100, 50, false, {}},
        {3, 3, 100, 50, false, {}},
        {0, 0, 100, 0, true, {100, 0, 2900, 1000}},
        {-4, 0, 100, 0, true, {100, 0, 2900, 1000}},
        {1, 1, 100, 0, false, {}},
        {16, 0, 100, 0, false, {}},   // 187 wide less 200 of borders
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.index));
        PageRect out = {};
        EXPECT_EQ(c.ok, txColumnRect(&rc, c.count, c.hb, c.vb, c.index, &out));
        // The rectangle is compared only on success; nothing is required of the output when the
        // call fails.
        if (c.ok) {
            EXPECT_EQ(c.want.left, out.left);
            EXPECT_EQ(c.want.top, out.top);
            EXPECT_EQ(c.want.right, out.right);
            EXPECT_EQ(c.want.bottom, out.bottom);
        }
    }
}

TEST(TxColumns, BalancingSharesTheLinesOut)
{
    // The heights fit an even share plus one average line: 1000 / 2 + 100 = 600, 900 / 2 + 100 =
    // 550, 5000 / 4 + 5000 = 6250. The uneven row totals 6040 with an average of 862. At 3020 +
    // 862 = 3882 it would need three columns, since neither a to f (4040) nor f and g (4000) fit,
    // so another 862 gives 4744.
    const struct {
        std::vector<int> heights;
        int count;
        std::vector<std::string> columns;
        int32_t height;
    } cases[] = {
        {std::vector<int>(10, 100), 2, {"abcdef", "ghij"}, 600},
        {std::vector<int>(9, 100), 2, {"abcde", "fghi"}, 550},
        {std::vector<int>(9, 100), 3, {"abcd", "efgh", "i"}, 400},
        // Very uneven lines: never more breaks than the count allows.
        {{10, 10, 10, 10, 2000, 2000, 2000}, 2, {"abcdef", "g"}, 4744},
        {{5000}, 4, {"a"}, 6250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns.front());
        LeakCheck leaks;
        Rt text;
        for (size_t i = 0; i < c.heights.size(); ++i) {
            // Every line holds one letter of its own, so the strings from columnsOf show which
            // lines went to which column.
            char s[2] = {static_cast<char>('a' + i), 0};
            text.lineInfo(1, 100, c.heights[i], 10).t(s);
        }
        GmHandle src = makeText({1000, 1000, 2000, 3000}, pitchFormat(kTxfFixed | kTxfWrap), "");
        storeLaidOut(src, text.s());
        // The caller provides the room: the source plus 9 bytes for each break, which is 5 bytes
        // of code framing and a 4-byte value. One break fewer than the columns is the most that
        // can be needed.
        GmHandle target = gmReAlloc(nullptr, static_cast<int32_t>(gmSize(src)) + 9 * (c.count - 1) + 1);
        ColumnSettings cs;
        cs.frameCorner = 0;
        txGetColumns(src, &cs);
        // The settings are first read from the source and then changed, so fields not set here
        // keep values that suit the object.
        cs.count = static_cast<int16_t>(c.count);
        cs.hBorder = 100;
        cs.vBorder = 0;
        ASSERT_TRUE(txBalanceColumns(target, src, &cs));
        EXPECT_EQ(c.columns, columnsOf(target));
        EXPECT_EQ(c.height, storedSize(target, 1));
        // The text width of 1000 is kept for each column and the borders are added outside it: 100
        // + 1000 + 100 = 1200. This is also why the left edge below moves from 1000 to 900.
        EXPECT_EQ(c.count * 1200, storedSize(target, 0));
        PageRect r = rectOf(target);
        EXPECT_EQ(900, r.left);
        EXPECT_EQ(900 + c.count * 1200, r.right);
        {
            GmLock<ObjRec> t(target);
            EXPECT_EQ(c.count, txFormatOf(t.get())->columnCount);
            // The format holds the border in a coarser unit than the settings: 100 is kept as 5, a
            // twentieth.
            EXPECT_EQ(5, txFormatOf(t.get())->hBorder);
            // The length field has to agree with the size computed from the contents, since the
            // target was allocated larger than it may need.
            EXPECT_EQ(t->length, static_cast<int32_t>(txCalcSizeLocked(t.get())));
        }
        gmFree(target);
        gmFree(src);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST(TxColumns, CountsAreLimitedToSixteen)
{
    GmHandle src = makeText({0, 0, 1000, 1000}, pitchFormat(), "");
    storeLaidOut(src, linesOfHeight(3, 100));
    // Room for 15 breaks, the most that sixteen columns can take, although 20 columns are asked
    // for below.
    GmHandle target = gmReAlloc(nullptr, static_cast<int32_t>(gmSize(src)) + 9 * 15 + 1);
    ColumnSettings cs;
    cs.frameCorner = 0;
    txGetColumns(src, &cs);
    cs.count = 20;
    ASSERT_TRUE(txBalanceColumns(target, src, &cs));
    // The limit is written back into the caller's settings, so the caller can see the count that
    // was used.
    EXPECT_EQ(16, cs.count);
    gmFree(target);
    // A source without text fills nothing.
    GmHandle empty = makeText({0, 0, 1000, 1000}, pitchFormat(), "");
    GmHandle t2 = gmReAlloc(nullptr, 400);
    cs.count = 2;
    EXPECT_FALSE(txBalanceColumns(t2, empty, &cs));
    gmFree(t2);
    gmFree(empty);
    gmFree(src);
}

TEST(TxColumns, SingleColumnDropsTheBreaks)
{
    GmHandle h = makeText({0, 0, 2000, 1000}, pitchFormat(kTxfFixed | kTxfWrap), "");
    // Two lines with a break between them, built by hand so that the test does not depend on the
    // balancing.
    storeLaidOut(h, Rt().lineInfo(1, 100, 300).t("a").i32(kTxColBreak, 1000).lineInfo(1, 100, 300).t("b").s());
    {
        GmLock<ObjRec> r(h);
        txFormatOf(r.get())->columnCount = 2;
        txFormatOf(r.get())->columnRule = 3;
    }
    h = txSingleColumn(h);
    EXPECT_EQ(0, countKind(h, kTxColBreak));
    EXPECT_EQ("ab", visibleText(h));
    {
        GmLock<ObjRec> r(h);
        // One column is kept as count 0, not 1, and the rule between columns goes as well.
        EXPECT_EQ(0, txFormatOf(r.get())->columnCount);
        EXPECT_EQ(0, txFormatOf(r.get())->columnRule);
    }
    gmFree(h);
}

TEST(TxColumns, SettingColumnsOnAnObject)
{
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    // Counts of 1, 0 and -1 all ask for plain text and must end as a stored count of 0. The object
    // is built anew for each count, so no row depends on the one before.
    for (int count : {3, 2, 1, 0, -1}) {
        SCOPED_TRACE(count);
        LeakCheck leaks;
        GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(kTxfFixed | kTxfWrap), "");
        h = txSetText(nullptr, h, words.c_str(), kTxKindRich);
        ColumnSettings cs;
        cs.frameCorner = 0;
        txGetColumns(h, &cs);
        EXPECT_EQ(180, cs.fixed);
        EXPECT_EQ(40, cs.size);
        EXPECT_EQ(1000, cs.left);
        cs.count = static_cast<int16_t>(count);
        GmHandle out = txSetColumns(h, &cs);
        // On success the same handle comes back, so a caller's copy of it stays good.
        ASSERT_EQ(h, out);
        const int cols = count > 1 ? count : 0;
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(cols, txFormatOf(r.get())->columnCount);
        }
        // Short text may fill fewer columns than asked for, so the number of breaks has only an
        // upper limit. The max keeps that limit at 0 for counts of 0 and -1.
        EXPECT_LE(countKind(h, kTxColBreak), std::max(0, count - 1));
        // Blanks are left out on both sides so that the result does not hang on how wrapping
        // treats them. The letters must all survive, in their order.
        std::string letters;
        for (char c : words)
            if (c != ' ') letters += c;
        std::string seen;
        for (char c : visibleText(h))
            if (c != ' ') seen += c;
        EXPECT_EQ(letters, seen);
        gmFree(h);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST(TxColumns, AllocationFailureLeavesTheObjectUnchanged)
{
    MsgRecorder boxes;
    // Each round lets a later allocation fail, so the failure reaches a different step of
    // txSetColumns. Rounds that get a handle back must get the same one.
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(kTxfFixed | kTxfWrap), "");
        h = txSetText(nullptr, h, "one two three four five six seven", kTxKindRich);
        const std::string before = objBytes(h);
        ColumnSettings cs;
        cs.frameCorner = 0;
        txGetColumns(h, &cs);
        cs.count = 2;
        // Counting starts after the object is built, so the delta is 0 while h is still alive, on
        // failure as well as on success.
        LeakCheck leaks;
        gmFailAfter(n);
        GmHandle out = txSetColumns(h, &cs);
        // Failure is switched off before anything else runs, since the checks and the next round's
        // set-up allocate too.
        gmFailAfter(0);
        if (!out) EXPECT_EQ(before, objBytes(h));
        else EXPECT_EQ(h, out);
        EXPECT_EQ(0, leaks.delta());
        gmFree(h);
    }
}

TEST(TxTabArray, WritingAndReading)
{
    const int32_t stops[] = {720, 40000, 1440};
    char buf[64];
    // 5 bytes of framing, 2 for the count and 2 for each of three stops make 13.
    ASSERT_EQ(13, txPutTabArray(buf, stops, 3));
    EXPECT_EQ(kTxTabArray, txCodeKind(buf));
    buf[13] = 0;
    int n = 0;
    GmHandle got = txReadTabArray(buf, &n);
    ASSERT_EQ(3, n);
    {
        GmLock<int32_t> s(got);
        EXPECT_EQ(720, s.get()[0]);
        // 40000 does not fit a signed 16-bit value and would come back as -25536.
        EXPECT_EQ(40000, s.get()[1]);   // read unsigned
        EXPECT_EQ(1440, s.get()[2]);
    }
    gmFree(got);
    EXPECT_EQ(0, txPutTabArray(buf, stops, 0));
    // Not at the very start: no stops.
    std::string later = "x" + std::string(buf, 13);
    // A count other than 0 beforehand shows that the reader clears it when it finds no array.
    n = 9;
    EXPECT_EQ(nullptr, txReadTabArray(later.c_str(), &n));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, txReadTabArray("", &n));
}

TEST(TxAdjustTabs, StopsFollowTheTextWidth)
{
    // A last stop short of the width is dropped, and stops are added at the spacing until the
    // width ends the list: 3000 goes, then 2160, 2880, 3600 and 4000 follow 1440. With spacing 0
    // only the width is added. Stops past the width are cut and replaced by it, as 5000 becomes
    // 4000, without filling the gap after 3000. A last stop equal to the width changes nothing.
    const struct {
        std::vector<int> stops;
        int32_t spacing, width;
        std::vector<int32_t> want;
    } cases[] = {
        {{720, 1440, 3000}, 720, 4000, {720, 1440, 2160, 2880, 3600, 4000}},
        {{720, 3000, 5000}, 720, 4000, {720, 3000, 4000}},
        {{720, 1440}, 0, 4000, {720, 4000}},
        {{500}, 720, 2000, {720, 1440, 2000}},
        {{720, 4000}, 720, 4000, {720, 4000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want.size());
        LeakCheck leaks;
        // The payload is a 2-byte count followed by 2 bytes for each stop.
        std::string payload = Rt::le(static_cast<uint32_t>(c.stops.size()), 2);
        for (int s : c.stops) payload += Rt::le(s, 2);
        TxFormat f = pitchFormat();
        f.tabSpacing = c.spacing;
        GmHandle h = makeText({0, 0, c.width, 1000}, f, Rt().code(kTxTabArray, payload).t("x\ty").s());
        ASSERT_EQ(h, txAdjustTabs(h));
        EXPECT_EQ(c.want, stopsOf(h));
        EXPECT_EQ("x\ty", visibleText(h));
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(r->length, txCalcSizeLocked(r.get()));
        }
        gmFree(h);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST(TxAdjustTabs, AtMost255Stops)
{
    TxFormat f = pitchFormat();
    f.tabSpacing = 1;
    // Stop 2 is dropped and filling goes on from 1 in steps of 1, far short of 28800 when the
    // limit is met. The last place is kept for the width, so index 253 holds 254 and index 254
    // holds 28800.
    GmHandle h = makeText({0, 0, 28800, 1000}, f, Rt().code(kTxTabArray, Rt::le(2, 2) + Rt::le(1, 2) + Rt::le(2, 2)).t("x").s());
    h = txAdjustTabs(h);
    std::vector<int32_t> s = stopsOf(h);
    ASSERT_EQ(255u, s.size());
    EXPECT_EQ(28800, s.back());
    EXPECT_EQ(254, s[253]);
    gmFree(h);
}

TEST(TxResize, FreeTextScalesFontsAndSizeCodes)
{
    LeakCheck leaks;
    GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(), Rt().i16(kTxHeight, -200).t("ab").s());
    // The height goes from 1000 to 2000 at the same width, so the factor is 2: the format's font
    // goes from -240 to -480 and the size code from -200 to -400.
    const PageRect taller = {1000, 1000, 4000, 3000};
    h = txResize(h, &taller);
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        EXPECT_EQ(-480, f->font.lfHeight);
        EXPECT_GT(f->font.lfWidth, 0);   // the average width, unscaled
        const char* code = txFindKind(txTextOf(r.get()), kTxHeight);
        ASSERT_NE(nullptr, code);
        int16_t v;
        // The value starts after the open byte, the length and the kind. It may lie at an odd
        // address, hence the copy.
        memcpy(&v, code + 3, 2);
        EXPECT_EQ(-400, v);
    }
    // An old size of 0 counts as factor 1.
    {
        GmLock<ObjRec> r(h);
        // The stored height is forced to 0, which could not serve as a divisor. The next resize
        // must leave the font at -480 although the box becomes 4000 high.
        r->height = 0;
    }
    const PageRect again = {1000, 1000, 4000, 5000};
    h = txResize(h, &again);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(-480, txFormatOf(r.get())->font.lfHeight);
    }
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxResize, SameSizeOnlyMovesTheCentre)
{
    GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(), "ab");
    // Still 3000 by 1000, so only the position differs and the font must stay at -240.
    const PageRect moved = {2000, 3000, 5000, 4000};
    h = txResize(h, &moved);
    PageRect r = rectOf(h);
    EXPECT_EQ(2000, r.left);
    EXPECT_EQ(3000, r.top);
    {
        GmLock<ObjRec> rec(h);
        EXPECT_EQ(-240, txFormatOf(rec.get())->font.lfHeight);
    }
    gmFree(h);
}

} // namespace

namespace {
TEST(TxColumns, AnEmptyTextIsLeftAsItIs)
{
    LeakCheck leaks;
    GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(kTxfFixed | kTxfWrap), "");
    // The whole object is compared byte for byte, so a refused call may not leave even a changed
    // setting behind.
    const std::string before = objBytes(h);
    ColumnSettings cs;
    cs.frameCorner = 0;
    txGetColumns(h, &cs);
    cs.count = 3;
    EXPECT_EQ(nullptr, txSetColumns(h, &cs));
    EXPECT_EQ(nullptr, txRefitColumns(h, 5000));
    EXPECT_EQ(before, objBytes(h));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}
} // namespace

namespace {
TEST(TxResize, FixedColumnsAreRebalancedForANewHeight)
{
    LeakCheck leaks;
    GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(kTxfFixed | kTxfWrap), "");
    h = txSetText(nullptr, h, "one two three four five six seven eight nine ten", kTxKindRich);
    ColumnSettings cs;
    cs.frameCorner = 0;
    txGetColumns(h, &cs);
    cs.count = 2;
    ASSERT_EQ(h, txSetColumns(h, &cs));
    // The box is read back after the columns are set, because setting them may change its size.
    // The new rectangle keeps that width, moves by 500 and 700 and is 9000 high.
    const PageRect rc = rectOf(h);
    const PageRect taller = {rc.left + 500, rc.top + 700, rc.right + 500, rc.top + 700 + 9000};
    h = txResize(h, &taller);
    PageRect now = rectOf(h);
    EXPECT_EQ(taller.left, now.left);
    EXPECT_EQ(taller.top, now.top);
    // The height asked for wins over the one that balancing would give.
    EXPECT_EQ(9000, now.bottom - now.top);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(2, txFormatOf(r.get())->columnCount);
        EXPECT_EQ(r->length, txCalcSizeLocked(r.get()));
    }
    // Rebalancing must replace the old break, not add to it: two columns never need more than one.
    EXPECT_LE(countKind(h, kTxColBreak), 1);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}
} // namespace
