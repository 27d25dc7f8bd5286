// The Text Property dialog on a text object of the sample: what it shows,
// what OK, Preview, Restore and Cancel leave in the object, and the
// refusals of unreadable fields.
#include <gtest/gtest.h>
#include <string>
#include "editor/txdlghooks.h"
#include "editor/txprop.h"
#include "foundation/fnt.h"
#include "richtext/txformat.h"
#include "tests/editor/txedit_fixture.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

// Runs the modal Text Property dialog on the sample's "Growing" text from a script of steps and
// then compares the object's format with what the dialog showed. A test first shapes the format
// with edit(), passes the steps to run(), which returns the dialog's answer and its snapshots, and
// reads the result with fmt(). The object is shared by all runs within a test, so a value applied
// by one run is the opening value of the next. Message boxes go to a recorder and can be counted.
class TxProp : public TxEditFixture {
protected:
    MsgRecorder boxes;
    GmHandle obj = nullptr;
    void SetUp() override
    {
        // named() searches the form that the base fixture opens, so the base has to be set up
        // first.
        TxEditFixture::SetUp();
        obj = named("Growing");
        ASSERT_NE(nullptr, obj);
    }
    void TearDown() override
    {
        // The hooks are set program-wide, so a test's border hook would otherwise stay in force
        // for the next test.
        txSetDlgHooks(nullptr);
        TxEditFixture::TearDown();
    }
    // Answers a copy, which later changes to the object do not touch; a test can hold it as the
    // "before" of a comparison.
    TxFormat fmt()
    {
        GmLock<ObjRec> r(obj);
        return *txFormatOf(r.get());
    }
    // Takes a plain function pointer, so the lambda passed cannot capture. Values that vary are
    // handed over in static variables.
    void edit(void (*change)(TxFormat*))
    {
        GmLock<ObjRec> r(obj);
        change(txFormatOf(r.get()));
    }
    int run(std::vector<DlgStep> steps, std::vector<DlgSeen>* seen = nullptr)
    {
        // The driver has to exist before the call below, which returns only once the dialog has
        // ended.
        DialogDriver d(std::move(steps));
        const int r = txPropertyDlg(host, obj);
        if (seen) *seen = d.seen();
        EXPECT_FALSE(d.overran());
        return r;
    }
    static DlgStep typeSize(const char* text)
    {
        // The notification that a user's typing would cause is sent after the text, so that the
        // dialog takes note of the change.
        return DlgStep().set(kTxpSize, text).command(kTxpSize, CBN_EDITCHANGE);
    }
};

TEST_F(TxProp, HalfPointSizesShowTwoDecimalsAndKeepTheHeightsSign)
{
    // Heights are in twentieths of a point: 10.5 typed is 10.5 * 20 = 210, and 18 is 360. The sign
    // comes from the height already stored, so 18 over -240 gives -360, while 10.5 over 240 stays
    // positive.
    struct Case {
        int32_t height;
        const char* shown;
        const char* typed;
        int32_t stored;
    } cases[] = {{-210, "10.50", "10.5", -210}, {240, "12", "10.5", 210}, {-240, "12", "18", -360}};
    for (const Case& c : cases) {
        static int32_t h;
        // Assigned apart from the declaration, because a static's initializer runs once and would
        // keep the first case's height for all three.
        h = c.height;
        edit([](TxFormat* f) { f->font.lfHeight = h; });
        std::vector<DlgSeen> seen;
        EXPECT_EQ(1, run({typeSize(c.typed).press(IDOK)}, &seen));
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ("Text Property", seen[0].before.caption);
        EXPECT_EQ(c.stored, fmt().font.lfHeight) << c.height;
        EXPECT_EQ(0u, boxes.count());
    }
    static int32_t h2 = -210;
    edit([](TxFormat* f) { f->font.lfHeight = h2; });
    std::vector<DlgSeen> seen;
    // Cancelled with nothing applied, the dialog answers 0; the OK runs above answered 1.
    EXPECT_EQ(0, run({dlgPress(IDCANCEL)}, &seen));
    EXPECT_EQ("10.50", seen[0].before.text(kTxpSize));
    EXPECT_EQ("Type: Horizontal", seen[0].before.text(kTxpType));
    EXPECT_EQ("Check to convert to vertical text", seen[0].before.text(kTxpConvert));
    EXPECT_FALSE(seen[0].before.at(kTxpCurvedNote).visible);
}

