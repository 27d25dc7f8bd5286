// Format commands over whole text objects and simple-text blocks, and the
// switch between horizontal and vertical text.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include "foundation/fnt.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txcolor.h"
#include "richtext/txtext.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/richtext/rttesthelp.h"

namespace {

// Runs the format commands on text objects and simple blocks and checks both places where a
// setting can live: the object's TxFormat and the codes embedded in its text. Tests build a string
// with Rt, wrap it with makeText, call a command and read the result through small helpers that
// lock the record and return copies. Where a test assigns a command's returned handle back to h,
// later calls go through that one. When codes are removed, the record's length and textLen must
// follow.
LOGFONTA fontOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return txFormatOf(r.get())->font;
}

bool noRotate(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return (r->flags & kObfNoRotate) != 0;
}

TxFormat formatOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return *txFormatOf(r.get());
}

// Returning 1 continues the enumeration and 0 stops it, so the first TrueType face that is not an
// '@' face wins.
int CALLBACK pickFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM arg)
{
    auto* want = reinterpret_cast<std::string*>(arg);
    if (!(type & TRUETYPE_FONTTYPE) || lf->lfFaceName[0] == '@') return 1;
    *want = lf->lfFaceName;
    return 0;
}

// An enumerated TrueType face ("Arial" is only a substitute under Wine).
std::string ttFace()
{
    std::string want;
    HDC dc = GetDC(nullptr);
    // The string stays empty until pickFace accepts a face, so it serves as the success test too.
    // The null family below then tries one font of each installed face; without a TrueType face
    // the result is empty.
    for (const char* f : {"Liberation Sans", "DejaVu Sans"}) {
        EnumFontsA(dc, f, pickFace, reinterpret_cast<LPARAM>(&want));
        if (!want.empty()) break;
    }
    if (want.empty()) EnumFontsA(dc, nullptr, pickFace, reinterpret_cast<LPARAM>(&want));
    ReleaseDC(nullptr, dc);
    return want;
}

TEST(TxAttr, BoldOverAllRemovesBoldOffCodes)
{
    LeakCheck leaks;
    GmHandle h = makeText(kRect, pitchFormat(), Rt().t("ab").code(kTxBoldOff).t("cd").code(kTxBoldOn).t("e").s());
    h = txSetAttr(nullptr, h, kTxBoldOn, true);
    EXPECT_EQ(0, countKind(h, kTxBoldOff));
    EXPECT_EQ(0, countKind(h, kTxBoldOn));
    EXPECT_EQ(700, fontOf(h).lfWeight);
    EXPECT_TRUE(txGetAttr(h, kTxBoldOn));
    EXPECT_EQ("abcde", visibleText(h));
    {
        GmLock<ObjRec> r(h);
        // The two removed codes leave the text shorter, and length must equal the size computed
        // anew from the content.
        EXPECT_EQ(r->length, txCalcSizeLocked(r.get()));
    }
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxAttr, GettingAnAttributeLooksForOffCodesBeforeCharacters)
{
    // The font is italic in all three cases. An off code counts when characters follow it: before
    // "c" it makes the answer false, at the very end it changes nothing.
    const struct {
        std::string text;
        bool italic;
    } cases[] = {
        {Rt().t("ab").code(kTxItalicOff).t("c").s(), false},
        {Rt().t("abc").code(kTxItalicOff).s(), true},
        {"abc", true},
    };
    for (const auto& c : cases) {
        TxFormat f = pitchFormat();
        f.font.lfItalic = 1;
        GmHandle h = makeText(kRect, f, c.text);
        EXPECT_EQ(c.italic, txGetAttr(h, kTxItalicOn));
        EXPECT_FALSE(txGetAttr(h, kTxBoldOn));
        EXPECT_FALSE(txGetAttr(h, kTxSubOn));
        gmFree(h);
    }
    EXPECT_FALSE(txGetAttr(nullptr, kTxItalicOn));
}

