// Code primitives and the string library over strings built byte by byte.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Checks the primitives that walk strings in which characters are mixed with binary codes. A code
// is the byte 27, a length L, a kind, the payload, L again and 28; an object has 29 and 30 at its
// ends, and L is the total size minus 2. The second L lets a scan step over a code backwards.
// Payloads may hold zeros, returns or marker bytes, so the functions must step by L instead of
// testing single bytes. Rt builds most of the strings, and the expected offsets follow from these
// sizes.
TEST(TxCode, PayloadBytesNeverEndOrSplitTheString)
{
    // A colour whose bytes are 0, 27, 28, 0 and an int16 of 13.
    Rt r;
    // "a" is at 0, the colour code takes 9 bytes from 1, the int16 code 7 bytes from 10, and "b"
    // lands at 17, so the length is 18.
    r.t("a").i32(50, 0x001C1B00u).i16(13, 13).t("b");
    const char* s = r.s().c_str();
    EXPECT_EQ(18, txstrlen(s));
    EXPECT_EQ(18, txCheckText(s, static_cast<int32_t>(r.s().size() + 1)));
    EXPECT_EQ(nullptr, txstrchr(s, 13));
    EXPECT_EQ(s + 17, txstrchr(s, 'b'));
    EXPECT_EQ(s + 1, txFindCode(s));
    EXPECT_EQ(s + 10, txFindKind(s, 13));
    int32_t n1 = 0, n2 = 0;
    EXPECT_EQ(nullptr, txNextLine(s, &n1, &n2));
    EXPECT_EQ(18, n1);
    EXPECT_EQ(18, n2);
    EXPECT_EQ(1, txLineCount(s));
    EXPECT_EQ(2, txCharCountAll(s));
}

TEST(TxCode, WritersGiveTheLengthsOfTheFormat)
{
    char buf[300];
    memset(buf, 0x55, sizeof buf);
    EXPECT_EQ(11, txPutFaceCode(buf, "Arial"));
    EXPECT_EQ(9, buf[1]);
    EXPECT_EQ(14, buf[2]);
    EXPECT_EQ(0, memcmp(buf + 3, "Arial\0\x09\x1C", 8));
    EXPECT_EQ(11, txCodeSize(14, "Arial"));

    // The first int16 is the number of stops: 3 gives a payload of 8 bytes and a code of 13. A
    // count of 0 writes nothing, which the 0x55 filling shows below.
    int16_t tabs[] = {3, 720, 1440, 2160};
    EXPECT_EQ(13, txCodeSize(73, tabs));
    EXPECT_EQ(13, txPutCode(buf, 73, tabs));
    EXPECT_EQ(11, buf[1]);
    EXPECT_EQ(11, buf[11]);
    EXPECT_EQ(28, buf[12]);

    int16_t none[] = {0};
    memset(buf, 0x55, sizeof buf);
    EXPECT_EQ(0, txCodeSize(73, none));
    EXPECT_EQ(0, txPutCode(buf, 73, none));
    EXPECT_EQ(0x55, buf[0]);

    // A flag code takes 5 bytes, one with an int16 7 and one with an int32 9.
    struct { int kind; int32_t size; } sizes[] = {
        {1, 5}, {12, 5}, {13, 7}, {45, 7}, {180, 7}, {42, 9}, {50, 9}, {63, 9}, {72, 9},
        {40, 0}, {75, 0}, {100, 0}, {101, 0}, {67, 0}, {116, 0}, {200, 0}};
    int32_t payload = 0;
    for (const auto& c : sizes) EXPECT_EQ(c.size, txCodeSize(c.kind, &payload)) << c.kind;
    for (int kind : {40, 75, 100, 101, 150}) EXPECT_EQ(0, txPutCode(buf, kind, &payload)) << kind;
    // txPutCode writes kind 116 although txCodeSize reports 0 for it, so its room cannot be taken
    // from txCodeSize.
    EXPECT_EQ(5, txPutCode(buf, 116, &payload));   // caret mark: a flag code
    int32_t rect[4] = {1, 2, 3, 4};
    EXPECT_EQ(21, txPutCode(buf, 66, rect));
    EXPECT_EQ(2, txPairKind(1));
    EXPECT_EQ(113, txPairKind(114));
    EXPECT_EQ(0, txPairKind(13));
}

