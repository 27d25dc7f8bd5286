// The text commands only an open edit serves (Superscript, Subscript,
// Indent), vertical text on fields and the typed vertical words, the
// default vertical font, the status window's font boxes after a font
// chosen with nothing selected, the corner mode of fields (Change Corner)
// and the undo of layer steps on a multiple selection; on a real page view.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/editing/seltest_util.h"
#include "editing/clipfmt.h"
#include "editing/cmdwin.h"
#include "editing/edcmd.h"
#include "editing/edcmds.h"
#include "editing/edcorner.h"
#include "editing/edlayer.h"
#include "editing/edstatus.h"
#include "editing/edtxedit.h"
#include "editing/edtxvert.h"
#include "editing/edvfont.h"
#include "editing/fldcornermode.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "formlogic/fldrec.h"
#include "foundation/cfg.h"
#include "graphics/grshape.h"
#include "model/layer.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsmode.h"
#include "workspace/wsstate.h"
#include "workspace/wstxhooks.h"

namespace {
// Runs editor commands on a real page view and checks the records, modes, messages and undo steps
// they leave. Fixtures swap in fakes where a result would hang on the machine or the user, such as
// the vertical face check, the font chooser and the status window's font display, and take them
// out again at the end. Modal dialogs are answered by a DialogDriver set up before the command
// that opens them. Most tests select an object and let the view settle first, because the commands
// act on the current selection and mode.
std::vector<unsigned char> txMoreBytesOf(GmHandle h)
{
    // The same handle is locked twice, once to read it as plain bytes and once to learn its length
    // from the record.
    GmLock<unsigned char> p(h);
    GmLock<ObjRec> r(h);
    return std::vector<unsigned char>(p.get(), p.get() + r->length);
}

GmHandle plainText(HWND view, const char* s)
{
    GmHandle block = gmFromBytes(s, static_cast<int32_t>(strlen(s) + 1));
    GmHandle t = clipMakeTextObj(view, block, kClipTextPlain);
    gmFree(block);
    // The text goes onto the page but is not selected; a caller that needs it current has to
    // select it and settle.
    if (t) wsAppendObj(view, t);
    return t;
}

// Serves the commands that need an open text edit. The hooks are registered before the base setup,
// and an edit left open, for instance by a failed assertion, is ended while the view still exists.
struct EditOnly : SelView {
    void SetUp() override
    {
        wsRegisterEditorHooks();
        SelView::SetUp();
    }
    void TearDown() override
    {
        if (txGetEditObj()) SendMessageA(view, kTxMsgEndEdit, 0, 0);
        settle();
        SelView::TearDown();
    }
    void send(int id)
    {
        SendMessageA(view, WM_COMMAND, id, 0);
        settle();
    }
    static std::string lines()
    {
        std::string out;
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
            GmLock<TxLine> l(h);
            // Lines are joined without a separator, which is enough for the one-line texts used
            // here.
            out.append(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
        }
        return out;
    }
};
}  // namespace

TEST_F(EditOnly, IndentInAnOpenEditTypesTheIndentMark)
{
    GmHandle t = plainText(view, "ab");
    ASSERT_NE(t, nullptr);
    selSelectObj(view, t);
    settle();
    command(kEdCmdEditObj);
    ASSERT_EQ(kTxEditMode, wsGetMode(view));
    ASSERT_TRUE(edTextEditOpen(view));
    EXPECT_EQ(lines(), "ab");
    // The caret starts at the end of the text.
    send(kEdCmdTxIndent);
    // The mark is a single byte 5 put in at the caret, behind "ab".
    EXPECT_EQ(lines(), std::string("ab\x05"));
}

