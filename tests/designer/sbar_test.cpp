// The status window: where its parts go on wide and narrow screens, the
// texts of its read-outs, the commands its combo boxes and fields send, and
// the shows that do nothing without a status window.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "designer/sbar.h"
#include "foundation/map.h"
#include "foundation/mwrec.h"
#include "model/layer.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"

namespace {
// One command received by the frame. The text is copied, because the pointer in the message need
// not stay valid after the call.
struct BarSent {
    int id;
    std::string text;
};
// Shared by the window procedure, which has no fixture to write to, and the tests, which clear it
// before each action they count.
std::vector<BarSent>& sent()
{
    static std::vector<BarSent> s;
    return s;
}
LRESULT CALLBACK barFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // For these two ids lParam carries a pointer to the chosen text, not the control's handle that
    // WM_COMMAND usually has there. A null pointer is recorded as an empty text.
    if (msg == WM_COMMAND && (LOWORD(wp) == 961 || LOWORD(wp) == 962))
        sent().push_back({LOWORD(wp), lp ? reinterpret_cast<const char*>(lp) : ""});
    return DefWindowProcA(w, msg, wp, lp);
}

std::string barTextOf(HWND w)
{
    char buf[128] = "";
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}

RECT placeOf(HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    // GetWindowRect answers in screen coordinates. Mapping both corners to the parent's client
    // area makes the result comparable with the layout, wherever the frame stands.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Tests call make themselves instead of relying on SetUp, since each chooses between a wide and a
// narrow screen.
struct StatusWindow : testing::Test {
    HWND frame = nullptr, status = nullptr;
    int16_t layer = 0;
    void make(bool wide, int fieldWidth = 144)
    {
        // The mode field shows the current layer, so it is fixed at 0 to make the texts
        // predictable, and TearDown puts the old one back.
        layer = lyrGetCurrent();
        lyrSetCurrent(0);
        HINSTANCE inst = GetModuleHandleA(nullptr);
        // Window classes last for the whole process and a second registration would fail, so this
        // is done once for all tests.
        static bool classes = false;
        if (!classes) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = barFrameProc;
            wc.hInstance = inst;
            wc.lpszClassName = "sbartest_frame";
            wc.cbWndExtra = 16;
            RegisterClassA(&wc);
            sbarRegisterClass(inst);
            classes = true;
        }
        frame = CreateWindowExA(0, "sbartest_frame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 200, nullptr, nullptr,
                                inst, nullptr);
        ASSERT_NE(frame, nullptr);
        // The wide flag is set on the frame's info, so that must exist first, and both must come
        // before sbarCreate, which creates the combo boxes only on a wide screen.
        ASSERT_TRUE(mwCreateFrameInfo(frame));
        mwSetWideScreen(frame, wide);
        sbarSetFieldWidth(fieldWidth);
        const RECT r = {0, 0, 3 * fieldWidth + 184, 40};
        status = sbarCreate(frame, nullptr, &r);
        ASSERT_NE(status, nullptr);
        // Drops whatever was sent while the window was being built, so tests count only their own
        // commands.
        sent().clear();
    }
    void TearDown() override
    {
        lyrSetCurrent(layer);
        if (frame) {
            // The info is freed while the frame's handle is still valid. The check on frame covers
            // a make that stopped before creating it.
            mwFreeFrameInfo(frame);
            DestroyWindow(frame);
        }
    }
    HWND part(int id) { return GetDlgItem(status, id); }
};
}  // namespace

TEST(StatusLayout, PartsOnWideAndNarrowScreens)
{
    struct Case {
        bool combos;
        int w, H;
        // With combo boxes the fields start at 180, without them at 0, and each is one field width
        // wide. A row is half the height rounded down, so 29 gives rows of 14. The name spans two
        // fields, 180 to 180 + 2 * 144 = 468, and the size field sits one pixel higher than the
        // name. The combo boxes keep their places at both widths.
        RECT face, size, mode, prompt, pos, name, sizeField;
    } cases[] = {
        {true, 144, 40, {3, 3, 123, 137}, {126, 3, 176, 137}, {180, 0, 324, 20}, {324, 0, 468, 20},
         {468, 0, 612, 20}, {180, 20, 468, 40}, {468, 19, 612, 39}},
        {false, 144, 40, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 144, 20}, {144, 0, 288, 20}, {288, 0, 432, 20},
         {0, 20, 288, 40}, {288, 19, 432, 39}},
        {true, 108, 29, {3, 3, 123, 137}, {126, 3, 176, 137}, {180, 0, 288, 14}, {288, 0, 396, 14},
         {396, 0, 504, 14}, {180, 14, 396, 28}, {396, 13, 504, 27}},
    };
    for (const Case& c : cases) {
        const SbarLayout l = sbarLayoutOf(c.w, c.H, c.combos);
        const RECT got[] = {l.face, l.size, l.mode, l.prompt, l.pos, l.name, l.sizeField};
        const RECT want[] = {c.face, c.size, c.mode, c.prompt, c.pos, c.name, c.sizeField};
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(EqualRect(&got[i], &want[i])) << c.combos << " " << c.w << " part " << i;
    }
}

