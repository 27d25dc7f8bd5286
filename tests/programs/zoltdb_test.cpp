// The order form's records as a new user meets them in the runtime: a form
// whose fields are all empty is not saved, a record stored in the form's
// database comes back through Retrieve and its "Select Record" list with
// its values and its name in the title, and a record typed on the keyboard
// is saved under the name given, emptied by New Record and retrieved.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
std::string dbBytesOf(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string s(GetFileSize(h, nullptr), '\0');
    DWORD got = 0;
    if (!s.empty()) ReadFile(h, &s[0], static_cast<DWORD>(s.size()), &got, nullptr);
    CloseHandle(h);
    return s;
}

// Picks the only record of the "Select Record" list and presses OK.
bool pickOnlyRecord(const Zolt& z)
{
    HWND dlg = z.waitDialog("Select Record");
    if (!dlg) return false;
    HWND list = GetDlgItem(dlg, 100);
    if (!list || SendMessageA(list, LB_GETCOUNT, 0, 0) != 1) return false;
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    press(dlg, IDOK);
    return poll([&] { return !IsWindow(dlg); });
}
}  // namespace

TEST(ZoltDb, AFormWithEveryFieldEmptyIsNotSaved)
{
    Install in("plaindb");
    ASSERT_TRUE(writePlainForm(in.file("plain.qz")));
    ASSERT_TRUE(writeDatabase(in.file("plain.qz"), in.file("plain.xdb"), {}, nullptr));
    const std::string before = dbBytesOf(in.file("plain.xdb"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("plain.qz"))) << z.openDialogs();
    ASSERT_TRUE(z.pressCtrl('S'));
    // No database chosen yet: the form's own, beside it, is chosen in the
    // Database Manager.
    EXPECT_TRUE(z.answerBox("You have not select a database to save to yet. Select (or create a new) database now?",
                            IDOK))
        << z.openDialogs();
    ASSERT_TRUE(selectDatabase(z, "plain.qz", in.file("plain.xdb"))) << z.openDialogs();
    EXPECT_TRUE(z.answerBox("The record is empty.  Will not be saved.", IDOK)) << z.openDialogs();
    EXPECT_EQ(before, dbBytesOf(in.file("plain.xdb")));
    EXPECT_EQ(0u, z.close());
}

TEST(ZoltDb, RetrieveShowsAStoredRecordWithItsName)
{
    Install in("orderdb");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {{"Customer", "Harbour"}, {"Qty", "2"}, {"Notes", "none"}},
                              "First"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    // The form's own database is open from the start: Retrieve lists its
    // records at once.
    ASSERT_TRUE(z.pressCtrl('R'));
    ASSERT_TRUE(pickOnlyRecord(z)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    // Saving it again stores what the boxes show: the values came back. The
    // form confirms the name, which is the record's.
    ASSERT_TRUE(z.pressCtrl('S'));
    HWND ask = z.waitDialog("Save Record As");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    char shown[40] = "";
    GetDlgItemTextA(ask, 105, shown, sizeof shown);
    EXPECT_STREQ("First", shown);
    press(ask, IDOK);
    EXPECT_TRUE(z.answerBox("First is already there, replace it?", IDOK)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return z.openDialogs() == "(no dialog)"; })) << z.openDialogs();
    EXPECT_EQ(0u, z.close());
    EXPECT_EQ("Harbour", storedText(in.file("order.qz"), in.file("order.xdb"), "First", "Customer"));
}

// Typed on the real keyboard, saved under a name, emptied by New Record and
// brought back by Retrieve.
TEST(ZoltDb, TypedRecordIsStoredAndRetrievedByName)
{
    Install in("typeddb");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {}, nullptr));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    const RECT customer = {2160, 720, 7200, 1200}, qty = {2160, 1440, 7200, 1920};
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+h a r b o u r tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "2 tab", "Price")) << messageLine(z) << z.openDialogs();
    // The form keeps its records in its own database: the one question is
    // the record's name.
    ASSERT_TRUE(z.pressCtrl('S'));
    HWND ask = z.waitDialog("Save Record As");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetDlgItemTextA(ask, 105, "First");
    press(ask, IDOK);
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    // New Record empties the boxes.
    z.post(9118);
    auto shows = [&](const RECT& box, const char* text) {
        return poll([&] {
            int w = 0, h = 0;
            const std::vector<uint32_t> px = z.grab(&w, &h);
            return text ? boxShows(px, w, h, l, box, text) : darkInside(px, w, h, l, 2160, 720, 7200, 1200) == 0;
        });
    };
    EXPECT_TRUE(shows(customer, nullptr)) << z.openDialogs();
    EXPECT_EQ(std::string::npos, windowTextOf(z.doc).find("[Rec=First]"));
    // Retrieve offers the stored record; it comes back with its name.
    ASSERT_TRUE(z.pressCtrl('R'));
    ASSERT_TRUE(pickOnlyRecord(z)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_TRUE(shows(customer, "Harbour"));
    EXPECT_TRUE(shows(qty, "2"));
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
    EXPECT_EQ("Harbour", storedText(in.file("order.qz"), in.file("order.xdb"), "First", "Customer"));
}
