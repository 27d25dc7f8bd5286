// Inserting an image code into the open edit, refitting a pasted one-line
// text to its width, and the character boxes of fitted text.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include "editor/txedit.h"
#include "editor/txeditins.h"
#include "editor/txeditpos.h"
#include "editor/tximageins.h"
#include "foundation/bmp.h"
#include "foundation/fldlg.h"
#include "foundation/gm.h"
#include "model/objgeom.h"
#include "richtext/txglyph.h"
#include "richtext/tximage.h"
#include "richtext/txresize.h"
#include "richtext/txtext.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/richtext/rtbuild.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/testbmp.h"

namespace {

// Tests picture insertion into a one-line edit, then the fitting of text to its width, the
// per-character boxes and the growing glyph array behind them. The insertion tests share globals
// with a queued dialog step, which reads the answer and the cancel flag when the link dialog
// opens, so both must be set before txInsertImage is called. The inserted code is then checked
// byte by byte, with rd32 copying its 32-bit fields out because they lie at odd offsets. The other
// tests need no open edit and free the handles they get.
int32_t rd32(const char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

std::string g_imageInsAnswer;
bool g_cancel;
int g_imageInsAsked;

std::string g_shown;

// Answers every Image File Link dialog as a user would: the name it shows
// noted, the answer typed, then OK (or Cancel).
DlgStep answerLink()
{
    return DlgStep()
        .run([](HWND dlg) {
            char shown[kFlPathMax] = "";
            GetDlgItemTextA(dlg, 101, shown, kFlPathMax);
            g_shown = shown;
            ++g_imageInsAsked;
            SetDlgItemTextA(dlg, 101, g_imageInsAnswer.c_str());
            // Posted, not sent, so this step returns before the dialog starts to close.
            PostMessageA(dlg, WM_COMMAND, g_cancel ? IDCANCEL : IDOK, 0);
        })
        .press(0);
}

// An open edit of one line "ab", the caret between a and b, 2880 wide.
struct OpenEdit : testing::Test {
    MsgRecorder rec;
    GmHandle line = nullptr;
    std::unique_ptr<DialogDriver> links;
    void SetUp() override
    {
        TxFmtState st = plainState();
        line = txNewLine("ab", 2, &st);
        ASSERT_NE(nullptr, line);
        // The line goes into the editor's list, so TearDown frees it through txFreeLines and not
        // by its handle.
        txSetLineList(line);
        txSetCaret(line, 1);
        txSetEditWidth(2880);
        // The modified mark and the undo step are cleared last, so whatever a test finds there
        // comes from the insertion.
        txClearModified();
        txDropUndo();
        g_cancel = false;
        g_imageInsAsked = 0;
        // Several copies are queued because a test may open the dialog more than once, as the loop
        // over the bad files does.
        links.reset(new DialogDriver(std::vector<DlgStep>(8, answerLink())));
    }
    void TearDown() override
    {
        // The driver goes first, so it no longer answers dialogs while the edit is taken down.
        links.reset();
        txFreeLines();
        txDropUndo();
        txClearModified();
    }
    std::string bytes()
    {
        GmLock<TxLine> l(line);
        const char* s = txLineBytes(l.get());
        // An image code holds zero bytes, for instance in its 32-bit width of 2880, so plain
        // strlen would stop inside it. txstrlen counts the code whole.
        return std::string(s, static_cast<size_t>(txstrlen(s)));
    }
};

TEST_F(OpenEdit, InsertedPictureIsNarrowedToTheTextWidthAndTakesTheCaret)
{
    // At 96 per inch a pixel is 15 units, so 1000 pixels would be 15000 wide, far over the edit's
    // 2880.
    g_imageInsAnswer = writeTestBmp("txins.bmp", 1000, 64, 0xFFFFFF);
    ASSERT_TRUE(txInsertImage(nullptr));
    EXPECT_EQ(1, g_imageInsAsked);
    // The code is the name plus 34 bytes: 31 before it and three after, the first of them the zero
    // that ends the name.
    const int32_t n = static_cast<int32_t>(g_imageInsAnswer.size()) + 34;
    std::string s = bytes();
    ASSERT_EQ(static_cast<size_t>(n) + 2, s.size());
    EXPECT_EQ('a', s[0]);
    EXPECT_EQ('b', s[n + 1]);
    const char* code = s.c_str() + 1;
    EXPECT_EQ(29, static_cast<unsigned char>(code[0]));
    EXPECT_EQ(3, code[2]);
    EXPECT_EQ(g_imageInsAnswer, std::string(code + 31));
    // The width is at 19 and the height at 23. Only the width is cut to fit; the height keeps its
    // 64 x 15 = 960.
    EXPECT_EQ(2880, rd32(code + 19));
    EXPECT_EQ(960, rd32(code + 23));   // 64 pixels at 96 per inch, unchanged
    // The caret was at 1 and moves past the whole code, while the undo step remembers the old
    // place.
    EXPECT_EQ(1 + n, txCaretIndex());
    EXPECT_EQ(kTxUndoTyping, txUndoKind());
    EXPECT_EQ(1, txUndoCaret());
    EXPECT_TRUE(txIsModified());
    EXPECT_EQ(0u, rec.count());
    DeleteFileA(g_imageInsAnswer.c_str());
}

TEST_F(OpenEdit, NothingIsInsertedOnCancelOrForABadFile)
{
    struct Case { const char* what; bool cancel; std::string name; const char* text; };
    const std::string missing = tempPath("txinsgone.bmp");
    DeleteFileA(missing.c_str());
    // With 221 letters and the extension the name alone is 225 characters, before the folder is
    // added.
    const std::string longName = tempPath("") + std::string(221, 'n') + ".bmp";
    const Case cases[] = {
        {"cancel", true, "", nullptr},
        {"missing", false, missing, nullptr},
        {"too long", false, longName, "Image file name too long.  Can not insert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        g_cancel = c.cancel;
        g_imageInsAnswer = c.name;
        // Counting starts after the inputs are set, so a refused insertion has to give back
        // whatever it took.
        LeakCheck leaks;
        EXPECT_FALSE(txInsertImage(nullptr));
        EXPECT_EQ("ab", bytes());
        EXPECT_EQ(1, txCaretIndex());
        EXPECT_FALSE(txIsModified());
        EXPECT_EQ(0, txUndoKind());
        if (c.cancel) {
            EXPECT_EQ(0u, rec.count());
        }
        // A missing file is kept only after the link dialog's question.
        if (!c.cancel) {
            // The link dialog's question comes first and the reason for refusing second, so
            // keeping the name there does not get the picture inserted.
            ASSERT_EQ(2u, rec.count());
            EXPECT_EQ("Can not find \r\n" + c.name + "\r\nSave it anyway?", rec.boxes()[0].text);
        }
        if (c.text) EXPECT_EQ(c.text, rec.last().text);
        if (!c.cancel && !c.text) {
            EXPECT_EQ("Image File Error\nImaging error (2)\n" + missing + "\nFile does not exist", rec.last().text);
        }
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(OpenEdit, UnwrappedEditWidensToTheLongerLine)
{
    // The width starts below the picture's own 300 units, so the check can pass only if the edit
    // widens.
    txSetEditWidth(100);
    g_imageInsAnswer = writeTestBmp("txinsw.bmp", 20, 10, 0xFFFFFF);   // 300 x 150 units, margins 40
    ASSERT_TRUE(txInsertImage(nullptr));
    // The picture alone takes 300 + 2 x 40 across; the line is wider still.
    EXPECT_GT(txEditWidth(), 380);
    DeleteFileA(g_imageInsAnswer.c_str());
}

TEST(TxFitWidth, PastedTextTakesItsNaturalWidthPlusTheExtra)
{
    LeakCheck leaks;
    struct Case { int32_t flags; int16_t extra; int32_t right; int32_t wrapAfter; };
    // "hello" at 100 units a character is 500 wide (borders add to it).
    const Case cases[] = {
        {0, 4, -1, 0},                        // free text: wrap stays off
        {kTxfWrap, 0, -1, 0},                 // wrap alone is not a fixed frame
        {kTxfFixed | kTxfWrap, 4, -1, kTxfWrap},
        {kTxfFixed | kTxfWrap, 0, -1, kTxfWrap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags * 100 + c.extra);
        PageRect rc = {1000, 1000, 4000, 1500};
        GmHandle h = makeText(rc, pitchFormat(c.flags), "hello");
        ASSERT_NE(nullptr, h);
        // The same text without flags or extra gives the natural width to compare with.
        GmHandle natural = makeText(rc, pitchFormat(0), "hello");
        natural = txFitWidth(natural, 0);
        const PageRect nat = rectOf(natural);
        // The returned handle replaces the old one, and it is the one freed at the end.
        h = txFitWidth(h, c.extra);
        PageRect got = rectOf(h);
        EXPECT_EQ(1000, got.left);
        // The extra counts in steps of 20 units: 4 puts the right edge at 1500 + 80 = 1580.
        EXPECT_EQ(1500 + c.extra * 20, got.right);
        EXPECT_EQ(1500, nat.right);   // 5 characters of 100 from 1000
        {
            GmLock<ObjRec> r(h);
            // The wrap flag survives only together with the fixed flag; alone, as in the second
            // row, it is cleared.
            EXPECT_EQ(c.wrapAfter, txFormatOf(r.get())->flags & kTxfWrap);
        }
        gmFree(natural);
        gmFree(h);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxCharBoxes, OneBoxPerCharacterCodesAppliedObjectsWithoutBoxes)
{
    DibCanvas c(200, 200);
    TxFmtState st = plainState();
    // A fixed pitch makes each box 300 wide whatever the font, so the widths can be checked
    // exactly.
    st.fixedPitch = 300;
    char sym[8];
    txPutSymbolCode(sym, 1);
    std::string text = Rt().t("a").i16(kTxHeight, -480).t("b").s() + std::string(sym, 7) + "c\td";
    LeakCheck leaks;
    int32_t n = 0;
    GmHandle g = txCharBoxes(c.dc(), text.c_str(), static_cast<int32_t>(text.size()), &st, &n);
    ASSERT_NE(nullptr, g);
    ASSERT_EQ(4, n);
    {
        GmLock<TxGlyph> a(g);
        // The height code fills 1 to 7, so b is at 8. The symbol takes 9 to 15, c is at 16, the
        // tab at 17 and d at 18; codes, symbol and tab get no box.
        const int32_t offsets[] = {0, 8, 16, 18};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(offsets[i], a.get()[i].offset);
            EXPECT_EQ(1, a.get()[i].length);
            // Each box starts at its own 0; positions along the line are not added up here.
            EXPECT_EQ(0, a.get()[i].left);
            EXPECT_EQ(0, a.get()[i].top);
            EXPECT_EQ(300, a.get()[i].right);
            EXPECT_EQ(0, a.get()[i].angle);
            EXPECT_EQ(0, a.get()[i].x);
        }
        // The height code doubles the font from b on.
        EXPECT_GT(a.get()[0].bottom, 240);
        EXPECT_GT(a.get()[1].bottom, a.get()[0].bottom * 3 / 2);
        // The new height still holds for d, after the symbol and the tab.
        EXPECT_EQ(a.get()[1].bottom, a.get()[3].bottom);
    }
    gmFree(g);
    // Empty text and a length stopping inside the first code give none.
    EXPECT_EQ(nullptr, txCharBoxes(c.dc(), "", 0, &st, &n));
    EXPECT_EQ(0, n);
    // The state is passed by pointer and the height code may have changed it, so it is set afresh.
    st = plainState();
    // Starting at byte 1 with length 4 stops inside the seven-byte height code, which leaves no
    // character to box.
    EXPECT_EQ(nullptr, txCharBoxes(c.dc(), text.c_str() + 1, 4, &st, &n));
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxCharBoxes, DoubleByteCharacterIsOneBox)
{
    DibCanvas c(200, 200);
    TxFmtState st = plainState();
    st.fixedPitch = 100;
    // In code page 932 the byte 0x82 leads a pair, so it and 0xa0 make one character.
    st.codePage = 932;
    bool was = txDbcsEnabled();
    txSetDbcsEnabled(true);
    const char text[] = "x\x82\xa0y";
    int32_t n = 0;
    GmHandle g = txCharBoxes(c.dc(), text, 4, &st, &n);
    // The switch is shared, so it is put back before the assert, which could leave the test early.
    txSetDbcsEnabled(was);
    ASSERT_EQ(3, n);
    {
        GmLock<TxGlyph> a(g);
        EXPECT_EQ(1, a.get()[1].offset);
        EXPECT_EQ(2, a.get()[1].length);
        // The pair takes two pitches, 2 x 100, and the next character starts at offset 3.
        EXPECT_EQ(200, a.get()[1].right);
        EXPECT_EQ(3, a.get()[2].offset);
    }
    gmFree(g);
}

TEST(TxGlyphPut, GrowsTheArrayKeepingEarlierRecords)
{
    LeakCheck leaks;
    GmHandle g = nullptr;
    for (int i = 0; i < 50; ++i) {
        TxGlyph one = {};
        one.offset = i * 3;
        // The handle starts null and is passed by address, so the call can create the array and
        // later replace it as it grows.
        ASSERT_TRUE(txGlyphPut(&g, i, &one));
    }
    {
        GmLock<TxGlyph> a(g);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(i * 3, a.get()[i].offset);
    }
    // A record is 36 bytes, so 50 of them need at least 1800.
    EXPECT_GE(gmSize(g), 50u * 36u);
    TxGlyph one = {};
    // A negative index is refused, and the array can still be freed as usual.
    EXPECT_FALSE(txGlyphPut(&g, -1, &one));
    gmFree(g);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
