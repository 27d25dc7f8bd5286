// The modeless field property dialog over a real page view: opened by
// type, retargeted by the selection, writing each control into the record
// as it changes, its rules and messages, the list editing, the names combo,
// Reload and the conversions.
#include "tests/editing/edtest_util.h"
#include "editing/fldsheet.h"
#include "editing/selcur.h"
#include "foundation/dlg.h"
#include "formlogic/fldconv.h"
#include "formlogic/fldoptdlg.h"
#include "formlogic/fldpropwnd.h"
#include "model/objtypes.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"

namespace {
// The three rectangles share one x range and start 1000 apart with a height of 400 (1000 to 1400,
// 2000 to 2400, 3000 to 3400), so the fields never overlap on the page.
const PageRect kSheetRectA = {1000, 1000, 4000, 1400};
const PageRect kSheetRectB = {1000, 2000, 4000, 2400};
const PageRect kSheetRectC = {1000, 3000, 4000, 3400};

// Copies r->length bytes from the start of the record, so a comparison covers the header, the
// links to neighbours and whatever is stored behind the fixed part. A handle that does not lock
// gives an empty vector, and two of those compare equal.
std::vector<unsigned char> recordBytes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}

// Returns a copy taken under a lock that ends with the call, so it does not follow later edits and
// has to be fetched again after each dialog step. Without a record or field data the result is all
// zero, which a check for cleared bits would also accept.
EntryFieldData fieldOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d ? *d : EntryFieldData{};
}

// Works on a duplicate that this function must free. An absent property and an empty text both
// come back as "", so a test that needs to tell them apart looks at propMask instead.
std::string propText(GmHandle h, uint32_t tag)
{
    GmHandle p = fldGetPropDup(h, tag);
    std::string s;
    if (p) {
        GmLock<char> t(p);
        // The length is bounded by the block size, so a text without a terminator is not read past
        // its block.
        s.assign(t.get(), strnlen(t.get(), gmSize(p)));
    }
    // The free stands outside the block above so that the lock on the duplicate has already ended.
    gmFree(p);
    return s;
}

std::string captionOf(HWND w)
{
    char text[256] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// Dispatches what is already in this thread's queue and returns without waiting for more. Tests
// call it where an effect reaches the view or the dialog as a posted message.
void pumpSheet()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// The page view's commands that the dialog sends: scrolling is counted,
// the select-object command changes the selection as the designer's does.
WNDPROC g_sheetViewProc = nullptr;
int g_scrolls = 0;
// Stands in front of the view's own window procedure. Commands 396 and 399 are answered here and
// go no further; everything else must be passed on to the saved procedure, or the view would stop
// working as a window.
LRESULT CALLBACK viewCommands(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == 396) {
        ++g_scrolls;
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == 399) {
        // The object handle travels in lParam. Changing the selection here is what makes the open
        // dialog turn to the chosen field in the names test.
        selSetCurrent(w, reinterpret_cast<GmHandle>(lp));
        return 0;
    }
    return CallWindowProcA(g_sheetViewProc, w, msg, wp, lp);
}

// Puts one object of each kind on a real page and routes the view's messages through viewCommands.
// Tests change the controls with DlgStep, then read the record back through fieldOf or propText.
// Message boxes are recorded in boxes, where an answer can be queued beforehand.
struct FieldSheet : ActiveView {
    GmHandle entry = nullptr, list = nullptr, equation = nullptr, counter = nullptr, box = nullptr;
    MsgRecorder boxes;

