// Text through the real clipboard: what Copy puts there in the private
// format and in CF_TEXT, what Paste takes and how (the format kept, plain-only
// and one-line texts, the text limit, a frame or page that the text would
// overrun), foreign or damaged private data, a clipboard another thread
// holds, a format that cannot be registered and memory running out.
#include "tests/editor/txedit_fixture.h"
#include "editor/txclip.h"
#include "richtext/txcode.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/cliplock.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

// Stands in for the system's registration call through txSetClipRegister. RegisterClipboardFormat
// reports failure with 0.
UINT WINAPI failRegister(LPCSTR) { return 0; }

class TxClip : public TxEditFixture {
protected:
    // As a member, the lock is taken before SetUp and released after TearDown, so it covers the
    // clipboard work in both.
    ClipboardTestLock clipboardLock;
    MsgRecorder boxes;
    UINT priv = 0;

    void SetUp() override
    {
        // The base goes first because clear() opens the clipboard for the host window.
        TxEditFixture::SetUp();
        priv = static_cast<UINT>(txRegClipFormat());
        ASSERT_NE(0u, priv);
        clear();
    }
    void TearDown() override
    {
        // A test that failed with the registration replaced leaves it to the
        // system's call again.
        txSetClipRegister(nullptr);
        TxEditFixture::TearDown();
    }
    void clear()
    {
        ASSERT_TRUE(testOpenClipboard(host));
        EmptyClipboard();
        CloseClipboard();
    }
    // Puts the formats' bytes on the emptied clipboard, as given (no NUL
    // added).
    void put(const std::vector<std::pair<UINT, std::string>>& formats)
    {
        ASSERT_TRUE(testOpenClipboard(host));
        EmptyClipboard();
        for (const auto& f : formats) {
            // GlobalAlloc with GMEM_MOVEABLE and size 0 gives a discarded block that cannot be
            // locked, so an empty string still asks for one byte.
            HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, f.second.size() ? f.second.size() : 1);
            memcpy(GlobalLock(g), f.second.data(), f.second.size());
            GlobalUnlock(g);
            // On success the system owns the block, so it is not freed here.
            SetClipboardData(f.first, g);
        }
        CloseClipboard();
    }
    // The text of a format with its NUL (rich text of the private format
    // measured by its codes); "-" when absent.
    std::string bytesOf(UINT f)
    {
        std::string out = "-";
        if (!testOpenClipboard(host)) return out;
        // The handle stays the clipboard's property: it is locked, copied and unlocked, never
        // freed.
        HANDLE h = GetClipboardData(f);
        const char* p = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
        if (p) {
            const int32_t held = static_cast<int32_t>(GlobalSize(h));
            // Codes of the private format can hold zero bytes, where strnlen would stop too early,
            // so that format is measured by walking its codes. GlobalSize may be more than was
            // asked for and serves only as the upper limit.
            const int32_t n = f == priv ? txCheckText(p, held) : static_cast<int32_t>(strnlen(p, held));
            // The end must lie inside the block. A negative length, or one that reaches the
            // block's size, means that no closing NUL was found, and the result is "damaged".
            out = n >= 0 && n < held ? std::string(p, static_cast<size_t>(n) + 1) : std::string("damaged");
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    // "A " then a bold red "word", then " here" plain again.
    static std::string boldRedWord()
    {
        return Rt().t("A ").code(kTxBoldOn).i32(kTxColor, 0x0000FF).t("word").code(kTxBoldOff).i32(kTxColor, 0)
            .t(" here").s();
    }
    // Selects the word's four characters (after its codes).
    static void selectWord()
    {
        // Offsets in a line count the bytes of the codes as well, so the word is searched for and
        // not assumed at offset 2. The selection leaves out the bold and colour codes in front of
        // it.
        const int32_t w = static_cast<int32_t>(lines().find("word"));
        txSetSel(pos(0, w), pos(0, w + 4));
    }
    // Adds a NUL that counts in the string's size, which c_str() alone would not give. put() and
    // bytesOf() work with exact lengths.
    static std::string z(const std::string& s) { return s + std::string(1, '\0'); }
};

// The full code set of a format of "Wrapped": Arial of the sample,
// transparent, bold or not in the colour, in the order the private format
// keeps.
std::string codeSet(bool bold, uint32_t colour)
{
    // Each property is written out, also those that are off or zero, so the copied text does not
    // depend on the format around the place where it is pasted. The tests compare these bytes
    // exactly, so the order matters as much as the values.
    return Rt()
        .code(kTxSelOff)
        .code(kTxLinkOff)
        .str(kTxFace, "Arial")
        .code(kTxItalicOff)
        .code(kTxStrikeOff)
        .code(kTxUnderOff)
        .code(bold ? kTxBoldOn : kTxBoldOff)
        .code(kTxSubOff)
        .code(kTxSupOff)
        .code(kTxInverseOff)
        .code(kTxOpaqueOff)
        .i16(kTxHeight, -240)
        .i16(kTxEscapement, 0)
        .i16(kTxOrientation, 0)
        .i16(kTxCharSet, 0)
        .i16(kTxOutPrec, 0)
        .i16(kTxClipPrec, 0)
        .i16(kTxQuality, 0)
        .i16(kTxPitch, 0)
        .i32(kTxColor, colour)
        .i32(kTxBackColor, 0xFFFFFF)
        .i16(kTxCharSpacing, 0)
        .s();
}

// The format at the bold red word.
std::string wordCodeSet() { return codeSet(true, 0x0000FF); }

TEST_F(TxClip, CopyOfABoldRedWordPutsItsCodeSetTheWordAndANul)
{
    open("Wrapped", boldRedWord());
    txClearModified();
    selectWord();
    EXPECT_EQ(1, txCopy(host));
    // The selection held no codes of its own, so the code set in front must come from the format
    // in force at the word. CF_TEXT gets the bare word.
    const std::string expected = wordCodeSet() + "word" + std::string(1, '\0');
    EXPECT_EQ(expected, bytesOf(priv));
    EXPECT_EQ(z("word"), bytesOf(CF_TEXT));
    EXPECT_FALSE(txIsModified());
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(TxClip, AWholeTextObjectGoesOnWithItsBaseFormatAndWithoutItsLayout)
{
    GmHandle obj = named("Wrapped");
    ASSERT_NE(nullptr, obj);
    // txPutObjText adds to a clipboard that its caller has already opened and emptied, and the
    // caller closes it too.
    ASSERT_TRUE(testOpenClipboard(host));
    EmptyClipboard();
    EXPECT_EQ(1, txPutObjText(host, obj));
    CloseClipboard();
    // In the private format a paragraph ends with a single CR, in CF_TEXT with CR LF. The places
    // where the frame wraps the text show in neither.
    const std::string text = "This paragraph wraps inside a fixed frame three thousand twips wide, line after "
                             "line.\rA second paragraph follows.";
    EXPECT_EQ(z(codeSet(false, 0) + text), bytesOf(priv));
    EXPECT_EQ(z("This paragraph wraps inside a fixed frame three thousand twips wide, line after "
                "line.\r\nA second paragraph follows."),
              bytesOf(CF_TEXT));
    // What the object clipboard puts there pastes into an edit as rich text.
    GmHandle block = txObjClipText(obj);
    EXPECT_TRUE(txClipTextUsable(block));
    // The block belongs to the caller and is not given to the clipboard here.
    gmFree(block);
}

TEST_F(TxClip, CopyWithoutASelectionLeavesTheClipboardAlone)
{
    open("Wrapped", boldRedWord());
    // Known contents, so that a copy that emptied the clipboard before noticing the missing
    // selection would be caught.
    put({{CF_TEXT, z("before")}});
    EXPECT_EQ(0, txCopy(host));
    EXPECT_EQ(z("before"), bytesOf(CF_TEXT));
}

TEST_F(TxClip, PlainTextHasCrLfAtAParagraphEndNothingAtAWrapAndACaretForAnObject)
{
    open("Wrapped", Rt().t("One two three four five six seven eight nine ten eleven twelve thirteen\r")
                        .code(kTxBoldOn).t("Next").obj(kTxObjSymbol, "xy").t("x").s());
    ASSERT_GE(lineCount(), 3);   // the first paragraph wraps at least once
    // The number of wrapped lines depends on the font, so the second paragraph is addressed as the
    // last line, written as -1 in the cases.
    const int last = lineCount() - 1;
    // In the last case the offset 4 + 5 covers the five bytes of the bold code and the four
    // letters of "Next". The first case runs past the symbol object, whose content "xy" is left
    // out and replaced by one caret sign.
    struct Case {
        int fromLine;
        int32_t fromOffset;
        int toLine;
        int32_t toOffset;   // -1: the line's end
        const char* text;
    } cases[] = {
        {0, 0, -1, -1, "One two three four five six seven eight nine ten eleven twelve thirteen\r\nNext^x"},
        {0, 4, 0, 7, "two"},
        {-1, 0, -1, 4 + 5, "Next"},   // the bold code is dropped
    };
    for (const Case& c : cases) {
        const int fl = c.fromLine < 0 ? last : c.fromLine;
        const int tl = c.toLine < 0 ? last : c.toLine;
        const int32_t to = c.toOffset < 0 ? txLineLen(txLineAt(tl)) : c.toOffset;
        GmHandle h = txGetPlainRange(pos(fl, c.fromOffset), pos(tl, to));
        std::string got;
        // The lock ends with this statement, before the block is freed. A null handle leaves got
        // empty and fails the comparison.
        if (GmLock<char> p{h}) got = p.get();
        gmFree(h);
        EXPECT_EQ(c.text, got) << c.fromLine << ":" << c.fromOffset;
    }
    // An empty range gives no block at all, not a block with an empty string.
    EXPECT_EQ(nullptr, txGetPlainRange(pos(0, 3), pos(0, 3)));
}

TEST_F(TxClip, APastedBoldRedWordStaysBoldRedAndTextTypedAfterItStaysPlain)
{
    open("Wrapped", boldRedWord());
    selectWord();
    ASSERT_EQ(1, txCopy(host));
    setText("Hello world");
    // Offset 6 is just before "world", so there is plain text on both sides of the pasted word.
    caretAt(0, 6);
    EXPECT_EQ(1, txPaste(host));
    type("X");
    const std::string s = lines();
    const size_t w = s.find("word"), x = s.find('X');
    ASSERT_NE(std::string::npos, w);
    ASSERT_NE(std::string::npos, x);
    EXPECT_LT(w, x);
    TxFmtState atWord, atX, atEnd;
    // Each state is read one past the first letter, where the codes in front of that letter are
    // already in force.
    txFmtStateAt(txGetFirstLine(), static_cast<int32_t>(w) + 1, &atWord);
    txFmtStateAt(txGetFirstLine(), static_cast<int32_t>(x) + 1, &atX);
    txFmtStateAt(txGetFirstLine(), static_cast<int32_t>(s.find("world")) + 1, &atEnd);
    EXPECT_EQ(700, atWord.font.lfWeight);
    EXPECT_EQ(0x0000FFu, atWord.textColor);
    // Weight 400 is normal and 700 is bold. The paste has to bring the caret's own format back
    // behind the word, or the typed X and the old "world" would turn bold and red.
    EXPECT_EQ(400, atX.font.lfWeight);
    EXPECT_EQ(0u, atX.textColor);
    EXPECT_EQ(400, atEnd.font.lfWeight);
    EXPECT_EQ(0u, atEnd.textColor);
    EXPECT_TRUE(txIsModified());
    TxPos a, b;
    txGetPasteRange(&a, &b);
    // The paste range starts where the caret stood, in front of the codes that came with the word.
    EXPECT_EQ(6, a.offset);
}

TEST_F(TxClip, APlainOnlyFieldTakesCfTextEvenBesideThePrivateFormat)
{
    setFormatFlags("Growing", kTxEfPlain, true);
    open("Growing", "ab");
    // Both formats are offered, and the private one would paste as "RICH" in bold. A plain-only
    // field passes it over.
    put({{priv, z(Rt().code(kTxBoldOn).t("RICH").s())}, {CF_TEXT, z("plain")}});
    caretAt(0, 1);
    EXPECT_EQ(1, txPaste(host));
    EXPECT_EQ("aplainb", lines());
}

TEST_F(TxClip, TheTrimQuestionOfAFieldOfTenHoldingEight)
{
    setFormatFlags("Growing", kTxEfPlain, true);
    // Eight of ten places are taken, so of "abcdef" only "ab" fits. OK pastes those two characters
    // and Cancel pastes none.
    struct Case {
        int answer;
        int pasted;
        const char* text;
    } cases[] = {{IDOK, 1, "12345678ab"}, {IDCANCEL, 0, "12345678"}};
    for (const Case& c : cases) {
        open("Growing", "12345678", 10);
        put({{CF_TEXT, z("abcdef")}});
        caretAt(0, 8);
        // Emptied for each case, so that the count of one below stands for this paste alone.
        boxes.clear();
        boxes.answer(c.answer);
        EXPECT_EQ(c.pasted, txPaste(host));
        EXPECT_EQ(c.text, lines());
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ("Text too long to be pasted in. Trim text to fit?", boxes.last().text);
        EXPECT_EQ(static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION), boxes.last().type);
        txCloseEdit(host);
    }
}

TEST_F(TxClip, ARichTextsLimitCountsBytesWithTheLineInformation)
{
    // "abc" takes 3 bytes and its line's 13 of line information: 3 are left.
    open("Wrapped", "abc", 19);
    caretAt(0, 3);
    // With three bytes left, only the first three letters of "RICHER" go in.
    put({{priv, z(Rt().t("RICHER").s())}});
    boxes.answer(IDOK);
    EXPECT_EQ(1, txPaste(host));
    EXPECT_EQ("abcRIC", lines());
    EXPECT_EQ(1u, boxes.count());
}

TEST_F(TxClip, CancellingTheTrimBringsAReplacedSelectionBack)
{
    setFormatFlags("Growing", kTxEfPlain, true);
    open("Growing", "12345678", 10);
    put({{CF_TEXT, z("abcdefghijklmn")}});
    // Taking out "34" leaves six of ten characters, so only four of the fourteen would fit and the
    // question comes up. By then the selection may already be gone, and Cancel has to restore it.
    txSetSel(pos(0, 2), pos(0, 4));
    boxes.answer(IDCANCEL);
    EXPECT_EQ(0, txPaste(host));
    EXPECT_EQ("12345678", lines());
}

TEST_F(TxClip, ThreeParagraphsIntoAOneLineFieldKeepOnlyTheFirst)
{
    open("Growing", "x");
    ASSERT_FALSE(txIsMultiLineEdit());
    // A bare LF ends the first paragraph just as CR LF does. What follows is dropped without
    // becoming a second line.
    for (const char* clip : {"first\r\nsecond\r\nthird", "first\nsecond\nthird"}) {
        setText("x");
        caretAt(0, 1);
        put({{CF_TEXT, z(clip)}});
        EXPECT_EQ(1, txPaste(host));
        EXPECT_EQ("xfirst", lines());
        EXPECT_EQ(1, lineCount());
    }
}

TEST_F(TxClip, ParagraphsFromCfTextBecomeLinesOfAMultiLineText)
{
    open("Wrapped", "x");
    caretAt(0, 1);
    // Both kinds of line end turn into the single CR that closes a paragraph in the edit. The bar
    // in the expected text is how lines() separates the lines.
    put({{CF_TEXT, z("a\r\nb\nc")}});
    EXPECT_EQ(1, txPaste(host));
    EXPECT_EQ("xa\r|b\r|c", lines());
}

// Twenty short paragraphs: far taller than either frame below.
std::string tallText()
{
    std::string s;
    for (int i = 0; i < 20; ++i) s += "line\r\n";
    return s;
}

TEST_F(TxClip, TextRunningPastAFrameThatMayNotGrowIsUndoneWithItsMessage)
{
    setFormatFlags("Wrapped", kTxEfNoGrow, true);
    open("Wrapped", "Before\rafter");
    // Cleared before the paste, so the later check shows that the undone paste also left the
    // modified state as it was.
    txClearModified();
    caretAt(0, 6);
    put({{CF_TEXT, z(tallText())}});
    EXPECT_EQ(0, txPaste(host));
    EXPECT_EQ("Before\r|after", lines());
    EXPECT_FALSE(txIsModified());
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Can not paste because text is too long for the text area.", boxes.last().text);
}

// The flag alone does not refuse a paste: a small overrun is let through without a message. The
// caret stands before the CR of "Before", so that CR ends up behind "two".
TEST_F(TxClip, AFewLinesPastAFrameThatMayNotGrowStay)
{
    setFormatFlags("Wrapped", kTxEfNoGrow, true);
    open("Wrapped", "Before\rafter");
    caretAt(0, 6);
    put({{CF_TEXT, z("one\r\ntwo")}});
    EXPECT_EQ(1, txPaste(host));
    EXPECT_EQ("Beforeone\r|two\r|after", lines());
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(TxClip, TextTallerThanTheEditsExtentIsUndoneWithItsMessage)
{
    setFormatFlags("Growing", kTxEfMultiLine, true);
    open("Growing", "Short");
    // The limit is set on the open edit, after open(). The frame may grow here, so this is a
    // different refusal from the one for a fixed frame, with its own message.
    txSetMaxExtent(1000);
    caretAt(0, 5);
    put({{CF_TEXT, z(tallText())}});
    EXPECT_EQ(0, txPaste(host));
    EXPECT_EQ("Short", lines());
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("The pasted text is too long to fit into the page.  Paste will be cancelled", boxes.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), boxes.last().type);
}

TEST_F(TxClip, ForeignPrivateDataIsTakenOnlyWhenWhole)
{
    open("Wrapped", "x");
    // Whatever makes the private data unusable, the paste falls back to CF_TEXT and still answers
    // 1. The cases with line information or markers are well-formed codes, but ones that may not
    // come in from outside.
    struct Case {
        const char* what;
        std::string bytes;
        const char* pasted;
    } cases[] = {
        {"good", z(Rt().t("RICH").s()), "xRICH"},
        {"no NUL", "RICH", "xplain"},
        {"a code cut short", z(Rt().t("RI").s() + "\x1b\x07\x0d\x01"), "xplain"},
        {"line information", z(Rt().lineInfo(4).t("RICH").s()), "xplain"},
        {"composition markers", z(Rt().code(kTxTempOn).t("RICH").code(kTxTempOff).s()), "xplain"},
        {"overwrite markers", z(Rt().code(kTxSkipOn).t("RICH").code(kTxSkipOff).s()), "xplain"},
    };
    for (const Case& c : cases) {
        setText("x");
        caretAt(0, 1);
        put({{priv, c.bytes}, {CF_TEXT, z("plain")}});
        EXPECT_EQ(1, txPaste(host)) << c.what;
        EXPECT_EQ(c.pasted, lines()) << c.what;
    }
    // Refused private data and no CF_TEXT: nothing.
    setText("x");
    // put() adds no NUL, so these four bytes have no end and are refused. With no plain text to
    // fall back on, the paste answers 0.
    put({{priv, "RICH"}});
    EXPECT_EQ(0, txPaste(host));
    EXPECT_EQ("x", lines());
}

TEST_F(TxClip, ControlBytesOfCfTextOpenNoCodes)
{
    open("Wrapped", "x");
    caretAt(0, 1);
    // The "b" is added separately because a hex escape takes in all the hex digits that follow,
    // and "\x1db" would be read as one escape.
    put({{CF_TEXT, z(std::string("a\x1b\x05q\x1d") + "b")}});
    EXPECT_EQ(1, txPaste(host));
    // Each control byte becomes one space: two for 1B and 05 before the "q", one for 1D after it.
    EXPECT_EQ("xa  q b", lines());
}

TEST_F(TxClip, AClipboardHeldByAnotherThreadGivesNothing)
{
    open("Wrapped", boldRedWord());
    txClearModified();
    put({{CF_TEXT, z("before")}});
    selectWord();
    {
        // The block ends this object before bytesOf opens the clipboard again below.
        ClipboardHeld other;
        ASSERT_TRUE(other.held);
        EXPECT_EQ(0, txCopy(host));
        // Without the selection, a paste that wrongly went through would show as added text at the
        // start of the line.
        txClearSel();
        caretAt(0, 0);
        EXPECT_EQ(0, txPaste(host));
    }
    EXPECT_EQ(z("before"), bytesOf(CF_TEXT));
    EXPECT_EQ(boldRedWord(), lines());
    EXPECT_FALSE(txIsModified());
}

TEST_F(TxClip, WithoutTheRegisteredFormatOnlyCfTextTravels)
{
    open("Wrapped", boldRedWord());
    selectWord();
    // priv keeps the id from SetUp, so bytesOf can still look for the private format while
    // registration fails.
    txSetClipRegister(failRegister);
    // The copy still answers 1 because the plain text got there. The missing format is reported in
    // a message box.
    EXPECT_EQ(1, txCopy(host));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONSTOP), boxes.last().type);
    // The failure is not remembered: each call tries to register again and shows its own box,
    // which makes two.
    EXPECT_EQ(0, txRegClipFormat());   // tried again, failing again
    EXPECT_EQ(2u, boxes.count());
    txSetClipRegister(nullptr);
    EXPECT_EQ("-", bytesOf(priv));
    EXPECT_EQ(z("word"), bytesOf(CF_TEXT));
    // Registered again, the private format comes back under the same id.
    EXPECT_EQ(static_cast<int>(priv), txRegClipFormat());
}

