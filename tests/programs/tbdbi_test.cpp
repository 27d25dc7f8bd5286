// A table linked to a record database as a new user links it: qzedit opens a
// copy of the sample form with "orders.xdb" beside it; a double click opens
// the 3 x 4 table's cells; Table > Database Interface names the database,
// links column 2 to QTY and makes it the key; Table > Data Commit commits
// column 2 into QTY by replacing the value. Saved and read back, the
// table's two extension entries hold exactly those links, and the form
// reopened in qzedit shows them in both dialogs again.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/flfile.h"
#include "model/qzfhdr.h"
#include "tests/formlogic/fdbtest_util.h"
#include "tests/programs/sampletable.h"

using namespace designuser;

namespace {
using sampletable::Mapping;
using sampletable::TableUser;

bool writeDb(const std::string& path)
{
    const Bytes fid = fdbBytes({{{3, 0, "NAME"}, {4, 0x01020305, "QTY"}, {7, 0x0205, "PRICE"}}});
    HANDLE h = flCreate(path.c_str(), false);
    if (h == INVALID_HANDLE_VALUE) return false;
    qzfWriteHdrAs(h, "FORMDB", "2.0");
    flWrite(h, fid.data(), static_cast<uint32_t>(fid.size()));
    const char tail[] = "LIBRARY DIRECTORY";
    flWrite(h, tail, sizeof tail);
    flClose(h);
    return true;
}

std::string hexAt(const unsigned char* p, size_t n) { return hexOf(Bytes(p, p + n)); }

// A 46-byte link in hex: length, -1, column, name, type information.
std::string linkHex(int length, int column, const std::string& name, const std::string& type)
{
    Bytes b(8, 0);
    put32(b, 0, length);
    put16(b, 4, -1);
    put16(b, 6, column);
    Bytes n(32, 0);
    memcpy(n.data(), name.data(), name.size());
    return hexOf(b) + hexOf(n) + type;
}

struct SavedLinks {
    bool found = false;
    std::string interfaceHex, commitHex;
};

// The saved table's interface record and commit entry, byte for byte.
SavedLinks savedLinks(const std::string& path)
{
    SavedLinks out;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        out.found = true;
        if (GmHandle rec = tbGetExtEntry(a.head, kTbExtDbLink)) {
            {
                GmLock<TagRec> r(rec);
                if (r->size > 0 && static_cast<uint32_t>(r->size) <= gmSize(rec))
                    out.interfaceHex =
                        hexAt(reinterpret_cast<const unsigned char*>(r.get()), static_cast<size_t>(r->size));
            }
            gmFree(rec);
        }
        if (GmHandle c = tbGetExtEntry(a.head, kTbExtCommit)) {
            if (gmSize(c) >= 56) {
                GmLock<unsigned char> p(c);
                out.commitHex = hexAt(p.get(), 56);
            }
            gmFree(c);
        }
    });
    return out;
}

// Chooses an item of a list or combo box of another process's dialog and
// sends the notification a click sends.
void choose(HWND dlg, int id, UINT setMsg, int index, WORD notify)
{
    HWND box = GetDlgItem(dlg, id);
    SendMessageA(box, setMsg, index, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, notify), reinterpret_cast<LPARAM>(box));
}
}  // namespace