    void SetUp() override
    {
        ActiveView::SetUp();
        // The remembered dialog place outlives a single dialog, so it is dropped here and again in
        // TearDown to keep one test's place out of the next.
        fldPropSetPos(nullptr);
        entry = makeField(kObtEntry, 0, 0, -200, kSheetRectA, "Amount");
        list = makeField(kObtListField, 0, 0, -200, kSheetRectB, "Colour");
        equation = makeField(kObtEquationField, 0, 0, -200, kSheetRectC, "Total");
        counter = makeCounter(0, 0, {5000, 1000, 7000, 1400});
        box = makeControl(kObtCheckbox, 0, -200, "Yes", {5000, 2000, 7000, 2400});
        // The order matters: box is appended last, and the Reload test expects it as the
        // predecessor of a field added afterwards.
        for (GmHandle h : {entry, list, equation, counter, box}) wsAppendObj(view, h);
        g_scrolls = 0;
        // Needs the view that the base SetUp made. The returned procedure is kept both for
        // forwarding messages and for putting it back in TearDown.
        g_sheetViewProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewCommands)));
        // Starts every test with an unmodified form, so that a later wsIsModified speaks only for
        // what the test itself did.
        wsClearModified(view);
    }
    void TearDown() override
    {
        // The dialog goes first, while the view still has the procedure that takes its commands;
        // then the view's procedure is restored, before the base class takes the view down.
        fldPropClose();
        fldPropSetPos(nullptr);
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_sheetViewProc));
        ActiveView::TearDown();
    }
    // The check does not stop the test, so a null window can still be returned to the caller.
    HWND open(GmHandle obj)
    {
        HWND dlg = fldPropOpen(view, obj);
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
};
}  // namespace

// Opens and closes the dialog once per field type. The cases hold pointers to the fixture's
// handles, so they are read when each case runs.
TEST_F(FieldSheet, OpensModelessWithTheTemplateOfEachType)
{
    struct Case {
        GmHandle* obj;
        const char* caption;
    } cases[] = {{&entry, "Entry Field Property"}, {&list, "List Field"}, {&equation, "Equation Field"},
                 {&counter, "Counter"}};
    for (const Case& c : cases) {
        HWND dlg = open(*c.obj);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(captionOf(dlg), c.caption);
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_EQ(fldPropWnd(), dlg);
        EXPECT_EQ(fldPropObject(), *c.obj);
        // The owner is the top-level window above the view, since Windows does not let a child
        // window own another window.
        EXPECT_EQ(GetWindow(dlg, GW_OWNER), GetAncestor(view, GA_ROOT));
        const DlgSnapshot s = dlgDriverSnapshot(dlg);
        // The list is the same whichever field is open, and it is alphabetical: Total comes last
        // although its field stands before the counter on the page. The checkbox does not appear
        // in it.
        EXPECT_EQ(s.items(kFpsNames), (std::vector<std::string>{"Amount", "Colour", "N1", "Total"})) << c.caption;
        fldPropClose();
        EXPECT_EQ(fldPropWnd(), nullptr);
    }
    // A checkbox has no property dialog, so the open call returns null rather than a window.
    EXPECT_EQ(fldPropOpen(view, box), nullptr);
}

// Covers the three outcomes of a retarget: the same window is kept for another entry field,
// replaced for a list field, and closed for a checkbox.
TEST_F(FieldSheet, SameTypeRetargetsAnotherTypeReopensOthersClose)
{
    GmHandle second = makeField(kObtEntry, 0, 0, -200, {1000, 5000, 4000, 5400}, "Second");
    wsAppendObj(view, second);
    HWND dlg = open(entry);
    // This text is set just before the dialog moves on. It must end up in the first field's
    // record, and the retarget must not lose it.
    SetDlgItemTextA(dlg, kFpsHelpMsg, "first help");
    fldPropRetarget(view, second);
    EXPECT_EQ(fldPropWnd(), dlg);
    EXPECT_EQ(fldPropObject(), second);
    EXPECT_EQ(propText(entry, kFpHelp), "first help");
    EXPECT_EQ(dlgDriverSnapshot(dlg).text(kFpsNames), "Second");

    fldPropRetarget(view, list);
    HWND listDlg = fldPropWnd();
    EXPECT_FALSE(IsWindow(dlg));
    ASSERT_NE(listDlg, nullptr);
    EXPECT_EQ(captionOf(listDlg), "List Field");

    fldPropRetarget(view, box);
    EXPECT_EQ(fldPropWnd(), nullptr);
    EXPECT_FALSE(IsWindow(listDlg));
}