TEST_F(TxClip, WithoutMemoryAFormatIsLeftOutAndNothingLeaks)
{
    open("Wrapped", boldRedWord());
    const std::string whole = wordCodeSet() + "word" + std::string(1, '\0');
    int without = 0;
    // Each round moves the failure to a later allocation, so the copy is broken off at different
    // points.
    for (int n = 1; n <= 8; ++n) {
        put({{CF_TEXT, z("before")}});
        selectWord();
        // Created after the clipboard and the selection are ready, so only blocks left over by the
        // copy itself are counted.
        LeakCheck leaks;
        gmFailAfter(n);
        txCopy(host);
        // Switched off at once, so that the checks below do not run into the failure themselves.
        gmFailAfter(0);
        EXPECT_EQ(0, leaks.delta()) << n;
        const std::string p = bytesOf(priv), t = bytesOf(CF_TEXT);
        // A format is there complete or not at all, never cut short. The plain text may also still
        // be "before", when the copy gave up before emptying the clipboard.
        EXPECT_TRUE(p == "-" || p == whole) << n;
        EXPECT_TRUE(t == z("word") || t == z("before") || t == "-") << n;
        without += p == "-" ? 1 : 0;
    }
    // At least one round must have lost the private format, or the loop would have passed without
    // meeting a failure.
    EXPECT_GE(without, 1);
}