TEST_F(EditOnly, WithoutAnOpenEditTheThreeCommandsDoNothing)
{
    GmHandle t = plainText(view, "ab");
    ASSERT_NE(t, nullptr);
    selSelectObj(view, t);
    settle();
    // Adding the text may have marked the page as modified, so the mark is cleared before the
    // commands are tried.
    wsClearModified(view);
    const std::vector<unsigned char> before = txMoreBytesOf(t);
    for (int id : {kEdCmdTxSuperscript, kEdCmdTxSubscript, kEdCmdTxIndent}) {
        send(id);
        // The whole record is compared, header and links included, so even a silent rewrite would
        // show.
        EXPECT_EQ(txMoreBytesOf(t), before) << id;
        EXPECT_EQ(wsGetMode(view), 2) << id;
        EXPECT_EQ(wsGetSelObj(view), t) << id;
    }
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(edTextEditOpen(view));
    // The direct call must report 0 as well when no edit is open.
    EXPECT_EQ(edTextIndent(view), 0);
}

namespace {
// Decides by the leading "@" alone, so the tests need no vertical font installed; a null face is
// not vertical.
bool atFaces(const char* face) { return face && face[0] == '@'; }

// Puts the simple face check in place for the length of a test and clears it afterwards, as the
// setting would otherwise outlast the fixture.
struct FieldVertical : SelView {
    void SetUp() override
    {
        SelView::SetUp();
        fldSetVerticalFaceCheck(atFaces);
    }
    void TearDown() override
    {
        fldSetVerticalFaceCheck(nullptr);
        SelView::TearDown();
    }
    GmHandle field(int16_t type, const char* face)
    {
        GmHandle f = makeField(type, 1, 0, -240, {1440, 1440, 4320, 1800});
        // The face is written straight into the field's data before the field joins the page, so
        // no command or undo step is involved.
        strcpy(dataIn<EntryFieldData>(f)->font.lfFaceName, face);
        wsAppendObj(view, f);
        return f;
    }
    int32_t flags(GmHandle f) { return dataIn<EntryFieldData>(f)->textFlags; }
};
}  // namespace

TEST_F(FieldVertical, SetOnceThenRefused)
{
    for (int16_t type : {kObtEntry, kObtListField, kObtEquationField}) {
        GmHandle f = field(type, "@Mincho");
        wsClearModified(view);
        EXPECT_EQ(edFieldVertical(view, f), 1) << type;
        EXPECT_EQ(flags(f) & kFtfVertical, kFtfVertical) << type;
        // Escapement counts tenths of a degree, so 2700 is a turn of 270 degrees.
        EXPECT_EQ(dataIn<EntryFieldData>(f)->font.lfEscapement, 2700) << type;
        EXPECT_TRUE(wsIsModified(view)) << type;
        UndoStep step = {};
        // Passes with no step at all or with one of kind 0: the change marks the page as modified
        // but cannot be undone.
        EXPECT_FALSE(wsGetUndoStep(view, &step) && step.kind) << type;
        wsClearModified(view);
        EXPECT_EQ(edFieldVertical(view, f), 0) << type;
        ASSERT_GE(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "The field object already uses vertical text.  Command ignored.");
        EXPECT_FALSE(wsIsModified(view)) << type;
    }
    // One refusal for each of the three types; the successful first calls showed nothing.
    EXPECT_EQ(boxes.count(), 3u);
}

