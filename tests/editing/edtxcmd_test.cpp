// The text commands on whole objects and on the page's default text
// format, on a real page view.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include <string>
#include <vector>
#include "editing/edcmd.h"
#include "editing/edtxcmd.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/fldrec.h"
#include "formlogic/propfont.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "tests/formlogic/fldmake.h"
#include "richtext/txrelayout.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Exercises the text commands through the command dispatcher and through direct calls. Given a
// text or label, a command edits that object; given no object, it edits the page's default text
// format, and for the font also the default field properties. How a rectangle is treated differs
// from command to command. A command may put a new record in the object's place, so tests fetch
// the handle again with wsGetSelObj. Commands with a dialog need their DialogDriver set up before
// the call.
TxFormat pitchFormat()
{
    TxFormat f;
    TxFmtState st = plainState();
    strcpy(st.font.lfFaceName, "Courier New");
    txInitFormat(&f, &st.font, 0, 0, 1, 4, 0);
    f.fixedPitch = 100;
    return f;
}

GmHandle makeText(const PageRect& rc, const TxFormat& f, const std::string& text)
{
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    return txCreateObj(&rc, colors, &f, text.c_str());
}

// SetUp puts one horizontal text reading "Hello" on the page, 12 points high: -240 at 20 units to
// the point. It is not selected there; tests that depend on the selection make it themselves.
struct TextCommands : ActiveView {
    MsgRecorder boxes;
    GmHandle text = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        TxFormat f = pitchFormat();
        f.font.lfHeight = -240;
        text = makeText({1440, 1440, 4320, 2160}, f, "Hello");
        ASSERT_NE(text, nullptr);
        txRelayout(text, true, true);
        wsAppendObj(view, text);
    }
    TxFormat format(GmHandle h)
    {
        TxFormat f = {};
        // A successful txLockFormat must be matched by gmUnlock on the same handle. If there is no
        // format to lock, the result is all zeros.
        if (TxFormat* p = txLockFormat(h)) {
            f = *p;
            gmUnlock(h);
        }
        return f;
    }
    TxFormat defaults()
    {
        TxFormat f = {};
        wsGetPageProp(view, kPgaTextFormat, &f);
        return f;
    }
    // Entry fields keep a default font of their own, so a change to the page's font has to be
    // checked in both places.
    EntryFieldData fieldDefaults()
    {
        EntryFieldData d = {};
        wsGetPageProp(view, kPgaFieldProps, &d);
        return d;
    }
    std::vector<unsigned char> bytes(GmHandle h)
    {
        // The same handle is locked twice, once for the raw bytes and once for the record's
        // length. The copy includes the header, whose links can change, so comparisons skip that
        // part.
        GmLock<unsigned char> p(h);
        GmLock<ObjRec> r(h);
        return std::vector<unsigned char>(p.get(), p.get() + r->length);
    }
};

LOGFONTA fontOf(GmHandle h)
{
    LOGFONTA lf = {};
    propGetFont(h, &lf);
    return lf;
}
}  // namespace

TEST_F(TextCommands, StyleCommandsMapToTheirKinds)
{
    const struct {
        // Kind 0 is also the answer for 464, which the alignment test below uses as an alignment
        // command.
        int id, kind;
    } cases[] = {{459, 30}, {461, 3}, {462, 5}, {463, 1}, {468, 7}, {460, 0}, {464, 0}};
    for (const auto& c : cases) EXPECT_EQ(edTextStyleOf(c.id), c.kind) << c.id;
}

TEST_F(TextCommands, BoldTogglesOnATextAndUndoGivesTheFirstBytesBack)
{
    selSelectObj(view, text);
    const std::vector<unsigned char> before = bytes(text);
    edCommand(view, text, 463, 0);
    // The handle from before the command may no longer stand for the object on the page, so the
    // selection is asked.
    GmHandle now = wsGetSelObj(view);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(fontOf(now).lfWeight, 700);
    EXPECT_TRUE(wsIsModified(view));
    const std::vector<unsigned char> bold = bytes(now);
    // Command 200 undoes the step; the restored object is again fetched from the selection.
    edCommand(view, now, 200, 0);
    GmHandle back = wsGetSelObj(view);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(fontOf(back).lfWeight, 400);
    std::vector<unsigned char> restored = bytes(back);
    // The header's links differ; everything after them is the same.
    ASSERT_EQ(restored.size(), before.size());
    EXPECT_EQ(0, memcmp(restored.data() + kObHeaderSize, before.data() + kObHeaderSize,
                        before.size() - kObHeaderSize));
    // Bold applied to the restored text must give the same bytes as the first time, which shows
    // that undo left nothing behind that affects later edits.
    edCommand(view, back, 463, 0);
    const std::vector<unsigned char> again = bytes(wsGetSelObj(view));
    ASSERT_EQ(again.size(), bold.size());
    EXPECT_EQ(0, memcmp(again.data() + kObHeaderSize, bold.data() + kObHeaderSize, bold.size() - kObHeaderSize));
}

