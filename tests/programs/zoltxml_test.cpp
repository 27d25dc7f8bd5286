// A record of the order form leaves the runtime as an XML file: Customer
// typed as "Ann & <Bob> "Café"" and Qty 2, Database > Export > XML... through
// the menu and the save dialog writes order.xml with the values escaped and
// in UTF-8. The file is copied to xmlcheck-out in the build folder, where
// the host reads it with xmllint and Python (tests/readers/xmlcheck.py).
// With Customer=Name loaded as the import mapper, a double click on a record
// of another form's database in a DataView fills Customer.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
std::string xmlBytesOf(const std::string& path)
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

// The file-name box of a common file dialog.
HWND xmlNameBox(HWND dlg)
{
    if (HWND combo = GetDlgItem(dlg, 0x47C)) {
        if (progtest::className(combo) == "Edit") return combo;
        for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (progtest::className(c) == "Edit") return c;
            for (HWND d = GetWindow(c, GW_CHILD); d; d = GetWindow(d, GW_HWNDNEXT))
                if (progtest::className(d) == "Edit") return d;
        }
    }
    return GetDlgItem(dlg, 0x480);
}

// Characters as a text service hands them to the window with the focus
// (the keyboard of the test display has no key for "é"), then Tab.
void handChars(const Zolt& z, const std::string& text)
{
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(z.frame, nullptr), &gui);
    HWND to = gui.hwndFocus ? gui.hwndFocus : z.view;
    for (unsigned char c : text) PostMessageA(to, WM_CHAR, c, 1);
    PostMessageA(to, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageA(to, WM_KEYUP, VK_TAB, 0xC00F0001);
}
}  // namespace

TEST(ZoltXml, TypedRecordExportsAsWellFormedUtf8)
{
    Install in("xmlrec");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    handChars(z, "Ann & <Bob> \"Caf\xE9\"");
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Qty"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "2 tab", "Price")) << messageLine(z) << z.openDialogs();
    // Database > Export > XML... on the keyboard, as the menu's mnemonics.
    HWND save = nullptr;
    ASSERT_TRUE(poll([&] {
        if (!progtest::typeKeys(z.frame, "alt+d e x")) return false;
        save = z.waitDialog("Export To XML", 10000);
        if (!save) progtest::typeKeys(z.frame, "esc esc esc");
        return save != nullptr;
    })) << z.openDialogs();
    const std::string xml = in.file("order.xml");
    HWND box = nullptr;
    ASSERT_TRUE(poll([&] { return (box = xmlNameBox(save)) != nullptr; })) << z.openDialogs();
    SetWindowTextA(box, xml.c_str());
    press(save, IDOK);
    ASSERT_TRUE(poll([&] { return xmlBytesOf(xml) != "<missing>"; })) << z.openDialogs();
    const std::string bytes = xmlBytesOf(xml);
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\"?>\r\n<Zolt_Record>\r\n")) << bytes;
    EXPECT_NE(std::string::npos,
              bytes.find("\r\n<Customer> Ann &amp; &lt;Bob&gt; &quot;Caf\xC3\xA9&quot; </Customer>\r\n"))
        << bytes;
    EXPECT_NE(std::string::npos, bytes.find("\r\n<Qty> 2 </Qty>\r\n")) << bytes;
    EXPECT_EQ(bytes.size() - 16, bytes.rfind("</Zolt_Record>\r\n")) << bytes;
    // The host's readers take it from the build folder.
    const std::string out = progtest::builtFile("xmlcheck-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(xml.c_str(), (out + "\\order.xml").c_str(), FALSE));
    // Closing asks about the unsaved record: No.
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] {
        for (HWND d : progtest::dialogsOf(z.pid()))
            if (GetDlgItem(d, IDNO)) press(d, IDNO);
        return !z.running();
    })) << z.openDialogs();
    EXPECT_EQ(0u, z.waitExit());
}

// Database > Import > Import Mapper...: the mapper typed into its edit is
// counted and loaded; opened again, the dialog shows it.
TEST(ZoltXml, MapperTypedIntoTheDialogIsLoaded)
{
    Install in("xmlmap");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    auto openMapper = [&] {
        HWND dlg = nullptr;
        poll([&] {
            if (!progtest::typeKeys(z.frame, "alt+d i down enter")) return false;
            dlg = z.waitDialog("Import Mapper", 3000);
            if (!dlg) progtest::typeKeys(z.frame, "esc esc esc");
            return dlg != nullptr;
        });
        return dlg;
    };
    HWND dlg = openMapper();
    ASSERT_NE(nullptr, dlg) << z.openDialogs();
    SetDlgItemTextA(dlg, 104, "Customer=Name\r\nName=\r\n");
    press(dlg, IDOK);
    EXPECT_TRUE(z.answerBox("Found 1 pairs of mappers,\r\n1 incomplete lines.\r\nOK to load to the system?", IDOK))
        << z.openDialogs();
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << z.openDialogs();
    dlg = openMapper();
    ASSERT_NE(nullptr, dlg) << z.openDialogs();
    char text[64] = "";
    GetDlgItemTextA(dlg, 104, text, sizeof text);
    EXPECT_STREQ("Customer=Name\r\n", text);
    press(dlg, IDCANCEL);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}