TEST_F(TxProp, UnreadableFieldsAreRefusedAndNothingIsApplied)
{
    // The same message covers text that is no number and numbers out of range: 2000 is refused as
    // a size and 99 as a line spacing. Border offsets take neither a fraction nor a minus sign,
    // and a comma does not pass as a decimal point.
    struct Case {
        int id;
        const char* text;
        int code;
        const char* message;
    } cases[] = {
        {kTxpSize, "", CBN_EDITCHANGE, "Font size must be a number."},
        {kTxpSize, "abc", CBN_EDITCHANGE, "Font size must be a number."},
        {kTxpSize, "2000", CBN_EDITCHANGE, "Font size must be a number."},
        {kTxpLineSpacing, "x", CBN_EDITCHANGE, "Line spacing must be a number."},
        {kTxpLineSpacing, "99", CBN_EDITCHANGE, "Line spacing must be a number."},
        {kTxpCharSpacing, "1,5", EN_CHANGE, "Inter-Character spacing must be a number."},
        {kTxpBorderH, "2.5", EN_CHANGE, "Border offset must be a number."},
        {kTxpBorderV, "-1", EN_CHANGE, "Border offset must be a number."},
    };
    for (const Case& c : cases) {
        const TxFormat before = fmt();
        // Emptied for each case, so the count of 1 below belongs to this refusal alone.
        boxes.clear();
        std::vector<DlgSeen> seen;
        DWORD sel = 0;
        int length = -1;
        // A valid size of 30 goes in before the bad field, so a dialog that applied fields one by
        // one would leave 600 in the object and fail the comparison. In the size rows the bad text
        // replaces the 30. The second step looks at the dialog the refused OK left open, then
        // cancels it.
        EXPECT_EQ(0, run({DlgStep()
                              .set(kTxpSize, "30")
                              .command(kTxpSize, CBN_EDITCHANGE)
                              .set(c.id, c.text)
                              .command(c.id, c.code)
                              .press(IDOK),
                          DlgStep()
                              .run([&sel, &length, &c](HWND dlg) {
                                  HWND w = GetDlgItem(dlg, c.id);
                                  length = GetWindowTextLengthA(w);
                                  char cls[16] = "";
                                  GetClassNameA(w, cls, sizeof cls);
                                  // A combo box and an edit field are asked by different messages,
                                  // but both pack the start in the low word and the end in the
                                  // high word.
                                  sel = static_cast<DWORD>(SendMessageA(
                                      w, lstrcmpiA(cls, "ComboBox") == 0 ? CB_GETEDITSEL : EM_GETSEL, 0, 0));
                              })
                              .press(IDCANCEL)},
                         &seen))
            << c.message << " " << c.text;
        ASSERT_EQ(2u, seen.size());
        EXPECT_TRUE(seen[0].after.open) << c.text;
        ASSERT_EQ(1u, boxes.count()) << c.text;
        EXPECT_EQ(c.message, boxes.last().text);
        // The field's text is selected.
        EXPECT_EQ(0, LOWORD(sel)) << c.text;
        // For the empty size text both ends are 0, which the same two checks accept.
        EXPECT_EQ(length, HIWORD(sel)) << c.text;
        const TxFormat after = fmt();
        EXPECT_EQ(0, memcmp(&before, &after, sizeof before)) << c.text;
    }
}

TEST_F(TxProp, ASpunBorderOffsetIsAppliedAlone)
{
    edit([](TxFormat* f) { f->hBorder = 254; });
    // Kept to show that an OK after border changes alone leaves the font size as it was.
    const int32_t height = fmt().font.lfHeight;
    std::vector<DlgSeen> seen;
    // The first step presses no button that would close the dialog, so both spins act on the same
    // one.
    EXPECT_EQ(1, run({DlgStep().scroll(kTxpBorderHSpin, SB_LINEUP).press(0), DlgStep().scroll(kTxpBorderHSpin, SB_LINEUP).press(IDOK)}, &seen));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("255", seen[0].before.text(kTxpBorderH));
    EXPECT_EQ("256", seen[1].before.text(kTxpBorderH));
    EXPECT_EQ(255, fmt().hBorder);
    EXPECT_EQ(height, fmt().font.lfHeight);
}