TEST_F(TxClip, PrivateDataForVerticalTextStandsUpright)
{
    // Angles are in tenths of a degree, so 2700 is 270 degrees. The first case also loses its face
    // name. The last one has its orientation turned from 900 to 2700 in the middle of the text,
    // and no escapement is added.
    struct Case {
        std::string in;
        std::string out;   // empty: unchanged
    } cases[] = {
        {Rt().str(kTxFace, "Arial").i16(kTxEscapement, 0).i16(kTxOrientation, 0).t("ab").s(),
         Rt().i16(kTxEscapement, 2700).i16(kTxOrientation, 2700).t("ab").s()},
        {Rt().i16(kTxEscapement, 2700).i16(kTxOrientation, 2700).t("ab").s(), ""},
        {Rt().code(kTxBoldOn).t("ab").s(), ""},
        {Rt().t("a").i16(kTxOrientation, 900).t("b").s(), Rt().t("a").i16(kTxOrientation, 2700).t("b").s()},
    };
    for (const Case& c : cases) {
        GmHandle h = txVerticalClipText(c.in.c_str());
        std::string got;
        // Reading up to the first NUL is enough here: 2700 is 0x0A8C, with no zero byte in either
        // half. A null handle, the answer for unchanged text, leaves got empty.
        if (GmLock<char> p{h}) got = p.get();
        gmFree(h);
        EXPECT_EQ(c.out, got);
    }
}

