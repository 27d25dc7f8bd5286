// The design frame's menu state: the flags of each popup's positions from
// what the fillers read (tables of cases), the popups of the real menu with
// no document, and the fillers on a page view of the sample form.
#include "tests/designer/paintprobe.h"
#include <string>
#include <vector>
#include "designer/menustate.h"
#include "editing/selcur.h"
#include "formlogic/fldrec.h"
#include "foundation/mnu.h"
#include "foundation/mwrec.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "tests/graphics/grtest_util.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "tests/designer/menutest_help.h"

namespace {
using Flags = std::vector<int16_t>;

// Reads the flags of the tables, one for each 0 or 1. Other characters are skipped, so the blanks
// just group by five: "11000 00010" has flags 0, 1 and 8 set.
Flags bits(const char* s)
{
    Flags f;
    for (; *s; ++s)
        if (*s == '0' || *s == '1') f.push_back(static_cast<int16_t>(*s - '0'));
    return f;
}

// Writes flags as one string, any value but 0 as '1'. Expected and actual flags both pass through
// it, so a wrong number of flags fails as well, and a failure prints the two rows to compare.
std::string shown(const Flags& f)
{
    std::string s;
    for (int16_t v : f) s += v ? '1' : '0';
    return s;
}

// A starting point where neither the number of objects nor the place in the form greys anything:
// two objects, and the middle one of three pages. Type 0 stands for nothing selected. Tests then
// change the fields they are about.
MenuView withView(int mode, int16_t type = 0)
{
    MenuView v;
    v.view = true;
    v.mode = mode;
    v.selType = type;
    v.objCount = 2;
    v.pageCount = 3;
    v.pageIndex = 1;
    return v;
}

// Looks the item up by command, not position. The result is empty if the menu has no such item.
std::string label(HMENU m, int id)
{
    char buf[80] = "";
    GetMenuStringA(m, static_cast<UINT>(id), buf, sizeof buf, MF_BYCOMMAND);
    return buf;
}
}  // namespace

TEST(MenuFlags, FileByDocumentAndCustomCommand)
{
    // The flags count from 0 in menu order. Without a document 0, 1, 13 and the last three stay
    // on. Being minimised takes away 7 and 8, a base page 13, and a fax that is not ready 15.
    struct Case {
        const char* what;
        bool view, minimised, base, fax;
        int count;
        const char* flags;
    } cases[] = {
        {"no document", false, false, false, false, 19, "11000 00000 00010 0111"},
        {"a document, no fax", true, false, false, false, 19, "11111 11111 11111 0111"},
        {"fax ready", true, false, false, true, 19, "11111 11111 11111 1111"},
        {"minimised", true, true, false, true, 19, "11111 11001 11111 1111"},
        {"base page", true, false, true, true, 19, "11111 11111 11101 1111"},
        {"custom command follows Print", false, false, false, false, 20, "11000 00000 00010 00111"},
        {"custom command with a document", true, false, false, true, 20, "11111 11111 11111 11111"},
    };
    for (const Case& c : cases) {
        // Fields not set here keep the defaults of MenuView, so a row depends on just the values
        // it names.
        MenuView v;
        v.view = c.view;
        v.minimised = c.minimised;
        v.baseShown = c.base;
        v.faxReady = c.fax;
        // The number of items decides how many flags come back. With 20 items there is one more
        // behind flag 14, and the last three move from 16-18 to 17-19.
        EXPECT_EQ(shown(bits(c.flags)), shown(menuFileFlags(v, c.count))) << c.what;
    }
}

