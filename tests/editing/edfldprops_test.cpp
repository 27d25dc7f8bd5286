// The Field menu's Equation command, the field property sheet commands
// (All Properties by type, the sheet toggle) and the helpers that live with
// them: calendar fonts, the arrow's polygon and the undo step of the
// selection, on a real page view.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include <string>
#include "editing/arrpoly.h"
#include "editing/clndr.h"
#include "editing/edcmd.h"
#include "editing/edfldcmd.h"
#include "editing/edfldprops.h"
#include "editing/fldsheet.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/calobj.h"
#include "formlogic/fldpropwnd.h"
#include "formlogic/fldrec.h"
#include "foundation/fnt.h"
#include "model/objtypes.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/eqdlg.h"

namespace {
// The three rectangles share their left and right edges and leave 600 units between one band and
// the next (1400 to 2000, 2400 to 3000), so no field covers another on the page.
const PageRect kRectA = {1000, 1000, 4000, 1400};
const PageRect kRectB = {1000, 2000, 4000, 2400};
const PageRect kRectC = {1000, 3000, 4000, 3400};

// Copies the whole record, header and data, for as many bytes as its own length word gives. A
// handle that yields no record gives an empty vector, which lets the null case of
// EquationOnAnythingElseDoesNothing compare before with after like the others.
std::vector<unsigned char> fldPropsBytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return {};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(p, p + r->length);
}

// Reads the equation through a duplicate block that this function has to free.
std::string equationOf(GmHandle h)
{
    GmHandle p = fldGetPropDup(h, kFpEquation);
    std::string s;
    if (p) {
        GmLock<char> t(p);
        // The block size bounds the search for the terminator, so a text without one is not read
        // past its block.
        s.assign(t.get(), strnlen(t.get(), gmSize(p)));
    }
    // Stands outside the if, so the lock on the text has gone out of scope before its block is
    // freed.
    gmFree(p);
    return s;
}

// One field of each kind on a page view. The tests pass the wrong kind to a command as easily as
// the right one, and MsgRecorder counts the message boxes that a command raises.
struct FieldProps : ActiveView {
    GmHandle entry = nullptr, list = nullptr, equation = nullptr;
    MsgRecorder boxes;
    void SetUp() override
    {
        // The base fixture comes first because the fields are appended to the view it provides.
        ActiveView::SetUp();
        entry = makeField(kObtEntry, 0, 0, -200, kRectA, "Amount");
        list = makeField(kObtListField, 0, 0, -200, kRectB, "Colour");
        equation = makeField(kObtEquationField, 0, 0, -200, kRectC, "Total");
        for (GmHandle h : {entry, list, equation}) wsAppendObj(view, h);
    }
    void TearDown() override
    {
        // The sheet is reached without a view argument, so it can outlast a test body. It is
        // closed while the view and the field it shows still exist.
        fldPropClose();
        ActiveView::TearDown();
    }
    // Returns a copy, because a pointer into the record must not be used once the lock is gone.
    EntryFieldData dataOf(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return *fldDataOf(r.get());
    }
};
}  // namespace