TEST_F(TxClip, WhatThereIsToPaste)
{
    // The row with private data alone in a plain-only field is the one that differs: the data is
    // there, but such a field cannot use it.
    struct Case {
        bool plainOnly;
        bool privateData;
        bool text;
        int can;
    } cases[] = {
        {false, false, false, 0}, {false, true, false, 1}, {false, false, true, 1},
        {true, true, false, 0},   {true, false, true, 1},  {true, true, true, 1},
    };
    for (const Case& c : cases) {
        setFormatFlags("Growing", kTxEfPlain, c.plainOnly);
        open("Growing", "x");
        std::vector<std::pair<UINT, std::string>> formats;
        if (c.privateData) formats.push_back({priv, z("rich")});
        if (c.text) formats.push_back({CF_TEXT, z("text")});
        put(formats);
        EXPECT_EQ(c.can, txCanPaste()) << c.plainOnly << c.privateData << c.text;
        txCloseEdit(host);
    }
}

TEST_F(TxClip, APasteOverASelectionUndoesAsOneStep)
{
    open("Wrapped", "keep this text");
    txSetSel(pos(0, 5), pos(0, 9));
    put({{CF_TEXT, z("that")}});
    EXPECT_EQ(1, txPaste(host));
    EXPECT_EQ("keep that text", lines());
    EXPECT_EQ(kTxUndoPaste, txGetUndoKind());
    // The removal of "this" and the insertion of "that" form one step, so a single undo reverses
    // both.
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("keep this text", lines());
}

