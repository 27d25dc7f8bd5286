/*
 * Checks the colour arithmetic, the reading of colour names and number triples, and the list of
 * names. A colour holds red in its low byte, then green, then blue, with the top byte zero, which
 * leaves -1 free as the answer for a text that is no colour. The expected values pin down the
 * rounding and the limits, and a last test feeds random and damaged texts to both parsers.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/rgb.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

TEST(Colours, Shades)
{
    EXPECT_EQ(rgbLighter(RGB(0, 0, 0)), RGB(192, 192, 192));
    EXPECT_EQ(rgbLighter(RGB(255, 255, 255)), RGB(255, 255, 255));
    EXPECT_EQ(rgbPaler(RGB(0, 0, 0)), RGB(224, 224, 224));
    // The values fit 224 plus an eighth of the channel, rounded down: 8 gives 225 and 100 gives
    // 236.
    EXPECT_EQ(rgbPaler(RGB(255, 8, 100)), RGB(255, 225, 236));
    // Two thirds rounded down: 100 gives 66 and 1 gives 0.
    EXPECT_EQ(rgbDarker(RGB(255, 100, 1)), RGB(170, 66, 0));
    // Each channel is halved by itself; no bit may slip from one channel into the next.
    EXPECT_EQ(rgbHalf(0xFFFFFF), 0x7F7F7Fu);
    EXPECT_EQ(rgbInvert(0x123456), 0xEDCBA9u);
    EXPECT_EQ(rgbInvert(0xFF000000), 0xFFFFFFu);   // the top byte never survives
    EXPECT_EQ(rgbHalf(0xFF0000FF), 0x00007Fu);
}

TEST(Colours, DarkenByPercent)
{
    struct Case {
        COLORREF in;
        int16_t p;
        COLORREF out;
    } cases[] = {{RGB(200, 100, 40), 25, RGB(150, 75, 30)}, {RGB(200, 100, 40), -20, RGB(200, 100, 40)},
                 {RGB(200, 100, 40), 150, RGB(0, 0, 0)},    {RGB(200, 100, 40), 0, RGB(200, 100, 40)},
                 {RGB(255, 255, 255), 50, RGB(127, 127, 127)}, {RGB(9, 9, 9), 100, RGB(0, 0, 0)}};
    for (const Case& c : cases) EXPECT_EQ(rgbDarkenPercent(c.in, c.p), c.out) << c.p;
}

TEST(Colours, BlendStepsTruncateBeforeMultiplying)
{
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(rgbBlend(black, white, 3, 1), RGB(85, 85, 85));
    EXPECT_EQ(rgbBlend(white, black, 3, 2), RGB(85, 85, 85));
    // One step is 255 / 4 = 63, and four of them make 252, so the last step need not reach the
    // second colour.
    EXPECT_EQ(rgbBlend(black, white, 4, 4), RGB(252, 252, 252));
    EXPECT_EQ(rgbBlend(RGB(10, 20, 30), white, 1, 0), RGB(10, 20, 30));
    // Channels move both ways: red goes from 10 up to 20 while blue goes from 30 down to 20.
    EXPECT_EQ(rgbBlend(RGB(10, 20, 30), RGB(30, 20, 10), 2, 1), RGB(20, 20, 20));
    // No steps: the first colour, no division.
    EXPECT_EQ(rgbBlend(RGB(10, 20, 30), white, 0, 5), RGB(10, 20, 30));
    EXPECT_EQ(rgbBlend(RGB(10, 20, 30), white, -3, 1), RGB(10, 20, 30));
    // Past the last step the result wraps modulo 256.
    EXPECT_EQ(rgbBlend(black, white, 1, 2), RGB(254, 254, 254));
}

TEST(Colours, NamesAndTriples)
{
    // The values read as blue, green, red: "rgb(0,128,255)" is 0xFF8000. Either bracket may be
    // missing, one character of any kind may follow "rgb", and a fourth number is ignored. A
    // trailing blank after a name, two numbers or a number above 255 give -1.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"Red", 0x0000FF},          {"[red]", 0x0000FF},
                 {"RED]", 0x0000FF},         {"grey", -1},
                 {"rgb(0,128,255)", 0xFF8000}, {"RGB 0 128 255", 0xFF8000},
                 {"rgb(0,128)", -1},          {"rgb(0,128,256)", -1},
                 {"[gray]", 0xA9A9A9},        {"darkgray", 0x808080},
                 {"rgb(255, 255, 255)", 0xFFFFFF}, {"[rgb(1, 2, 3)]", 0x030201},
                 {"rgb( 10 , 20 , 30 )", 0x1E140A}, {"rgb(-1,0,0)", -1},
                 {"rgb", -1},                 {"", -1},
                 {"[", -1},                   {"]", -1},
                 {"Black", 0},                {"LightBlue", 0xE6D8AD},
                 {"salmon", 0x7280FA},        {"brown", 0x2A2AA5},
                 {"red ", -1},                {"rgbx12,13,14", 0x0E0D0C},
                 {"rgb(1,2,3,4)", 0x030201},  {"rgb(99999999999,0,0)", -1}};
    for (const Case& c : cases) EXPECT_EQ(rgbFromName(c.text), c.value) << c.text;
    EXPECT_EQ(rgbFromName(nullptr), -1);
    // A long text is read only up to its closing bracket.
    std::string longName = "rgb(1,2,3)" + std::string(500, 'x');
    EXPECT_EQ(rgbFromName(longName.c_str()), 0x030201);
    // The parser takes writable text, so these are arrays and not literals. It skips the first
    // character, whatever it is, and reads 7, 8 and 9.
    char triple[] = "x7 8 9)junk";
    EXPECT_EQ(rgbParseTriple(triple), 0x090807);
    char two[] = "(7 8)";
    EXPECT_EQ(rgbParseTriple(two), -1);
    char empty[] = "";
    EXPECT_EQ(rgbParseTriple(empty), -1);
}

TEST(Colours, NameListInOfferedOrder)
{
    LeakCheck leaks;
    GmHandle h = rgbNameList(',');
    ASSERT_TRUE(h);
    {
        GmLock<char> p(h);
        EXPECT_STREQ(p.get(),
                     "white,black,gray,lightgray,darkgray,red,pink,purple,magenta,darkblue,blue,"
                     "lightblue,cyan,darkgreen,green,lime,lightgreen,yellow,gold,orange,salmon,"
                     "brown,");
    }
    gmFree(h);
    MsgRecorder rec;
    // Lets the building of the list fail under way; what was allocated by then must be freed
    // again.
    gmFailAfter(3);
    EXPECT_EQ(rgbNameList('|'), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Colours, DamagedTextsAnswerAColourOrMinusOne)
{
    // The fixed seed repeats the same texts in each run, so a failure can be reproduced.
    Rng rng(0xC0105);
    GuardedBytes guard;
    const char* seeds[] = {"rgb(0,128,255)", "[red]", "RGB 1 2 3", "rgb(255, 255, 255)", "darkgray"};
    for (int round = 0; round < 1500; ++round) {
        size_t n = rng.below(501);
        Bytes b(n + 1);
        if (round % 2 == 0) {
            for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(rng.below(256));
        } else {
            const char* s = seeds[rng.below(5)];
            for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(s[i % strlen(s)]);
            // Up to three bytes become brackets, commas, blanks or an early end. The test of n
            // keeps an empty text from asking for a number below zero choices.
            for (int k = 0; k < 3 && n; ++k) b[rng.below(static_cast<uint32_t>(n))] =
                static_cast<uint8_t>("(), []\0"[rng.below(7)]);
        }
        b[n] = 0;
        const char* text = reinterpret_cast<const char*>(guard.place(b));
        int32_t v = rgbFromName(text);
        EXPECT_TRUE(v == -1 || (v >= 0 && v <= 0xFFFFFF)) << hexOf(b);
        // Placed afresh, so that the second parser starts from the same text in memory it may
        // write to.
        char* writable = reinterpret_cast<char*>(guard.place(b));
        v = rgbParseTriple(writable);
        EXPECT_TRUE(v == -1 || (v >= 0 && v <= 0xFFFFFF)) << hexOf(b);
    }
}