// Each choice of type is followed by a look at both the record and the controls, because a type
// also decides the display format and which controls are usable.
TEST_F(FieldSheet, DataTypeWritesLiveResetsTheFormatAndMarksTheForm)
{
    HWND dlg = open(entry);
    EXPECT_FALSE(wsIsModified(view));
    DlgStep().selectText(kFpsDataType, "Real Number").apply(dlg);
    EntryFieldData d = fieldOf(entry);
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.displayFormat, 515);
    EXPECT_TRUE(wsIsModified(view));
    DlgSnapshot s = dlgDriverSnapshot(dlg);
    EXPECT_TRUE(s.at(kFpsNumber).enabled);
    EXPECT_EQ(s.text(kFpsNumber), "Number...");
    EXPECT_FALSE(s.at(kFpsMultiline).enabled);

    DlgStep().selectText(kFpsDataType, "QZ Text").apply(dlg);
    d = fieldOf(entry);
    EXPECT_EQ(d.dataType, 14);
    // The mask covers bits 0x01, 0x10 and 0x20; the result 0x01 means the first is set and the
    // other two are clear. The multi-line box accordingly shows checked, though it is disabled.
    EXPECT_EQ(d.textFlags & 0x31, 0x01);
    EXPECT_EQ(d.maxChars, -1);
    s = dlgDriverSnapshot(dlg);
    EXPECT_EQ(s.text(kFpsSize), "-1");
    EXPECT_FALSE(s.at(kFpsSize).enabled);
    EXPECT_FALSE(s.at(kFpsMultiline).enabled);
    EXPECT_EQ(s.at(kFpsMultiline).checked, BST_CHECKED);

    DlgStep().selectText(kFpsDataType, "Image").apply(dlg);
    s = dlgDriverSnapshot(dlg);
    EXPECT_EQ(fieldOf(entry).displayFormat, 8);
    EXPECT_EQ(s.text(kFpsNumber), "Display...");
    EXPECT_FALSE(s.at(kFpsFont).enabled);
}

TEST_F(FieldSheet, AlignmentAndCheckBoxesWriteTheirBits)
{
    HWND dlg = open(entry);
    // Each check is paired with a BN_CLICKED command, the notification that a real click would
    // bring to the dialog.
    DlgStep()
        .selectText(kFpsAlignH, "Right")
        .selectText(kFpsAlignV, "Bottom")
        .check(kFpsRequired)
        .command(kFpsRequired, BN_CLICKED)
        .check(kFpsSelectAll)
        .command(kFpsSelectAll, BN_CLICKED)
        .check(kFpsSetFocus, false)
        .command(kFpsSetFocus, BN_CLICKED)
        .set(kFpsSize, "25")
        .set(kFpsDefault, "none")
        .apply(dlg);
    const EntryFieldData d = fieldOf(entry);
    // The low two bits hold the horizontal choice and 0x1C the vertical one. Right is 2 and Bottom
    // is 16, so 18 also proves that no earlier vertical bit was left behind.
    EXPECT_EQ(d.align & 0x1F, 2 | 16);
    EXPECT_EQ(d.entryOptions & 4, 4);
    EXPECT_EQ(d.textFlags & 0x40, 0x40);
    EXPECT_EQ(d.fillMode, 2);
    EXPECT_EQ(d.maxChars, 25);
    EXPECT_EQ(propText(entry, kFpDefault), "none");
    DlgStep().set(kFpsDefault, "").apply(dlg);
    // Emptying the text removes the property itself. The mask is checked because propText would
    // give "" for an empty property too.
    EXPECT_EQ(fieldOf(entry).propMask & kFpDefault, 0u);
}