TEST(MenuFlags, PageByPlace)
{
    // Flag 10 goes off on the first page and flag 11 on the last. A form of one page is both at
    // once and loses flag 15 as well. Without pages 0 and 1 remain, without a view just 0.
    struct Case {
        bool view;
        int count, index;
        const char* flags;
    } cases[] = {
        {false, 0, 0, "10000 00000 00000 0000"}, {true, 0, 0, "11000 00000 00000 0000"},
        {true, 1, 0, "11111 11111 00111 0111"},  {true, 3, 0, "11111 11111 01111 1111"},
        {true, 3, 2, "11111 11111 10111 1111"},  {true, 3, 1, "11111 11111 11111 1111"},
    };
    for (const Case& c : cases) {
        MenuView v;
        v.view = c.view;
        v.pageCount = c.count;
        v.pageIndex = c.index;
        EXPECT_EQ(shown(bits(c.flags)), shown(menuPageFlags(v))) << c.count << " " << c.index;
    }
}

TEST(MenuFlags, EditByModeAndSelection)
{
    // canUndo drives flag 0 and canPaste flag 4. A locked selection loses flag 2 (Cut) but keeps 3
    // (Copy). Flag 9 (Select All) needs an object on the page and stays off in mode 5. Flag 7
    // (Insert) is off in each of these rows.
    struct Case {
        const char* what;
        int mode;
        int16_t type;
        bool editable, paste, undo;
        int objects;
        const char* flags;
        // The default lets the rows leave this value out; just the last mode 47 row but one from
        // the end sets it, which turns on flags 2 and 6.
        bool stroke = false;
    } cases[] = {
        {"mode 2, a selection", 2, 7, true, true, true, 2, "11111 11011 1"},
        {"mode 2, a locked selection", 2, 7, false, false, false, 2, "01010 11011 1"},
        {"mode 2, nothing selected", 2, 0, true, true, false, 2, "01001 10011 0"},
        {"mode 2, an empty page", 2, 0, true, false, false, 0, "01000 10010 0"},
        {"mode 5 never selects all", 5, 7, true, false, true, 2, "11110 11010 1"},
        {"mode 33 greys undo too", 33, 7, true, true, true, 2, "00000 00000 0"},
        {"mode 47", 47, 0, true, true, true, 2, "10000 00000 0"},
        {"mode 47 with a current stroke", 47, 0, true, true, true, 2, "10100 01000 0", true},
        {"mode 0", 0, 7, true, true, true, 2, "10000 00000 0"},
    };
    for (const Case& c : cases) {
        MenuView v = withView(c.mode, c.type);
        v.selEditable = c.editable;
        v.canPaste = c.paste;
        v.canUndo = c.undo;
        v.objCount = c.objects;
        v.brushSegSelected = c.stroke;
        EXPECT_EQ(shown(bits(c.flags)), shown(menuEditFlags(v))) << c.what;
    }
}

TEST(MenuFlags, ModifyBySelection)
{
    // Flag 0 belongs to a chain and flag 2 to a plain selection that is no chain; 1 is on for both
    // chain and group. A field inside a group takes away 2 and 9. Flags 7 and 8 need a second
    // object on the page, as "the only object" shows.
    struct Case {
        const char* what;
        int mode;
        int16_t type;
        bool plain, formCtl, pair;
        int objects, multi;
        const char* flags;
    } cases[] = {
        {"chain", 2, 84, true, false, false, 2, 0, "11001 10111 00000 01"},
        {"chain of two lines", 2, 84, true, false, true, 2, 0, "11001 10111 11000 01"},
        {"group", 2, 80, true, false, false, 2, 0, "01101 10111 00000 01"},
        {"group holding a field", 2, 80, false, true, false, 2, 0, "01001 10110 00000 01"},
        {"polygon", 2, 15, true, false, false, 2, 0, "00101 00111 00101 01"},
        {"polyline", 2, 14, true, false, false, 2, 0, "00101 00111 00100 11"},
        {"ellipse", 2, 10, true, false, false, 2, 0, "00101 00111 00010 01"},
        {"the only object", 2, 7, true, false, false, 1, 0, "00101 00001 00000 01"},
        {"nothing selected", 2, 0, false, false, false, 2, 0, "00000 00110 00000 00"},
        {"mode 4, two in the selection", 4, 0, false, false, false, 2, 2, "00000 10000 00000 00"},
        {"mode 4, one", 4, 0, false, false, false, 2, 1, "00000 00000 00000 00"},
        {"mode 40", 40, 14, true, false, false, 2, 0, "00000 00001 00000 10"},
        {"mode 33", 33, 14, true, false, false, 2, 0, "00000 00000 00000 00"},
    };
    for (const Case& c : cases) {
        // The selected type comes from withView, but what the selection contains is set by hand,
        // so a row can describe a group without building one.
        MenuView v = withView(c.mode, c.type);
        v.plainGraphic = c.plain;
        v.hasFormCtl = c.formCtl;
        v.linePair = c.pair;
        v.objCount = c.objects;
        v.multiCount = c.multi;
        EXPECT_EQ(shown(bits(c.flags)), shown(menuModifyFlags(v))) << c.what;
    }
}