TEST_F(FieldVertical, TypedWordsByType)
{
    GmHandle f = field(kObtEntry, "@Mincho");
    GmHandle rect = add(5000, 3000, 720, 720);
    selSelectObj(view, f);
    settle();
    // The typed words are matched without regard to case.
    EXPECT_EQ(cmdWinRun(view, f, "VText"), 1);
    EXPECT_TRUE(fldIsVertical(f));
    EXPECT_EQ(boxes.count(), 0u);
    // Already vertical: told, and the typed line still succeeds.
    EXPECT_EQ(cmdWinRun(view, f, "vertx"), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The field object already uses vertical text.  Command ignored.");
    // A rectangle fails with "Incorrect command"; with nothing selected the
    // word does nothing and says nothing.
    selSelectObj(view, rect);
    settle();
    EXPECT_EQ(cmdWinRun(view, rect, "tx270"), 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, "Incorrect command");
    EXPECT_EQ(cmdWinRun(view, nullptr, "tx270"), 1);
    EXPECT_EQ(boxes.count(), 2u);
    // "vert" is only the beginning of a served word and must not be taken for one.
    const struct {
        const char* word;
        bool served;
    } words[] = {{"tx270", true}, {"VERTX", true}, {"vtext", true}, {"vert", false}, {"", false}};
    for (const auto& w : words) EXPECT_EQ(edIsVerticalWord(w.word), w.served) << w.word;
}

namespace {
// The chooser is passed as a plain function, so its answer and the fonts it was opened with are
// kept in globals that SetUp resets.
std::vector<LOGFONTA> g_chosen;
LOGFONTA g_answer = {};
bool g_chooserOk = true;

bool fakeChooser(HWND, LOGFONTA* lf)
{
    // Recorded before the answer overwrites it, so the tests see the font the chooser was opened
    // with.
    g_chosen.push_back(*lf);
    if (g_chooserOk) *lf = g_answer;
    return g_chooserOk;
}

// Needs no view, as the functions under test are called with a null window. The two stored
// settings outlive a test, so they are cleared both before and after it.
struct VerticalFont : testing::Test {
    MsgRecorder boxes;
    void SetUp() override
    {
        clear();
        g_chosen.clear();
        g_chooserOk = true;
        g_answer = {};
        strcpy(g_answer.lfFaceName, "@Gothic");
        g_answer.lfHeight = -280;
        edSetVerticalFontSeams(atFaces, fakeChooser);
    }
    void TearDown() override
    {
        edSetVerticalFontSeams(nullptr, nullptr);
        clear();
    }
    static void clear()
    {
        cfgSetStr("Vertical Text", "");
        cfgSetInt("Vertical Text Size", 0);
    }
    static std::string storedFace()
    {
        char face[kCfgMaxText] = "";
        cfgGetStr("Vertical Text", face);
        return face;
    }
};
}  // namespace

TEST_F(VerticalFont, TheDefaultReplacesFacesThatAreNotVertical)
{
    // The stored size is positive and becomes a negative height: 320 gives -320, and with none
    // stored the height is -240. A stored face is used even if no such font exists, and a face
    // that is already vertical keeps its own height.
    const struct {
        const char* face;
        int32_t height;
        const char* storedFace;
        int32_t storedSize;
        bool replaced;
        const char* wantFace;
        int32_t wantHeight;
    } cases[] = {
        {"Arial", -200, "", 0, true, "", -240},                  // nothing stored: no face, 12 points
        {"", 0, "", 0, true, "", -240},
        {"Arial", -200, "@NoSuchFace", 320, true, "@NoSuchFace", -320},
        {"@Mincho", -200, "@NoSuchFace", 320, false, "@Mincho", -200},   // already vertical
    };
    for (const auto& c : cases) {
        clear();
        if (c.storedFace[0]) cfgSetStr("Vertical Text", c.storedFace);
        if (c.storedSize) cfgSetInt("Vertical Text Size", c.storedSize);
        LOGFONTA lf = {};
        strcpy(lf.lfFaceName, c.face);
        lf.lfHeight = c.height;
        // A weight that stands out, to show that replacing face and height leaves the rest of the
        // font alone.
        lf.lfWeight = 700;
        EXPECT_EQ(edVerticalFontDefault(nullptr, &lf), c.replaced) << c.face;
        EXPECT_STREQ(lf.lfFaceName, c.wantFace) << c.face;
        EXPECT_EQ(lf.lfHeight, c.wantHeight) << c.face;
        EXPECT_EQ(lf.lfWeight, 700) << c.face;
    }
}

TEST_F(VerticalFont, OkStoresTheChoiceAndCancelLeavesAll)
{
    LOGFONTA lf = {};
    strcpy(lf.lfFaceName, "Arial");
    lf.lfHeight = -200;
    EXPECT_TRUE(edVerticalFontDlg(nullptr, &lf));
    ASSERT_EQ(g_chosen.size(), 1u);
    EXPECT_STREQ(g_chosen[0].lfFaceName, "");   // the chooser opened on the default
    EXPECT_EQ(g_chosen[0].lfHeight, -240);
    EXPECT_STREQ(lf.lfFaceName, "@Gothic");
    EXPECT_EQ(lf.lfHeight, -280);
    EXPECT_EQ(storedFace(), "@Gothic");
    // The setting holds the size without its sign, while the font handed back keeps -280.
    EXPECT_EQ(cfgGetInt("Vertical Text Size"), 280);

    // The next plain font starts from the stored default; Cancel keeps all.
    g_chooserOk = false;
    LOGFONTA other = {};
    strcpy(other.lfFaceName, "Courier New");
    other.lfHeight = -160;
    EXPECT_FALSE(edVerticalFontDlg(nullptr, &other));
    ASSERT_EQ(g_chosen.size(), 2u);
    EXPECT_STREQ(g_chosen[1].lfFaceName, "@Gothic");
    EXPECT_EQ(g_chosen[1].lfHeight, -280);
    // The chooser was opened on "@Gothic", yet the caller's font still reads Courier New at -160:
    // the default may reach the caller's font only after OK.
    EXPECT_STREQ(other.lfFaceName, "Courier New");
    EXPECT_EQ(other.lfHeight, -160);
    EXPECT_EQ(storedFace(), "@Gothic");
    EXPECT_EQ(cfgGetInt("Vertical Text Size"), 280);
}

TEST_F(VerticalFont, CommandOnTheDefaultAndTheRealChooserWithoutVerticalFaces)
{
    // The command returns 0 even though the choice was accepted and stored.
    EXPECT_EQ(edCommand(nullptr, nullptr, kEdCmdVerticalFont, 0), 0);
    ASSERT_EQ(g_chosen.size(), 1u);
    EXPECT_EQ(storedFace(), "@Gothic");
    // The real chooser with no "@" face installed closes at once.
    clear();
    // A null chooser brings back the real one, while the face check stays the test's own.
    edSetVerticalFontSeams(atFaces, nullptr);
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(edDefaultVerticalFont(nullptr), 0);
    // The outcome depends on the fonts installed. With no vertical face the dialog closes by
    // itself and the message is checked; otherwise the driver presses Cancel. Nothing may be
    // stored either way.
    if (d.stepsRun() == 0) {
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Can not find any vertical font.  Dialog will be closed.");
    }
    EXPECT_EQ(storedFace(), "");
}

namespace {
std::vector<LOGFONTA> g_txMoreShown;

// Copies the current hooks, replaces the font display alone and puts the saved set back, so the
// other status hooks keep working during the test.
struct StatusFont : SelView {
    EdStatusHooks saved = {};
    void SetUp() override
    {
        SelView::SetUp();
        saved = edGetStatusHooks();
        EdStatusHooks h = saved;
        g_txMoreShown.clear();
        h.showFont = [](const LOGFONTA* f) { g_txMoreShown.push_back(*f); };
        edSetStatusHooks(&h);
    }
    void TearDown() override
    {
        edSetStatusHooks(&saved);
        SelView::TearDown();
    }
};
}  // namespace

TEST_F(StatusFont, ASizeChosenWithNothingSelectedShowsInTheFontBoxes)
{
    DialogDriver d({DlgStep().run([](HWND dlg) { SetDlgItemTextA(dlg, 1102, "20"); }).press(IDOK)});
    edCommand(view, nullptr, 455, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    ASSERT_EQ(g_txMoreShown.size(), 1u);
    // 20 points at 20 units each give 400, negative as a height.
    EXPECT_EQ(g_txMoreShown[0].lfHeight, -400);
    TxFormat f = {};
    wsGetPageProp(view, kPgaTextFormat, &f);
    // The size was chosen with nothing selected, so the face shown must be that of the page's
    // default text format.
    EXPECT_STREQ(g_txMoreShown[0].lfFaceName, f.font.lfFaceName);

    // Cancel shows nothing; a selected object's font is not the default's.
    DialogDriver cancel({dlgPress(IDCANCEL)});
    edCommand(view, nullptr, 455, 0);
    EXPECT_EQ(cancel.stepsRun(), 1u);
    // Still the one entry from before: Cancel reached the dialog but not the font boxes.
    EXPECT_EQ(g_txMoreShown.size(), 1u);
}

namespace {
// What the corner tool's drag would leave in its target.
void dragCornerTo(int32_t w, int32_t h)
{
    GmHandle shape = edCornerGetTarget();
    ASSERT_NE(shape, nullptr);
    GmLock<ObjRec> r(shape);
    RoundRectData d;
    // The shape's data follows the header and a name of varying length, so it may lie at any
    // address; it is copied out and back instead of being used through a cast pointer.
    unsigned char* p = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
    memcpy(&d, p, sizeof d);
    d.cornerWidth = w;
    d.cornerHeight = h;
    memcpy(p, &d, sizeof d);
}

// Ends a corner edit that a failed test left open, since the field being edited is remembered
// outside the view and would spoil the next test.
struct FieldCorner : SelView {
    void TearDown() override
    {
        if (fldCornerField()) fldCornerEnd(view, 0);
        SelView::TearDown();
    }
    uint32_t corner(GmHandle f) { return dataIn<EntryFieldData>(f)->corner; }
};
}  // namespace

TEST_F(FieldCorner, TheDragStartsFromASixthAndEveryChangeGoesIntoTheField)
{
    // 2880 wide, 720 high: no stored corner means 720 / 6 = 120 both ways.
    GmHandle f = makeField(kObtEntry, 3, 0, -240, {1440, 1440, 4320, 2160});
    wsAppendObj(view, f);
    selSelectObj(view, f);
    settle();
    wsClearModified(view);
    command(kFldCmdCorner);
    ASSERT_EQ(wsGetMode(view), kFldCornerMode);
    EXPECT_EQ(fldCornerField(), f);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(edCornerGetSize(edCornerGetTarget(), &w, &h));
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 120);
    PageRect shapeRect;
    obGetRect(edCornerGetTarget(), &shapeRect);
    // The temporary shape has to lie exactly over the field, so that its handles appear at the
    // field's own corners.
    EXPECT_EQ(shapeRect.left, 1440);
    EXPECT_EQ(shapeRect.bottom, 2160);

    dragCornerTo(200, 100);
    // Stores what the shape holds without leaving the mode, so more drags can follow.
    fldCornerStore(view);
    EXPECT_EQ(corner(f), 0x006400C8u);   // height 100 high, width 200 low
    EXPECT_TRUE(wsIsModified(view));

    // Undo inside the mode writes what the handles hold at once.
    dragCornerTo(300, 90);
    SendMessageA(view, WM_COMMAND, kUdCmdUndo, 0);
    settle();
    // 0x5A is the height 90 and 0x12C the width 300, so undo stored the dragged size and did not
    // bring back 200 by 100.
    EXPECT_EQ(corner(f), 0x005A012Cu);

    // A double click ends it with the field selected in selection mode.
    dragCornerTo(40, 50);
    SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
    settle();
    // Height 50 is 0x32 and width 40 is 0x28: the last drag is stored although nothing but the
    // double click followed it.
    EXPECT_EQ(corner(f), 0x00320028u);
    EXPECT_EQ(fldCornerField(), nullptr);
    EXPECT_EQ(edCornerGetTarget(), nullptr);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(wsGetSelObj(view), f);
}

TEST_F(FieldCorner, EveryFieldKindTakesItAndOtherKindsNot)
{
    const struct {
        int16_t type;
        bool starts;
    } cases[] = {{kObtEntry, true}, {kObtListField, true}, {kObtEquationField, true}, {kObtSimpleField, true},
                 {kObtRectangle, false}, {kObtLabel, false}};
    for (const auto& c : cases) {
        // The rectangle and the label are plain boxes, the other kinds real fields with a stored
        // corner of 0x30 both ways.
        GmHandle o = c.type == kObtRectangle || c.type == kObtLabel
                         ? boxObj(c.type, 3000, 3000, 1440, 720)
                         : makeField(c.type, 3, 0x00300030u, -240, {1440, 1440, 4320, 2160});
        wsAppendObj(view, o);
        EXPECT_EQ(fldCornerEdit(view, o), c.starts ? 1 : 0) << c.type;
        EXPECT_EQ(wsGetMode(view), c.starts ? kFldCornerMode : 2) << c.type;
        if (!c.starts) continue;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(edCornerGetSize(edCornerGetTarget(), &w, &h));
        // 0x30 is 48. A sixth of the 720 height would be 120, so a stored corner must win over the
        // default.
        EXPECT_EQ(w, 48) << c.type;
        EXPECT_EQ(h, 48) << c.type;
        // One corner edit at a time.
        EXPECT_EQ(fldCornerEdit(view, o), 0);
        // Ended from outside keeping the selection: the field current, the
        // next mode left to whoever ended it.
        SendMessageA(view, kWsMsgEndMode, 0, 1);
        settle();
        EXPECT_EQ(wsGetMode(view), 0) << c.type;
        EXPECT_EQ(wsGetSelObj(view), o) << c.type;
        EXPECT_EQ(fldCornerField(), nullptr) << c.type;
        // The rectangle's turn expects mode 2, so a round must not hand mode 0 on to the next one.
        selSelectObj(view, nullptr);
        settle();
    }
    // A text: nothing at all.
    GmHandle t = plainText(view, "x");
    ASSERT_NE(t, nullptr);
    selSelectObj(view, t);
    settle();
    // Goes through the command and the selection, where the cases above called the function
    // directly.
    command(kFldCmdCorner);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(edCornerGetTarget(), nullptr);
}

namespace {
// Swallows the messages for entering and ending the mode and passes the rest on, so the mode can
// be held without any of the field's corner code running.
LRESULT CALLBACK otherCornerProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kWsMsgEndMode || msg == kWsMsgModeEntered) return 0;
    return wsCallBaseProc(view, msg, wp, lp);
}
}  // namespace