TEST_F(FieldSheet, RuledAsksForMultiLineSwitchesToTopAndTakesTheSpacing)
{
    {
        GmLock<ObjRec> r(entry);
        // Centred is 8, a value other than Top, so that the later switch has something to change.
        // The lock ends before the dialog opens.
        fldDataOf(r.get())->align = 8;   // vertically centred
    }
    HWND dlg = open(entry);
    // The queued Cancel serves only the next box. The first attempt therefore ends after one
    // question with the check box undone, while the second attempt passes both boxes.
    boxes.answer(IDCANCEL);
    DlgStep().check(kFpsRuled).command(kFpsRuled, BN_CLICKED).apply(dlg);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Only multi-line, simple text type can have (dividing) rules.\r\nChange to multi-line now?");
    EXPECT_EQ(dlgDriverSnapshot(dlg).at(kFpsRuled).checked, BST_UNCHECKED);
    EXPECT_EQ(fieldOf(entry).textFlags & kFtfRuled, 0);

    boxes.clear();
    DlgStep().check(kFpsRuled).command(kFpsRuled, BN_CLICKED).apply(dlg);
    ASSERT_EQ(boxes.realBoxes(), 2u);
    EXPECT_EQ(boxes.boxes()[1].text, "The vertical alignment will be automatically switched to Top-Align");
    EntryFieldData d = fieldOf(entry);
    EXPECT_EQ(d.textFlags & (kFtfRuled | kFtfMultiline), kFtfRuled | kFtfMultiline);
    // Within the vertical bits, the 8 set at the start has been replaced by 4, which is Top.
    EXPECT_EQ(d.align & 0x1C, 4);
    DlgSnapshot s = dlgDriverSnapshot(dlg);
    EXPECT_EQ(s.at(kFpsMultiline).checked, BST_CHECKED);
    EXPECT_EQ(s.text(kFpsAlignV), "Top");
    EXPECT_TRUE(s.at(kFpsSpacing).enabled);

    boxes.clear();
    DlgStep().set(kFpsSpacing, "x").apply(dlg);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Extra space must be an integer.");
    EXPECT_EQ(fieldOf(entry).extraSpacing, 0);
    DlgStep().set(kFpsSpacing, "3").apply(dlg);
    // The record holds ten times the number typed: 3 becomes 30. The rejected "x" before it left
    // the value at 0.
    EXPECT_EQ(fieldOf(entry).extraSpacing, 30);

    DlgStep().check(kFpsRuled, false).command(kFpsRuled, BN_CLICKED).apply(dlg);
    d = fieldOf(entry);
    EXPECT_EQ(d.textFlags & kFtfRuled, 0);
    // Taking the rules away also resets the spacing, so no extra space stays behind a control that
    // is now disabled.
    EXPECT_EQ(d.extraSpacing, 0);
    EXPECT_FALSE(dlgDriverSnapshot(dlg).at(kFpsSpacing).enabled);
}

// A refused choice must leave no trace: the check box is cleared again, the flag stays off and the
// form does not count as modified.
TEST_F(FieldSheet, VerticalTextNeedsAnAtFont)
{
    HWND dlg = open(entry);
    DlgStep().check(kFpsVertical).command(kFpsVertical, BN_CLICKED).apply(dlg);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "To have a vertical text entry field, you must select a font that starts with @.");
    EXPECT_EQ(dlgDriverSnapshot(dlg).at(kFpsVertical).checked, BST_UNCHECKED);
    EXPECT_EQ(fieldOf(entry).textFlags & kFtfVertical, 0);
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(FieldSheet, EditListWithoutSourceSaysSoAndACancelledSourceIsRemembered)
{
    HWND dlg = open(list);
    // Takes away any source the dialog selected on opening, so that Edit List runs into the
    // message.
    cbClearSel(GetDlgItem(dlg, kFpsSource));
    DlgStep().command(kFpsEditList, BN_CLICKED).apply(dlg);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "You must select a source option before editing your list items.");

    DlgStep().selectText(kFpsSource, "Text file").apply(dlg);
    {
        // The driver must exist before the command is sent, because the list dialog opens inside
        // that call and has to be cancelled from there. The step count proves that it really came
        // up.
        DialogDriver driver({DlgStep().press(IDCANCEL)});
        DlgStep().command(kFpsEditList, BN_CLICKED).apply(dlg);
        EXPECT_EQ(driver.stepsRun(), 1u);
        EXPECT_EQ(driver.seen(0).before.caption.empty(), false);
    }
    const EntryFieldData d = fieldOf(list);
    // Of the three list properties only the source is present: the choice was stored although the
    // editing was cancelled, and no items or options were made up.
    EXPECT_EQ(d.propMask & (kFpListItems | kFpListSource | kFpListOptions), kFpListSource);
    fldPropClose();
    HWND again = open(list);
    EXPECT_EQ(dlgDriverSnapshot(again).text(kFpsSource), "Text file");
}