TEST(MenuFlags, AttributeByType)
{
    // A single object goes by its type: the line row has all the tree values false and still gets
    // flag 4. For a group (80) the tree values decide: with a line it gets the flags of a line,
    // with areas those of an arc, and with neither those of a text.
    struct Case {
        const char* what;
        int mode;
        int16_t type;
        bool line, area, arc, dwg;
        const char* flags;
    } cases[] = {
        {"line", 2, 2, false, false, false, false, "00111 10111 11"},
        {"arc", 2, 12, false, false, false, false, "00110 10111 11"},
        {"rectangle", 2, 7, false, false, false, false, "11110 10111 11"},
        {"text", 2, 40, false, false, false, false, "00100 10111 11"},
        {"bitmap", 2, 60, false, false, false, false, "00000 01001 11"},
        {"image file", 2, 78, false, false, false, false, "00000 01101 11"},
        {"drawing file", 2, 78, false, false, false, true, "00010 00101 11"},
        {"group with a line", 2, 80, true, false, false, false, "00111 10111 11"},
        {"group of areas", 2, 80, false, true, false, false, "00110 10111 11"},
        {"group of texts", 2, 80, false, false, false, false, "00100 10111 11"},
        {"nothing selected", 2, 0, false, false, false, false, "11111 11011 11"},
        {"mode 0", 0, 7, false, false, false, false, "00000 00000 00"},
    };
    for (const Case& c : cases) {
        MenuView v = withView(c.mode, c.type);
        v.treeHasLine = c.line;
        v.treeHasArea = c.area;
        v.treeHasArc = c.arc;
        v.dwgFile = c.dwg;
        Flags f = menuAttributeFlags(v);
        EXPECT_EQ(shown(bits(c.flags)), shown(f)) << c.what;
    }
}