TEST(TxCode, RemovingCodesKeepsTextAndObjects)
{
    std::string b = Rt().t("a").code(1).t("b").buf();
    EXPECT_EQ(2, txRemoveCodes(&b[0], 0));
    EXPECT_EQ("ab", zstr(b.c_str()));

    Rt withObj;
    withObj.t("a").code(1).obj(1, Rt::le(3, 2)).t("b");
    b = withObj.buf();
    EXPECT_EQ(9, txRemoveCodes(&b[0], 0));
    EXPECT_EQ(Rt().t("a").obj(1, Rt::le(3, 2)).t("b").s(), rt(b));

    // Font codes go, paragraph codes stay; line counts follow.
    Rt laid;
    laid.lineInfo(99).t("x").code(1).i16(45, 1).t("y");
    b = laid.buf();
    EXPECT_EQ(13 + 1 + 7 + 1, txRemoveFontCodes(&b[0]));
    TxLineInfo li;
    memcpy(&li, b.data(), 13);
    // The count covers the bytes after the line-info code: 1 for x, 7 for the paragraph code and 1
    // for y.
    EXPECT_EQ(9, li.n);
    // The two values differ in the low byte alone: 0 there counts as justified, 1 does not.
    EXPECT_TRUE(txHasJustify(Rt().i16(45, 0x100).s().c_str()));
    EXPECT_FALSE(txHasJustify(Rt().i16(45, 0x101).s().c_str()));
    EXPECT_TRUE(txHasFontCodes(Rt().t("a").i16(62, 4).s().c_str()));
    EXPECT_FALSE(txHasFontCodes(Rt().t("a").code(47).s().c_str()));
}