namespace {
// The first y below the DataView's gray header row, over the data columns.
int belowHeader(HWND dv)
{
    const progtest::Shot s = progtest::grabClient(dv);
    const int x = s.w / 2;
    if (s.w < 20 || s.h < 10) return -1;
    int y = 1;
    while (y < s.h && s.at(x, y) == 0xC0C0C0) ++y;
    return y > 4 && y < s.h - 8 ? y + 1 : -1;
}
}  // namespace

// A double click on the record number of a row of another form's database
// hands the record to the page through the loaded mapper.
TEST(ZoltXml, ADoubleClickedRecordOfAnotherFormGoesThroughTheMapper)
{
    Install in("xmldvmap");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz"), contacts = in.file("contacts.xdb");
    ASSERT_TRUE(zoltdb::writeDatabase(form, in.file("order.xdb"), {}, nullptr));
    // Another form, one text field Name, and its database of one record.
    ASSERT_TRUE(zoltdb::writePlainForm(in.file("contacts.qz")));
    ASSERT_TRUE(zoltdb::writeDatabase(in.file("contacts.qz"), contacts, {{"Name", "Ann Lee"}}, "ann"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    mouseAside(z);
    // Database > Import > Import Mapper...: Customer=Name.
    HWND dlg = nullptr;
    ASSERT_TRUE(poll([&] {
        if (!progtest::typeKeys(z.frame, "alt+d i down enter")) return false;
        dlg = z.waitDialog("Import Mapper", 3000);
        if (!dlg) progtest::typeKeys(z.frame, "esc esc esc");
        return dlg != nullptr;
    })) << z.openDialogs();
    SetDlgItemTextA(dlg, 104, "Customer=Name\r\n");
    press(dlg, IDOK);
    EXPECT_TRUE(z.answerBox("Found 1 pairs of mappers,\r\n0 incomplete lines.\r\nOK to load to the system?", IDOK))
        << z.openDialogs();
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << z.openDialogs();
    // Database > Data View, then its File > Open... on the other database.
    z.post(9210);
    HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
    ASSERT_NE(nullptr, dv) << z.openDialogs();
    PostMessageA(dv, WM_COMMAND, 101, 0);
    HWND open = z.waitDialog("Select Database", 10000);
    ASSERT_NE(nullptr, open) << z.openDialogs();
    HWND box = nullptr;
    ASSERT_TRUE(poll([&] { return (box = xmlNameBox(open)) != nullptr; })) << z.openDialogs();
    SetWindowTextA(box, contacts.c_str());
    press(open, IDOK);
    ASSERT_TRUE(poll([&] { return windowTextOf(dv) == "DataView - " + contacts; }))
        << windowTextOf(dv) << z.openDialogs();
    // A double click on the first row's number.
    int y = -1;
    ASSERT_TRUE(poll([&] { return (y = belowHeader(dv)) > 0; }));
    y += 6;
    const LPARAM at = MAKELPARAM(6, y);
    PostMessageA(dv, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(dv, WM_LBUTTONUP, 0, at);
    PostMessageA(dv, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(dv, WM_LBUTTONUP, 0, at);
    const std::string out = progtest::builtFile("xmlcheck-out");
    CreateDirectoryA(out.c_str(), nullptr);
    progtest::saveBmp(progtest::grabWindow(dv), out + "\\mapped-dataview.bmp");
    // The mapped record holds only Customer: exporting first asks for the
    // two other required fields, Qty and Notes, which are typed in turn.
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+d e x"));
    ASSERT_TRUE(z.answerBox("You have 2 fields that must be filled. Go to the first unfilled field now?\r\n"
                            "You can use F4 to tab into the next required field.",
                            IDOK))
        << z.openDialogs();
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Qty"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "2 tab", "Price")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+d e x"));
    ASSERT_TRUE(z.answerBox("You have a field that must be filled. Go to that field now?", IDOK)) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Notes"; })) << messageLine(z) << z.openDialogs();
    handChars(z, "none");
    // The record now shown leaves as XML: Customer holds the other form's Name.
    const std::string xml = in.file("mapped.xml");
    EXPECT_TRUE(poll([&] {
        DeleteFileA(xml.c_str());
        HWND save = nullptr;
        if (!progtest::typeKeys(z.frame, "alt+d e x")) return false;
        save = z.waitDialog("Export To XML", 10000);
        if (!save) {
            progtest::typeKeys(z.frame, "esc esc esc");
            return false;
        }
        HWND name = nullptr;
        if (!poll([&] { return (name = xmlNameBox(save)) != nullptr; })) return false;
        SetWindowTextA(name, xml.c_str());
        press(save, IDOK);
        if (!poll([&] { return xmlBytesOf(xml) != "<missing>"; })) return false;
        return xmlBytesOf(xml).find("\r\n<Customer> Ann Lee </Customer>\r\n") != std::string::npos;
    })) << xmlBytesOf(xml) << z.openDialogs();
    // A file box that came up late, after its attempt had given up, is
    // cancelled.
    for (HWND d : progtest::dialogsOf(z.pid()))
        if (windowTextOf(d) == "Export To XML") press(d, IDCANCEL);
    PostMessageA(dv, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(dv); })) << z.openDialogs();
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] {
        for (HWND d : progtest::dialogsOf(z.pid()))
            if (GetDlgItem(d, IDNO)) press(d, IDNO);
        return !z.running();
    })) << z.openDialogs();
    EXPECT_EQ(0u, z.waitExit());
}