TEST(MenuFlags, TextFieldAndParagraph)
{
    // Type 80 is the one type here that looks at treeHasText: with text in the group flags 0, 1
    // and 18 come on, without it just 15 is left. Mode 0 turns everything off, even for a text.
    struct TextCase {
        int mode;
        int16_t type;
        bool text;
        const char* flags;
    } texts[] = {
        {2, 0, false, "11000 00000 00000 10011"},   {2, 40, false, "11101 11110 00000 10111"},
        {2, 138, false, "11001 11110 00000 10010"}, {2, 45, false, "11000 00000 00000 10010"},
        {2, 42, false, "11000 00000 00000 10000"},  {2, 80, true, "11000 00000 00000 10010"},
        {2, 80, false, "00000 00000 00000 10000"},  {0, 40, false, "00000 00000 00000 00000"},
        {2, 52, false, "11000 00000 00000 10000"},
    };
    for (const TextCase& c : texts) {
        MenuView v = withView(c.mode, c.type);
        v.treeHasText = c.text;
        EXPECT_EQ(shown(bits(c.flags)), shown(menuTextFlags(v))) << c.type;
    }
    // A single-line entry field loses flag 4. Frame style 3 sets flag 10 and clears 11, for the
    // label as well as for the rounded field. With the field sheet open, 7, 9 and 11 are what
    // remains.
    struct FieldCase {
        const char* what;
        int mode;
        int16_t type;
        int frame;
        bool numeric, single, entry, labels, sheet;
        const char* flags;
    } fields[] = {
        {"nothing selected", 2, 0, 0, false, false, false, false, false, "11111 01101 00"},
        {"nothing selected, mode 5", 5, 0, 0, false, false, false, false, false, "11111 01101 00"},
        {"entry field", 2, 41, 0, false, true, false, false, false, "11110 01111 01"},
        {"numeric, rounded", 2, 41, 3, true, false, false, false, false, "11111 01111 10"},
        {"equation field", 2, 124, 0, true, true, false, false, false, "11011 10111 01"},
        {"label", 2, 138, 3, false, false, false, false, false, "11000 00000 10"},
        {"group with a field", 2, 80, 0, false, false, true, true, false, "11111 01101 01"},
        {"group of labels", 2, 80, 0, false, false, false, true, false, "11000 00000 00"},
        {"rectangle", 2, 7, 0, false, false, false, false, false, "00000 00000 00"},
        {"sheet open", 2, 41, 0, false, true, false, false, true, "00000 00101 01"},
        {"mode 0", 0, 41, 0, false, false, false, false, false, "00000 00000 00"},
    };
    for (const FieldCase& c : fields) {
        MenuView v = withView(c.mode, c.type);
        v.frameStyle = c.frame;
        v.numeric = c.numeric;
        v.singleLine = c.single;
        v.treeHasEntry = c.entry;
        v.treeHasLabelNote = c.labels;
        v.fieldSheetOpen = c.sheet;
        EXPECT_EQ(shown(bits(c.flags)), shown(menuFieldFlags(v))) << c.what;
    }
    // Mode 2 allows paragraph settings with a text or with nothing selected, mode 5 with a text
    // only. A rectangle turns them off even in mode 2.
    struct ParaCase {
        int mode;
        int16_t type;
        const char* flags;
    } paras[] = {{2, 0, "11111 1010"}, {2, 40, "11111 1010"}, {5, 40, "11111 1010"},
                 {5, 0, "00000 0000"}, {2, 7, "00000 0000"}, {0, 40, "00000 0000"}};
    for (const ParaCase& c : paras)
        EXPECT_EQ(shown(bits(c.flags)), shown(menuParagraphFlags(withView(c.mode, c.type)))) << c.mode << " " << c.type;
}

TEST(MenuFlags, SmallPopups)
{
    // Two views serve most of the checks: one with nothing selected, and a rectangle that is first
    // on its page with another object behind it.
    MenuView none = withView(2);
    MenuView rect = withView(2, 7);
    rect.selHasNext = true;
    rect.selIsFirst = true;
    rect.firstIsOther = false;
    rect.lastIsOther = true;
    // From the first object there is no way back: of the four flags, the two that lead onward are
    // on.
    EXPECT_EQ("0101", shown(menuGoToFlags(rect)));
    EXPECT_EQ("001101", shown(menuOrderFlags(rect)));
    EXPECT_EQ("000001", shown(menuOrderFlags(none)));
    EXPECT_EQ("11111", shown(menuDisplayFlags(rect)));
    EXPECT_EQ("11011", shown(menuDisplayFlags(none)));
    EXPECT_EQ("1100", shown(menuTextOptionFlags(rect)));
    EXPECT_EQ("1111", shown(menuTextOptionFlags(withView(2, 40))));
    MenuView gradient = withView(2, 7);
    // Fill kind 3 in mode 2 turns both flags on. Mode 5 takes away the second though the fill is
    // the same.
    gradient.fillKind = 3;
    EXPECT_EQ("11", shown(menuGradientFlags(gradient)));
    gradient.mode = 5;
    EXPECT_EQ("10", shown(menuGradientFlags(gradient)));
    // A bitmap (60) has the whole popup. An image file (78) keeps the first four and the last
    // three of the 19, and a rectangle just flag 2.
    EXPECT_EQ("1111111111111111111", shown(menuBitmapFlags(withView(2, 60))));
    EXPECT_EQ("1111000000000000111", shown(menuBitmapFlags(withView(2, 78))));
    EXPECT_EQ("0010000000000000000", shown(menuBitmapFlags(rect)));
    EXPECT_EQ("11", shown(menuNameFlags(rect)));
    EXPECT_EQ("01", shown(menuNameFlags(none)));
    EXPECT_EQ("111", shown(menuMakeBitmapFlags(rect)));
    EXPECT_EQ("000", shown(menuMakeBitmapFlags(none)));
    MenuView pw = none;
    EXPECT_EQ("10", shown(menuPasswordFlags(pw)));
    pw.hasPassword = true;
    EXPECT_EQ("11", shown(menuPasswordFlags(pw)));
}