TEST(StatusTexts, ReadOutsAsShown)
{
    struct Mode {
        int mode, layer;
        bool insert;
        // The insert state is shown only in modes 19, 20, 21 and 25 here. Mode 2 leaves it out
        // even with insert on, and mode 60 shows HL-Fields instead.
        const char* text;
    } modes[] = {{2, 0, true, "[0]"},        {19, 0, true, "[0] [Ins]"}, {20, 3, false, "[3] [Ovr]"},
                 {21, 1, true, "[1] [Ins]"}, {25, 2, false, "[2] [Ovr]"}, {60, 0, true, "[0] HL-Fields"},
                 {0, 1, true, "[1]"},        {61, 4, false, "[4]"}};
    for (const Mode& m : modes) EXPECT_EQ(m.text, sbarModeText(m.mode, m.layer, m.insert)) << m.mode;
    // The first number is padded on the right to six characters and the second on the left, so the
    // comma stays in place as the values change.
    EXPECT_EQ("(1.50  ,   2.25)", sbarPosText(1.5, 2.25));
    EXPECT_EQ("(-0.50 ,  -1.00)", sbarPosText(-0.5, -1.0));
    // Extents are shown without a sign, so a drag to the left or upwards reads like its opposite.
    // Positions and rotations keep theirs.
    EXPECT_EQ("(  1.25 x   0.50)", sbarDragText(-1.25, -0.5));
    EXPECT_EQ("(  2.00 x   3.00)", sbarDragText(2.0, 3.0));
    EXPECT_EQ(" (1.000 ,  2.500)", sbarPagePosText(1.0, 2.5));
    EXPECT_EQ(" 1.500  x  0.250", sbarSizeText(-1.5, 0.25));
    EXPECT_EQ("Rotate 30 Deg.", sbarRotationText(30));
    EXPECT_EQ("Rotate -45 Deg.", sbarRotationText(-45));
    // A whole size has neither decimals nor padding; a fractional one is padded on the left to six
    // characters.
    EXPECT_EQ("14", sbarPointSizeText(14.0));
    EXPECT_EQ("  10.5", sbarPointSizeText(10.5));
}

TEST_F(StatusWindow, WideScreenPlacesCombosAndFields)
{
    make(true);
    // The combo boxes take 180 and the three fields 3 * 144, together 612.
    EXPECT_EQ(sbarGetWidth(), 3 * 144 + 180);
    HWND face = part(962), size = part(961);
    ASSERT_TRUE(face && size);
    RECT f = placeOf(face), s = placeOf(size);
    EXPECT_EQ(f.left, 3);
    EXPECT_EQ(f.top, 3);
    EXPECT_EQ(f.right - f.left, 120);
    EXPECT_EQ(s.left, 126);
    EXPECT_EQ(s.right - s.left, 50);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(placeOf(part(3001 + k)).left, 180 + k * 144) << k;
    EXPECT_EQ("[0]", barTextOf(part(3001)));
    EXPECT_EQ("Object-Name...", barTextOf(part(514)));
    sbarShowMode(19, 0, true);
    EXPECT_EQ("[0] [Ins]", barTextOf(part(3001)));
    sbarShowMode(60, 0, false);
    EXPECT_EQ("[0] HL-Fields", barTextOf(part(3001)));
    // The rotation goes to 3003, the third field of the upper row, which the layout calls pos.
    sbarShowRotation(30);
    EXPECT_EQ("Rotate 30 Deg.", barTextOf(part(3003)));
    sbarShowObjName("Header");
    EXPECT_EQ("Header", barTextOf(part(514)));
    // An empty name brings back the placeholder instead of leaving the field blank.
    sbarShowObjName("");
    EXPECT_EQ("Object-Name...", barTextOf(part(514)));
    // Only the presence of a text is checked here. Negative sizes clear the field.
    sbarShowSize(1440, 720);
    EXPECT_FALSE(barTextOf(part(3004)).empty());
    sbarShowSize(-1, -1);
    EXPECT_EQ("", barTextOf(part(3004)));
    sbarShowMessage("Click to place");
    EXPECT_EQ("Click to place", barTextOf(part(3002)));
}

TEST_F(StatusWindow, NarrowScreenHasNoCombos)
{
    make(false);
    EXPECT_EQ(part(962), nullptr);
    EXPECT_EQ(part(961), nullptr);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(placeOf(part(3001 + k)).left, k * 144) << k;
}