TEST_F(FieldSheet, ReloadRestoresTheRecordButKeepsItsPlaceOnThePage)
{
    GmHandle last = makeField(kObtEntry, 0, 0, -200, {1000, 5000, 4000, 5400}, "Last");
    wsAppendObj(view, last);
    HWND dlg = open(last);
    std::vector<unsigned char> before = recordBytes(last);
    DlgStep()
        .selectText(kFpsDataType, "Long Integer")
        .selectText(kFpsAlignH, "Center")
        .set(kFpsHelpMsg, "Type the amount")
        .set(kFpsDefault, "12")
        .apply(dlg);
    // Makes sure the edits really changed the record; otherwise the comparison after Reload would
    // prove nothing.
    ASSERT_NE(recordBytes(last), before);
    // A new object behind the field after the dialog took its copy: the
    // copy's next slot is out of date.
    GmHandle later = makeField(kObtEntry, 0, 0, -200, {1000, 6000, 4000, 6400}, "Later");
    wsAppendObj(view, later);
    DlgStep().command(kFpsReload, BN_CLICKED).apply(dlg);
    {
        GmLock<ObjRec> r(last);
        // Putting the old copy back whole would restore the outdated link and cut the later field
        // out of the chain.
        EXPECT_EQ(r->next, later);
        EXPECT_EQ(r->prev, box);
    }
    const GmHandle next = later;
    // Only the link to the next object is patched in the expected bytes, so every other byte, the
    // previous link included, must equal the state at opening.
    memcpy(&before[offsetof(ObjRec, next)], &next, sizeof next);
    EXPECT_EQ(recordBytes(last), before);
    const DlgSnapshot s = dlgDriverSnapshot(dlg);
    EXPECT_EQ(s.text(kFpsDataType), "Text");
    EXPECT_EQ(s.text(kFpsAlignH), "Left");
    EXPECT_EQ(s.text(kFpsHelpMsg), "");
    EXPECT_EQ(s.text(kFpsDefault), "");
    EXPECT_EQ(fldPropObject(), last);
    // The dialog took a new copy: a second Reload after a change comes back
    // to the same bytes.
    DlgStep().set(kFpsDefault, "7").command(kFpsReload, BN_CLICKED).apply(dlg);
    EXPECT_EQ(recordBytes(last), before);
}

TEST_F(FieldSheet, ChoosingANameSelectsThatFieldWhichRetargetsTheDialog)
{
    HWND dlg = open(entry);
    DlgStep().selectText(kFpsNames, "Colour").apply(dlg);
    // The scroll has been counted before any message is pumped, while the change of field is
    // checked only after pumpSheet.
    EXPECT_EQ(g_scrolls, 1);
    pumpSheet();
    // The window is fetched anew because an entry and a list field use different templates, so the
    // old handle no longer stands for the dialog.
    HWND now = fldPropWnd();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(captionOf(now), "List Field");
    EXPECT_EQ(fldPropObject(), list);
    EXPECT_EQ(dlgDriverSnapshot(now).text(kFpsNames), "Colour");
}

