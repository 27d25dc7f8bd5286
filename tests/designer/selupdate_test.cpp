// What making an object current updates in the design program: the colour
// bar's three colours and the current layer, the Field and Table menu titles
// (in English and in the Traditional Chinese menus), the standard tool bar's
// Cut, Copy, Paste and Undo and the edit tools Edit, Rotate, Group and
// Ungroup.
#include "tests/designer/paintprobe.h"
#include <string>
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/cfg.h"
#include "foundation/mnu.h"
#include "foundation/mwrec.h"
#include "model/layer.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "tests/graphics/grtest_util.h"
#include "workspace/bl.h"
#include "workspace/clr.h"
#include "workspace/tooltables.h"
#include "workspace/wshooks.h"

namespace {
// The last state reported for each button: 1 on, 0 greyed, and -1 while no report has come, so a
// missing call can't pass for a greyed button.
struct Buttons {
    int cut = -1, copy = -1, paste = -1, undo = -1;
};
// Global because the shell hooks are plain functions and have no fixture to write to.
Buttons g_buttons;
void noteCutCopyPaste(bool cut, bool copy, bool paste)
{
    g_buttons.cut = cut;
    g_buttons.copy = copy;
    g_buttons.paste = paste;
}
void noteUndo(bool on) { g_buttons.undo = on; }

// Finds a popup by the id of its first item, since its title is what the tests expect to change.
// The text is read as UTF-16 so that Chinese titles survive in any code page.
std::wstring popupTitle(HWND frame, int16_t firstId)
{
    HMENU bar = GetMenu(frame);
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        HMENU sub = GetSubMenu(bar, i);
        if (sub && GetMenuItemID(sub, 0) == static_cast<UINT>(firstId)) {
            wchar_t text[80] = L"";
            GetMenuStringW(bar, static_cast<UINT>(i), text, 80, MF_BYPOSITION);
            return text;
        }
    }
    return L"(none)";
}

std::wstring wide(const char* utf8)
{
    // The length of -1 converts the terminating null too; the buffer holds up to 79 characters.
    wchar_t out[80] = L"";
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out, 80);
    return out;
}

struct SelUpdate : SampleView {
    HWND previousFrame = nullptr, tools = nullptr;
    WsShellHooks savedHooks = {};
    std::string key;
    void SetUp() override
    {
        SampleView::SetUp();
        HINSTANCE inst = GetModuleHandleA(nullptr);
        // The process id keeps test runs at the same time apart, and the settings go under a key
        // of their own that TearDown deletes.
        key = "Selection test " + std::to_string(GetCurrentProcessId());
        cfgSetKeyNames("Quillvane Pro", key.c_str());
        previousFrame = mwGetFrame();
        // Makes the test's frame the program's frame; the previous one is kept and put back at the
        // end.
        mwSetFrame(frame);
        SetMenu(frame, LoadMenuA(inst, "QZEDIT"));
        clrRegisterClasses(inst);
        blRegisterClass(inst);
        const RECT bar = {0, 0, 242, 36};
        ASSERT_NE(clrCreateBar(frame, &bar, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21), nullptr);
        const RECT column = {0, 40, 24, 400};
        tools = blCreate(frame, nullptr, kAreaEditTools, &column, kStyleToolColumn, kEditTools, kEditToolsCount, 20,
                         20, true);
        ASSERT_NE(tools, nullptr);
        tboxSetWnd(tools);
        savedHooks = wsGetShellHooks();
        // Starts from the hooks in force and replaces just two, so the others go on working.
        WsShellHooks h = savedHooks;
        h.enableCutCopyPaste = noteCutCopyPaste;
        h.enableUndo = noteUndo;
        wsSetShellHooks(&h);
        // The record outlives each test, so it is set back to -1 here.
        g_buttons = Buttons();
    }
    void TearDown() override
    {
        // Has to come first: changing the selection updates the menus, the colour bar and the
        // tools, which are all taken down below.
        selSetCurrent(view, nullptr);
        wsSetShellHooks(&savedHooks);
        tboxSetWnd(nullptr);
        DestroyWindow(tools);
        clrDestroy();
        // Asked from the frame because a test may have changed the menu. Once detached it is no
        // longer destroyed with the window, so it is destroyed here.
        HMENU menu = GetMenu(frame);
        SetMenu(frame, nullptr);
        DestroyMenu(menu);
        mwSetFrame(previousFrame);
        char path[300];
        if (cfgKeyPath(path, sizeof path)) RegDeleteKeyA(HKEY_CURRENT_USER, path);
        SampleView::TearDown();
    }
    // Answers 1 or 0 for a tool in the column and -1 when no tool has the command, so a check for
    // 0 also proves that the tool exists.
    int enabled(int16_t command)
    {
        GmLock<ToolEntry> items(blGetItems(tools));
        for (int i = 0; items && i < blGetCount(tools); ++i)
            if (items.get()[i].command == command) return items.get()[i].enabled != 0;
        return -1;
    }
    // Adds an object of the given type to the current page. Its three colours differ, so a mix-up
    // between them would show.
    GmHandle put(int16_t type, uint8_t layer = 1)
    {
        GmHandle o = boxObj(type, 3000, 3000, 1440, 720, 0, kFillSolid);
        {
            GmLock<ObjRec> r(o);
            r->layer = layer;
            r->fillColor = 0x112233;
            r->backColor = 0x445566;
            r->lineColor = 0x778899;
        }
        pgAppendObj(wsGetCurPage(view), o);
        return o;
    }
};
}  // namespace