TEST_F(TxClip, ANumberFieldTakesOnlyANumber)
{
    setFormatFlags("Growing", kTxEfPlain, true);
    // "12a" is refused as a whole and not shortened to "12". A refusal gives one beep and no
    // question.
    struct Case {
        const char* clip;
        int pasted;
        const char* text;
    } cases[] = {{"12a", 0, "5"}, {"12", 1, "512"}, {"x", 0, "5"}};
    for (const Case& c : cases) {
        open("Growing", "5");
        // Set again for each case, as the filter is applied to the edit just opened.
        txSetNumFilter(host, 1, 1, 0, 10, 2, 0, 0, 0);
        caretAt(0, 1);
        put({{CF_TEXT, z(c.clip)}});
        boxes.clear();
        EXPECT_EQ(c.pasted, txPaste(host)) << c.clip;
        EXPECT_EQ(c.text, lines()) << c.clip;
        EXPECT_EQ(c.pasted ? 0u : 1u, boxes.beeps()) << c.clip;
        txCloseEdit(host);
    }
}

TEST_F(TxClip, PrivateDataPastedIntoVerticalTextLosesItsUprightFace)
{
    open("Vertical", "v");
    ASSERT_TRUE(txIsVerticalEdit());
    caretAt(0, 1);
    // The data asks for an upright face and escapement 0. The face name must not reach the text,
    // and the escapement must end as the 2700 of vertical text.
    put({{priv, z(Rt().str(kTxFace, "Courier New").i16(kTxEscapement, 0).t("ab").s())}});
    EXPECT_EQ(1, txPaste(host));
    const std::string s = lines();
    EXPECT_NE(std::string::npos, s.find("ab"));
    EXPECT_EQ(std::string::npos, s.find("Courier New"));
    TxFmtState st;
    txFmtStateAt(txGetFirstLine(), static_cast<int32_t>(s.find("ab")) + 1, &st);
    EXPECT_EQ(2700, st.font.lfEscapement);
}

