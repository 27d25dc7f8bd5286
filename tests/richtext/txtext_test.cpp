// Text object records: creation, text access, setting text, page files and
// simple-text records.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/objgeom.h"
#include "model/qzfobj.h"
#include "richtext/txcode.h"
#include "richtext/txcolor.h"
#include "richtext/txlineinfo.h"
#include "richtext/txmeasure.h"
#include "richtext/txtext.h"
#include "tests/model/objtest_util.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/richtext/rttesthelp.h"

namespace {

// Starts from plainState's font with the same arguments each time. It returns a copy, so a test
// can change flags, borders or weight without touching another test's format.
TxFormat textFormat()
{
    TxFormat f;
    TxFmtState st = plainState();
    txInitFormat(&f, &st.font, 0, 0, 1, 4, 0);
    return f;
}

// The middle entry is the fill colour: the first test finds 0x22 in the new record's fillColor.
const int32_t kColors[3] = {0x11, 0x22, 0x33};

// Takes over the handle it is given: the block is copied by its size, passed through rt and freed.
// That lets a test compare the result of a getter in one expression without failing its leak
// check. A null handle gives an empty string.
std::string blockText(GmHandle h)
{
    if (!h) return std::string();
    std::string s;
    {
        // The inner scope ends the lock before gmFree gets the handle.
        GmLock<char> p(h);
        s = rt(std::string(p.get(), gmSize(h)));
    }
    gmFree(h);
    return s;
}

TEST(TxText, EmptyTextRecord)
{
    LeakCheck leaks;
    TxFormat f = textFormat();
    GmHandle h = txCreateObj(&kRect, kColors, &f, nullptr);
    ASSERT_NE(nullptr, h);
    {
        GmLock<ObjRec> r(h);
        // 216 bytes is a text record with no stops and no text. The other tests add to this number
        // or expect a record to fall back to it.
        EXPECT_EQ(216, r->length);
        EXPECT_EQ(kObtText, r->type);
        EXPECT_EQ(0x22, r->fillColor);
        EXPECT_EQ(3000, r->width);
        EXPECT_EQ(216, txCalcSizeLocked(r.get()));
    }
    EXPECT_EQ(0, txGetTextLen(h));
    EXPECT_EQ(nullptr, txGetText(h));
    // Starts at 7 so that the 0 expected below shows the call sets the length even when it returns
    // null.
    int32_t len = 7;
    EXPECT_EQ(nullptr, txGetTextWithTabs(h, &len));
    EXPECT_EQ(0, len);
    EXPECT_EQ(nullptr, txGetPlainText(h));
    EXPECT_FALSE(txHasContent(h));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxText, LeadingTabArrayBecomesTheStops)
{
    LeakCheck leaks;
    TxFormat f = textFormat();
    // Code 73 carries 16-bit values, low byte first: the number of stops, here 3, and then the
    // stops themselves.
    std::string tabs = Rt().code(73, Rt::le(3, 2) + Rt::le(720, 2) + Rt::le(1440, 2) + Rt::le(40000, 2)).s();
    GmHandle h = txCreateObj(&kRect, kColors, &f, (tabs + "abc").c_str());
    ASSERT_NE(nullptr, h);
    {
        GmLock<ObjRec> r(h);
        // The stops leave the text and become an array of their own: three stops of 4 bytes make
        // the 12, and "abc" with its terminator makes the 4, which is also the textLen below.
        EXPECT_EQ(216 + 12 + 4, r->length);
        TxFormat* ff = txFormatOf(r.get());
        EXPECT_EQ(3, ff->tabCount);
        EXPECT_EQ(4, ff->textLen);
        int32_t* s = txStopsOf(r.get());
        EXPECT_EQ(720, s[0]);
        // 40000 does not fit a signed 16-bit value; read that way it would come out as -25536.
        EXPECT_EQ(40000, s[2]);   // read unsigned
        EXPECT_STREQ("abc", txTextOf(r.get()));
    }
    EXPECT_EQ("abc", blockText(txGetText(h)));
    int32_t len = 0;
    // The stops are turned back into a code 73 in front of the text, so the result equals the
    // string the object was made from.
    EXPECT_EQ(tabs + "abc", blockText(txGetTextWithTabs(h, &len)));
    EXPECT_EQ(16, len);
    EXPECT_TRUE(txHasContent(h));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxText, SettingTextLaysItOut)
{
    LeakCheck leaks;
    HDC ref = CreateCompatibleDC(nullptr);
    // The text is measured against this DC while it is laid out, so it has to be set before the
    // first txSetText.
    txSetRefDC(ref);
    TxFormat f = textFormat();
    GmHandle h = txCreateObj(&kRect, kColors, &f, nullptr);
    // Plain text from outside: control bytes become blanks, lines get codes.
    EXPECT_EQ(h, txSetText(nullptr, h, "one\x1B two\r\nthree", kTxKindPlain));
    char* t = txLockText(h);
    ASSERT_NE(nullptr, t);
    int32_t n = txstrlen(t);
    // The size handed in counts the terminator, but the result does not: getting n back means the
    // whole text was accepted.
    EXPECT_EQ(n, txCheckText(t, n + 1));
    EXPECT_TRUE(txIsLineInfo(t));
    // No bare line feed may be left, because the line ends of the plain text are now codes inside
    // the text.
    EXPECT_EQ(nullptr, txstrchr(t, 10));
    gmUnlock(h);
    // The byte 27 turned into a blank beside the one already there, hence two blanks after "one".
    // The line codes come back as CR LF.
    EXPECT_EQ("one  two\r\nthree", blockText(txGetPlainText(h)));
    {
        GmLock<ObjRec> r(h);
        int32_t wh[2];
        // Two 32-bit sizes lie directly behind the object header. They are copied out with memcpy,
        // which works whatever the alignment of that place, and both must be above 0 once the text
        // is laid out.
        memcpy(wh, reinterpret_cast<char*>(r.get()) + kObHeaderSize, 8);
        EXPECT_GT(wh[0], 0);
        EXPECT_GT(wh[1], 0);
    }
    h = txAppendText(nullptr, h, "!", kTxKindRich);
    EXPECT_EQ("one  two\r\nthree!", blockText(txGetPlainText(h)));

    // Without memory the old text stays.
    {
        MsgRecorder rec;
        // The text is far longer than the old one, so taking it needs new memory.
        std::string big(5000, 'x');
        gmFailAfter(1);
        txSetText(nullptr, h, big.c_str(), kTxKindRich);
        // The simulated failure is switched off before the text is read again, since
        // txGetPlainText hands back a new block and needs memory itself.
        gmFailAfter(0);
    }
    EXPECT_EQ("one  two\r\nthree!", blockText(txGetPlainText(h)));
    // Damaged rich text is not taken.
    txSetText(nullptr, h, "a\x1B\x09zz", kTxKindRich);
    EXPECT_EQ("one  two\r\nthree!", blockText(txGetPlainText(h)));
    gmFree(h);
    txSetRefDC(nullptr);
    DeleteDC(ref);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxText, TabStopsOfABlock)
{
    PageRect r = {0, 0, 1000, 500};
    int count = 0;
    GmHandle h = txDefaultTabStops(&r, 720, &count, false);
    // For a block 1000 wide and a step of 720 the stops are 0, 720 and the right edge at 1000; the
    // next step, 1440, would lie outside.
    ASSERT_EQ(3, count);
    {
        GmLock<int32_t> s(h);
        EXPECT_EQ(0, s.get()[0]);
        EXPECT_EQ(720, s.get()[1]);
        EXPECT_EQ(1000, s.get()[2]);
    }
    gmFree(h);
    h = txDefaultTabStops(&r, 0, &count, true);
    EXPECT_EQ(2, count);
    gmFree(h);
    TxFormat f = textFormat();
    f.flags = kTxfTableCell;
    int32_t spacing = 5;
    // A table cell gets no stops. Count still holds 2 from the call before and spacing holds 5, so
    // the zeros below show that both are written although the result is null.
    EXPECT_EQ(nullptr, txGetTabStops(&r, &f, &count, &spacing, false));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, spacing);
}

