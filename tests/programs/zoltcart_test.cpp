// The order form's shopping cart as a new user meets it in the runtime:
// Cart stores the filled form as an item and shows the "Shopping Cart"
// window, which lists one more item each time; Commit stores the items in
// orders.xdb beside the form, read back here with the record store's own
// reader and copied to cart-out for the host-side reader. In developer mode
// the command window chooses that database and saves 100 test records into
// it, the progress window showing meanwhile. A last item is offered for
// saving when the form is closed with File > Close.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const RECT kCart = {4560, 10800, 5760, 11280};
const RECT kCommit = {6000, 10800, 7200, 11280};

void setNumber(const char* name, DWORD value, const char* key)
{
    HKEY k;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) != 0) return;
    RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(k);
}

// A click of the real mouse in the middle of the page rectangle, once the
// pointer rests on the button (the message line shows its commands).
void clickOn(const Zolt& z, const Layout& l, const RECT& r, const char* commands)
{
    mouseAside(z);
    poll([&] { return messageLine(z).find(commands) != 0; }, 5000);
    POINT at = l.at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ClientToScreen(z.view, &at);
    SetCursorPos(at.x, at.y);
    poll([&] { return messageLine(z).find(commands) == 0; }, 5000);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

struct CaptionQuery {
    DWORD pid;
    const char* caption;
    HWND found;
};

BOOL CALLBACK matchCaption(HWND w, LPARAM lp)
{
    CaptionQuery* q = reinterpret_cast<CaptionQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != q->pid || !IsWindowVisible(w) || windowTextOf(w).rfind(q->caption, 0) != 0) return TRUE;
    q->found = w;
    return FALSE;
}

// The visible top window of the process whose caption starts with the text.
HWND topWithCaption(const Zolt& z, const char* caption)
{
    CaptionQuery q = {z.pid(), caption, nullptr};
    EnumWindows(matchCaption, reinterpret_cast<LPARAM>(&q));
    return q.found;
}


// The valid entries of a record database: their names and kinds.
struct Entry {
    std::string name;
    int16_t kind;
};
std::vector<Entry> entriesOf(const std::string& path)
{
    std::vector<Entry> out;
    GmHandle lib = olbNewLib(nullptr, kOlbKind, olbNewEmptyId(), "FORMDB", "", "xdb", path.c_str());
    if (!lib) return out;
    olbNoIdCheck(lib);
    GmHandle cursor = olbOpenCursor(nullptr, lib);
    char name[32];
    int status = 0;
    for (GmHandle rec = cursor ? olbCursorFirst(cursor, name, &status) : nullptr; rec;
         rec = olbCursorNext(cursor, name, &status)) {
        out.push_back({name, rcdFieldKind(rec)});
        gmFree(rec);
    }
    if (cursor) olbCloseCursor(nullptr, &cursor);
    olbFreeLib(lib);
    return out;
}

// Items listed in the cart window: the records of the cart file its title
// names ("Shopping Cart - <path>").
int listedItems(HWND cart)
{
    const std::string title = windowTextOf(cart);
    const std::string prefix = "Shopping Cart - ";
    if (title.rfind(prefix, 0) != 0) return -1;
    return static_cast<int>(entriesOf(title.substr(prefix.size())).size());
}

// A file's size as the directory tells it, without opening the file (-1
// when it is not there).
long long sizeOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
    return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// The cart file the window's title names.
std::string cartFileOf(HWND cart)
{
    const std::string title = windowTextOf(cart);
    const std::string prefix = "Shopping Cart - ";
    return title.rfind(prefix, 0) == 0 ? title.substr(prefix.size()) : std::string();
}

HWND commandWindow(const Zolt& z)
{
    for (HWND c = GetWindow(z.frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (progtest::className(c) == "#32770" && GetDlgItem(c, 100) && IsWindowVisible(c)) return c;
    return nullptr;
}

// Runs the line in the command window.
bool runLine(const Zolt& z, HWND edit, const char* line)
{
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line));
    if (!poll([&] {
            SetForegroundWindow(z.frame);
            return GetForegroundWindow() == z.frame;
        }))
        return false;
    progtest::postClick(edit, POINT{6, 6});
    return progtest::typeKeys(z.frame, "end enter");
}
}  // namespace