TEST_F(TxClip, PastedTextThroughThePastePathIsFreed)
{
    open("Wrapped", "x");
    caretAt(0, 1);
    const std::string good = z(Rt().code(kTxBoldOn).t("stamp").s());
    // txPasteText takes over the block, so the test never frees what it passes in.
    EXPECT_EQ(1, txPasteText(host, gmFromBytes(good.data(), static_cast<int32_t>(good.size()))));
    TxFmtState st;
    txFmtStateAt(txGetFirstLine(), static_cast<int32_t>(lines().find("stamp")) + 1, &st);
    EXPECT_EQ(700, st.font.lfWeight);
    // An undo step can hold memory of its own. It is dropped here and again before the count, so
    // that the difference shows only what the pastes left behind.
    txClearUndo();
    const std::string before = lines();
    LeakCheck leaks;
    const std::string cut = Rt().t("ab").s() + "\x1b\x07\x0d" + std::string(1, '\0');
    // The refused text must be freed as well, and a null handle is simply answered with 0.
    EXPECT_EQ(0, txPasteText(host, gmFromBytes(cut.data(), static_cast<int32_t>(cut.size()))));
    EXPECT_EQ(0, txPasteText(host, nullptr));
    EXPECT_EQ(1, txPasteText(host, gmFromBytes(good.data(), static_cast<int32_t>(good.size()))));
    txClearUndo();
    EXPECT_EQ(0, leaks.delta());
    // The text has grown, which shows that the leak count did cover a successful paste.
    EXPECT_NE(before, lines());
}