TEST(MenuFlags, ChecksAndLabels)
{
    // One bit of the object's flags goes with one command. An id outside this set is not checked
    // even when the low 16 bits are all set.
    struct Display {
        uint32_t flags;
        int id;
        bool on;
    } display[] = {{0x8, 416, true},  {0x10, 417, true}, {0x80, 419, true}, {0x20, 740, true},
                   {0x4, 418, true},  {0x4, 416, false}, {0x0, 419, false}, {0xFFFF, 999, false}};
    for (const Display& c : display) EXPECT_EQ(c.on, menuDisplayChecked(c.flags, c.id)) << c.id;
    // Codes the popup does not know, such as 3 and -1, fall back to 464, the item of code 0, so
    // one item of the group can be checked in any case.
    struct Align {
        int code, id;
    } align[] = {{0, 464}, {1, 465}, {2, 466}, {256, 483}, {3, 464}, {-1, 464}};
    for (const Align& c : align) EXPECT_EQ(c.id, menuAlignCmd(c.code)) << c.code;
    // The label names the direction to change to, so it is the opposite of the present one. The
    // second argument picks the language; the texts for 2 are compared byte for byte.
    EXPECT_STREQ("&Convert to Horizontal", menuOrientationLabel(true, 1));
    EXPECT_STREQ("&Convert to Vertical", menuOrientationLabel(false, 1));
    EXPECT_STREQ("\xE6\xB0\xB4\xE5\xB9\xB3\xE8\xBC\xB8\xE5\x85\xA5", menuOrientationLabel(true, 2));
    EXPECT_STREQ("\xE5\x9E\x82\xE7\x9B\xB4\xE8\xBC\xB8\xE5\x85\xA5", menuOrientationLabel(false, 2));
}

// The popups of the real menu with no document open.
TEST(MenuPopups, WithoutADocument)
{
    // The menu is a resource of the running program, so the test program has to be linked with it.
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "QZEDIT");
    ASSERT_NE(bar, nullptr);
    HMENU file = popupOf(bar, 100), page = popupOf(bar, 601), edit = popupOf(bar, 200);
    ASSERT_TRUE(file && page && edit);
    menuInitFile(nullptr, file);
    // The same flags as the "no document" row of the table above, now on the real popup. Positions
    // 5, 10 and 17 are in neither list and are not checked.
    for (int pos : {0, 1, 13, 16, 18}) EXPECT_FALSE(grey(file, pos)) << pos;
    for (int pos : {2, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15}) EXPECT_TRUE(grey(file, pos)) << pos;
    // Opened again: the recent files are taken off and appended afresh.
    const int once = GetMenuItemCount(file);
    menuInitFile(nullptr, file);
    EXPECT_EQ(once, GetMenuItemCount(file));
    menuInitPage(nullptr, page);
    EXPECT_FALSE(grey(page, 0));
    for (int pos = 1; pos < GetMenuItemCount(page); ++pos) EXPECT_TRUE(grey(page, pos)) << pos;
    // A popup whose first item the dispatcher does not know is left alone.
    HMENU other = CreatePopupMenu();
    // One item greyed and one not, so the dispatcher would give itself away by enabling the first
    // or by greying the second.
    AppendMenuA(other, MF_STRING | MF_GRAYED, 4242, "x");
    AppendMenuA(other, MF_STRING, 4243, "y");
    menuOnInitPopup(other);
    EXPECT_TRUE(grey(other, 0));
    EXPECT_FALSE(grey(other, 1));
    DestroyMenu(other);
    menuInitEdit(nullptr, edit);
    for (int pos = 0; pos < 11; ++pos) EXPECT_TRUE(grey(edit, pos)) << pos;
    // Destroying the bar destroys its popups too; they are not destroyed one by one. The popup
    // made by hand above was in no menu and needed its own call.
    DestroyMenu(bar);
}