TEST(TxAttr, PlainKeepsSubAndSuperscript)
{
    TxFormat f = pitchFormat();
    f.font.lfWeight = 700;
    f.font.lfUnderline = 1;
    GmHandle h = makeText(kRect, f,
                          Rt().code(kTxBoldOn).code(kTxItalicOn).t("a").code(kTxUnderOff).code(kTxStrikeOn)
                              .code(kTxSubOn).t("b").code(kTxSupOn).t("c").s());
    h = txSetAttr(nullptr, h, kTxAttrPlain, true);
    // Walks the kinds by number from bold on to strikeout off, so the sub- and superscript kinds
    // must lie outside that range.
    for (int k = kTxBoldOn; k <= kTxStrikeOff; ++k) EXPECT_EQ(0, countKind(h, k)) << k;
    EXPECT_EQ(1, countKind(h, kTxSubOn));
    EXPECT_EQ(1, countKind(h, kTxSupOn));
    LOGFONTA lf = fontOf(h);
    EXPECT_EQ(400, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(0, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfStrikeOut);
    gmFree(h);
}

TEST(TxAttr, FontAndSizeRemoveTheirCodes)
{
    GmHandle h = makeText(kRect, pitchFormat(), Rt().i16(kTxHeight, -400).str(kTxFace, "X").t("ab").s());
    h = txSetSize(nullptr, h, -300);
    EXPECT_EQ(0, countKind(h, kTxHeight));
    // The size command leaves the face code alone; replacing the whole font is what drops it.
    EXPECT_EQ(1, countKind(h, kTxFace));
    EXPECT_EQ(-300, fontOf(h).lfHeight);
    LOGFONTA lf = plainState().font;
    h = txSetFont(nullptr, h, &lf);
    EXPECT_EQ(0, countKind(h, kTxFace));
    EXPECT_EQ(-240, fontOf(h).lfHeight);
    gmFree(h);
}

TEST(TxAttr, AlignmentOfVerticalTextKeepsTheSize)
{
    GmHandle h = makeText(kRect, pitchFormat(kTxfVertical), Rt().i16(kTxAlign, 0).t("ab").s());
    EXPECT_TRUE(txSetAlign(nullptr, h, 2));
    EXPECT_EQ(2, formatOf(h).align);
    {
        GmLock<ObjRec> r(h);
        // The code in the text is rewritten, not removed. Its payload starts 3 bytes in, after 27,
        // the length byte and the kind, and is copied out because it may be unaligned.
        const char* code = txFindKind(txTextOf(r.get()), kTxAlign);
        ASSERT_NE(nullptr, code);
        int16_t v;
        memcpy(&v, code + 3, 2);
        EXPECT_EQ(2, v);
    }
    PageRect r = rectOf(h);
    EXPECT_EQ(kRect.left, r.left);
    EXPECT_EQ(kRect.right, r.right);
    EXPECT_EQ(kRect.top, r.top);
    EXPECT_EQ(kRect.bottom, r.bottom);
    gmFree(h);
    // Horizontal text fits its height.
    h = makeText(kRect, pitchFormat(), "");
    // Two laid-out lines give the object a height to fit, so the bottom edge moves while the top
    // stays.
    storeLaidOut(h, linesOfHeight(2, 300));
    EXPECT_TRUE(txSetAlign(nullptr, h, 1));
    EXPECT_EQ(kRect.top, rectOf(h).top);
    EXPECT_NE(kRect.bottom, rectOf(h).bottom);
    gmFree(h);
}

TEST(TxAttr, SpacingSetsTheCodesLowByte)
{
    GmHandle h = makeText(kRect, pitchFormat(), Rt().i16(kTxSpacing, 0x0104).t("ab").s());
    EXPECT_TRUE(txSetSpacing(nullptr, h, 8));
    EXPECT_EQ(8, formatOf(h).lineSpacing);
    {
        GmLock<ObjRec> r(h);
        const char* code = txFindKind(txTextOf(r.get()), kTxSpacing);
        ASSERT_NE(nullptr, code);
        // 0x0104 is stored low byte first, as 04 01; setting 8 gives 08 01, and the high byte
        // survives.
        EXPECT_EQ(8, static_cast<unsigned char>(code[3]));
        EXPECT_EQ(1, static_cast<unsigned char>(code[4]));
    }
    gmFree(h);
}

TEST(TxAttr, ResetColourRemovesOneKind)
{
    for (int role : {kRoleBack, kRoleFill}) {
        GmHandle h = makeText(kRect, pitchFormat(), Rt().i32(kTxColor, 0xFF).i32(kTxBackColor, 0xFF00).t("ab").s());
        txResetColor(nullptr, h, 0, role);
        EXPECT_EQ(role == kRoleBack ? 1 : 0, countKind(h, kTxColor));
        EXPECT_EQ(role == kRoleBack ? 0 : 1, countKind(h, kTxBackColor));
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(r->length, txCalcSizeLocked(r.get()));
            // textLen counts payload bytes and the closing NUL. Two 9-byte colour codes and two
            // letters make 20 bytes; with one code gone the length is 11 and textLen 12.
            EXPECT_EQ(txstrlen(txTextOf(r.get())) + 1, txFormatOf(r.get())->textLen);
        }
        gmFree(h);
    }
}