// Letters typed on the names box never turn the dialog to another field: the
// dialog stays on its field and a data type then set is that field's. A list
// dropped and closed without a choice shows the field's name again.
TEST_F(FieldSheet, TypingInTheNamesBoxNeverChangesAnotherField)
{
    HWND dlg = open(entry);
    HWND names = GetDlgItem(dlg, kFpsNames);
    const EntryFieldData colourBefore = fieldOf(list);
    SetFocus(names);
    // The letters spell another field's full name, the input most likely to make the combo box
    // pick that field.
    for (char c : std::string("Colour")) SendMessageA(names, WM_CHAR, static_cast<WPARAM>(c), 1);
    pumpSheet();
    EXPECT_EQ(fldPropObject(), entry);
    EXPECT_EQ(g_scrolls, 0);
    SendMessageA(names, CB_SHOWDROPDOWN, TRUE, 0);
    pumpSheet();
    SendMessageA(names, CB_SHOWDROPDOWN, FALSE, 0);
    pumpSheet();
    EXPECT_FALSE(SendMessageA(names, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(dlgDriverSnapshot(dlg).text(kFpsNames), "Amount");
    DlgStep().selectText(kFpsDataType, "Real Number").apply(dlg);
    EXPECT_EQ(fldPropObject(), entry);
    EXPECT_EQ(fieldOf(entry).dataType, 7);
    // Had the dialog turned to the other field unnoticed, the new data type would have landed in
    // this record.
    EXPECT_EQ(fieldOf(list).dataType, colourBefore.dataType);
    EXPECT_EQ(g_scrolls, 0);
}

TEST_F(FieldSheet, EquationTemplateAppliesComputedSettingsAndIgnoresCaseOnlyChanges)
{
    {
        GmLock<ObjRec> r(equation);
        // The select-all flag and the default set below are there to be removed, so that the
        // checks at the end do not pass on a field that never had them.
        fldDataOf(r.get())->textFlags = kFtfSelectAll;
    }
    const char eq[] = "#Amount*2";
    // The size counts the terminator, and the returned handle replaces the old one because it is
    // the one to use after the property is stored.
    equation = fldSetProp(equation, kFpEquation, eq, sizeof eq);
    equation = fldSetProp(equation, kFpDefault, "0", 2);
    HWND dlg = open(equation);
    EXPECT_EQ(dlgDriverSnapshot(dlg).text(kFpsEquation), "#Amount*2");
    wsClearModified(view);
    DlgStep().set(kFpsEquation, "#AMOUNT*2").command(kFpsEquation, EN_KILLFOCUS).apply(dlg);
    // The stored spelling survives a change of case alone and the form stays unmodified; turning
    // the 2 into a 3 is a real change and is written.
    EXPECT_EQ(propText(equation, kFpEquation), "#Amount*2");
    EXPECT_FALSE(wsIsModified(view));
    DlgStep().set(kFpsEquation, "#Amount*3").command(kFpsEquation, EN_KILLFOCUS).apply(dlg);
    EXPECT_EQ(propText(equation, kFpEquation), "#Amount*3");
    fldPropClose();
    // Read only after the close, so the test fixes the end state and not the moment at which these
    // settings are applied.
    const EntryFieldData d = fieldOf(equation);
    EXPECT_EQ(d.dataType, 7);
    EXPECT_EQ(d.fillMode, 2);
    EXPECT_EQ(d.textFlags & kFtfSelectAll, 0);
    EXPECT_EQ(d.propMask & kFpDefault, 0u);
}

// Alignment is written as soon as it is chosen, whereas the base and increment are checked on OK,
// and a bad number keeps the dialog open.
TEST_F(FieldSheet, CounterNumbersRadiosAndClose)
{
    HWND dlg = open(counter);
    DlgSnapshot s = dlgDriverSnapshot(dlg);
    EXPECT_EQ(s.text(kCpsBase), "1000");
    EXPECT_EQ(s.text(kCpsIncrement), "5");
    EXPECT_EQ(s.at(kCpsSingle).checked, BST_CHECKED);
    wsClearModified(view);
    DlgStep().selectText(kFpsAlignH, "Right").apply(dlg);
    CounterData aligned;
    ASSERT_TRUE(cntCopyData(counter, &aligned));
    // Right is 2, and the vertical part is 4 for Top, so the sum is 6.
    EXPECT_EQ(aligned.align, 4 | 2);
    EXPECT_TRUE(wsIsModified(view));
    struct Case {
        const char* base;
        const char* increment;
        const char* message;
    } cases[] = {{"x", "5", "Base value must be an integer number."},
                 {"10", "1.5", "Increment value must be an integer number."}};
    for (const Case& c : cases) {
        boxes.clear();
        // Each case has just one bad number, so the message shows which of the two was refused.
        DlgStep().set(kCpsBase, c.base).set(kCpsIncrement, c.increment).command(IDOK, BN_CLICKED).apply(dlg);
        EXPECT_TRUE(IsWindow(dlg)) << c.message;
        ASSERT_GE(boxes.realBoxes(), 1u);
        EXPECT_EQ(boxes.last().text, c.message);
    }
    // A negative base is valid. The old radio button is cleared explicitly so that just one is
    // checked when OK reads them.
    DlgStep()
        .set(kCpsBase, "-20")
        .set(kCpsIncrement, "3")
        .check(kCpsSingle, false)
        .check(kCpsPerDatabase)
        .command(kCpsPerDatabase, BN_CLICKED)
        .command(IDOK, BN_CLICKED)
        .apply(dlg);
    EXPECT_FALSE(IsWindow(dlg));
    CounterData c;
    ASSERT_TRUE(cntCopyData(counter, &c));
    EXPECT_EQ(c.base, -20);
    EXPECT_EQ(c.increment, 3);
    EXPECT_EQ(c.counterType, 1);
    EXPECT_EQ(c.reserved2, 7);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(FieldSheet, CancelledDatabaseLinkLeavesTheOptionsAsTheyWere)
{
    {
        GmLock<ObjRec> r(entry);
        // A value set in advance shows that Cancel keeps the existing options and does not reset
        // them to zero.
        fldDataOf(r.get())->linkOptions = kFloListSort;
    }
    HWND dlg = open(entry);
    {
        DialogDriver driver({DlgStep().press(IDCANCEL)});
        DlgStep().command(kFpsDbLink, BN_CLICKED).apply(dlg);
        EXPECT_EQ(driver.stepsRun(), 1u);
    }
    EXPECT_EQ(fieldOf(entry).linkOptions, kFloListSort);
    EXPECT_EQ(fieldOf(entry).propMask & kFpLinkedDb, 0u);
}

// Calls the conversions directly, with no dialog. Success returns the same handle with its type
// changed in place; a field already of the wanted type, or an object that is no field, gives null.
TEST_F(FieldSheet, ConversionsBetweenEntryAndListFields)
{
    entry = fldSetProp(entry, kFpLinkedDb, "orders.xdb", 11);
    entry = fldSetProp(entry, kFpHelp, "h", 2);
    ASSERT_EQ(fldToListField(entry), entry);
    EntryFieldData d = fieldOf(entry);
    EXPECT_EQ(obGetType(entry), kObtListField);
    EXPECT_EQ(d.linkOptions & kFloDropDown, kFloDropDown);
    // Database link properties do not survive the change to a list field, but the help text does.
    // The way back drops items, source and options and keeps the password.
    EXPECT_EQ(d.propMask & (kFpLinkedDb | kFpLinkMap), 0u);
    EXPECT_EQ(propText(entry, kFpHelp), "h");

    list = fldSetProp(list, kFpListItems, "red\nblue", 9);
    list = fldSetProp(list, kFpListSource, "c.dat", 6);
    list = fldSetProp(list, kFpListPassword, "pw", 3);
    ASSERT_EQ(fldToEntryField(list), list);
    d = fieldOf(list);
    EXPECT_EQ(obGetType(list), kObtEntry);
    EXPECT_EQ(d.propMask & (kFpListItems | kFpListSource | kFpListOptions), 0u);
    EXPECT_EQ(propText(list, kFpListPassword), "pw");
    EXPECT_EQ(fldToEntryField(list), nullptr);   // already an entry field
    EXPECT_EQ(fldToListField(box), nullptr);
}

TEST_F(FieldSheet, ConvertButtonAsksThenReopensWithTheNewTemplate)
{
    HWND dlg = open(entry);
    // Cancel applies to the first question only: type and window stay. The second click is
    // accepted, converts the field and closes the old window.
    boxes.answer(IDCANCEL);
    DlgStep().command(kFpsToList, BN_CLICKED).apply(dlg);
    EXPECT_EQ(boxes.last().text, "In order to add list selection, the field will be converted into a list field.  Continue?");
    EXPECT_EQ(obGetType(entry), kObtEntry);
    EXPECT_EQ(fldPropWnd(), dlg);
    DlgStep().command(kFpsToList, BN_CLICKED).apply(dlg);
    EXPECT_EQ(obGetType(entry), kObtListField);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(FieldSheet, RememberedPlaceMovesTheDialogAndBadTextsAreIgnored)
{
    HWND dlg = open(entry);
    RECT templ;
    // Measured with no remembered place, this is the baseline for the texts that must be ignored
    // and for the size in every case.
    GetWindowRect(dlg, &templ);
    fldPropClose();
    struct Case {
        const char* text;
        bool moves;
    } cases[] = {{"0, 0, 0, 0", false}, {"garbage", false}, {"10, 20", false}, {"300, 200, 500, 400", true}};
    for (const Case& c : cases) {
        fldPropLoadPos(c.text);
        dlg = open(entry);
        RECT r;
        GetWindowRect(dlg, &r);
        if (c.moves) {
            EXPECT_EQ(r.left, 300) << c.text;
            EXPECT_EQ(r.top, 200) << c.text;
        } else {
            EXPECT_EQ(r.left, templ.left) << c.text;
            EXPECT_EQ(r.top, templ.top) << c.text;
        }
        EXPECT_EQ(r.right - r.left, templ.right - templ.left) << c.text;
        fldPropClose();
        // Clears the place after each case, so that an ignored text is not judged against a
        // position left by the one before.
        fldPropSetPos(nullptr);
    }
    dlg = open(entry);
    SetWindowPos(dlg, nullptr, 123, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DlgStep().command(IDOK, BN_CLICKED).apply(dlg);
    EXPECT_FALSE(IsWindow(dlg));
    char text[64];
    ASSERT_TRUE(fldPropSavePos(text, sizeof text));
    // Only the first nine characters are compared, since the other two numbers depend on the size
    // of the dialog.
    EXPECT_EQ(std::string(text).substr(0, 9), "123, 45, ");
}

// The list-source table has a third row, the data source, which is never
// offered: a list field that holds data-source settings shows no source,
// and Edit List then asks for one.
TEST_F(FieldSheet, TheDataSourceRowIsNotOffered)
{
    GmHandle fresh = fldSetProp(list, kFpListOptions, "DSN", 4);
    // The page holds the original handle, so the test goes on only if storing the property left it
    // unchanged.
    ASSERT_EQ(fresh, list);
    HWND dlg = open(list);
    const DlgSnapshot s = dlgDriverSnapshot(dlg);
    EXPECT_EQ(s.items(kFpsSource), (std::vector<std::string>{"Build-in", "Text file"}));
    EXPECT_EQ(s.text(kFpsSource), "");
    DlgStep().command(kFpsEditList, BN_CLICKED).apply(dlg);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "You must select a source option before editing your list items.");
}