TEST_F(FieldCorner, AnotherCornerEditKeepsTheView)
{
    // The table's corner edit holds mode 31 and the tool's one target.
    const PageRect r = {1440, 1440, 2880, 2160};
    const int32_t colours[3] = {0, 0, 0xFFFFFF};
    GmHandle theirs = edCornerShapeNew(&r, 10, 10, colours);
    ASSERT_NE(theirs, nullptr);
    edCornerSetTarget(theirs);
    // The mode number is the same as the field's own, so the number alone does not tell whose edit
    // is running.
    ASSERT_EQ(wsEnterMode(view, kFldCornerMode, otherCornerProc, 0, 0), kFldCornerMode);
    GmHandle f = makeField(kObtEntry, 3, 0, -240, {1440, 2880, 4320, 3600});
    wsAppendObj(view, f);
    EXPECT_EQ(fldCornerEdit(view, f), 0);
    // The refusal must leave the other edit's shape as the target; replacing it would send that
    // edit's drags to the wrong shape.
    EXPECT_EQ(edCornerGetTarget(), theirs);
    EXPECT_EQ(fldCornerField(), nullptr);
    wsExitMode(view, false);
    edCornerShapeFree(theirs);
}

TEST_F(FieldCorner, NoMemoryForTheTemporaryShapeStartsNothing)
{
    GmHandle f = makeField(kObtEntry, 3, 0, -240, {1440, 1440, 4320, 2160});
    wsAppendObj(view, f);
    // Counting starts after the field is made, so it covers nothing but what the refused edit
    // allocates.
    LeakCheck leaks;
    // Makes the very first allocation fail, before the edit has anything to build on.
    gmFailAfter(1);
    MsgRecorder quiet;
    EXPECT_EQ(fldCornerEdit(view, f), 0);
    gmFailAfter(0);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(fldCornerField(), nullptr);
    EXPECT_EQ(corner(f), 0u);
    EXPECT_EQ(leaks.delta(), 0);
}

