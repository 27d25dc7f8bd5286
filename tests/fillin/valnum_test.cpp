// Numbers in value blocks and boxes: rounding half away from zero, cleaning
// typed numbers, rounding through a display format, decimal blocks, the
// entry check of numeric boxes, numbers stored into boxes and the numbers
// equations read.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "fillin/fiserror.h"
#include "fillin/ibentry.h"
#include "fillin/ibnumber.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Checks numbers both as bare value blocks and as the contents of boxes. The ValNumber tests build
// blocks directly and compare raw bytes or the values read back. The IbNumber tests need a window:
// SetUp makes a host and a page view, install() gives the view a box table, and boxes are then set
// or read by index or name. Errors stay with the view, so takeError() reads and clears them
// between steps, and an empty answer means that nothing was reported since the last call.
struct IbNumber : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        host = newHost();
        view = pageWindow(host, formWith(1));
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Formats go to the records in the order of specs; a box past the end of the format list keeps
    // what boxes() gave it. The list must not be longer than specs, because the loop does not
    // check.
    void install(std::initializer_list<BoxSpec> specs, std::initializer_list<int32_t> formats = {})
    {
        GmHandle b = boxes(specs);
        {
            GmLock<InputBoxRec> x(b);
            int i = 0;
            for (int32_t f : formats) x.get()[i++].format = f;
        }
        // The swap hands back the view's former table, which is freed here, so a test may call
        // install() a second time.
        gmFree(fisSwapPageTable(view, pageTable({{b, static_cast<int16_t>(specs.size())}})));
    }
    std::string takeError()
    {
        char text[512] = "";
        fisGetLastError(view, text, sizeof text);
        fisClearLastError(view);
        return text;
    }
    std::string hexAt(int16_t n) { return hexOf(blockBytes(ibGetValue(view, n))); }
};

// Builds a block by hand: length at 0, kind at 4, a word of 1 at 6, then the given bytes from 8
// on. This allows text without a NUL.
GmHandle decimalBlock(const Bytes& after)
{
    Bytes b(8, 0);
    put16(b, 4, kValDecimal);
    put16(b, 6, 1);
    b.insert(b.end(), after.begin(), after.end());
    // The length is written last because it counts the added bytes: "12.50" with its NUL gives 8 +
    // 6 = 14.
    put32(b, 0, static_cast<int32_t>(b.size()));
    return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
}

Bytes textBytes(const char* s, bool nul = true) { return Bytes(s, s + strlen(s) + (nul ? 1 : 0)); }
}  // namespace

// The hex is the whole block, low byte first: 08000000 is the length, 5B00 the kind, 0300 the
// value 3. Too large for the width is not an error: 70000 is 0x11170 and a short keeps 0x1170.
// Refusal starts beyond 64 bits, so 1e19 gives no block.
TEST(ValNumber, IntegersRoundHalfAwayFromZeroAndAreCutToTheirWidth)
{
    LeakCheck leaks;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int16_t kind;
        double v;
        const char* hex;   // "" none
    } cases[] = {
        {kValShort, 2.5, "080000005B000300"}, {kValShort, -2.5, "080000005B00FDFF"},
        {kValShort, -0.5, "080000005B00FFFF"}, {kValShort, -2.4, "080000005B00FEFF"},
        {kValShort, 0, "080000005B000000"},    {kValLong, 0.49, "0A0000005C0000000000"},
        {kValShort, 70000, "080000005B007011"}, {kValState, 1.5, "080000005B000200"},
        {kValLong, -70000.5, "0A0000005C008FEEFEFF"},
        // No integer holds these.
        {kValShort, nan, ""}, {kValLong, inf, ""}, {kValLong, -inf, ""}, {kValShort, 1e19, ""},
        {kValLong, -9.3e18, ""},
        {kValFloat, 1.5, "0A0000005D000000C03F"}, {kValText, 1, ""},
    };
    for (const auto& c : cases) {
        GmHandle b = valNewNumber(c.kind, c.v);
        EXPECT_EQ(c.hex, hexOf(blockBytes(b))) << c.kind << " " << c.v;
        gmFree(b);
    }
    EXPECT_EQ(0, leaks.delta());
}