TEST(ProgramTableDbi, InterfaceAndDataCommitAreStoredAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbdbi");
    ASSERT_TRUE(u.folder.addSample());
    ASSERT_TRUE(writeDb(u.folder.file("orders.xdb")));
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    RECT band = {};
    ASSERT_TRUE(u.steadyBand(&band, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(band);

    // A click selects the table, a double click on B2 opens its cells.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    ASSERT_TRUE(poll([&] { return u.caretIn(m.area(2160, 1200, 3600, 1680)); })) << "no cell opened";

    // Table > Database Interface: the database beside the form, column 2
    // linked to QTY, the key in column 2.
    u.post(694);
    HWND dlg = u.waitDialog("Table Database Interface");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    HWND name = GetDlgItem(dlg, 201);
    ASSERT_TRUE(setControlText(name, "orders.xdb"));
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(201, EN_KILLFOCUS), reinterpret_cast<LPARAM>(name));
    EXPECT_EQ(SendDlgItemMessageA(dlg, 204, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 203, LB_GETCOUNT, 0, 0), 3);
    choose(dlg, 203, LB_SETCURSEL, 1, LBN_SELCHANGE);
    choose(dlg, 204, CB_SETCURSEL, 1, CBN_SELCHANGE);
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 207), "2"));
    progtest::press(dlg, 1);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // Table > Data Commit: column 2 into QTY, replacing the value.
    u.post(698);
    dlg = u.waitDialog("Define Table Database Commit");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    EXPECT_EQ(controlText(GetDlgItem(dlg, 101)), "1");
    EXPECT_EQ(SendDlgItemMessageA(dlg, 103, CB_GETCOUNT, 0, 0), 3);
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 101), "2"));
    choose(dlg, 103, CB_SETCURSEL, 1, CBN_SELCHANGE);
    choose(dlg, 104, CB_SETCURSEL, 2, CBN_SELCHANGE);
    progtest::press(dlg, 1);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // Leaving the cells and saving: both entries read back byte for byte.
    progtest::postDoubleClick(u.pageView(), m.client(3000, 5000));
    Sleep(500);
    ASSERT_TRUE(u.save(path, [&] { return savedLinks(path).found; })) << u.openDialogs();
    const SavedLinks s = savedLinks(path);
    const std::string qtyType = "040005030201";
    std::string head(54 * 2, '0');
    const int32_t size = 54 + (6 + 10) + (6 + 46) + (6 + 8 + 3 * 46);
    Bytes h(18, 0);
    put32(h, 0, size);
    put32(h, 6, 13);
    put16(h, 10, 3);
    put16(h, 12, size - 54);
    head.replace(0, 36, hexOf(h));
    Bytes listHead(8, 0);
    put32(listHead, 0, 8 + 3 * 46);
    put16(listHead, 6, 3);
    EXPECT_EQ(s.interfaceHex, head + "04000000" "0A00" + hexOf(Bytes({'o', 'r', 'd', 'e', 'r', 's', '.', 'x', 'd', 'b'})) +
                                  "01000000" "2E00" + linkHex(0, 1, "QTY", qtyType) + "08000000" "9200" +
                                  hexOf(listHead) + linkHex(46, 0, "", "000000000000") +
                                  linkHex(46, 1, "QTY", qtyType) + linkHex(46, 2, "", "000000000000"));
    Bytes commit(56, 0);
    put32(commit, 0, 56);
    put16(commit, 4, 1);
    memcpy(&commit[6], "QTY", 3);
    put32(commit, 38, 3);
    EXPECT_EQ(s.commitHex, hexOf(commit));
    EXPECT_EQ(u.close(), 0u);

    // Reopened in qzedit: both dialogs show what was stored.
    TableUser again("tbdbi2");
    ASSERT_TRUE(again.folder.addSample());
    ASSERT_TRUE(writeDb(again.folder.file("orders.xdb")));
    const std::string copy = again.folder.file("sample.qz");
    ASSERT_TRUE(CopyFileA(path.c_str(), copy.c_str(), FALSE));
    ASSERT_TRUE(again.openTables(copy)) << again.openDialogs();
    ASSERT_TRUE(again.steadyBand(&band, 40)) << again.openDialogs();
    const Mapping m2 = Mapping::ofBand(band);
    again.clickAt(m2.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(again.pageView(), m2.client(2880, 1440));
    ASSERT_TRUE(poll([&] { return again.caretIn(m2.area(2160, 1200, 3600, 1680)); })) << "no cell opened";
    again.post(694);
    dlg = again.waitDialog("Table Database Interface");
    ASSERT_NE(dlg, nullptr) << again.openDialogs();
    EXPECT_EQ(controlText(GetDlgItem(dlg, 201)), "orders.xdb");
    EXPECT_EQ(controlText(GetDlgItem(dlg, 207)), "2");
    // The lines' texts stay in the program; their lengths tell: "1",
    // "2<TAB>QTY", "3".
    EXPECT_EQ(SendDlgItemMessageA(dlg, 203, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 203, LB_GETTEXTLEN, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 203, LB_GETTEXTLEN, 1, 0), 5);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 203, LB_GETTEXTLEN, 2, 0), 1);
    progtest::press(dlg, 2);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << again.openDialogs();
    again.post(698);
    dlg = again.waitDialog("Define Table Database Commit");
    ASSERT_NE(dlg, nullptr) << again.openDialogs();
    EXPECT_EQ(controlText(GetDlgItem(dlg, 101)), "2");
    EXPECT_EQ(controlText(GetDlgItem(dlg, 103)), "QTY");
    EXPECT_EQ(controlText(GetDlgItem(dlg, 104)), "Replace value");
    progtest::press(dlg, 2);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << again.openDialogs();
    EXPECT_EQ(again.close(), 0u);
}