TEST(ZoltCart, CartCollectsItemsAndCommitStoresThem)
{
    progtest::KeptValue kept("DeveloperMode", progtest::kRuntimeSettingsKey);
    setNumber("DeveloperMode", 1, progtest::kRuntimeSettingsKey);
    Install in("cart");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    // The required Customer and Qty filled (Notes has its stored value).
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+a tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "2 tab", "Price")) << messageLine(z) << z.openDialogs();

    // Cart pressed: one item, shown in the cart window.
    clickOn(z, l, kCart, "sc_get");
    HWND cart = nullptr;
    ASSERT_TRUE(poll([&] { return (cart = topWithCaption(z, "Shopping Cart")) != nullptr; })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return listedItems(cart) == 1; })) << listedItems(cart);
    // Pressed again: two.
    // The cart file is read only once it has grown, so that this process
    // rarely holds it while the program writes it.
    const long long one = sizeOf(cartFileOf(cart));
    clickOn(z, l, kCart, "sc_get");
    EXPECT_TRUE(poll([&] { return sizeOf(cartFileOf(cart)) > one; })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return listedItems(cart) == 2; })) << listedItems(cart) << z.openDialogs();

    // Commit: the cart empties once both items are in orders.xdb (read only
    // then, so that this process never holds the file while the program
    // writes it), records of the form.
    // The files are not opened here while the program may write them: the
    // cart file written again empty is smaller than with two items.
    const std::string cartPath = cartFileOf(cart);
    const long long full = sizeOf(cartPath);
    clickOn(z, l, kCommit, "sc_save");
    EXPECT_TRUE(poll([&] {
        const long long now = sizeOf(cartPath);
        return now > 0 && now < full;
    })) << sizeOf(cartPath) << " " << full << z.openDialogs();
    EXPECT_TRUE(poll([&] { return listedItems(cart) == 0; })) << listedItems(cart) << z.openDialogs();
    std::vector<Entry> stored = entriesOf(in.file("orders.xdb"));
    ASSERT_EQ(2u, stored.size()) << z.openDialogs();
    EXPECT_EQ("SC_0001", stored[0].name);
    EXPECT_EQ("SC_0002", stored[1].name);
    EXPECT_EQ(310, stored[0].kind);
    EXPECT_EQ(310, stored[1].kind);
    // The host-side reader (tests/readers/check_cart.py) reads both files.
    const std::string out = progtest::builtFile("cart-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(in.file("orders.xdb").c_str(), (out + "\\commit.xdb").c_str(), FALSE));

    // The command window: that database chosen, 100 test records saved.
    z.post(9430);
    HWND win = nullptr;
    ASSERT_TRUE(poll([&] { return (win = commandWindow(z)) != nullptr; })) << z.openDialogs();
    HWND edit = GetDlgItem(win, 100);
    ASSERT_TRUE(runLine(z, edit, "seldb orders.xdb"));
    Sleep(500);
    ASSERT_EQ("(no dialog)", z.openDialogs());
    ASSERT_TRUE(runLine(z, edit, "dbtest_save 100"));
    EXPECT_TRUE(poll([&] { return topWithCaption(z, "Saving test records...") != nullptr; }))
        << z.openDialogs();
    HWND done = z.waitDialogWhere(
        [](HWND d) {
            for (HWND c : progtest::childrenOf(d))
                if (windowTextOf(c).rfind("100 records saved, Elapse time = ", 0) == 0) return true;
            return false;
        },
        600000);
    ASSERT_NE(nullptr, done) << z.openDialogs();
    press(done, IDOK);
    stored = entriesOf(in.file("orders.xdb"));
    ASSERT_EQ(102u, stored.size());
    EXPECT_EQ("Test_000002", stored[2].name);
    EXPECT_EQ("Test_000101", stored[101].name);
    EXPECT_EQ(310, stored[101].kind);
    EXPECT_TRUE(CopyFileA(in.file("orders.xdb").c_str(), (out + "\\test.xdb").c_str(), FALSE));

    // One more item, then File > Close: the items are offered first; Yes
    // stores them in the form's database (orders.xdb since seldb).
    const long long empty = sizeOf(cartFileOf(cart));
    ASSERT_TRUE(runLine(z, edit, "sc_saveitem Extra"));
    EXPECT_TRUE(poll([&] { return sizeOf(cartFileOf(cart)) > empty; })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return listedItems(cart) == 1; })) << listedItems(cart) << z.openDialogs();
    z.post(9101);
    EXPECT_TRUE(z.answerBox("There are items in the shopping cart. Save them?", IDYES)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return !IsWindow(z.view); })) << z.openDialogs();
    stored = entriesOf(in.file("orders.xdb"));
    ASSERT_EQ(103u, stored.size()) << z.openDialogs();
    EXPECT_EQ("Extra", stored[102].name);
    z.end();
}
