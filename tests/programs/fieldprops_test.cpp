// The field property dialog as a new user meets it on a copy of the sample
// form's "Fields" page: a click selects the pink entry field, Field > All
// Properties opens "Entry Field Property", its controls write the field at
// once (alignment, ruled, then the Number type), the rules show on the
// page, the names combo moves the dialog to the list field, which opens
// with its own template, Reload takes back a change there, Tab keeps the
// focus inside, and the saved form holds the field as edited. Then a check
// box is relabelled through its editor and shows the new label.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include "formlogic/ctlobj.h"
#include "formlogic/fldrec.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;
const uint32_t kPink = 0xFFC0C0, kCyan = 0xC0FFFF;

struct FieldUser : PageUser {
    FieldUser() : PageUser("fieldprops") {}
};

// Page units to client pixels from the pink field's corner (3600, 720) and
// the cyan reference's far corner (8640, 11520).
struct PropsMapping {
    double ox = 0, oy = 0, sx = 0, sy = 0;
    int x(int32_t page) const { return static_cast<int>(ox + (page - 3600) * sx + 0.5); }
    int y(int32_t page) const { return static_cast<int>(oy + (page - 720) * sy + 0.5); }
    POINT at(int32_t px, int32_t py) const { return POINT{x(px), y(py)}; }
};

// Rows inside the rectangle (inset) where more than half the pixels are
// neither pink nor white: rules drawn across the field.
int ruleRows(const Shot& sh, const RECT& r)
{
    int rows = 0;
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(sh.h, static_cast<int>(r.bottom)); ++y) {
        int n = 0, all = 0;
        for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(sh.w, static_cast<int>(r.right)); ++x, ++all) {
            const uint32_t c = sh.px[y * sh.w + x];
            n += c != kPink && c != 0xFFFFFF ? 1 : 0;
        }
        rows += all > 0 && n > all / 2 ? 1 : 0;
    }
    return rows;
}

// Pixels of the rectangle that are not white: label text on the page.
int propsDarkIn(const Shot& sh, const RECT& r)
{
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(sh.h, static_cast<int>(r.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(sh.w, static_cast<int>(r.right)); ++x) {
            const uint32_t c = sh.px[y * sh.w + x];
            n += c != 0xFFFFFF ? 1 : 0;
        }
    return n;
}

void propsSelect(HWND dlg, int id, int index)
{
    HWND c = GetDlgItem(dlg, id);
    SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(c));
}

void click(HWND dlg, int id, bool check)
{
    HWND c = GetDlgItem(dlg, id);
    SendMessageA(c, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(c));
}