namespace {
struct ChainLayers : SelView {
    int layerOf(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        // An object that cannot be locked reports -1, which matches neither layer 1 nor layer 2.
        return r ? r->layer : -1;
    }
    int topLevelCount()
    {
        int n = 0;
        // Members of a chain are not counted, so two loose objects give 2 and the same two in a
        // chain give 1.
        for (GmHandle o = wsGetFirstObj(view); o; o = obGetNext(o)) ++n;
        return n;
    }
};
}  // namespace

TEST_F(ChainLayers, UndoAfterTheChainWentPutsItsMembersBackSelected)
{
    GmHandle a = add(1000, 1000, 720, 720), b = add(3000, 1000, 720, 720, kObtEllipse);
    // The attribute is passed as a pointer to its value, here one byte holding layer 1.
    for (GmHandle h : {a, b}) obSetAttr(h, kAttrLayer, "\x01");
    lyrAddUsed(2);
    lyrAddEditable(2);
    // Layer 2 is in use and editable but hidden: objects may be moved to it and then vanish from
    // view.
    lyrAddHidden(2);
    edLayerStorePage(view);
    // Emptied first, so that the chain is made of these two objects and nothing else.
    msClear();
    msToggle(a);
    msToggle(b);
    GmHandle chain = msMakeChain(view);
    ASSERT_NE(chain, nullptr);
    selSwitchTo(view, chain);
    settle();
    ASSERT_EQ(wsGetSelObj(view), chain);

    // Layer 2 is hidden: the selection goes and the chain with it.
    DialogDriver d({dlgSetPress(kLyrIdNumber, "2", kLyrIdOk)});
    EXPECT_EQ(edChangeLayer(view, chain), 1);
    settle();
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(boxes.last().text, "Changing to 'Hide' layer.  The object will not show up afterward.");
    EXPECT_EQ(wsGetSelObj(view), nullptr);
    // The chain is gone and its two members stand on the page by themselves.
    EXPECT_EQ(topLevelCount(), 2);
    EXPECT_EQ(layerOf(a), 2);
    UndoStep step = {};
    ASSERT_TRUE(wsGetUndoStep(view, &step));
    EXPECT_EQ(step.kind, kUdLayer);
    ASSERT_EQ(step.childCount, 2);
    {
        // With the chain gone, the step has to name the members themselves, in their order in the
        // chain, for undo to find them again.
        GmLock<GmHandle> kids(step.children);
        EXPECT_EQ(kids.get()[0], a);
        EXPECT_EQ(kids.get()[1], b);
    }

    // Undo: one chain of the two on layer 1, selected, in place of them.
    command(kUdCmdUndo);
    GmHandle back = wsGetSelObj(view);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(obGetType(back), kObtChain);
    EXPECT_EQ(topLevelCount(), 1);
    int members = 0;
    // Both members must be back on layer 1; the count below guards against an empty chain passing
    // the loop unchecked.
    for (GmHandle m = obGetFirstChild(back); m; m = obGetNextSibling(m)) {
        EXPECT_EQ(layerOf(m), 1);
        ++members;
    }
    EXPECT_EQ(members, 2);
}