// The fillers on a page view of the sample form.
struct MenuOnView : SampleView {
    // Loaded afresh for each test, so labels, checks and greying left by one test do not reach the
    // next.
    HMENU bar = nullptr;
    void SetUp() override
    {
        SampleView::SetUp();
        bar = LoadMenuA(GetModuleHandleA(nullptr), "QZEDIT");
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // The selection is cleared while the view and the objects it refers to still exist.
        selSetCurrent(view, nullptr);
        DestroyMenu(bar);
        SampleView::TearDown();
    }
    // The object goes onto the current page and stays there, so a test may select it without
    // freeing it.
    GmHandle put(int16_t type)
    {
        GmHandle o = boxObj(type, 3000, 3000, 1440, 720, 0, kFillSolid);
        pgAppendObj(wsGetCurPage(view), o);
        return o;
    }
    GmHandle chainOf(int16_t type)
    {
        GmHandle a = boxObj(type, 3000, 3000, 1440, 720, 0, kFillSolid);
        GmHandle b = boxObj(type, 5000, 3000, 1440, 720, 0, kFillSolid);
        // The frame fits its children if the first two numbers are taken as the centre: they reach
        // from 3000 - 720 = 2280 to 5000 + 720 = 5720, which is 3440 wide around 4000.
        GmHandle g = boxObj(kObtChain, 4000, 3000, 3440, 720, 0, kFillNone);
        // Linked by hand: the chain points to a, a to its sibling b, and both back to the chain as
        // parent. Only the chain is appended to the page, as the children are reached through it.
        obSetFirstChild(g, a);
        obSetParent(a, g);
        obSetNextSibling(a, b);
        obSetParent(b, g);
        pgAppendObj(wsGetCurPage(view), g);
        return g;
    }
};

TEST_F(MenuOnView, ModifyRelabelsUngroupAndChecksConnectedNodes)
{
    HMENU modify = popupOf(bar, 403);
    ASSERT_NE(modify, nullptr);
    wsSetModeWord(view, 2);
    selSetCurrent(view, chainOf(kObtRectangle));
    menuInitModify(view, modify);
    EXPECT_EQ("&Unchain", label(modify, 405));
    EXPECT_FALSE(grey(modify, 0));
    EXPECT_TRUE(grey(modify, 2));
    // Built as a chain and turned into a group by its type alone, so the label and the greying can
    // differ for no other reason. The lock ends with the block, before the filler looks at the
    // object.
    GmHandle group = chainOf(kObtRectangle);
    {
        GmLock<ObjRec> r(group);
        r->type = kObtGroup;
    }
    selSetCurrent(view, group);
    menuInitModify(view, modify);
    // The same popup said "&Unchain" a moment ago, so the filler must write the label both ways.
    EXPECT_EQ("&Ungroup", label(modify, 405));
    EXPECT_TRUE(grey(modify, 0));
    GmHandle polygon = put(kObtPolygon);
    obSetFlags(polygon, 0x40000, true);
    selSetCurrent(view, polygon);
    menuInitModify(view, modify);
    EXPECT_TRUE(checked(modify, 258));
    // Filled again with the flag cleared: the check set by the call before has to be taken off.
    obSetFlags(polygon, 0x40000, false);
    menuInitModify(view, modify);
    EXPECT_FALSE(checked(modify, 258));
}