TEST_F(FieldProps, EquationOnAnEquationFieldUnderAnUndoStep)
{
    selSelectObj(view, equation);
    DialogDriver d({DlgStep().set(kEqText, "Amount*2").press(IDOK)});
    // The command goes through edCommand and not straight to edFieldEquation, so the routing of
    // 528 is tested along with the dialog.
    edCommand(view, equation, 528, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(equationOf(equation), "Amount*2");
    EXPECT_EQ(dataOf(equation).dataType, 7);
    EXPECT_EQ(dataOf(equation).fillMode, 2);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_TRUE(udCheck(view));
}

TEST_F(FieldProps, EquationCancelledKeepsTheFieldAndNoStep)
{
    // Comparing the whole record catches a change in any field, not just in the equation text.
    const std::vector<unsigned char> before = fldPropsBytesOf(equation);
    DialogDriver d({DlgStep().set(kEqText, "Amount*3").press(IDCANCEL)});
    EXPECT_EQ(edFieldEquation(view, equation), 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(fldPropsBytesOf(equation), before);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_FALSE(udCheck(view));
}

TEST_F(FieldProps, EquationOnAnythingElseDoesNothing)
{
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    wsAppendObj(view, rect);
    struct Case {
        GmHandle obj;
    } cases[] = {{entry}, {list}, {rect}, {nullptr}};
    for (const Case& c : cases) {
        const std::vector<unsigned char> before = fldPropsBytesOf(c.obj);
        // The step is there for the case that a dialog opens after all: it would be answered, and
        // stepsRun would then report 1 instead of 0.
        DialogDriver d({DlgStep().press(IDOK)});
        EXPECT_EQ(edFieldEquation(view, c.obj), 0);
        EXPECT_EQ(d.stepsRun(), 0u);
        EXPECT_EQ(fldPropsBytesOf(c.obj), before);
        EXPECT_FALSE(wsIsModified(view));
        EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST_F(FieldProps, EachPropsDialogOpensTheSheetOnItsOwnKindOnly)
{
    // Each opener is paired with its own kind and with others. edAnyPropsDlg is the exception: it
    // accepts both an equation field and an entry field.
    struct Case {
        int (*open)(HWND, GmHandle);
        GmHandle obj;
        int expected;
    } cases[] = {
        {edFieldPropsDlg, entry, 1}, {edFieldPropsDlg, list, 0},    {edFieldPropsDlg, equation, 0},
        {edListPropsDlg, list, 1},   {edListPropsDlg, entry, 0},    {edEqPropsDlg, equation, 1},
        {edEqPropsDlg, list, 0},     {edAnyPropsDlg, equation, 1},  {edAnyPropsDlg, entry, 1},
    };
    for (const Case& c : cases) {
        // A sheet left open by the previous row would spoil the next check. The first row opens
        // one on entry, and the second expects no window at all.
        fldPropClose();
        EXPECT_EQ(c.open(view, c.obj), c.expected);
        EXPECT_EQ(fldPropWnd() != nullptr, c.expected == 1);
        if (c.expected) EXPECT_EQ(fldPropObject(), c.obj);
    }
}

TEST_F(FieldProps, AllPropertiesOpensTheSheetOfTheSelectedField)
{
    for (GmHandle h : {entry, list, equation}) {
        fldPropClose();
        // Selection and command argument name the same field, as they do when the user picks the
        // command from the menu.
        selSelectObj(view, h);
        edCommand(view, h, 527, 0);
        ASSERT_NE(fldPropWnd(), nullptr);
        EXPECT_EQ(fldPropObject(), h);
    }
}

TEST_F(FieldProps, ToggleOpensOnTheSelectionAndClosesAgain)
{
    selSelectObj(view, list);
    edCommand(view, list, kEdCmdPropSheet, 0);
    ASSERT_NE(fldPropWnd(), nullptr);
    EXPECT_EQ(fldPropObject(), list);
    // The same command with the same arguments closes the sheet this time; what differs is only
    // that a sheet is already open.
    edCommand(view, list, kEdCmdPropSheet, 0);
    EXPECT_EQ(fldPropWnd(), nullptr);
    // Nothing selected, or a shape: nothing opens.
    EXPECT_EQ(edTogglePropSheet(view, nullptr), 0);
    EXPECT_EQ(fldPropWnd(), nullptr);
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    wsAppendObj(view, rect);
    EXPECT_EQ(edTogglePropSheet(view, rect), 0);
    EXPECT_EQ(fldPropWnd(), nullptr);
}

TEST_F(FieldProps, UndoStepOfTheSelection)
{
    // With nothing selected there is nothing to save, so the call fails and leaves no step behind.
    EXPECT_FALSE(udRecordSel(view));
    EXPECT_FALSE(udCheck(view));
    selSelectObj(view, entry);
    // The step has to be taken before the field is changed, since it keeps the state to go back
    // to.
    ASSERT_TRUE(udRecordSel(view));
    EXPECT_TRUE(udCheck(view));
    {
        // The inner block releases the lock before udUndo works on the same object.
        GmLock<ObjRec> r(entry);
        fldDataOf(r.get())->align = 2;
    }
    GmHandle back = udUndo(view, entry);
    ASSERT_NE(back, nullptr);
    GmLock<ObjRec> r(back);
    // The alignment was overwritten with 2 above, so reading 4 here shows that the saved record
    // came back. It is read through the handle udUndo returned, not through entry.
    EXPECT_EQ(fldDataOf(r.get())->align, 4);
}

namespace {
struct CalendarFonts : ActiveView {
    GmHandle cal = nullptr;
    MsgRecorder boxes;
    void SetUp() override
    {
        ActiveView::SetUp();
        // Only the room of a header is allocated. calCreate builds the calendar in this block and
        // is expected to return the same handle, so cal stays valid afterwards.
        cal = gmNewCounted(kObHeaderSize);
        LOGFONTA lf;
        fntMakeLogFontPlain(&lf, "Arial", 10);
        const PageRect rect = {1000, 1000, 8000, 6000};
        ASSERT_EQ(calCreate(cal, &rect, &lf), cal);
        wsAppendObj(view, cal);
        selSelectObj(view, cal);
    }
    CalData data()
    {
        GmLock<ObjRec> r(cal);
        return *calDataOf(r.get());
    }
};
}  // namespace

TEST_F(CalendarFonts, OneFontIntoTheThreeSlots)
{
    LOGFONTA lf = {};
    lf.lfHeight = -300;
    lf.lfWeight = 700;
    strcpy(lf.lfFaceName, "Courier New");
    clndrSetFonts(cal, &lf);
    const CalData d = data();
    for (const LOGFONTA* f : {&d.titleFont, &d.dayNameFont, &d.dayFont}) {
        EXPECT_EQ(f->lfHeight, -300);
        EXPECT_EQ(f->lfWeight, 700);
        EXPECT_STREQ(f->lfFaceName, "Courier New");
    }
    // The carried fourth copy is not one of the three.
    EXPECT_STRNE(d.fourthFont.lfFaceName, "Courier New");
    LOGFONTA back = {};
    ASSERT_TRUE(clndrGetFont(cal, &back));
    EXPECT_EQ(back.lfHeight, -300);
    // Not a calendar: nothing read or written.
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    LOGFONTA untouched = {};
    // The 7 is a mark: a refused call that cleared the structure would turn it into 0 and be
    // noticed.
    untouched.lfHeight = 7;
    EXPECT_FALSE(clndrGetFont(rect, &untouched));
    EXPECT_EQ(untouched.lfHeight, 7);
    const std::vector<unsigned char> before = fldPropsBytesOf(rect);
    clndrSetFonts(rect, &lf);
    EXPECT_EQ(fldPropsBytesOf(rect), before);
    // This rectangle was never appended to the page, so the test has to free it.
    gmFree(rect);
}

TEST_F(CalendarFonts, SizeCommandSetsEveryBandUnderAnUndoStep)
{
    // "selfontsize": the typed size in points.
    DialogDriver d({DlgStep().set(1102, "18").press(IDOK)});
    edCommand(view, cal, 455, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    const CalData after = data();
    // A point is 20 units here, so 18 points make 360. The minus sign is the LOGFONT convention
    // for a height measured on the characters and not on the whole cell.
    EXPECT_EQ(after.titleFont.lfHeight, -360);
    EXPECT_EQ(after.dayNameFont.lfHeight, -360);
    EXPECT_EQ(after.dayFont.lfHeight, -360);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_TRUE(udCheck(view));
}

TEST_F(CalendarFonts, CancelledSizeLeavesItAndKeepsNoStep)
{
    const std::vector<unsigned char> before = fldPropsBytesOf(cal);
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(clndrFontCmd(view, cal, true), 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(fldPropsBytesOf(cal), before);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_FALSE(udCheck(view));
}

namespace {
// Builds the input of arrPolygonFromPoints: a 16-bit count, then 8 bytes for each point. The count
// is a separate argument, so it need not agree with the points that follow.
std::vector<unsigned char> counted(std::initializer_list<PagePoint> pts, int16_t n)
{
    std::vector<unsigned char> v(2 + 8 * pts.size());
    memcpy(v.data(), &n, 2);
    size_t i = 0;
    // The points begin at offset 2 and are therefore not aligned for 32-bit access, which is why
    // they are copied bytewise.
    for (PagePoint p : pts) memcpy(v.data() + 2 + 8 * i++, &p, 8);
    return v;
}
}  // namespace

TEST(ArrowPolygon, BuildsAPolygonFromTheTemplate)
{
    GmHandle tmpl = makeRecord(kObtArrow, "Arr", 0, {0, 0, 2000, 1000});   // centre (1000, 500)
    {
        GmLock<ObjRec> r(tmpl);
        // A turned template makes the later check for rotation 0 meaningful. The points are used
        // as they stand: (-1000, 0) plus the centre gives (0, 500), with no turn applied.
        r->rotation = 450;
        r->lineColor = 0x123456;
        r->fillKind = kFillSolid;
    }
    // A triangle around the template's centre: page (0, 500), (2000, 0), (2000, 1500).
    const std::vector<unsigned char> pts = counted({{-1000, 0}, {1000, -500}, {1000, 1000}}, 3);
    GmHandle poly = arrPolygonFromPoints(tmpl, pts.data(), static_cast<int32_t>(pts.size()));
    ASSERT_NE(poly, nullptr);
    {
        GmLock<ObjRec> r(poly);
        EXPECT_EQ(r->type, kObtPolygon);
        // Four bytes hold the name "Arr" with its terminator, two the count, and 24 the three
        // points of 8 bytes.
        EXPECT_EQ(r->length, kObHeaderSize + 4 + 2 + 24);
        EXPECT_EQ(r->nameLen, 4);
        EXPECT_STREQ(reinterpret_cast<const char*>(r.get()) + kObHeaderSize, "Arr");
        EXPECT_EQ(r->rotation, 0);
        EXPECT_EQ(r->lineColor, 0x123456);
        EXPECT_EQ(r->fillKind, kFillSolid);
        // The box is taken from the points, not from the template: x runs from 0 to 2000 and y
        // from 0 to 1500, so the centre moves from (1000, 500) to (1000, 750).
        EXPECT_EQ(r->cx, 1000);
        EXPECT_EQ(r->cy, 750);
        EXPECT_EQ(r->width, 2000);
        EXPECT_EQ(r->height, 1500);
        EXPECT_EQ(r->next, nullptr);
        EXPECT_EQ(r->prev, nullptr);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get()) + kObHeaderSize + 4;
        int16_t n;
        memcpy(&n, p, 2);
        EXPECT_EQ(n, 3);
        // Points are stored relative to the new centre. Page (0, 500) becomes (-1000, -250),
        // (2000, 0) becomes (1000, -750) and (2000, 1500) becomes (1000, 750).
        const int32_t expected[6] = {-1000, -250, 1000, -750, 1000, 750};
        EXPECT_EQ(memcmp(p + 2, expected, sizeof expected), 0);
    }
    gmFree(poly);
    gmFree(tmpl);
}

TEST(ArrowPolygon, BadCountsAndShortInputMakeNothing)
{
    GmHandle tmpl = makeRecord(kObtArrow, nullptr, 0, {0, 0, 2000, 1000});
    // Counted after the template is made, so the final comparison covers just what the refused
    // calls might leave behind.
    const int32_t live = gmLiveBlocks();
    const std::vector<unsigned char> three = counted({{0, 0}, {10, 0}, {0, 10}}, 3);
    // Three points need 2 + 3 * 8 = 26 bytes. The rows give fewer than three points, one byte too
    // few for three (25), too little for the count itself (1), and counts that need more than the
    // 26 bytes announced, such as 4 with its 34.
    struct Case {
        int16_t n;
        int32_t bytes;
    } cases[] = {{2, 26}, {0, 2}, {-1, 26}, {3, 25}, {3, 1}, {4, 26}, {5000, 26}};
    for (const Case& c : cases) {
        std::vector<unsigned char> v = three;
        memcpy(v.data(), &c.n, 2);
        // The real buffer is larger than the size passed in, so the refusal has to come from the
        // byte count argument. A count of 4 would even fit into these 40 bytes.
        v.resize(std::max<size_t>(v.size(), 40));
        EXPECT_EQ(arrPolygonFromPoints(tmpl, v.data(), c.bytes), nullptr) << c.n << " " << c.bytes;
    }
    EXPECT_EQ(arrPolygonFromPoints(nullptr, three.data(), 26), nullptr);
    EXPECT_EQ(arrPolygonFromPoints(tmpl, nullptr, 26), nullptr);
    MsgRecorder boxes;
    gmFailAfter(1);
    EXPECT_EQ(arrPolygonFromPoints(tmpl, three.data(), 26), nullptr);
    // Switches the failure off again before anything else allocates.
    gmFailAfter(0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Memory allocation failed");
    EXPECT_EQ(gmLiveBlocks(), live);
    gmFree(tmpl);
}