// The selected row of a combo box, and the row of a text (-1: none).
LRESULT selRow(HWND dlg, int id) { return SendMessageA(GetDlgItem(dlg, id), CB_GETCURSEL, 0, 0); }
LRESULT rowOf(HWND dlg, int id, const char* text)
{
    return SendMessageA(GetDlgItem(dlg, id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
}
std::string buttonText(HWND dlg, int id)
{
    char text[128] = "";
    GetWindowTextA(GetDlgItem(dlg, id), text, sizeof text);
    return text;
}

// The named object's bytes from the saved fields page (the fourth).
std::vector<unsigned char> savedRecord(const std::string& path, const char* name)
{
    std::vector<unsigned char> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 3, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, name) != 0) continue;
        GmLock<ObjRec> r(h);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        out.assign(p, p + r->length);
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramFieldProps, AllPropertiesEditsTheFieldLiveFollowsTheNamesAndIsSaved)
{
    KeptPointer pointer;
    FieldUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    u.front();
    u.moveAside();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    PostMessageA(u.pageView(), WM_COMMAND, 619, 3);   // the "Fields" page
    PostMessageA(u.pageView(), WM_COMMAND, 189, 0);   // the whole page in the view
    RECT pink = {}, cyan = {}, last = {1, 1, 1, 1};
    Shot sh;
    ASSERT_TRUE(poll([&] {
        u.front();
        sh = grabClient(u.pageView());
        const bool seen = progtest::boxOf(sh, kPink, 0, &pink) && pink.right - pink.left > 20 &&
                          progtest::boxOf(sh, kCyan, 0, &cyan) && EqualRect(&pink, &last);
        last = pink;
        return seen;
    }, 2 * progtest::kPatience)) << u.openDialogs();
    PropsMapping m;
    m.sx = (cyan.right - pink.left) / 5040.0;
    m.sy = (cyan.bottom - pink.top) / 10800.0;
    m.ox = pink.left;
    m.oy = pink.top;
    const RECT inside = {m.x(3600) + 3, m.y(720) + 3, m.x(5760) - 3, m.y(1440) - 3};
    EXPECT_EQ(ruleRows(sh, inside), 0);

    // A click selects "Kind1"; Field > All Properties opens its dialog.
    u.clickAt(m.at(4680, 1080));
    Sleep(500);
    u.post(527);
    HWND dlg = u.waitDialog("Entry Field Property");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    EXPECT_EQ(selRow(dlg, 101), rowOf(dlg, 101, "Kind1"));
    EXPECT_EQ(selRow(dlg, 104), 9);   // "Text"
    // Moved off the page so the field can be seen.
    SetWindowPos(dlg, nullptr, GetSystemMetrics(SM_CXSCREEN) - 320, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // Align-H Right; Ruled on a single-line field asks to make it
    // multi-line (OK); the rules show across the field.
    propsSelect(dlg, 106, 2);
    click(dlg, 195, true);
    HWND ask = u.waitBox("Only multi-line, simple text type can have (dividing) rules.\r\nChange to multi-line now?");
    ASSERT_NE(ask, nullptr) << u.openDialogs();
    press(ask, IDOK);
    EXPECT_TRUE(poll([&] { return SendMessageA(GetDlgItem(dlg, 190), BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    EXPECT_TRUE(poll([&] { return ruleRows(grabClient(u.pageView()), inside) >= 1; }))
        << ruleRows(grabClient(u.pageView()), inside);
    // Then the Number type ("Real Number", the ninth row).
    propsSelect(dlg, 104, 8);
    EXPECT_EQ(buttonText(dlg, 124), "Number...");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 190)));

    // Tab keeps the focus inside the dialog.
    SetForegroundWindow(dlg);
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 151)), TRUE);
    Sleep(200);
    INPUT tab[2] = {};
    tab[0].type = tab[1].type = INPUT_KEYBOARD;
    tab[0].ki.wVk = tab[1].ki.wVk = VK_TAB;
    tab[1].ki.dwFlags = KEYEVENTF_KEYUP;
    for (int i = 0; i < 3; ++i) SendInput(2, tab, sizeof(INPUT));
    Sleep(300);
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof gti;
    ASSERT_TRUE(GetGUIThreadInfo(u.pi.dwThreadId, &gti));
    EXPECT_TRUE(gti.hwndFocus && (gti.hwndFocus == dlg || IsChild(dlg, gti.hwndFocus)));

    // The names combo moves the dialog to the list field "Choice", which
    // opens with its own template.
    const LRESULT at = SendMessageA(GetDlgItem(dlg, 101), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>("Choice"));
    ASSERT_GE(at, 0);
    propsSelect(dlg, 101, static_cast<int>(at));
    HWND list = u.waitDialog("List Field");
    ASSERT_NE(list, nullptr) << u.openDialogs();
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(selRow(list, 101), rowOf(list, 101, "Choice"));
    // A change there taken back by Reload.
    propsSelect(list, 106, 1);
    PostMessageA(list, WM_COMMAND, MAKEWPARAM(1300, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(list, 1300)));
    EXPECT_TRUE(poll([&] { return selRow(list, 106) == 0; }));   // "Left" again
    press(list, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(list); }));

    // Saved and read back.
    const ULONGLONG before = writeTime(path);
    Sleep(20);
    u.post(102);
    ASSERT_TRUE(poll([&] { return writeTime(path) != before && !savedRecord(path, "Kind1").empty(); }))
        << u.openDialogs();
    const std::vector<unsigned char> kind1 = savedRecord(path, "Kind1");
    ASSERT_GE(kind1.size(), static_cast<size_t>(kObHeaderSize + 6 + kFldFixedSize));
    EntryFieldData d;
    memcpy(&d, kind1.data() + kObHeaderSize + 6, sizeof d);
    // Alignment Right | Top, Number type with its default format, the
    // ruled flag, and single-line flags for a number.
    const unsigned char expected[16] = {0x06, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x07, 0x00,
                                        0x01, 0x00, 0x00, 0x00, 0x03, 0x02, 0x00, 0x00};
    EXPECT_EQ(memcmp(kind1.data() + kObHeaderSize + 6, expected, sizeof expected), 0);
    EXPECT_EQ(d.textFlags, 0x10000030);
    const std::vector<unsigned char> choice = savedRecord(path, "Choice");
    ASSERT_GE(choice.size(), static_cast<size_t>(kObHeaderSize + 7 + 2));
    EXPECT_EQ(choice[kObHeaderSize + 7], 0x04);   // still Top, Left

    // A check box relabelled through its editor shows the new label.
    const RECT beyond = {m.x(720 + 900), m.y(8280), m.x(720 + 1800), m.y(8640)};
    const int darkBefore = propsDarkIn(grabClient(u.pageView()), beyond);
    u.front();
    u.clickAt(m.at(720 + 180, 8460));
    Sleep(500);
    PostMessageA(u.pageView(), WM_COMMAND, 401, 0);
    HWND box = u.waitDialog("Checkbox");
    ASSERT_NE(box, nullptr) << u.openDialogs();
    SetDlgItemTextA(box, 100, "Boxed in widely");
    press(box, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(box); }));
    EXPECT_TRUE(poll([&] { return propsDarkIn(grabClient(u.pageView()), beyond) > darkBefore + 10; }))
        << darkBefore << " " << propsDarkIn(grabClient(u.pageView()), beyond);
    u.post(102);
    EXPECT_EQ(u.closeBack(), 0u) << u.openDialogs();
}
