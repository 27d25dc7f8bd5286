/*
 * Checks date parsing in three ways: by a round trip through the formatter, by a table of accepted
 * and refused texts, and by random damage. The fixture loads the name tables before each test and
 * frees them after it. Months count from 0 throughout, so March is 2. A refusal must leave year,
 * month and day all zero, and the damage test holds the text parser and the value block readers to
 * that same rule.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/dt.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
struct Parsing : testing::Test {
    void SetUp() override { dtInitNames(nullptr); }
    void TearDown() override { dtFreeNames(); }
};
}  // namespace

TEST_F(Parsing, StylesReadBackWhatTheyWrite)
{
    // Some of these styles write the year with two digits, so the dates stay within 1950 to 2049:
    // 49 has to come back as 2049 and 50 as 1950.
    const int16_t styles[] = {1, 2, 3, 25, 26, 102};
    const int16_t dates[][3] = {{1980, 0, 2}, {2000, 1, 29}, {1999, 11, 31}, {2049, 6, 4},
                                {1950, 9, 10}};
    for (int16_t style : styles)
        for (const auto& d : dates) {
            char text[kDtTextMax];
            dtFormatDate(text, style, d[0], d[1], d[2]);
            // The style goes in and comes out through s. A fresh copy per date keeps one parse
            // from changing the style used for the next.
            int16_t s = style, y, m, day;
            ASSERT_TRUE(dtParseDate(text, &s, &y, &m, &day)) << style << " " << text;
            EXPECT_EQ(s, style);
            EXPECT_EQ(y, d[0]) << text;
            EXPECT_EQ(m, d[1]) << text;
            EXPECT_EQ(day, d[2]) << text;
        }
}

TEST_F(Parsing, CasesAndFailures)
{
    // The style and the date expected after the call. The style changes in the table just where a
    // two-digit year is read under 25 or 26, which then come back as 2 and 3; a refused text
    // leaves it as it was.
    struct Case {
        const char* text;
        int16_t style;
        bool ok;
        int16_t outStyle, y, m, d;
    } cases[] = {{"01/02/80", 25, true, 2, 1980, 0, 2},
                 {"02/01/80", 26, true, 3, 1980, 0, 2},
                 {"02/30/99", 2, false, 2, 0, 0, 0},
                 {"13/01/99", 2, false, 2, 0, 0, 0},
                 {"13/01/99", 3, true, 3, 1999, 0, 13},
                 {"01-02-00", 2, true, 2, 2000, 0, 2},      // any separators
                 {"01/02/99", 2, true, 2, 1999, 0, 2},
                 {"01/02/1980x", 25, false, 25, 0, 0, 0},   // longer than the style
                 {"01/02/19", 25, true, 2, 2019, 0, 2},
                 {"1/2/80", 2, false, 2, 0, 0, 0},          // shorter
                 {"01/02/801", 2, false, 2, 0, 0, 0},
                 {"ab/cd/ef", 2, false, 2, 0, 0, 0},
                 {"", 2, false, 2, 0, 0, 0},
                 {"march 3, 2001", 1, true, 1, 2001, 2, 3},
                 {"MARCH,3,01", 1, true, 1, 2001, 2, 3},
                 {"Marc 3, 2001", 1, false, 1, 0, 0, 0},
                 {"March 0, 2001", 1, false, 1, 0, 0, 0},
                 {"March 3", 1, false, 1, 0, 0, 0},
                 {"February 30, 2000", 1, false, 1, 0, 0, 0},
                 {"2001-03-10", 102, true, 102, 2001, 2, 10},
                 {"2001-00-10", 102, true, 102, 2001, 0, 10},   // month 0 kept as January
                 {"2001-13-10", 102, false, 102, 0, 0, 0},
                 {"2001/03/10", 102, false, 102, 0, 0, 0},
                 {"01/02/80", 7, false, 7, 0, 0, 0}};
    for (const Case& c : cases) {
        // The 9s make an untouched output visible: a refusal has to write zeros, not merely leave
        // the variables alone.
        int16_t s = c.style, y = 9, m = 9, d = 9;
        EXPECT_EQ(dtParseDate(c.text, &s, &y, &m, &d), c.ok) << c.text;
        EXPECT_EQ(s, c.outStyle) << c.text;
        EXPECT_EQ(y, c.y) << c.text;
        EXPECT_EQ(m, c.m) << c.text;
        EXPECT_EQ(d, c.d) << c.text;
    }
    DateRec r;
    // Style 26 puts the day first, so 10/03 is 10 March and the month comes back as 2.
    EXPECT_TRUE(dtParseRec(&r, "10/03/2001", 26));
    EXPECT_EQ(r.day, 10);
    EXPECT_EQ(r.month, 2);
    EXPECT_EQ(r.year, 2001);
    char out[kDtTextMax];
    EXPECT_TRUE(dtConvertDate("03/10/01", 2, out, 1));
    EXPECT_STREQ(out, "March 10, 2001");
    // Day 40 is refused, and out must be emptied, since it still holds the text of the conversion
    // before.
    EXPECT_FALSE(dtConvertDate("03/40/01", 2, out, 1));
    EXPECT_STREQ(out, "");
}

TEST_F(Parsing, DamagedTextsAndBlocksEndInADateOrARefusal)
{
    LeakCheck leaks;
    // A fixed seed, so that a failing round can be run again.
    Rng rng(0xDA7E);
    GuardedBytes guard;
    const char* seeds[] = {"01/02/80", "02/01/1980", "January 2, 1980", "1980-01-02", "12/31/99"};
    const int16_t styles[] = {1, 2, 3, 25, 26, 102, 0, 27};
    for (int round = 0; round < 1500; ++round) {
        // Lengths run from 0 to 79; the extra byte holds the terminator.
        size_t n = rng.below(80);
        Bytes b(n + 1);
        const char* s = seeds[rng.below(5)];
        // About two bytes in three come from the seed text, repeated to fill the length, and the
        // others are random. A random 0 ends the text early.
        for (size_t i = 0; i < n; ++i)
            b[i] = rng.below(3) ? static_cast<uint8_t>(s[i % strlen(s)])
                                : static_cast<uint8_t>(rng.below(256));
        b[n] = 0;
        const char* text = reinterpret_cast<const char*>(guard.place(b));
        // The three outputs start unset, so the parser has to write them whether it accepts or
        // refuses; both branches below read them.
        int16_t style = styles[rng.below(8)], y, m, d;
        if (dtParseDate(text, &style, &y, &m, &d)) {
            EXPECT_TRUE(dtIsValid(y, m, d)) << hexOf(b);
        } else {
            // The OR is 0 only when all three are 0.
            EXPECT_EQ(y | m | d, 0) << hexOf(b);
        }
        // Value blocks: a sound one, then damaged copies of it.
        DateValueBlock v = {12, 97, static_cast<int16_t>(1 + rng.below(31)),
                            static_cast<int16_t>(rng.below(12)), 2000};
        Bytes block(reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + sizeof v);
        // Both draws may hit the same byte or write the value already there, so some blocks stay
        // sound and the accepting branch is reached too.
        for (int k = 0; k < 2; ++k) block[rng.below(12)] = static_cast<uint8_t>(rng.below(256));
        // Three blocks in four keep 12 bytes. The others get 0 to 15, cut short or filled up with
        // zeros.
        block.resize(rng.below(4) ? 12 : rng.below(16));
        DateRec rec;
        const unsigned char* at = guard.place(block);
        if (dtFromValueBytes(at, static_cast<uint32_t>(block.size()), &rec)) {
            EXPECT_TRUE(dtIsValid(rec.year, rec.month, rec.day));
        } else {
            EXPECT_EQ(rec.year | rec.month | rec.day, 0);
        }
        // An empty block is passed on as a null handle, which both calls below then have to cope
        // with.
        GmHandle h = block.empty() ? nullptr
                                   : gmFromBytes(block.data(), static_cast<int32_t>(block.size()));
        bool ok = dtFromValueBlock(h, &rec);
        GmHandle t = dtValueBlockText(h, styles[rng.below(8)]);
        // The two readers must agree: text comes back exactly when the same block gave a date,
        // whatever style was drawn.
        EXPECT_EQ(ok, t != nullptr);
        gmFree(t);
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}