// One symbol goes from each end and no more, which is why "$$5" keeps a dollar sign. A minus sign
// is not such a symbol, and a lone "%" leaves empty text.
TEST(ValNumber, TypedNumbersLoseOneSymbolAtEachEndAndTheirCommas)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{" #12,000 ", "12000"}, {"%", ""}, {"$$5", "$5"}, {"12%", "12"}, {"   ", ""},
                 {"~1,2,3~", "123"}, {"-4", "-4"}};
    for (const auto& c : cases) {
        char buf[32];
        snprintf(buf, sizeof buf, "%s", c.in);
        EXPECT_STREQ(c.out, valCleanNumberText(buf)) << c.in;
    }
}

TEST(ValNumber, RoundingGoesThroughTheDisplayFormat)
{
    const struct {
        double v;
        int32_t format;
        double want;
        bool changed;
    } cases[] = {
        {2.346, 3 | 2 << 8, 2.35, true}, {2.35, 3 | 2 << 8, 2.35, false}, {2.6, 1, 3, true},
        {1234.4, 6, 1234, true},         {1.006, 5 | 2 << 8, 1.01, true}, {2.346, 0, 2.35, true},
        // These formats never round.
        {2.346, 2, 2.346, false},        {2.346, 4 | 1 << 8, 2.346, false}, {2.346, 7, 2.346, false},
        {2.346, 13, 2.346, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails.
        bool changed = !c.changed;
        EXPECT_DOUBLE_EQ(c.want, valRoundToFormat(c.v, c.format, &changed)) << c.v << " " << c.format;
        EXPECT_EQ(c.changed, changed) << c.v << " " << c.format;
    }
}

// The result is more than success or failure: "12.50" answers 2, while "12" and "-3e2x" answer 1,
// the latter read up to its first unusable character. With 0 the value is also set to 0, which the
// starting -1 makes visible.
TEST(ValNumber, DecimalBlocksReadTheirTextUpToItsNul)
{
    LeakCheck leaks;
    const struct {
        Bytes after;
        double want;
        int result;
    } cases[] = {
        {textBytes("12.50"), 12.5, 2}, {textBytes("12"), 12, 1}, {textBytes(" -3e2x"), -300, 1},
        // No NUL inside the block: empty.
        {textBytes("12.50", false), 0, 0},
    };
    for (const auto& c : cases) {
        GmHandle b = decimalBlock(c.after);
        double v = -1;
        EXPECT_EQ(c.result, valGetDouble(b, &v)) << hexOf(c.after);
        EXPECT_DOUBLE_EQ(c.want, v) << hexOf(c.after);
        gmFree(b);
    }
    // Six bytes hold only the length and the kind, so the block ends before the word at 6 and
    // before any text. The reader has to answer 0 and still write the value.
    const Bytes six = fromHex("060000002902");
    GmHandle b = gmFromBytes(six.data(), 6);
    double v = -1;
    EXPECT_EQ(0, valGetDouble(b, &v));
    EXPECT_EQ(0, v);
    gmFree(b);
    // 35 characters fit the 44-byte block; 36 are refused.
    const std::string fits(35, '9');
    GmHandle d = valNewDecimal(fits.c_str());
    // 8 bytes of head, 35 characters and the NUL make 44.
    EXPECT_EQ(44, valLength(d));
    EXPECT_EQ(1, valGetDouble(d, &v));
    gmFree(d);
    EXPECT_EQ(nullptr, valNewDecimal((fits + "9").c_str()));
    EXPECT_EQ(0, leaks.delta());
}

TEST(ValNumber, ArithmeticKeepsTheBlockKind)
{
    LeakCheck leaks;
    GmHandle s = valNewShort(nullptr, 5);
    // 5 + 2.5 is 7.5, which a short stores as 8, so the fraction is lost at this step and not
    // carried into the next one.
    EXPECT_TRUE(valAddDouble(s, 2.5));
    EXPECT_EQ(8, valGetShort(s));
    EXPECT_TRUE(valNegate(s));
    EXPECT_EQ(-8, valGetShort(s));
    GmHandle d = valNewDouble(nullptr, 0.25);
    EXPECT_TRUE(valAddValue(d, s));
    EXPECT_DOUBLE_EQ(-7.75, valGetDoubleRaw(d));
    // A refused value leaves the block as it was, here at -8.
    EXPECT_FALSE(valSetDouble(s, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(-8, valGetShort(s));
    GmHandle t = textValue("x");
    // Adding to a text block answers true although the text stays unchanged; only the missing
    // block answers false.
    EXPECT_TRUE(valAddDouble(t, 1));
    EXPECT_EQ("x", textOf(t));
    EXPECT_FALSE(valAddDouble(nullptr, 1));
    GmHandle c = valConvert(s, kValLong);
    EXPECT_EQ("0A0000005C00F8FFFFFF", hexOf(blockBytes(c)));
    EXPECT_FALSE(valParseInto(c, 7, "1"));   // a 10-byte block holds no double
    // 14 bytes are the 6 of length and kind plus the 8 of a double, the least that type 7 needs.
    GmHandle p = gmReAlloc(nullptr, 14);
    EXPECT_TRUE(valParseInto(p, 7, " $1,234.5 "));
    EXPECT_DOUBLE_EQ(1234.5, valGetDoubleRaw(p));
    // Parsing as type 4 rewrites length and kind too: the block that held a double now reads as an
    // 8-byte short. "#-12,0" cleans to -120, which is 0xFF88.
    EXPECT_TRUE(valParseInto(p, 4, "#-12,0"));
    EXPECT_EQ("080000005B0088FF", hexOf(blockBytes(p)));
    EXPECT_FALSE(valParseInto(p, 3, "1"));
    gmFree(p);
    // One decimal makes -7.75 into -7.8, so text output rounds halves away from zero as well.
    GmHandle f = valFormatToText(d, 3 | 1 << 8);
    EXPECT_EQ("-7.8", textOf(f));
    for (GmHandle h : {s, d, t, c, f}) gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// The data type picks the message and the format decides how text is read. Under format 3 "12.00"
// passes as the integer 12 but "12.50" does not; under format 10 the point groups thousands and
// the comma marks decimals. Empty text is accepted for type 4, yet a lone "$" is refused for type
// 6.
TEST_F(IbNumber, EntryCheckByDataTypeAndFormat)
{
    install({{4, "X", nullptr}});
    const std::string longDigits(49, '1');
    // 36 characters, which is under 48 but one more than valNewDecimal takes in the test above.
    const std::string longDecimal = "1." + std::string(34, '5');
    const struct {
        int16_t type;
        int32_t format;
        std::string text;
        const char* cleaned;   // null: refused
        const char* message;
    } cases[] = {
        {4, 1, "12", "12", ""},         {4, 1, "1,234", "1234", ""},  {4, 1, "$12", "12", ""},
        {4, 1, "-7", "-7", ""},         {4, 1, "", "", ""},
        {4, 1, "12.5", nullptr, "Must be an integer"},
        {4, 3, "12.00", "12", ""},      {4, 3, "1,200.00", "1200", ""}, {4, 3, "12.50", nullptr, "Must be an integer"},
        {5, 1, "12.5", nullptr, "Must be a long integer"}, {110, 1, "x", nullptr, "Must be a long integer"},
        {7, 10, "1.234,5", "1234.5", ""}, {7, 5, "1,23,4", nullptr, "Must be a number"},
        {7, 5, "1,234.5", "1234.5", ""}, {6, 0, "2e3", "2e3", ""},
        {6, 3 | 1 << 24, "$2.5", "2.5", ""}, {6, 3 | 1 << 24, "$", nullptr, "Must be a number"},
        {6, 3 | 5 << 16, " 4% ", "4", ""},
        // Longer than the 48-character copy: refused, never judged by a part.
        {4, 1, longDigits, nullptr, "Must be an integer"},
        {111, 3, longDecimal, nullptr, "Must be a number"}, {112, 3, "1.5", "1.5", ""},
        {60, 0, "anything", "anything", ""}, {3, 0, "text", "text", ""},
    };
    for (const auto& c : cases) {
        // The "?" shows whether the call wrote its result, which matters where the expected text
        // is empty.
        char cleaned[kIbEntryCopyMax + 1] = "?";
        const bool ok = ibCheckEntryText(view, 0, c.text.c_str(), c.type, cleaned, c.format);
        EXPECT_EQ(c.cleaned != nullptr, ok) << c.type << " " << c.text;
        if (c.cleaned) EXPECT_STREQ(c.cleaned, cleaned) << c.type << " " << c.text;
        const std::string error = takeError();
        EXPECT_EQ(*c.message ? std::string("Location: X\r\n") + c.message : std::string(), error)
            << c.type << " " << c.text;
    }
    // A Double box with the comma for the point takes 1.234,5 as 1234.5.
    install({{7, "R", nullptr}}, {10});
    // The 8 counts the NUL: seven characters plus one.
    EXPECT_EQ(1, ibSetValueTextAt(view, 0, "1.234,5", 8));
    double v = 0;
    EXPECT_EQ(1, valGetDouble(ibGetValue(view, 0), &v));
    EXPECT_DOUBLE_EQ(1234.5, v);
}

// The answer is 1 when the box changed and 2 when it did not, be it an equal value, a box of the
// wrong type or an index with no box. Only the wrong type leaves a message.
TEST_F(IbNumber, ComputedNumbersStoredByDataType)
{
    install({{6, "F", nullptr}, {3, "T", textValue("t")}, {4, "S", shortValue(9)}, {7, "D", nullptr},
             {101, "St", nullptr}},
            {3 | 2 << 8, 0, 1, 3 | 1 << 8, 1});
    EXPECT_EQ(1, ibSetNumber(view, 0, 1.25));
    EXPECT_EQ("0A0000005D000000A03F", hexAt(0));
    // Floats compare as floats: 1.251 shows and stores as 1.25.
    EXPECT_EQ(2, ibSetNumber(view, 0, 1.251));
    EXPECT_EQ(1, ibSetNumber(view, 0, 1.26));
    EXPECT_EQ(2, ibSetNumber(view, 1, 5));
    EXPECT_EQ("t", textOf(ibGetValue(view, 1)));
    EXPECT_EQ("Location: T\r\nNon-numeric field in the wrong place.", takeError());
    EXPECT_EQ(1, ibSetNumber(view, 2, 2.5));
    EXPECT_EQ("080000005B000300", hexAt(2));
    // 3.4 rounds to the 3 already stored, so nothing changes.
    EXPECT_EQ(2, ibSetNumber(view, 2, 3.4));
    // No integer holds these: the box is emptied.
    EXPECT_EQ(1, ibSetNumber(view, 2, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(nullptr, ibGetValue(view, 2));
    // This number would empty the box too, but it is empty already, hence 2 and not 1.
    EXPECT_EQ(2, ibSetNumber(view, 2, 1e300));
    EXPECT_EQ(1, ibSetNumber(view, 3, 2.26));
    double v = 0;
    EXPECT_EQ(1, valGetDouble(ibGetValue(view, 3), &v));
    EXPECT_DOUBLE_EQ(2.3, v);
    EXPECT_EQ(2, ibSetNumber(view, 4, 1));
    EXPECT_EQ("Location: St\r\nNon-numeric field in the wrong place.", takeError());
    EXPECT_EQ(2, ibSetNumber(view, 9, 1));
}

// Code 0 is a number, -34 an empty box, -30 text inside a numeric box, -33 a box of text type and
// -32 no such box. Each failure here sets the value to 0, and only -30 and -33 leave a message.
// Names match without regard to case: "num" finds "Num".
TEST_F(IbNumber, EquationReadersAnswerTheirCodes)
{
    install({{4, "Empty", nullptr}, {7, "Txt", textValue("x")}, {3, "Name", textValue("y")}, {4, "Num", shortValue(5)}});
    const struct {
        const char* name;
        int code;
        double v;
        const char* error;
    } cases[] = {
        {"Empty", -34, 0, ""},
        {"Txt", -30, 0, "Location: Txt\r\nNon-numeric data in buffer"},
        {"Name", -33, 0, "Location: Name\r\nNon-numeric field referenced"},
        {"num", 0, 5, ""},
        {"Missing", -32, 0, ""},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(c.code, ibNumberByName(view, c.name, &v)) << c.name;
        EXPECT_EQ(c.v, v) << c.name;
        EXPECT_EQ(c.error, takeError()) << c.name;
    }
    double v = -1;
    EXPECT_EQ(0, ibNumberForEq(view, 3, &v));
    EXPECT_EQ(5, v);
    EXPECT_EQ(0, ibNumberOnPage(view, 3, &v));
    EXPECT_EQ(-32, ibNumberOnPage(view, 4, &v));
    GmHandle t = textValue("z");
    // The index 0 only names the box for the message, which is why the error below says "Empty"
    // although the text came from a loose block. The null block after it reports nothing and so
    // does not replace that message.
    EXPECT_EQ(-30, valNumberForEq(view, t, 0, &v));
    EXPECT_EQ(-34, valNumberForEq(view, nullptr, 0, &v));
    gmFree(t);
    EXPECT_EQ("Location: Empty\r\nNon-numeric data in buffer", takeError());
}