TEST_F(SelUpdate, TheColourBarAndTheLayerFollowTheSelection)
{
    GmHandle r = put(kObtRectangle, 3);
    // The layer is made used and editable before the selection, which then moves the current layer
    // to 3.
    lyrAddUsed(3);
    lyrAddEditable(3);
    selSetCurrent(view, r);
    // The foreground comes from the fill colour, the background from the back colour and the frame
    // from the line colour.
    EXPECT_EQ(clrGetFgColor(), static_cast<COLORREF>(0x112233));
    EXPECT_EQ(clrGetBkColor(), static_cast<COLORREF>(0x445566));
    EXPECT_EQ(clrGetFrameColor(), static_cast<COLORREF>(0x778899));
    EXPECT_EQ(lyrGetCurrent(), 3);
    // A line sets the swatch to the frame colour first.
    clrSelectSwatch(kClrSwatchFore);
    GmHandle line = pointObj(kObtLine, {{1000, 1000}, {2000, 2000}});
    pgAppendObj(wsGetCurPage(view), line);
    selSetCurrent(view, line);
    EXPECT_EQ(clrGetSwatchKind(), kClrSwatchFrame);
    // Nothing current: the page's defaults.
    selSetCurrent(view, nullptr);
    int32_t colours[3] = {0, 0, 0};
    ASSERT_TRUE(wsGetPageProp(view, kPgaColors, colours));
    // In the page's colours index 1 is the foreground and index 0 the frame.
    EXPECT_EQ(clrGetFgColor(), static_cast<COLORREF>(colours[1]));
    EXPECT_EQ(clrGetFrameColor(), static_cast<COLORREF>(colours[0]));
}

TEST_F(SelUpdate, TheFieldAndTableMenusAreRenamedByType)
{
    // 522 and 631 are the first item ids of the Field and the Table popup. The rectangle comes
    // last in the list below, so it must undo the renaming done by the types before it.
    ASSERT_EQ(popupTitle(frame, 522), L"F&ield");
    const struct {
        int16_t type;
        const wchar_t* field;
    } cases[] = {{kObtTable, L"&Cell"}, {kObtReport, L"&Cell"}, {kObtLabel, L"&Label"},
                 {kObtNote, L"&Note"}, {kObtRectangle, L"F&ield"}};
    for (const auto& c : cases) {
        GmHandle o = put(c.type);
        selSetCurrent(view, o);
        EXPECT_EQ(popupTitle(frame, 522), c.field) << c.type;
    }
    // The Table popup; other types give it back the menu's own title.
    EXPECT_EQ(popupTitle(frame, 631), L"Ta&ble");
    selSetCurrent(view, put(kObtReport));
    EXPECT_EQ(popupTitle(frame, 631), L"Report Ta&ble");
    selSetCurrent(view, put(kObtTable));
    EXPECT_EQ(popupTitle(frame, 631), L"Ta&ble");
    EXPECT_EQ(popupTitle(frame, 522), L"&Cell");
    selSetCurrent(view, put(kObtRectangle));
    EXPECT_EQ(popupTitle(frame, 631), L"Ta&ble");
    EXPECT_EQ(popupTitle(frame, 522), L"F&ield");
}