TEST_F(MenuOnView, DisplayScrollAndScaleChecks)
{
    HMENU m = CreatePopupMenu();
    // The order fixes the positions used below: 416 is at 0 and 419 at 2.
    for (int id : {416, 417, 419, 740, 418}) AppendMenuA(m, MF_STRING, static_cast<UINT_PTR>(id), "x");
    wsSetModeWord(view, 2);
    GmHandle o = put(kObtRectangle);
    // Bits 0x8 and 0x80 go with 416 and 419, as in the table of display checks. Position 2 is
    // greyed once nothing is selected.
    obSetFlags(o, 0x8 | 0x80, true);
    selSetCurrent(view, o);
    menuInitDisplay(view, m);
    EXPECT_TRUE(checked(m, 416));
    EXPECT_TRUE(checked(m, 419));
    EXPECT_FALSE(checked(m, 417));
    EXPECT_FALSE(grey(m, 2));
    selSetCurrent(view, nullptr);
    menuInitDisplay(view, m);
    EXPECT_TRUE(grey(m, 2));
    DestroyMenu(m);
    // The sample view is zoomed to 25 % (188) in single-page style.
    HMENU scale = CreatePopupMenu();
    for (int id : {181, 182, 183, 184, 185, 186, 187, 188, 189}) AppendMenuA(scale, MF_STRING, static_cast<UINT_PTR>(id), "x");
    // Checked beforehand on the wrong item, so the filler has to remove the old check as well as
    // set the new one.
    CheckMenuItem(scale, 181, MF_BYCOMMAND | MF_CHECKED);
    menuInitScale(view, scale);
    EXPECT_TRUE(checked(scale, 188));
    EXPECT_FALSE(checked(scale, 181));
    DestroyMenu(scale);
    HMENU scroll = CreatePopupMenu();
    AppendMenuA(scroll, MF_STRING | MF_CHECKED, 1226, "single");
    AppendMenuA(scroll, MF_STRING, 1228, "continuous");
    menuInitScroll(view, scroll);
    EXPECT_TRUE(checked(scroll, 1226));
    EXPECT_FALSE(checked(scroll, 1228));
    DestroyMenu(scroll);
}

TEST_F(MenuOnView, AttributeAndEditFollowTheSelection)
{
    HMENU attr = popupOf(bar, 501), edit = popupOf(bar, 200);
    ASSERT_TRUE(attr && edit);
    wsSetModeWord(view, 2);
    selSetCurrent(view, put(kObtLine));
    menuInitAttribute(view, attr);
    // The flags of the "line" row, "00111 10111 11", seen on the real popup: 0, 1 and 6 are
    // greyed.
    EXPECT_TRUE(grey(attr, 0));
    EXPECT_TRUE(grey(attr, 1));
    EXPECT_TRUE(grey(attr, 6));
    EXPECT_FALSE(grey(attr, 3));
    EXPECT_FALSE(grey(attr, 4));
    GmHandle locked = put(kObtRectangle);
    // Bit 0x80 locks the object. It may still be copied, but not cut.
    obSetFlags(locked, 0x80, true);
    selSetCurrent(view, locked);
    menuInitEdit(view, edit);
    EXPECT_TRUE(grey(edit, 2));    // Cut
    EXPECT_FALSE(grey(edit, 3));   // Copy
    EXPECT_TRUE(grey(edit, 7));    // Insert
    EXPECT_FALSE(grey(edit, 9));   // Select All
    wsSetModeWord(view, 33);
    menuInitEdit(view, edit);
    for (int pos = 0; pos < 11; ++pos) EXPECT_TRUE(grey(edit, pos)) << pos;
    // Back to mode 2, since the loop above needed the mode that greys everything.
    wsSetModeWord(view, 2);
}