TEST_F(StatusWindow, CombosSendTheirChoiceToTheFrame)
{
    make(true);
    HWND size = part(961);
    ASSERT_NE(size, nullptr);
    // "14" typed and Enter: 961 with the text.
    SendMessageA(status, WM_COMMAND, MAKEWPARAM(961, CBN_SETFOCUS), reinterpret_cast<LPARAM>(size));
    SetWindowTextA(size, "14");
    SendMessageA(status, WM_COMMAND, MAKEWPARAM(961, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(size));
    SendMessageA(status, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].id, 961);
    EXPECT_EQ(sent()[0].text, "14");
    // A size typed longer than 13 characters is cut there.
    sent().clear();
    SetWindowTextA(size, "123456789012345678");
    SendMessageA(status, WM_COMMAND, MAKEWPARAM(961, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(size));
    // Leaving the box sends the typed size just as Enter does.
    SendMessageA(status, WM_COMMAND, MAKEWPARAM(961, CBN_KILLFOCUS), reinterpret_cast<LPARAM>(size));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].text, "1234567890123");
    // Choosing a face sends 962 with it.
    sent().clear();
    HWND face = part(962);
    // The list is replaced by a single known entry, so the result doesn't depend on the fonts
    // installed.
    SendMessageA(face, CB_RESETCONTENT, 0, 0);
    SendMessageA(face, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Quillface"));
    SendMessageA(face, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL does not raise CBN_SELCHANGE itself, so the notification has to be sent
    // separately.
    SendMessageA(status, WM_COMMAND, MAKEWPARAM(962, CBN_SELCHANGE), reinterpret_cast<LPARAM>(face));
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent()[0].id, 962);
    EXPECT_EQ(sent()[0].text, "Quillface");
}

TEST(StatusMissing, ShowsDoNothingAndCreationFailureIsReported)
{
    MsgRecorder rec;
    // Creation without a frame fails, shows one message and leaves no window handle. If
    // StatusWindow tests ran earlier, their handle must have been cleared as well.
    EXPECT_EQ(sbarCreate(nullptr, nullptr, nullptr), nullptr);
    ASSERT_EQ(rec.realBoxes(), 1u);
    EXPECT_EQ(rec.last().text, "Can not create message window");
    EXPECT_EQ(sbarGetWnd(), nullptr);
    sbarShowMode(2, 0, false);
    sbarShowPos(MAKELPARAM(10, 10));
    sbarShowPagePos(100, 100);
    sbarShowRotation(5);
    sbarShowObjName("x");
    sbarShowSize(1, 1);
    sbarClearPos();
    sbarClearSize();
    sbarShowFont(nullptr);
    sbarRefresh();
    EXPECT_EQ(sbarGetWnd(), nullptr);
}

TEST_F(StatusWindow, CellNameFieldIsClearedByTheModeText)
{
    make(true);
    sbarShowMessage("kept");
    sbarShowModeText();
    EXPECT_EQ(barTextOf(part(kSbarPromptField)), "kept");   // not a cell name: it stays
    sbarShowCellName();
    EXPECT_EQ(barTextOf(part(kSbarPromptField)), "");       // no current cell
    // Written after sbarShowCellName, this text is removed by the next mode text. "kept" came
    // before any cell name and "after" follows the removal, so both stay.
    sbarShowMessage("B3");
    sbarShowModeText();
    EXPECT_EQ(barTextOf(part(kSbarPromptField)), "");
    sbarShowMessage("after");
    sbarShowModeText();
    EXPECT_EQ(barTextOf(part(kSbarPromptField)), "after");
}

TEST_F(StatusWindow, TheCurrentCellIsNamedInThePromptField)
{
    make(true);
    // An edit table whose cell texts open in a stand-in editor.
    const TbViewHooks saved = tbGetViewHooks();
    TbViewHooks h = {};
    h.startEdit = [](HWND, GmHandle obj, int32_t) {
        gmFree(obj);
        return 1;
    };
    h.endEdit = [](HWND) -> GmHandle { return nullptr; };
    h.editResult = [](HWND, bool* changed) -> GmHandle {
        *changed = false;
        return nullptr;
    };
    tbSetViewHooks(&h);
    TbSpec spec;
    // Wide and deep enough for the last case, column 27 and row 11.
    spec.columns = 30;
    spec.rows = 12;
    GmHandle table = tbMakeTable(spec);
    ASSERT_TRUE(tbOpenEdit(table));
    struct Case {
        int16_t column, row;
        const char* name;
    } cases[] = {{0, 0, "A1"}, {2, 1, "C2"}, {25, 9, "Z10"}, {27, 11, "AB12"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(tbBeginCellEdit(nullptr, c.column, c.row));
        ASSERT_TRUE(tbIsCurCell(c.column, c.row)) << c.name;
        sbarShowCellName();
        EXPECT_EQ(barTextOf(part(kSbarPromptField)), c.name);
        // A drawing mode's text takes the name away.
        sbarShowModeText();
        EXPECT_EQ(barTextOf(part(kSbarPromptField)), "");
    }
    tbClearCurCell();
    tbCloseEdit();
    gmFree(table);
    tbSetViewHooks(&saved);
}