TEST_F(TextCommands, BoldOnABoldLabelMakesItNormalAndNormalClearsAll)
{
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    strcpy(lf.lfFaceName, "Arial");
    GmHandle label = txNewSimpleTextWith(nullptr, &lf, 4, 0, 0, "Label");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(obGetType(label), kObtLabel);
    wsAppendObj(view, label);
    selSelectObj(view, label);
    // Bold is a toggle: a weight of 700 goes down to 400. The italic flag is set beforehand to
    // show that the toggle leaves other attributes alone, whereas the normal style below clears
    // it.
    EXPECT_EQ(edTextStyleCmd(view, label, kEdTxStyleBold), 1);
    label = wsGetSelObj(view);
    EXPECT_EQ(fontOf(label).lfWeight, 400);
    EXPECT_EQ(fontOf(label).lfItalic, 1);
    EXPECT_EQ(edTextStyleCmd(view, label, kEdTxStyleNormal), 1);
    label = wsGetSelObj(view);
    EXPECT_EQ(fontOf(label).lfItalic, 0);
    EXPECT_EQ(fontOf(label).lfWeight, 400);
}

TEST_F(TextCommands, StylesLeaveOtherKindsAlone)
{
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    EXPECT_EQ(edTextStyleCmd(view, rect, kEdTxStyleBold), 0);
    // This holds because placing the rectangle on the page does not by itself mark the form
    // modified.
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(TextCommands, BackgroundTogglesTwoAndOne)
{
    {
        TxFormat* f = txLockFormat(text);
        f->background = 2;
        gmUnlock(text);
    }
    const struct {
        uint8_t from, to;
    } cases[] = {{2, 1}, {1, 2}, {0, 2}, {3, 2}};
    for (const auto& c : cases) {
        TxFormat* f = txLockFormat(text);
        f->background = c.from;
        gmUnlock(text);
        EXPECT_EQ(edTextBackground(view, text), 1);
        EXPECT_EQ(format(text).background, c.to) << int(c.from);
        TxFormat d = defaults();
        d.background = c.from;
        // Setting the default to the starting value in each pass keeps the result of the previous
        // case out of this one.
        setProp(kPgaTextFormat, d);
        EXPECT_EQ(edTextBackground(view, nullptr), 1);
        EXPECT_EQ(defaults().background, c.to) << int(c.from);
    }
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    const uint8_t was = defaults().background;
    // A rectangle is refused outright and does not fall through to the page default, as the frame
    // style command further down does.
    EXPECT_EQ(edTextBackground(view, rect), 0);
    EXPECT_EQ(defaults().background, was);
}

TEST_F(TextCommands, StatusSizeComparesMagnitudes)
{
    const struct {
        int32_t height;
        const char* typed;
        int answer;
        int32_t after;
    } cases[] = {{-240, "12", 0, -240}, {-200, "12", 1, -240}, {240, "12", 0, 240}, {-240, "9.5", 1, -190}};
    for (const auto& c : cases) {
        LOGFONTA lf = fontOf(text);
        lf.lfHeight = c.height;
        propSetFont(view, text, &lf);
        EXPECT_EQ(edSetFontSize(view, text, c.typed), c.answer) << c.height << " " << c.typed;
        EXPECT_EQ(fontOf(text).lfHeight, c.after) << c.height << " " << c.typed;
    }
}

TEST_F(TextCommands, AnEmptyOrUnreadableSizeIsIgnored)
{
    const TxFormat before = defaults();
    const EntryFieldData fieldBefore = fieldDefaults();
    const int32_t height = fontOf(text).lfHeight;
    const char* const typedTexts[] = {"", "abc", "0", nullptr};
    for (const char* typed : typedTexts) {
        EXPECT_EQ(edSetFontSize(view, text, typed), 0);
        // The same inputs are tried without an object, since that path writes the two page
        // defaults and must ignore them too.
        EXPECT_EQ(edSetFontSize(view, nullptr, typed), 0);
    }
    EXPECT_EQ(fontOf(text).lfHeight, height);
    EXPECT_EQ(defaults().font.lfHeight, before.font.lfHeight);
    EXPECT_EQ(fieldDefaults().font.lfHeight, fieldBefore.font.lfHeight);
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(TextCommands, SizeWithoutASelectionSetsBothDefaultFonts)
{
    EXPECT_EQ(edSetFontSize(view, nullptr, "18"), 1);
    // 18 points at 20 units each make 360, stored as a negative height in both default fonts.
    EXPECT_EQ(defaults().font.lfHeight, -360);
    EXPECT_EQ(fieldDefaults().font.lfHeight, -360);
    // Picks a face that differs from the present default, so that the command has something to
    // change and must answer 1.
    const std::string face = strcmp(defaults().font.lfFaceName, "Courier New") ? "Courier New" : "Arial";
    EXPECT_EQ(edSetFontFace(view, nullptr, face.c_str()), 1);
    EXPECT_EQ(defaults().font.lfFaceName, face);
    EXPECT_EQ(fieldDefaults().font.lfFaceName, face);
    // The same face again (any case) changes nothing.
    std::string upper = face;
    // Converted in place; the length stays the same, so the string's own buffer serves.
    CharUpperA(&upper[0]);
    EXPECT_EQ(edSetFontFace(view, nullptr, upper.c_str()), 0);
}

TEST_F(TextCommands, SizeOnAGroupWithoutFontsEditsThePageDefault)
{
    // Neither a rectangle nor an ellipse has a font, so the group offers the command nothing to
    // edit.
    GmHandle group = obMakeGroup(kObtGroup, boxObj(kObtRectangle, 2000, 2000, 720, 720),
                                 boxObj(kObtEllipse, 3000, 2000, 720, 720), nullptr);
    wsAppendObj(view, group);
    selSelectObj(view, group);
    DialogDriver d({DlgStep().run([](HWND dlg) {
                                 SetDlgItemTextA(dlg, 1102, "20");
                             }).press(IDOK)});
    edCommand(view, group, 455, 0);
    EXPECT_EQ(d.stepsRun(), 1u);
    // The size lands in the page defaults, 20 * 20 = 400, although an object was handed over and
    // selected.
    EXPECT_EQ(defaults().font.lfHeight, -400);
    EXPECT_EQ(fieldDefaults().font.lfHeight, -400);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(TextCommands, OrientationRefusals)
{
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    EXPECT_EQ(edToggleOrientation(view, rect), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "This command is for text object only.");
    EXPECT_EQ(edToVertical(view, rect), 0);
    EXPECT_EQ(boxes.last().text, "tx270/vertx command is for text object only.");
    EXPECT_EQ(edToHorizontal(view, text), 0);
    EXPECT_EQ(boxes.last().text, "The object is already a horizontal text.  Command ignored.");
    // Turned directly and not by command, so the form stays unmodified and the last check still
    // covers the refusals alone.
    txSetVertical(text, true);
    ASSERT_TRUE(txIsVertical(text));
    EXPECT_EQ(edToVertical(view, text), 0);
    EXPECT_EQ(boxes.last().text, "The object is already a vertical text.  Command ignored.");
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(TextCommands, AlignmentOfATextAndOfTheDefaults)
{
    const struct {
        int id;
        uint16_t align;
    } cases[] = {{465, 1}, {466, 2}, {483, 256}, {464, 0}};
    for (const auto& c : cases) {
        edCommand(view, text, c.id, 0);
        GmHandle now = wsGetSelObj(view);
        ASSERT_NE(now, nullptr);
        // The mask 0x103 keeps the two lowest bits and the bit worth 256; other bits of the field
        // are left out of the comparison.
        EXPECT_EQ(format(now).align & 0x103, c.align) << c.id;
        // The next pass works on the object as this command left it.
        text = now;
        edCommand(view, nullptr, c.id, 0);
        EXPECT_EQ(defaults().align & 0x103, c.align) << c.id;
    }
}

TEST_F(TextCommands, CaseCommandsChangeTheLetters)
{
    const struct {
        int id;
        const char* expect;
    } cases[] = {{487, "HELLO"}, {488, "hello"}, {497, "Hello"}};
    for (const auto& c : cases) {
        edTextCase(view, text, c.id);
        text = wsGetSelObj(view);
        GmHandle plain = txGetPlainText(text);
        GmLock<char> p(plain);
        // A search and not an equality test, so extra characters around the word in the plain text
        // do no harm.
        EXPECT_NE(std::string(p.get()).find(c.expect), std::string::npos) << c.id << " " << p.get();
        gmFree(plain);
    }
}

namespace {
DlgStep txCmdClickedItem(int id)
{
    DlgStep s;
    // The id is captured by value because the lambda runs when the dialog opens, long after this
    // function has returned.
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}
}  // namespace

TEST_F(TextCommands, LineSpacingOnATextAndOnTheDefaults)
{
    selSelectObj(view, text);
    {
        TxFormat* f = txLockFormat(text);
        f->lineSpacing = 0;   // reads as single spacing
        gmUnlock(text);
    }
    // The first dialog is closed with the cancel button, 998, so it just shows the value read from
    // the text. The answer is 0 and no undo step stays behind.
    DialogDriver shown({DlgStep().press(998)});
    EXPECT_EQ(edLineSpacing(view, text), 0);
    EXPECT_EQ(shown.seen(0).before.caption, "Line Spacing");
    EXPECT_EQ(shown.seen(0).before.text(100), "1.00");
    EXPECT_EQ(udGetSaved(view), nullptr);
    EXPECT_FALSE(wsIsModified(view));

    DialogDriver d({DlgStep().selectText(100, "2.00").press(999)});
    edCommand(view, text, kEdCmdTxSpacing, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    GmHandle now = wsGetSelObj(view);
    // Spacing is stored in quarters of a line: "2.00" becomes 8, and "1.50" further down becomes
    // 6.
    EXPECT_EQ(format(now).lineSpacing, 8);
    EXPECT_NE(udGetSaved(view), nullptr);
    EXPECT_TRUE(wsIsModified(view));

    // Cancel: as it was, no undo step kept.
    DialogDriver cancel({DlgStep().selectText(100, "3.00").press(998)});
    EXPECT_EQ(edLineSpacing(view, now), 0);
    // The value from the confirmed change survives; the "3.00" chosen before the cancel is not
    // kept.
    EXPECT_EQ(format(wsGetSelObj(view)).lineSpacing, 8);
    // The step saved by the earlier change is gone as well, because the cancelled command had
    // begun one of its own.
    EXPECT_EQ(udGetSaved(view), nullptr);

    TxFormat def = defaults();
    def.lineSpacing = 4;
    setProp(kPgaTextFormat, def);
    DialogDriver none({DlgStep().selectText(100, "1.50").press(999)});
    // Without an object the same dialog edits the page's default format, set to 4, single spacing,
    // just before.
    EXPECT_EQ(edLineSpacing(view, nullptr), 1);
    EXPECT_EQ(defaults().lineSpacing, 6);
}

TEST_F(TextCommands, LineSpacingLeavesOtherKindsAlone)
{
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    const uint8_t before = defaults().lineSpacing;
    DialogDriver none({DlgStep().press(998)});
    EXPECT_EQ(edLineSpacing(view, rect), 0);
    // No step ran, so the refusal comes before the dialog opens. The scripted cancel would close
    // it if it did appear.
    EXPECT_EQ(none.stepsRun(), 0u);
    EXPECT_EQ(defaults().lineSpacing, before);
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(TextCommands, FrameStyleOnATextAndOtherwiseOnTheDefaults)
{
    {
        TxFormat* f = txLockFormat(text);
        // The two bytes differ on purpose: the choice in the dialog replaces the low one, and the
        // high one must come through unchanged.
        f->frameStyle = 0x0203;
        f->frameCorner = 0x00050005;
        gmUnlock(text);
    }
    selSelectObj(view, text);
    // Cancel first: nothing changes and the undo step is gone.
    DialogDriver cancel({txCmdClickedItem(1101).press(IDCANCEL)});
    EXPECT_EQ(edTextFrameStyle(view, text), 0);
    EXPECT_EQ(cancel.seen(0).before.caption, "Text Frame Style");
    EXPECT_EQ(format(text).frameStyle, 0x0203);
    EXPECT_EQ(udGetSaved(view), nullptr);
    EXPECT_FALSE(wsIsModified(view));

    DialogDriver d({txCmdClickedItem(1101).press(IDOK)});
    edCommand(view, text, kEdCmdTxFrame, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    GmHandle now = wsGetSelObj(view);
    // Item 1101 sets the low byte to 1 and leaves the 0x02 above it, so 0x0203 becomes 0x0201. The
    // corner measure that belonged to the former style is reset to 0.
    EXPECT_EQ(format(now).frameStyle, 0x0201);
    EXPECT_EQ(format(now).frameCorner, 0);
    EXPECT_NE(udGetSaved(view), nullptr);
    EXPECT_TRUE(wsIsModified(view));

    // A rectangle, like no selection, edits the default text format.
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    // The null needs the cast, as the elements of a braced list must share one type for the loop
    // to deduce it.
    for (GmHandle sel : {rect, static_cast<GmHandle>(nullptr)}) {
        TxFormat def = defaults();
        // Reset in each pass; otherwise the second would find the 2 left by the first and prove
        // nothing.
        def.frameStyle = 0;
        setProp(kPgaTextFormat, def);
        DialogDriver dd({txCmdClickedItem(1102).press(IDOK)});
        EXPECT_EQ(edTextFrameStyle(view, sel), 1);
        EXPECT_EQ(dd.seen(0).before.caption, "Text Frame Style");
        EXPECT_EQ(defaults().frameStyle & 0xFF, 2);
    }
}