TEST(TxAttr, FrameWrapAndVerticalFlags)
{
    GmHandle h = makeText(kRect, pitchFormat(kTxfFixed), "ab");
    // Text made with kTxfFixed still reads as fixed after the toggle; here the clear is what makes
    // the query false.
    txToggleFrameWrap(h);
    EXPECT_TRUE(txIsFixedFrame(h));
    txClearFrameWrap(h);
    EXPECT_FALSE(txIsFixedFrame(h));
    txSetFrameWrap(h);
    EXPECT_TRUE(txIsFixedFrame(h));
    {
        GmLock<ObjRec> r(h);
        // Gives the switch something to reset: vertical text gets rotation 0 and kObfNoRotate, and
        // its direction comes from the font's escapement, 2700 tenths of a degree.
        r->rotation = 450;
    }
    txSetVertical(h, true);
    EXPECT_TRUE(txIsVertical(h));
    EXPECT_TRUE(txIsAnyVertical(h));
    EXPECT_FALSE(txIsVertRightToLeft(h));
    EXPECT_EQ(2700, fontOf(h).lfEscapement);
    EXPECT_EQ(2700, fontOf(h).lfOrientation);
    EXPECT_TRUE(noRotate(h));
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(0, r->rotation);
    }
    txSetVertRightToLeft(h, true);
    EXPECT_TRUE(txIsVertRightToLeft(h));
    txSetVertical(h, false);
    EXPECT_FALSE(txIsVertical(h));
    EXPECT_EQ(0, fontOf(h).lfEscapement);
    EXPECT_FALSE(noRotate(h));
    gmFree(h);
    EXPECT_FALSE(txIsVerticalFace("Arial"));
    // The '@' alone does not make a face vertical.
    EXPECT_FALSE(txIsVerticalFace("@NoSuchFaceAnywhere"));
    EXPECT_FALSE(txIsVerticalFace(nullptr));
}

TEST(TxAttr, TurningHorizontalDropsTheAt)
{
    const std::string face = ttFace();
    ASSERT_FALSE(face.empty());
    TxFormat f = pitchFormat(kTxfVertical | kTxfRightToLeft, 0x2);
    strcpy(f.font.lfFaceName, ("@" + face).c_str());
    // The frame is 1000 wide and 3000 high. Turning swaps the two and keeps the top left corner,
    // which puts right at 4000 and bottom at 2000.
    GmHandle h = makeText({1000, 1000, 2000, 4000}, f, "");
    ASSERT_TRUE(txMakeHorizontal(nullptr, h));
    EXPECT_EQ(face, fontOf(h).lfFaceName);
    EXPECT_FALSE(txIsAnyVertical(h));
    EXPECT_EQ(0, formatOf(h).align);   // right to left and right-aligned
    PageRect r = rectOf(h);
    EXPECT_EQ(1000, r.left);
    EXPECT_EQ(1000, r.top);
    EXPECT_EQ(4000, r.right);
    EXPECT_EQ(2000, r.bottom);
    EXPECT_EQ(3000, storedSize(h, 0));
    EXPECT_EQ(1000, storedSize(h, 1));
    gmFree(h);
}