TEST_F(TxClip, DamagedPrivateDataIsPastedOrRefusedWhole)
{
    open("Wrapped", "x");
    const std::string good =
        z(wordCodeSet() + Rt().t("ab").obj(kTxObjSymbol, "q").code(kTxItalicOn).t("cd\re").str(kTxFace, "Arial").s());
    // The fixed seed gives the same damage on each run, so the index and bytes printed with a
    // failure can be reproduced.
    Rng rng(0x70C11Bu);
    int refused = 0, taken = 0;
    for (int i = 0; i < 150; ++i) {
        Bytes b(good.begin(), good.end());
        const uint32_t kind = rng.below(5);
        if (kind == 4) {
            // Cuts the data to at least one byte. The full length is possible too, which leaves it
            // intact.
            b.resize(1 + rng.below(static_cast<uint32_t>(b.size())));
        } else {
            for (int k = 0; k < 3; ++k) damagePlain(b, rng.below(static_cast<uint32_t>(b.size())), 0x7FFF, kind, rng);
        }
        setText("x");
        caretAt(0, 1);
        // CF_TEXT lies beside the damaged data, so a refusal shows as exactly "xplain". Text taken
        // from both would match neither outcome.
        put({{priv, std::string(b.begin(), b.end())}, {CF_TEXT, z("plain")}});
        const int r = txPaste(host);
        const std::string after = lines();
        if (after == "xplain") ++refused;
        else if (r) ++taken;
        EXPECT_NE(std::string::npos, after.find('x')) << i << " " << hexOf(b);
    }
    // Both outcomes must occur at least once, or the loop would have tested only one of the two
    // paths.
    EXPECT_GE(refused, 1);
    EXPECT_GE(taken, 1);
}

}  // namespace