TEST_F(SelUpdate, TheChineseMenusTakeTheChineseTitles)
{
    HMENU english = GetMenu(frame);
    // The new menu is attached before the old one is destroyed, so the frame never holds a dead
    // handle. SetMenu doesn't destroy the menu it replaces.
    SetMenu(frame, LoadMenuA(GetModuleHandleA(nullptr), "QZ_TAIWAN"));
    DestroyMenu(english);
    cfgSetInt("MenuLanguage_id", 2);
    const struct {
        int16_t type;
        // Written as UTF-8 bytes, so the expected titles don't depend on the encoding the compiler
        // assumes for the source.
        const char* field;
    } cases[] = {{kObtTable, "\xE6\xA0\xBC\xE5\xAD\x90"},   // 格子
                 {kObtLabel, "\xE6\xA8\x99\xE7\xB1\xA4"},   // 標籤
                 {kObtNote, "\xE8\xA8\xBB\xE8\xA7\xA3"},    // 註解
                 {kObtRectangle, "\xE6\xAC\x84\xE4\xBD\x8D(&I)"}};   // 欄位(&I)
    for (const auto& c : cases) {
        selSetCurrent(view, put(c.type));
        EXPECT_EQ(popupTitle(frame, 522), wide(c.field)) << c.type;
    }
}

TEST_F(SelUpdate, ToolBarAndEditToolsFollowTheSelection)
{
    GmHandle r = put(kObtRectangle);
    // With no stored step Undo must be greyed whatever is selected.
    udClear(view);
    selSetCurrent(view, r);
    EXPECT_EQ(g_buttons.cut, 1);
    EXPECT_EQ(g_buttons.copy, 1);
    EXPECT_EQ(g_buttons.undo, 0);
    // 401 is Edit, 217 Rotate, 403 Group and 405 Ungroup. A single rectangle can be neither
    // grouped nor ungrouped.
    EXPECT_EQ(enabled(401), 1);
    EXPECT_EQ(enabled(217), 1);
    EXPECT_EQ(enabled(403), 0);
    EXPECT_EQ(enabled(405), 0);
    obSetFlags(r, kObfLock, true);
    // The same object is selected again to bring the buttons up to date. The lock takes away Cut
    // and Edit but leaves Copy.
    selSetCurrent(view, r);
    EXPECT_EQ(g_buttons.cut, 0);
    EXPECT_EQ(g_buttons.copy, 1);
    EXPECT_EQ(enabled(401), 0);
    GmHandle chain = put(kObtChain);
    selSetCurrent(view, chain);
    // A chain can be grouped and ungrouped, an existing group only ungrouped.
    EXPECT_EQ(enabled(403), 1);
    EXPECT_EQ(enabled(405), 1);
    selSetCurrent(view, put(kObtGroup));
    EXPECT_EQ(enabled(403), 0);
    EXPECT_EQ(enabled(405), 1);
    selSetCurrent(view, nullptr);
    EXPECT_EQ(g_buttons.cut, 0);
    EXPECT_EQ(g_buttons.copy, 0);
    EXPECT_EQ(enabled(401), 0);
    // A stored step enables Undo.
    ASSERT_TRUE(udRecord(view, nullptr, nullptr, kUdMargins, 0));
    // Undo depends on the stored step and not on the selection, so it comes on with nothing
    // current.
    selSetCurrent(view, nullptr);
    EXPECT_EQ(g_buttons.undo, 1);
    // Outside modes 0, 2 and 5 all four are greyed.
    wsSetModeWord(view, 21);
    selSetCurrent(view, nullptr);
    // The mode is put back before the checks, which read the recorded values. The stored step is
    // still there, so Undo is greyed by the mode alone.
    wsSetModeWord(view, 2);
    EXPECT_EQ(g_buttons.paste, 0);
    EXPECT_EQ(g_buttons.undo, 0);
}