TEST(TxAttr, TurningVerticalWithoutAVerticalFace)
{
    MsgRecorder boxes;
    const std::string face = ttFace();
    TxFormat f = pitchFormat(0, 0x4);
    strcpy(f.font.lfFaceName, face.c_str());
    GmHandle h = makeText({1000, 1000, 4000, 2000}, f, "");
    const std::string at = "@" + face;
    // Which branch runs depends on the machine's fonts: with an '@' twin of the face the text
    // turns at once, otherwise another face would have to be chosen.
    if (fntFaceExists(nullptr, 0, at.c_str(), nullptr)) {
        // A vertical face of its own: the frame turns about its right edge.
        ASSERT_TRUE(txMakeVertical(nullptr, h));
        // 3000 by 1000 becomes 1000 by 3000 with right kept at 4000, so left is 4000 - 1000 = 3000
        // and bottom 1000 + 3000 = 4000.
        PageRect r = rectOf(h);
        EXPECT_EQ(4000, r.right);
        EXPECT_EQ(3000, r.left);
        EXPECT_EQ(1000, r.top);
        EXPECT_EQ(4000, r.bottom);
        EXPECT_EQ(0x6, formatOf(h).align);
    } else {
        DialogDriver d({dlgPress(IDCANCEL)});   // only used when some vertical face exists
        EXPECT_FALSE(txMakeVertical(nullptr, h));
        // No step run means that no dialog came up, and then the message box has to explain the
        // failure. With either outcome the object keeps its frame and face.
        if (d.stepsRun() == 0) {
            ASSERT_EQ(1u, boxes.count());
            EXPECT_EQ("Can not find any vertical font.  Dialog will be closed.", boxes.last().text);
        }
        EXPECT_FALSE(txIsAnyVertical(h));
        PageRect r = rectOf(h);
        EXPECT_EQ(4000, r.right);
        EXPECT_EQ(2000, r.bottom);
        EXPECT_EQ(face, fontOf(h).lfFaceName);
    }
    gmFree(h);
}

TEST(TxSimpleAttr, BlocksTakeAlignmentFramesAndAttributes)
{
    LeakCheck leaks;
    LOGFONTA lf = plainState().font;
    GmHandle h = txNewSimpleText(nullptr, &lf, 1, 3, 0x00500060);
    ASSERT_NE(nullptr, h);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(161, r->length);
        EXPECT_EQ(kObtLabel, r->type);
    }
    EXPECT_EQ(1, txGetSimpleAlign(h));
    int16_t style = 0;
    int32_t corner = 0;
    txGetSimpleFrame(h, &style, &corner);
    EXPECT_EQ(3, style);
    EXPECT_EQ(0x00500060, corner);
    txSetSimpleFrame(h, 4, 7);
    txGetSimpleFrame(h, &style, &corner);
    EXPECT_EQ(4, style);
    EXPECT_EQ(7, corner);
    GmHandle same = txSetSimpleText(h, Rt().i16(kTxAlign, 2).t("ab").code(kTxBoldOff).t("c").s().c_str());
    ASSERT_EQ(h, same);
    h = txSetSimpleAlign(h, 2);
    EXPECT_EQ(2, txGetSimpleAlign(h));
    GmHandle t = txGetSimpleText(h);
    {
        GmLock<char> p(t);
        // Unlike txSetAlign, which rewrites the code, a simple block ends up without its alignment
        // code; the bold code stays.
        EXPECT_EQ(nullptr, txFindKind(p.get(), kTxAlign));
        EXPECT_NE(nullptr, txFindKind(p.get(), kTxBoldOff));
    }
    // The returned text is a handle of its own that the caller frees; the leak count at the end
    // includes it.
    gmFree(t);
    EXPECT_FALSE(txGetSimpleAttr(h, kTxBoldOn));
    h = txSetSimpleAttr(nullptr, h, kTxBoldOn, true);
    EXPECT_TRUE(txGetSimpleAttr(h, kTxBoldOn));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