TEST(TxText, PageFilesKeepTheFormat)
{
    LeakCheck leaks;
    MsgRecorder rec;
    TxFormat f = textFormat();
    // The fields from here on get values other than 0, so that one lost on the way through the
    // file shows up in the comparison at the end.
    f.flags = 0x800 | kTxfWrap;
    f.align = 0x108;
    f.frameStyle = 3;
    f.frameCorner = 0x00050006;
    f.hBorder = 2;
    f.vBorder = 3;
    f.tabSpacing = 360;
    f.columnCount = 2;
    f.columnRule = 7;
    f.layoutFlags = 1;
    f.charSpacing = 15;
    f.originX = -5;
    f.originY = 9;
    f.ruledPen = 4;
    f.ruledExtra = 12;
    f.fixedPitch = 33;
    f.reserved = 44;
    // A pattern that must not come back: these bytes are expected to be 0 after reading.
    memset(f.unsaved, 0x5A, sizeof f.unsaved);
    std::string tabs = Rt().code(73, Rt::le(1, 2) + Rt::le(900, 2)).s();
    std::string text = Rt().t("x").code(1).t("y").s();
    GmHandle h = txCreateObj(&kRect, kColors, &f, (tabs + text).c_str());
    GmHandle file = qzfObjToFile(h);
    ASSERT_NE(nullptr, file);
    {
        GmLock<unsigned char> p(file);
        int32_t len;
        int16_t type;
        // A file record begins with a 4-byte length and a 2-byte type. The length is 26 less than
        // that of the object in memory.
        memcpy(&len, p.get(), 4);
        memcpy(&type, p.get() + 4, 2);
        EXPECT_EQ(90, type);
        EXPECT_EQ(header(h).length - 26, len);
    }
    GmHandle back = obFromFileRecord(file);
    ASSERT_NE(nullptr, back);
    {
        GmLock<ObjRec> a(h), b(back);
        TxFormat* fa = txFormatOf(a.get());
        TxFormat* fb = txFormatOf(b.get());
        ASSERT_TRUE(fa && fb);
        EXPECT_EQ(0x102, fb->align);   // right to left keeps only the bits that still exist
        // The alignment is the one field allowed to change, from 0x108 to 0x102. It is made equal
        // in the original so that memcmp can cover the first 112 bytes in one go.
        fa->align = 0x102;
        EXPECT_EQ(0, memcmp(fa, fb, 112));
        for (uint8_t byte : fb->unsaved) EXPECT_EQ(0, byte);
        // The text comes back without the leading tab array; the stop at 900 is found in the
        // record's stops instead.
        EXPECT_EQ(text, std::string(txTextOf(b.get())));
        EXPECT_EQ(900, txStopsOf(b.get())[0]);
    }
    EXPECT_EQ(0u, rec.count());
    gmFree(back);
    gmFree(file);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxText, ReadingDamagedTextKeepsTheObjectWithoutIt)
{
    LeakCheck leaks;
    TxFormat f = textFormat();
    GmHandle h = txCreateObj(&kRect, kColors, &f, "abcd");
    GmHandle file = qzfObjToFile(h);
    ASSERT_NE(nullptr, file);
    {
        GmLock<unsigned char> p(file);
        int32_t len;
        memcpy(&len, p.get(), 4);
        // Counts back from the stored length to hit a byte of the text, which lies at the end of
        // the record.
        p.get()[len - 3] = 27;   // an attribute code that never closes
    }
    MsgRecorder rec;
    GmHandle back = obFromFileRecord(file);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(1u, rec.count());
    EXPECT_EQ("Reading object failed", rec.last().text);
    EXPECT_EQ(0, txGetTextLen(back));
    // The damaged text is dropped whole and the record shrinks to the 216 bytes of an empty one,
    // while the object itself survives with a single message.
    EXPECT_EQ(216, header(back).length);
    gmFree(back);
    gmFree(file);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxText, SimpleTextRecords)
{
    LeakCheck leaks;
    // The simple block takes 75 bytes behind the object header. With no text the record comes to
    // 161 bytes, the base for the lengths checked below.
    GmHandle h = gmNewCounted(kObHeaderSize + 75);
    {
        GmLock<ObjRec> r(h);
        r->type = kObtLabel;
        r->layer = 1;
        PageRect rc = {0, 0, 2000, 1000};
        obSetRectLocked(r.get(), &rc);
        TxSimpleBlock* b = txSimpleOf(r.get());
        ASSERT_NE(nullptr, b);
        b->font = plainState().font;
        EXPECT_EQ(161, txSimpleSize(r.get()));
    }
    ASSERT_EQ(h, txSetSimpleText(h, Rt().t("ab").i32(50, 0xFF).i32(51, 0xFF00).t("c").s().c_str()));
    // Three letters and two colour codes of 9 bytes each: 3 + 18 = 21. The record grows by the
    // same number.
    EXPECT_EQ(21, txGetSimpleTextLen(h));
    EXPECT_EQ(161 + 21, header(h).length);
    // Resetting the back role removes code 51 alone; resetting the fill role afterwards removes
    // code 50. The letters stay, and the record shrinks to 161 + 3.
    txResetSimpleColor(nullptr, h, 0, kRoleBack);
    EXPECT_EQ(Rt().t("ab").i32(50, 0xFF).t("c").s(), blockText(txGetSimpleText(h)));
    txResetSimpleColor(nullptr, h, 0, kRoleFill);
    EXPECT_EQ("abc", blockText(txGetSimpleText(h)));
    EXPECT_EQ(161 + 3, header(h).length);

    // Insets: 80 at least, the margins in points.
    {
        GmLock<ObjRec> r(h);
        int32_t x, y;
        txSimpleInsets(r.get(), &x, &y, true);
        EXPECT_EQ(80, x);
        EXPECT_EQ(80, y);
        txSimpleOf(r.get())->hMargin = 10;
        txSimpleOf(r.get())->frameStyle = 4;   // ellipse
        // For an ellipse the insets are a quarter of the rectangle: 2000 / 4 = 500 and 1000 / 4 =
        // 250, both above the minimum of 80.
        txSimpleInsets(r.get(), &x, &y, true);
        EXPECT_EQ(500, x);
        EXPECT_EQ(250, y);
        txSimpleOf(r.get())->frameStyle = 3;   // rounded, corner from the rectangle
        txSimpleInsets(r.get(), &x, &y, true);
        EXPECT_EQ(200, x);
        EXPECT_EQ(80, y);
    }
    PageRect big = {0, 0, 4000, 1000};
    EXPECT_EQ(h, txResizeSimpleObj(h, &big));
    EXPECT_EQ(4000, header(h).width);
    std::string laid = blockText(txGetSimpleText(h));
    EXPECT_TRUE(txIsLineInfo(laid.c_str()));
    // Resizing lays the text out again, which puts a line-info code of 13 bytes in front; the
    // letters follow it unchanged.
    EXPECT_EQ("abc", laid.substr(13));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace

namespace {

// Runs the spacing dialog, typing `typed` over what it shows and pressing OK
// (999) or Cancel (998); returns the dialog's result. The dialog is found
// among this thread's windows, not as the active window: it need not come to
// the front while other programs share the screen.
struct SpacingSeen {
    // Neither OK, which gives 1, nor Cancel, which gives 0, leaves -1 here.
    int result = -1;
    std::string shown, caption, label;
};

SpacingSeen runSpacingDialog(const char* typed, bool cancel, int16_t* spacing)
{
    SpacingSeen s;
    // The driver must exist before the dialog opens, because txCharSpacingDlg returns only after
    // the dialog has closed. The step reads field 100 first, as typing then replaces what the
    // dialog showed.
    DialogDriver driver({DlgStep()
                             .run([&s](HWND dlg) {
                                 char text[64] = "";
                                 GetDlgItemTextA(dlg, 100, text, sizeof text);
                                 s.shown = text;
                             })
                             .set(100, typed)
                             .press(cancel ? 998 : 999)});
    s.result = txCharSpacingDlg(nullptr, spacing);
    // The snapshot of step 0 exists only if the step ran, so a dialog that was never found leaves
    // caption and label empty.
    if (driver.stepsRun() == 1) {
        s.caption = driver.seen(0).before.caption;
        s.label = driver.seen(0).before.text(99);
    }
    EXPECT_FALSE(driver.overran());
    return s;
}

TEST(TxSpacingDialog, ShowsPointsAndStoresTenths)
{
    // The value is held in tenths of a point: 15 is shown as 1.5, and a typed 2.5 is stored as 25.
    int16_t spacing = 15;
    SpacingSeen a = runSpacingDialog("2.5", false, &spacing);
    EXPECT_EQ(1, a.result);
    EXPECT_EQ("1.5", a.shown);
    EXPECT_EQ("Extra Character Spacing", a.caption);
    EXPECT_EQ("Points", a.label);
    EXPECT_EQ(25, spacing);

    // Starts from the 25 stored by the first run. Cancel leaves it alone although 9 was typed.
    SpacingSeen c = runSpacingDialog("9", true, &spacing);
    EXPECT_EQ(0, c.result);
    EXPECT_EQ("2.5", c.shown);
    EXPECT_EQ(25, spacing);
}

TEST(TxSpacingDialog, SettingTheSpacingRemovesTheTextsOwnCodes)
{
    LeakCheck leaks;
    TxFormat f = textFormat();
    // The text carries a spacing code of its own, 180 with the value 7, between its two letters.
    // Setting 15 for the object must take it out.
    GmHandle h = txCreateObj(&kRect, kColors, &f, Rt().t("a").i16(180, 7).t("b").s().c_str());
    EXPECT_EQ(h, txSetCharSpacing(nullptr, h, 15));
    EXPECT_EQ(15, txGetCharSpacing(h));
    char* t = txLockText(h);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(nullptr, txFindKind(t, 180));
    gmUnlock(h);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace

namespace {

TEST(TxTextOps, BaseCodesConcatenationAndStripping)
{
    LeakCheck leaks;
    TxFormat f = textFormat();
    GmHandle a = txCreateObj(&kRect, kColors, &f, "one");
    f.font.lfWeight = 700;
    // The bold weight is only in the object's font, and the text itself holds just code 4. Code 1
    // in the text with base can therefore come only from the font. Object a was made before the
    // weight changed.
    GmHandle b = txCreateObj(&kRect, kColors, &f, Rt().t("tw").code(4).t("o").s().c_str());
    std::string base = blockText(txGetTextWithBase(b));
    TxFmtState st;
    txObjFmtState(b, &st);
    char codes[400];
    int16_t n = txPutStateCodes(codes, &st);
    // The expected text is the codes for the object's own state followed by its text unchanged.
    EXPECT_EQ(std::string(codes, n) + Rt().t("tw").code(4).t("o").s(), base);
    EXPECT_NE(std::string::npos, base.find(Rt().code(1).s()));   // bold travels with the text

    EXPECT_EQ(a, txConcatObj(a, b, true));
    // The true argument puts a line break between the two texts. Object b is only read, so it is
    // still freed on its own at the end.
    EXPECT_EQ("one\r\ntwo", blockText(txGetPlainText(a)));
    EXPECT_EQ(a, txStripCodes(nullptr, a));
    char* t = txLockText(a);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(nullptr, txFindKind(t, 1));
    gmUnlock(a);
    // With nothing to append, the first object is returned as it is.
    EXPECT_EQ(a, txConcatObj(a, nullptr, true));
    gmFree(a);
    gmFree(b);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