TEST_F(TxProp, CurvedTextShowsTheNoteAndLeavesOnlyBackgroundAndStyle)
{
    edit([](TxFormat* f) { f->flags |= kTxfCurve; });
    std::vector<DlgSeen> seen;
    run({dlgPress(IDCANCEL)}, &seen);
    const DlgSnapshot& s = seen[0].before;
    EXPECT_TRUE(s.at(kTxpCurvedNote).visible);
    EXPECT_EQ("The text is curved.  You will not be able to change some of the properties here.",
              s.text(kTxpCurvedNote));
    for (int id : {kTxpFace, kTxpSize, kTxpLineSpacing, kTxpConvert, kTxpCharSpacing, kTxpCharSpin, kTxpBorderH,
                   kTxpBorderHSpin, kTxpBorderV, kTxpBorderVSpin})
        EXPECT_FALSE(s.at(id).enabled) << id;
    // The casts give the braced list a single element type, since IDOK and IDCANCEL are plain
    // integers.
    for (int id : {int(kTxpDrawBk), int(kTxpBorderStyle), int(kTxpPreview), int(kTxpRestore), IDOK, IDCANCEL, int(kTxpHelp)})
        EXPECT_TRUE(s.at(id).enabled) << id;
    edit([](TxFormat* f) { f->flags &= ~kTxfCurve; });
}

TEST_F(TxProp, TheConvertBoxAloneTurnsTheTextVertical)
{
    // A face with a vertical form of its own, so no font has to be chosen.
    static std::string face;
    // Windows names the vertical form of a face with a leading "@", so a face qualifies if that
    // name exists too. The first one found is used.
    for (const char* f : {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono", "SimSun", "MS Gothic", "MS Mincho"})
        if (fntFaceExists(nullptr, 0, (std::string("@") + f).c_str(), nullptr)) {
            face = f;
            break;
        }
    if (face.empty()) GTEST_SKIP() << "no face with a vertical form";
    // Copies at most LF_FACESIZE - 1 characters and ends the name with a zero.
    edit([](TxFormat* f) { lstrcpynA(f->font.lfFaceName, face.c_str(), LF_FACESIZE); });
    // The box converts to the other direction, so the text has to start out horizontal for the
    // check below to mean anything.
    ASSERT_EQ(0, fmt().flags & kTxfVertical);
    EXPECT_EQ(1, run({DlgStep().check(kTxpConvert).press(IDOK)}));
    EXPECT_NE(0, fmt().flags & kTxfVertical);
    std::vector<DlgSeen> seen;
    // The dialog is opened again to see its labels follow the stored flag: the box now offers the
    // way back.
    run({dlgPress(IDCANCEL)}, &seen);
    EXPECT_EQ("Type: Vertical", seen[0].before.text(kTxpType));
    EXPECT_EQ("Check to convert to horizontal text", seen[0].before.text(kTxpConvert));
}

// Stands in for the border style dialog: it picks style 3 without showing a window, and true
// reports the choice as accepted.
bool chooseStyle3(HWND, const char* title, int16_t* style, uint32_t*)
{
    EXPECT_STREQ("Border Style", title);
    *style = 3;
    return true;
}

TEST_F(TxProp, RestoreBringsBackTheOpeningValuesTheBorderStyleToo)
{
    TxDlgHooks h = {};
    h.borderDlg = chooseStyle3;
    txSetDlgHooks(&h);
    const TxFormat before = fmt();
    // With style 3 in the sample already, a Restore that forgot the style would go unnoticed.
    ASSERT_NE(3, before.frameStyle);
    std::vector<DlgSeen> seen;
    // All four steps act on one dialog. Preview writes size 30 and style 3 to the object, so
    // Restore has to undo values that were already applied, and OK then stores the opening ones.
    EXPECT_EQ(1, run({typeSize("30").press(kTxpBorderStyle), DlgStep().press(kTxpPreview),
                      DlgStep().press(kTxpRestore), dlgPress(IDOK)},
                     &seen));
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ("30", seen[2].before.text(kTxpSize));
    char shown[16];
    // The expected text is made from the sample's own height, so the test does not depend on its
    // size.
    txFormatPointSize(before.font.lfHeight, shown, sizeof shown);
    EXPECT_EQ(shown, seen[2].after.text(kTxpSize));
    EXPECT_EQ(before.font.lfHeight, fmt().font.lfHeight);
    EXPECT_EQ(before.frameStyle, fmt().frameStyle);
}

TEST_F(TxProp, CancelAfterPreviewKeepsTheChangeAndAnswersOne)
{
    const int32_t height = fmt().font.lfHeight;
    // The answer 1 says that the object was changed, though the dialog ended by Cancel. 30 points
    // are 30 * 20 = 600, with the sign the height had.
    EXPECT_EQ(1, run({typeSize("30").press(kTxpPreview), dlgPress(IDCANCEL)}));
    EXPECT_EQ(height < 0 ? -600 : 600, fmt().font.lfHeight);
    // Without a Preview, Cancel changes nothing.
    EXPECT_EQ(0, run({typeSize("8").press(IDCANCEL)}));
    // Size 8 would have stored 160; the 600 of the first run is still there.
    EXPECT_EQ(height < 0 ? -600 : 600, fmt().font.lfHeight);
}

}  // namespace
