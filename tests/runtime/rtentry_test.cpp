// Typing into the boxes of a form in a real runtime page window: a click in
// a text box opens the edit on it, the typed text becomes the box's value
// when the focus moves on, number boxes take only numbers and show them in
// their format, refused text keeps the edit open, and an emptied edit
// clears the box; Space and the arrows on radio buttons and check boxes.
#include "tests/runtime/rwstest_util.h"
#include "model/envrtopt.h"
#include "shell/envfile.h"
#include <algorithm>
#include <string>
#include <vector>
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txsel.h"
#include "editor/txtype.h"
#include "fillin/fisbuild.h"
#include "fillin/ibgroup.h"
#include "fillin/ibnumber.h"
#include "fillin/ibquery.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"
#include "foundation/map.h"
#include "richtext/txtext.h"
#include "runtime/rwsforms.h"
#include "rtcommands/rcmdpuntpkt.h"
#include "foundation/valtext.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

using namespace fistest;

namespace {
void clickBox(HWND view, int16_t n)
{
    PageRect r;
    ASSERT_TRUE(ibGetRect(view, n, &r));
    const POINT p = devPoint(view, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// Characters as the keyboard sends them.
void typeText(HWND view, const char* text)
{
    for (const char* c = text; *c; ++c) SendMessageA(view, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

// Tab as the keyboard sends it (the command it posts is run).
void pressTab(HWND view)
{
    SendMessageA(view, WM_KEYDOWN, VK_TAB, 1);
    SendMessageA(view, WM_CHAR, '\t', 1);
    SendMessageA(view, WM_KEYUP, VK_TAB, 0xC0000001);
    pump();
}

// The text of the open edit.
std::string editText(HWND view)
{
    GmHandle obj = txBuildEditObj(view);
    GmHandle t = obj ? txGetPlainText(obj) : nullptr;
    if (!t) return std::string();
    std::string s;
    {
        GmLock<char> p(t);
        s.assign(p.get(), strnlen(p.get(), gmSize(t)));
    }
    gmFree(t);
    return s;
}

std::string shownNumber(HWND view, int16_t n)
{
    int32_t format = 0;
    ibGetTypeFormat(view, n, &format);
    char text[kFmtTextMax] = "";
    ibFormatNumber(ibGetValue(view, n), format, text);
    return text;
}

std::string statusText()
{
    char text[64] = "";
    fisGetMsgText(text, sizeof text);
    return text;
}

// Dark pixels inside box n as the window paints itself.
int darkInBox(HWND view, int16_t n)
{
    RECT c;
    GetClientRect(view, &c);
    Dib32 d(c.right, c.bottom, 0xFFFFFF);
    captureView(view, d);
    PageRect r;
    ibGetRect(view, n, &r);
    const POINT a = devPoint(view, r.left, r.top), b = devPoint(view, r.right, r.bottom);
    int dark = 0;
    for (int y = std::max<int>(a.y + 2, 0); y < std::min<int>(b.y - 1, c.bottom); ++y)
        for (int x = std::max<int>(a.x + 2, 0); x < std::min<int>(b.x - 1, c.right); ++x) {
            const uint32_t p = d.at(x, y);
            dark += ((p >> 16) & 0xFF) < 96 && ((p >> 8) & 0xFF) < 96 && (p & 0xFF) < 96;
        }
    return dark;
}

uint8_t changedMark(HWND view, int16_t n)
{
    const InputBoxRec* b = ibLockBox(view, n);
    const uint8_t c = b ? b->changed : 0;
    if (b) ibUnlockList(view);
    return c;
}

struct RtTyping : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        // New views open at the environment's zoom, which a zoom chosen in
        // an earlier window may have changed: the boxes are read at 100 %.
        envSetZoomCode(100);
        envSetZoom(100);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "rtentry_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".qz";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    HWND openOrder()
    {
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        return doc ? docGetView(doc) : nullptr;
    }
    // A page window over a form of one page holding the fields.
    HWND formView(std::initializer_list<GmHandle> fields)
    {
        HWND view = newRtView(host, ibtest::formOf({std::vector<GmHandle>(fields)}), WS_VISIBLE);
        fisBuildPage(view, -1, false);
        fisEnterPage(view);
        return view;
    }
};

GmHandle numberField(const char* name, int16_t dataType, int32_t format, int32_t top)
{
    GmHandle h = ibtest::field(name, dataType, PageRect{720, top, 3600, top + 360});
    dataIn<EntryFieldData>(h)->displayFormat = format;
    return h;
}
}  // namespace

// The order form: a click in Customer opens the edit there; "ACME", then
// Tab: Qty is current and being edited, and Customer holds "ACME".
TEST_F(RtTyping, ClickInCustomerTypesAndTabMovesToQty)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(18, ibCount(page));
    // A check box first: no edit is open while it is current.
    clickBox(page, 14);
    EXPECT_EQ(14, fisCurBox(page));
    EXPECT_EQ(kRwsModeEntry, wsGetMode(page));
    clickBox(page, 0);
    EXPECT_EQ(0, fisCurBox(page));
    EXPECT_EQ(0, fisGetEditBox(page));
    EXPECT_EQ(kTxEditMode, wsGetMode(page));
    ASSERT_NE(nullptr, txGetEditObj());
    EXPECT_EQ(page, txGetEditWnd());
    EXPECT_TRUE(fisIsTextEditing(page));
    EXPECT_NE(nullptr, txGetCaretLine());
    EXPECT_EQ("Customer", statusText());
    typeText(page, "ACME");
    EXPECT_EQ("ACME", editText(page));
    pressTab(page);
    EXPECT_EQ(1, fisCurBox(page));
    EXPECT_EQ(1, fisGetEditBox(page));
    EXPECT_EQ(kTxEditMode, wsGetMode(page));
    EXPECT_EQ("ACME", textOf(ibGetValue(page, 0)));
    // The leave took the changed mark away again.
    EXPECT_EQ(0, changedMark(page, 0));
    EXPECT_EQ("Qty", statusText());
    EXPECT_EQ(0u, rec.realBoxes()) << rec.last().text;
    // Shift+Tab goes back, the edit showing the value. Qty's rule reads Qty,
    // which has no value yet: that is said, and the box may be left.
    SendMessageA(page, WM_COMMAND, 2, 0);
    pump();
    EXPECT_EQ(0, fisCurBox(page));
    EXPECT_EQ("ACME", editText(page));
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_EQ("No data for validation", rec.last().text);
}

// Qty (Short Integer) refuses letters as they are typed; 3 is taken; the
// edit's own end (Enter's 1025 with code 1) commits it and moves on.
TEST_F(RtTyping, NumberBoxTakesNoLettersAndEnterMovesOn)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    clickBox(page, 1);
    ASSERT_EQ(1, fisGetEditBox(page));
    typeText(page, "x");
    EXPECT_EQ("", editText(page));
    typeText(page, "3");
    EXPECT_EQ("3", editText(page));
    SendMessageA(page, kTxMsgEndEdit, 1, 1);
    pump();
    EXPECT_EQ(3, valGetShort(ibGetValue(page, 1)));
    EXPECT_EQ(2, fisCurBox(page));
    EXPECT_EQ(2, fisGetEditBox(page));
    EXPECT_EQ(0u, rec.realBoxes()) << rec.last().text;
}

// A Long Integer box grouped by thousands: 1234 is stored as the number and
// shown as "1,234", in the box and in its next edit.
TEST_F(RtTyping, LongIntegerShowsItsThousands)
{
    MsgRecorder rec;
    HWND view = formView({numberField("Count", 5, kFmtGroupedInteger, 720)});
    ASSERT_EQ(1, ibCount(view));
    EXPECT_EQ(0, darkInBox(view, 0));
    ASSERT_TRUE(ibActivate(view, 0, PagePoint{0, 0}));
    typeText(view, "1234");
    ASSERT_TRUE(ibEndTextEdit(view, 0));
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(-1, fisGetEditBox(view));
    EXPECT_EQ(1234, valGetLong(ibGetValue(view, 0)));
    EXPECT_EQ("1,234", shownNumber(view, 0));
    EXPECT_EQ(1, changedMark(view, 0));
    // The box paints its value once the edit is gone.
    EXPECT_GT(darkInBox(view, 0), 10);
    ASSERT_TRUE(ibActivate(view, 0, PagePoint{0, 0}));
    EXPECT_EQ("1,234", editText(view));
    // Ended unchanged, nothing is stored again.
    ASSERT_TRUE(ibEndTextEdit(view, 0));
    EXPECT_EQ(1234, valGetLong(ibGetValue(view, 0)));
    EXPECT_EQ(0u, rec.realBoxes());
}

// Format kind 4 sets no number entry, so letters reach the text: the check
// refuses them (the text selected, the error shown, the edit open); ended
// without the check the conversion refuses and the value stays.
TEST_F(RtTyping, RefusedNumberKeepsTheEditOpen)
{
    MsgRecorder rec;
    HWND view = formView({numberField("Small", 4, kFmtScientific, 720)});
    ASSERT_EQ(1, ibSetValueTextAt(view, 0, "7", 2));
    ASSERT_TRUE(ibActivate(view, 0, PagePoint{0, 0}));
    txSelectAll(view);
    typeText(view, "12x");
    EXPECT_EQ("12x", editText(view));
    EXPECT_FALSE(ibEndTextEdit(view, 0));
    ASSERT_NE(nullptr, txGetEditObj());
    EXPECT_EQ(kTxEditMode, wsGetMode(view));
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_NE(std::string::npos, rec.last().text.find("Must be an integer")) << rec.last().text;
    EXPECT_EQ(7, valGetShort(ibGetValue(view, 0)));
    // Committed without closing, the conversion refuses as well.
    EXPECT_EQ(-1, ibCommitEdit(view));
    EXPECT_TRUE(ibEndTextEdit(view, 1));
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(7, valGetShort(ibGetValue(view, 0)));
}

// An emptied edit clears the box; a maximum of 0 keeps the whole text.
TEST_F(RtTyping, EmptiedEditClearsAndNoMaximumKeepsEverything)
{
    MsgRecorder rec;
    HWND view = formView({ibtest::field("Name", 3, PageRect{720, 720, 5040, 1080}, kObtEntry, 0),
                          numberField("Price", 7, 0x0205, 1440)});
    ASSERT_EQ(2, ibCount(view));
    EXPECT_EQ(-1, ibEditLimit(view, 0));
    ASSERT_TRUE(ibActivate(view, 0, PagePoint{0, 0}));
    typeText(view, "Longer than nothing");
    ASSERT_TRUE(ibEndTextEdit(view, 0));
    EXPECT_EQ("Longer than nothing", textOf(ibGetValue(view, 0)));
    ASSERT_EQ(1, ibSetValueTextAt(view, 1, "2.5", 4));
    for (int16_t n = 0; n < 2; ++n) {
        ASSERT_TRUE(ibActivate(view, n, PagePoint{0, 0})) << n;
        EXPECT_NE("", editText(view)) << n;
        txSelectAll(view);
        txDeleteSel(view);
        EXPECT_EQ("", editText(view)) << n;
        ASSERT_TRUE(ibEndTextEdit(view, 0)) << n;
        EXPECT_EQ(nullptr, ibGetValue(view, n)) << n;
    }
    EXPECT_EQ(0u, rec.realBoxes());
}

// ibCommitEdit commits without closing: 3 with no edit, 2 unchanged, 1 the
// new text stored.
TEST_F(RtTyping, CommitKeepsTheEditOpen)
{
    HWND view = formView({ibtest::field("Name", 3, PageRect{720, 720, 5040, 1080}, kObtEntry, 10)});
    EXPECT_EQ(3, ibCommitEdit(view));
    ASSERT_TRUE(ibActivate(view, 0, PagePoint{0, 0}));
    EXPECT_EQ(10, ibEditLimit(view, 0));
    EXPECT_EQ(2, ibCommitEdit(view));
    typeText(view, "Ann");
    EXPECT_EQ(1, ibCommitEdit(view));
    EXPECT_EQ("Ann", textOf(ibGetValue(view, 0)));
    EXPECT_NE(nullptr, txGetEditObj());
    // The value changed underneath: the edit shows it.
    ASSERT_EQ(1, ibSetValueTextAt(view, 0, "Bo", 3));
    EXPECT_TRUE(ibReloadEdit(view));
    EXPECT_EQ("Bo", editText(view));
    ASSERT_TRUE(ibEndTextEdit(view, 0));
}

// A field handed over by punt lands in the box of its name; with the
// refresh punt asks for, an edit open on that very box shows the value at
// once, while an edit on another box keeps its text.
TEST_F(RtTyping, HandedOverFieldShowsInTheOpenEditAtOnce)
{
    struct Case {
        int16_t editing;   // the box whose edit is open
        bool refresh;      // punt asks for it, punt2 does not
        const char* field;
        bool set;
        const char* name;  // Name's value afterwards
        const char* edit;  // the open edit's text afterwards
    };
    const Case cases[] = {
        {0, true, "Name", true, "Bo", "Bo"},
        {0, false, "Name", true, "Bo", "Ann"},
        {1, true, "Name", true, "Bo", "Ann"},
        {0, true, "Nobody", false, "Ann", "Ann"},
    };
    for (const Case& c : cases) {
        HWND view = formView({ibtest::field("Name", 3, PageRect{720, 720, 5040, 1080}, kObtEntry, 0),
                              ibtest::field("City", 3, PageRect{720, 1440, 5040, 1800}, kObtEntry, 0)});
        ASSERT_EQ(1, ibSetValueTextAt(view, 0, "Ann", 4));
        ASSERT_EQ(1, ibSetValueTextAt(view, 1, "Ann", 4));
        ASSERT_TRUE(ibActivate(view, c.editing, PagePoint{0, 0})) << c.field;
        ASSERT_EQ(c.editing, fisGetEditBox(view));
        PuntPacket p = puntNewPacket(c.field, valSetText(nullptr, "Bo"));
        EXPECT_EQ(c.set, puntSetField(nullptr, &p, view, c.refresh)) << c.field << c.refresh;
        EXPECT_EQ(nullptr, p.name);
        EXPECT_EQ(nullptr, p.value);
        EXPECT_EQ(c.name, textOf(ibGetValue(view, 0))) << c.editing << c.refresh;
        EXPECT_EQ(c.edit, editText(view)) << c.editing << c.refresh;
        EXPECT_EQ(c.editing, fisGetEditBox(view));
        ibEndTextEdit(view, 1);
        DestroyWindow(view);
    }
}

// A page window destroyed with a box's edit open leaves nothing behind that
// a window destroyed without one does not.
TEST_F(RtTyping, WindowDestroyedWhileEditingFreesTheEdit)
{
    int32_t left[3] = {0, 0, 0};
    for (int run = 0; run < 3; ++run) {
        const int editing = run > 0;
        const int32_t before = gmLiveBlocks();
        HWND view = formView({ibtest::field("Name", 3, PageRect{720, 720, 5040, 1080})});
        if (editing) {
            ASSERT_TRUE(ibActivate(view, 0, PagePoint{0, 0}));
            typeText(view, "Ann");
            ASSERT_NE(nullptr, txGetEditObj());
        } else {
            fisSetStatusText(view, "Name");
        }
        DestroyWindow(view);
        EXPECT_EQ(nullptr, txGetEditObj());
        left[run] = gmLiveBlocks() - before;
    }
    EXPECT_EQ(left[0], left[1]);
    EXPECT_EQ(left[0], left[2]);
}

// Entering a box below the window scrolls it into view; entering one in
// view scrolls nothing.
TEST_F(RtTyping, EnteringABoxBelowTheWindowScrollsItIn)
{
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    HWND doc = wsGetDocWnd(page);
    ASSERT_NE(doc, nullptr);
    MoveWindow(doc, 0, 0, 360, 200, TRUE);
    pump();
    auto client = [&] {
        PageRect c;
        dcPushMapping();
        wsSelectMapping(page);
        wndGetClientPage(page, &c);
        dcPopMapping();
        return c;
    };
    PageRect gift;
    ASSERT_TRUE(ibGetRect(page, 14, &gift));
    const PageRect start = client();
    ASSERT_LT(start.bottom, gift.top);
    ASSERT_TRUE(ibActivate(page, 14, PagePoint{0, 0}));
    const PageRect now = client();
    EXPECT_GT(now.top, start.top);
    EXPECT_LE(now.top, gift.top);
    EXPECT_GE(now.bottom, gift.bottom);
    // Already in view: nothing moves.
    ASSERT_TRUE(ibActivate(page, 14, PagePoint{0, 0}));
    EXPECT_EQ(now.top, client().top);
}

// Qty's rule refuses 0: its message is shown, Qty stays current with its
// edit open; 3 passes.
TEST_F(RtTyping, ValidationKeepsTheFocusOnARefusedEntry)
{
    MsgRecorder rec;
    HWND page = openOrder();
    ASSERT_NE(page, nullptr);
    clickBox(page, 1);
    ASSERT_EQ(1, fisGetEditBox(page));
    typeText(page, "0");
    pressTab(page);
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_EQ("Quantity must be positive", rec.last().text);
    EXPECT_EQ(1, fisCurBox(page));
    EXPECT_EQ(1, fisGetEditBox(page));
    EXPECT_EQ(kTxEditMode, wsGetMode(page));
    EXPECT_EQ(0, valGetShort(ibGetValue(page, 1)));
    txSelectAll(page);
    typeText(page, "3");
    pressTab(page);
    EXPECT_EQ(1u, rec.realBoxes());
    EXPECT_EQ(2, fisCurBox(page));
    EXPECT_EQ(3, valGetShort(ibGetValue(page, 1)));
}

namespace {
// A key as the keyboard sends it: down, its character when it has one, up.
void pressKey(HWND view, UINT key, char ch = 0)
{
    SendMessageA(view, WM_KEYDOWN, key, 1);
    if (ch) SendMessageA(view, WM_CHAR, static_cast<unsigned char>(ch), 1);
    SendMessageA(view, WM_KEYUP, key, 0xC0000001);
    pump();
}

int16_t boxNamed(HWND view, const char* name)
{
    const std::vector<std::string> names = ibtest::shownNames(view);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int16_t>(i);
    ADD_FAILURE() << "no box " << name;
    return -1;
}

int16_t stateOf(HWND view, const char* name)
{
    InputBoxRec* b = ibLockBox(view, boxNamed(view, name));
    const int16_t s = b ? ibGetState(b) : -1;
    ibUnlockList(view);
    return s;
}
}  // namespace

// The group Ship holds the radios Sea, Air and Rail; Gift is a check box;
// Runs counts the page's recalculations (its equation adds one to itself).
// Space selects the current radio or toggles the check box, recalculating
// once each time something changed; the arrows move inside the group,
// wrapping at its ends, and select the radio moved to.
TEST_F(RtTyping, SpaceAndArrowsOnRadiosAndACheckBox)
{
    envSetAskAtLastEntry(false);   // the last entry stays without "What's next?" (TearDown clears the flags)
    using ibtest::at;
    using ibtest::control;
    GmHandle runs = ibtest::withProp(ibtest::field("Runs", 7, at(6000, 1440), kObtEquationField), kFpEquation,
                                     "#Runs+1");
    HWND view = formView({control(kObtGroupBox, "Ship", PageRect{360, 360, 5000, 2400}),
                          control(kObtRadioButton, "Sea", at(720, 720)), control(kObtRadioButton, "Air", at(720, 1200)),
                          control(kObtRadioButton, "Rail", at(720, 1680)), control(kObtCheckbox, "Gift", at(6000, 720)),
                          runs});
    ASSERT_NE(nullptr, view);
    auto recalcs = [&] {
        double v = 0;
        valGetDouble(ibGetValue(view, boxNamed(view, "Runs")), &v);
        return static_cast<int>(v);
    };
    auto states = [&] {
        std::string s;
        for (const char* n : {"Sea", "Air", "Rail", "Gift"}) s += std::to_string(stateOf(view, n));
        return s;
    };
    // Runs starts at 0: an empty field is no number to add to.
    ibSetNumber(view, boxNamed(view, "Runs"), 0);
    ASSERT_TRUE(ibActivate(view, boxNamed(view, "Air"), PagePoint{0, 0}));
    wsClearModified(view);
    const int before = recalcs();
    const struct {
        UINT key;
        char ch;
        const char* current;
        const char* states;
        int recalcs;   // since the start
    } steps[] = {
        {VK_SPACE, ' ', "Air", "0100", 1},    // an off radio: selected
        {VK_SPACE, ' ', "Air", "0100", 1},    // on already: nothing changes
        {VK_RIGHT, 0, "Rail", "0010", 2},     // moved to and selected
        {VK_RIGHT, 0, "Sea", "1000", 3},      // the last member wraps to the first
        {VK_LEFT, 0, "Rail", "0010", 4},      // and back
        {VK_UP, 0, "Air", "0100", 5},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.current);
        pressKey(view, s.key, s.ch);
        EXPECT_EQ(boxNamed(view, s.current), fisCurBox(view));
        EXPECT_EQ(s.states, states());
        EXPECT_EQ(before + s.recalcs, recalcs());
    }
    EXPECT_TRUE(wsIsModified(view));
    // Gift: Space toggles it on and off, one recalculation each.
    ASSERT_TRUE(ibActivate(view, boxNamed(view, "Gift"), PagePoint{0, 0}));
    pressKey(view, VK_SPACE, ' ');
    EXPECT_EQ("0101", states());
    EXPECT_EQ(before + 6, recalcs());
    pressKey(view, VK_SPACE, ' ');
    EXPECT_EQ("0100", states());
    EXPECT_EQ(before + 7, recalcs());
    // An arrow on a check box outside any group leaves the radios alone.
    pressKey(view, VK_RIGHT);
    EXPECT_EQ("0100", states());
}