// A match's end is exclusive and takes in the codes between its characters: a, 5 code bytes and b
// run from 0 to 7. In "aaab" the search has to start again one character on after failing at 0. An
// empty search text finds nothing.
TEST(TxCode, SearchSpansCodesButNotObjects)
{
    struct Case { std::string s; const char* text; bool fold; int found; int32_t start, end; } cases[] = {
        {Rt().t("a").code(1).t("b").s(), "ab", false, 1, 0, 7},
        {Rt().t("a").obj(1, Rt::le(3, 2)).t("b").s(), "ab", false, 0, 0, 0},
        {"aaab", "aab", false, 1, 1, 4},
        {"xAbC", "abc", true, 1, 1, 4},
        {"xAbC", "abc", false, 0, 0, 0},
        {"abc", "", false, 0, 0, 0},
        {"ab", "abc", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t start = -9, end = -9;
        int found = c.fold ? txstristr(c.s.c_str(), c.text, &start, &end) : txstrstr(c.s.c_str(), c.text, &start, &end);
        EXPECT_EQ(c.found, found) << c.text;
        if (found) {
            EXPECT_EQ(c.start, start) << c.text;
            EXPECT_EQ(c.end, end) << c.text;
        }
    }
}

TEST(TxCode, LinesSplitAtReturnsAndLineInfoCodes)
{
    int32_t n1, n2;
    const char* s = "abc\r\nd";
    const char* next = txNextLine(s, &n1, &n2);
    EXPECT_EQ(3, n1);
    // n1 stops before the return and n2 counts it, while the next line starts at 5 because the
    // line feed is skipped too.
    EXPECT_EQ(4, n2);
    EXPECT_EQ(s + 5, next);
    struct { const char* s; int32_t lines; } counts[] = {{"abc\r\nd", 2}, {"abc\r", 1}, {"", 0}, {"a\nb\nc", 3}};
    for (const auto& c : counts) EXPECT_EQ(c.lines, txLineCount(c.s)) << c.s;

    // A line-info line runs its count; a damaged count stops at the NUL.
    std::string laid = Rt().lineInfo(3).t("ab\r").lineInfo(2).t("cd").s();
    // 13 bytes of line info and the 3 counted bytes, return included, end the line at 16. In the
    // damaged string below, 13 + 2 bytes reach the NUL at 15.
    next = txNextLine(laid.c_str(), &n1, &n2);
    EXPECT_EQ(16, n1);
    EXPECT_EQ(laid.c_str() + 16, next);
    EXPECT_EQ(2, txLineCount(laid.c_str()));
    std::string damaged = Rt().lineInfo(30000).t("ab").s();
    EXPECT_EQ(nullptr, txNextLine(damaged.c_str(), &n1, &n2));
    EXPECT_EQ(15, n1);
}

TEST(TxCode, CheckAcceptsWellFormedTextOnly)
{
    // Accepted text gives its length in bytes, refused text -1. Of the strings spelled out in hex,
    // the first has an L of 7, which claims 9 bytes where 5 are left before the NUL.
    struct Case { std::string s; int32_t expect; } cases[] = {
        {Rt().t("ab\t\r\n").byte(5).s(), 6},
        {Rt().t("a").code(1).str(14, "Arial").s(), 1 + 5 + 11},
        {Rt().t("a").byte(1).s(), -1},
        {Rt().t("a").code(96).s(), -1},
        {Rt().t("a").obj(4).s(), -1},
        {Rt().t("a").byte(6).s(), -1},
        {Rt().t("a").i16(80, 100).s(), -1},                                 // not a stored kind
        {Rt().t("a").code(50, "xy").s(), -1},                               // colour without its 4 bytes
        {Rt().t("a").code(14, "Arial").s(), -1},                            // face without its NUL
        {Rt().t("a").obj(1, Rt::le(2, 2)).s(), 8},
        {Rt().t("a").byte(0x82).s(), 2},                                    // lead byte before the NUL
        {std::string("a\x1B\x07\x32\x01\x02", 6), -1},                      // runs past the NUL
        {std::string("a\x1B\x03\x01\x04\x1C", 6), -1},                      // trailing L differs
        {std::string("a\x1B\x03\x01\x03\x1D", 6), -1},                      // closing byte not 28
        {std::string("a\x1D\x03\x02\x03\x1C", 6), -1},                      // object closed by 28
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const std::string& s = cases[i].s;
        EXPECT_EQ(cases[i].expect, txCheckText(s.c_str(), static_cast<int32_t>(s.size() + 1))) << i;
    }
    // -3 stands for a kind that is not accepted and -2 for a wrong closing byte; txCheckText turns
    // both into -1.
    EXPECT_EQ(-3, txCheckCode(Rt().code(96).s().c_str()));
    EXPECT_EQ(-3, txCheckObjCode(Rt().obj(4).s().c_str()));
    EXPECT_EQ(-2, txCheckObjCode("\x1D\x03\x02\x03\x1C"));
    // Room ends before the NUL: refused.
    EXPECT_EQ(-1, txCheckText("abc", 3));
}

TEST(TxCode, CharactersAndTruncation)
{
    char s[] = "abc";
    EXPECT_FALSE(txTruncate(s, 3));
    EXPECT_STREQ("abc", s);
    EXPECT_TRUE(txTruncate(s, 1));
    EXPECT_STREQ("a", s);

    // The code fills 0 to 4, x is at 5, the object covers 6 to 12 and y is at 13. txCharAt passes
    // over the object; txCharCount includes it when its flag is true.
    std::string b = Rt().code(1).t("x").obj(1, Rt::le(2, 2)).t("y").s();
    EXPECT_EQ(b.c_str() + 5, txCharAt(b.c_str(), 0));
    EXPECT_EQ(b.c_str() + 13, txCharAt(b.c_str(), 1));
    EXPECT_EQ(2, txCharCount(b.c_str(), false));
    EXPECT_EQ(3, txCharCount(b.c_str(), true));
    EXPECT_TRUE(txHasText(Rt().obj(2).s().c_str(), true));
    EXPECT_FALSE(txHasText(Rt().obj(2).code(1).s().c_str(), false));

    // A code run followed by an object code is one step.
    std::string runObj = Rt().t("a").code(1).code(3).obj(1, Rt::le(2, 2)).t("b").s();
    // The codes start at 1 and 6, the object at 11, and b is at 18. txNextPos from 1 takes codes
    // and object together, while txSkipCodes stops in front of the object.
    EXPECT_EQ(18, txNextPos(runObj.c_str(), 1));
    EXPECT_EQ(1, txNextPos(runObj.c_str(), 0));
    EXPECT_EQ(11, txSkipCodes(runObj.c_str(), 1));
    EXPECT_EQ(0, txSkipCodesBack(runObj.c_str(), 10));
    EXPECT_EQ(-1, txSkipCodesBack(Rt().code(1).s().c_str(), 4));
    EXPECT_EQ(1, txstrdecrindex(runObj.c_str(), 18) - 10);   // the object's first byte
    EXPECT_EQ(0, txstrdecrindex(runObj.c_str(), 11));
}

TEST(TxCode, BackwardScansNeverLookAtPositionZero)
{
    // The 'x' at index 0 is not found, so -1 does not prove a character absent.
    EXPECT_EQ(-1, txstrrevpbrk("xab", 2, "x"));
    EXPECT_EQ(2, txstrrevpbrk("xax", 2, "x"));
    std::string s = Rt().t("ab").code(1).t("c").s();
    EXPECT_EQ(1, txstrrevpbrk(s.c_str(), 7, "b"));
    EXPECT_EQ(s.c_str() + 1, txstrchrrev(s.c_str(), 7, 'b'));
    EXPECT_EQ(nullptr, txstrchrrev(s.c_str(), 7, 'z'));
    EXPECT_EQ(1, txstrchrskiprev(Rt().t("xab").code(1).t("bb").s().c_str(), 9, 'b'));
    // Here 0 is the stop at the start and not a hit: the byte there is 'b' as well.
    EXPECT_EQ(0, txstrchrskiprev("bbb", 2, 'b'));
}

TEST(TxCode, BrokenCodesMetBackwardsAreReported)
{
    // A 28 whose trailing L points at a byte that is not 27.
    const char broken[] = "ab\x03\x1C" "c";
    // The literal is split because the hex escape would otherwise take the c as another digit.
    const char brokenObj[] = "ab\x03\x1E" "c";
    MsgRecorder rec;
    EXPECT_EQ(-2, txstrchrskiprev(broken, 3, 'z'));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Error (Code=STRCHRSKIPREV)", rec.last().text);
    EXPECT_EQ(-2, txstrdecrindex(broken, 4));
    EXPECT_EQ("Error (Code=STRDECRINDEX1)", rec.last().text);
    EXPECT_EQ(-2, txstrdecrindex(brokenObj, 4));
    EXPECT_EQ("Error (Code=STRDECRINDEX2)", rec.last().text);
    // Return values for damage differ: this function gives the start of the string, the two above
    // -2, and txstrrevpbrk the same -1 as for no match, where the message is what tells them
    // apart.
    EXPECT_EQ(broken, txstrchrrev(broken, 3, 'a'));
    EXPECT_EQ("Error (STRCHRREV)", rec.last().text);
    EXPECT_EQ(-1, txstrrevpbrk(broken, 3, "a"));
    EXPECT_EQ("Error in txstrrevpbrk.", rec.last().text);
    EXPECT_EQ(5u, rec.count());
}

TEST(TxCode, RemoveByteAndCaseKeepCodes)
{
    // The 'x' inside the face code is payload and stays.
    std::string b = Rt().t("axb").str(14, "x").t("x").buf();
    txstrremove(&b[0], 'x');
    EXPECT_EQ(Rt().t("ab").str(14, "x").s(), rt(b));

    // Without memory the string stays as it was.
    std::string keep = Rt().t("axb").buf();
    {
        MsgRecorder rec;
        // Makes the allocation inside txstrremove fail; the call with 0 turns that off before
        // anything else allocates.
        gmFailAfter(1);
        txstrremove(&keep[0], 'x');
        gmFailAfter(0);
        EXPECT_EQ(1u, rec.count());
    }
    EXPECT_EQ("axb", zstr(keep.c_str()));

    std::string c = Rt().t("ab").str(14, "ab").t("cd").buf();
    txstrupr(&c[0]);
    EXPECT_EQ(Rt().t("AB").str(14, "ab").t("CD").s(), rt(c));

    // Shift-JIS: the trail byte 0x61 ('a') of 0x82 0x61 is never changed.
    char dbcs[] = "a\x82" "ab";
    txstrupr(dbcs, 932);
    EXPECT_STREQ("A\x82" "aB", dbcs);

    char words[] = "hello  WORLD\tx";
    // Letters after the first of a word are lowered, and a tab separates words just as a space
    // does.
    txstrcapwords(words);
    EXPECT_STREQ("Hello  World\tX", words);
    EXPECT_EQ(nullptr, txNextWord("abc"));
    const char two[] = "ab  cd";
    EXPECT_EQ(two + 4, txNextWord(two));
}

TEST(TxCode, LeadBytesNeedACharacterAfterThem)
{
    EXPECT_TRUE(txIsLeadByte(932, "\x82\x61"));
    EXPECT_FALSE(txIsLeadByte(932, "\x82"));
    // 27 opens a code, so a lead byte in front of it must not swallow it as a trail byte.
    EXPECT_FALSE(txIsLeadByte(932, "\x82\x1B"));
    EXPECT_FALSE(txIsLeadByte(932, "a"));
    // A lead byte just before the NUL is one character.
    EXPECT_EQ(2, txNextCharPos("a\x82", 1, 932));
    EXPECT_EQ(3, txNextCharPos("a\x82\x61", 1, 932));
}

TEST(TxCode, LineCountsFollowTheText)
{
    std::string b = Rt().lineInfo(99).t("ab\r").lineInfo(7).t("cd").buf();
    // The return belongs to the first line, so 99 becomes 3, and the second line-info code starts
    // at 13 + 3 = 16.
    txFixLineCounts(&b[0]);
    TxLineInfo a, c;
    memcpy(&a, b.data(), 13);
    memcpy(&c, b.data() + 16, 13);
    EXPECT_EQ(3, a.n);
    EXPECT_EQ(2, c.n);
    char out[13];
    memset(out, 0x77, sizeof out);
    txPutLineInfo(out, 5);
    // Kind 100, which txPutCode refuses, has this writer of its own. It stores the count 5 and
    // leaves the six bytes after it alone, as the 0x77 filling shows.
    EXPECT_EQ(0, memcmp(out, "\x1B\x0B\x64\x05\x00\x77\x77\x77\x77\x77\x77\x0B\x1C", 13));
}

} // namespace

namespace {

TEST(TxCode, ACloseByteAtTheStartIsBroken)
{
    MsgRecorder rec;
    const char s[] = "\x1C" "ab";
    // With the closing byte at index 0 there is no room in front for a length or an opening byte.
    // The answer is -2 for broken, not the -1 given when only whole codes precede.
    EXPECT_EQ(-2, txSkipCodesBack(s, 0));
    EXPECT_EQ(s, txstrchrrev(s, 0, 'z'));
    EXPECT_EQ("Error (STRCHRREV)", rec.last().text);
    EXPECT_EQ(-2, txstrchrskiprev(s, 0, 'z'));
    EXPECT_EQ("Error (Code=STRCHRSKIPREV)", rec.last().text);
}

} // namespace