TEST_F(MenuOnView, BitmapHatchParagraphAndFocusChecks)
{
    wsSetModeWord(view, 2);
    // Hatch items run from 535 upward by style, so style 3 is 535 + 3 = 538. The value 0x10 counts
    // as style 0 and checks 535. For a bitmap, bit 0x20000 moves the check from 510 to 511.
    struct Check {
        const char* what;
        int16_t type;
        uint32_t flags;
        int fill, hatch;
        int on, off;   // the item checked and one left unchecked
    } cases[] = {
        {"bitmap, copy mode", kObtBitmap, 0, kFillNone, 0, 510, 511},
        {"bitmap, and mode", kObtBitmap, 0x20000, kFillNone, 0, 511, 510},
        {"hatch style 3", kObtRectangle, 0, kFillHatch, 3, 538, 535},
        {"hatch style 0", kObtRectangle, 0, kFillHatch, 0x10, 535, 538},
    };
    for (const Check& c : cases) {
        GmHandle o = put(c.type);
        obSetFlags(o, c.flags, true);
        {
            // Written straight into the record, and unlocked again before the filler reads the
            // object.
            GmLock<ObjRec> r(o);
            r->fillKind = static_cast<uint8_t>(c.fill);
            r->hatch = static_cast<uint8_t>(c.hatch);
        }
        selSetCurrent(view, o);
        HMENU m = CreatePopupMenu();
        // The item expected tells which popup the row is about: 535 and up is the hatch popup,
        // below that the bitmap one.
        if (c.on >= 535) {
            for (int id = 535; id <= 540; ++id) AppendMenuA(m, MF_STRING, static_cast<UINT_PTR>(id), "h");
            menuInitHatch(view, m);
            // The items were appended as plain strings, so it is the filler that turned them into
            // owner-drawn ones.
            EXPECT_TRUE(GetMenuState(m, 536, MF_BYCOMMAND) & MF_OWNERDRAW) << c.what;
        } else {
            for (int id : {510, 511, 470}) AppendMenuA(m, MF_STRING, static_cast<UINT_PTR>(id), "b");
            menuInitBitmap(view, m);
        }
        EXPECT_TRUE(checked(m, c.on)) << c.what;
        EXPECT_FALSE(checked(m, c.off)) << c.what;
        DestroyMenu(m);
    }
    // Paragraph on a selection that is no text: greyed, nothing checked.
    HMENU para = popupOf(bar, 464);
    ASSERT_NE(para, nullptr);
    // A check left over from an earlier text selection; the filler must remove it although it
    // greys the popup.
    CheckMenuItem(para, 464, MF_BYCOMMAND | MF_CHECKED);
    selSetCurrent(view, put(kObtRectangle));
    menuInitParagraph(view, para);
    for (int id : {464, 465, 466, 483}) EXPECT_FALSE(checked(para, id)) << id;
    EXPECT_TRUE(grey(para, 0));
    // Code 256 goes with 483, and the check moves there alone: 464 stays clear.
    menuCheckAlign(para, 256);
    EXPECT_TRUE(checked(para, 483));
    EXPECT_FALSE(checked(para, 464));
    // Set Focus follows the page's default field setting with nothing selected.
    selSetCurrent(view, nullptr);
    HMENU field = popupOf(bar, 522);
    ASSERT_NE(field, nullptr);
    EntryFieldData d = {};
    ASSERT_NE(0, wsGetPageProp(view, kPgaFieldProps, &d));
    // The field setting belongs to the page, so the values found are kept and put back at the end.
    const EntryFieldData kept = d;
    for (int mode : {1, 2}) {
        d.fillMode = static_cast<int16_t>(mode);
        wsSetPageProp(view, kPgaFieldProps, &d);
        menuInitField(view, field);
        // Fill mode 1 checks item 523 and mode 2 must clear it again, as the same popup is used
        // for both.
        EXPECT_EQ(mode == 1, checked(field, 523)) << mode;
        EXPECT_FALSE(grey(field, 12));   // Set Line Count
    }
    wsSetPageProp(view, kPgaFieldProps, &kept);
}
