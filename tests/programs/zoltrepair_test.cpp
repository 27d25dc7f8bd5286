// Database repair and the database manager as a new user meets them: a copy
// of the order form's database whose last directory entry points past the
// end goes through DataView > Tools > Repair Database (Open..., the scan,
// Recover, naming field Customer, Open the DB now) and the DataView then
// shows every record; Database > Select Database... lists the form's own
// database, adds another, refuses a dropped text file and the listed one
// added again, removes and selects. The files go to
// repair-out in the build folder, where the host-side reader compares the
// recovered records' bytes with the originals.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "store/olb.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;

namespace {
typedef std::vector<unsigned char> Bytes;

Bytes repairBytesOf(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void repairWriteBytes(const std::string& path, const Bytes& b)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

int32_t repairAt32(const Bytes& b, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= b.size()) memcpy(&v, &b[at], 4);
    return v;
}

// The copy whose last valid entry points past the end of the file.
bool damageLastEntry(const std::string& from, const std::string& to)
{
    Bytes b = repairBytesOf(from);
    if (b.size() < 44) return false;
    const size_t hdr = 40 + static_cast<size_t>(repairAt32(b, 40));
    const int32_t slots = repairAt32(b, hdr + 28);
    size_t last = 0;
    for (int32_t i = 0; i < slots; ++i) {
        const size_t e = hdr + 68 + 48 * static_cast<size_t>(i);
        if (e + 48 > b.size()) return false;
        if (b[e] && !b[e + 36] && repairAt32(b, e + 32) > 0) last = e;
    }
    if (!last) return false;
    const int32_t past = static_cast<int32_t>(b.size()) + 500;
    memcpy(&b[last + 32], &past, 4);
    repairWriteBytes(to, b);
    return true;
}

bool repairSetText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}

// Types the name into a file dialog and presses OK.
bool chooseFile(const Zolt& z, const char* caption, const std::string& path)
{
    HWND dlg = z.waitDialog(caption);
    if (!dlg) return false;
    HWND box = nullptr;
    if (!poll([&] { return (box = fileNameBox(dlg)) != nullptr; })) return false;
    if (!repairSetText(box, path)) return false;
    press(dlg, IDOK);
    return poll([&] { return !IsWindow(dlg); });
}

std::vector<std::string> listItems(HWND lb)
{
    std::vector<std::string> out;
    const int n = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char buf[300] = "";
        if (SendMessageA(lb, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof buf))
            SendMessageA(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

// Across processes a list box hands over only the first character of an
// item: each item as that character and its length.
std::vector<std::string> shapeOf(HWND lb)
{
    std::vector<std::string> out = listItems(lb);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = out[i].substr(0, 1) + std::to_string(SendMessageA(lb, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
    return out;
}

// The pixels of the grid's first three rows (below a header of 16 pixels,
// 16 pixels a row), across the whole width.
std::vector<uint32_t> rowBand(const progtest::Shot& shot)
{
    std::vector<uint32_t> out;
    for (int y = 16; y < 64 && y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) out.push_back(shot.at(x, y));
    return out;
}

// A drop of one file made in the program's own memory.
HDROP repairDropInto(HANDLE process, const std::string& file)
{
    std::vector<char> bytes(sizeof(DROPFILES) + file.size() + 2, 0);
    DROPFILES head = {};
    head.pFiles = sizeof(DROPFILES);
    memcpy(bytes.data(), &head, sizeof head);
    memcpy(bytes.data() + sizeof head, file.c_str(), file.size());
    char* room = static_cast<char*>(VirtualAllocEx(process, nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!room) return nullptr;
    char* block = room + 64;
    SIZE_T written = 0;
    if (!WriteProcessMemory(process, block, bytes.data(), bytes.size(), &written) || written != bytes.size())
        return nullptr;
    return reinterpret_cast<HDROP>(block);
}
}  // namespace

TEST(ZoltRepair, RepairRecoversEveryRecordAndTheManagerChoosesADatabase)
{
    Install in("repair");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz"), db = in.file("order.xdb"), damaged = in.file("damaged.xdb");
    const std::string recovered = in.file("recovered.xdb"), other = in.file("other.xdb");
    ASSERT_TRUE(writeDatabase(form, db, {{"Customer", "Harbour"}, {"Qty", "2"}}, "First"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Alder"}, {"Qty", "4"}}, "Second"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Zed"}, {"Qty", "6"}}, "Third"));
    ASSERT_TRUE(writeDatabase(form, other, {{"Customer", "Birch"}, {"Qty", "8"}}, "Other"));
    ASSERT_TRUE(damageLastEntry(db, damaged));
    const Bytes damagedBytes = repairBytesOf(damaged);
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    z.post(9210);
    HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
    ASSERT_NE(nullptr, dv) << z.openDialogs();
    // The rows as the view first shows them (named First, Second, Third).
    std::vector<uint32_t> rowsBefore;
    EXPECT_TRUE(poll([&] {
        const std::vector<uint32_t> now = rowBand(progtest::grabClient(dv));
        const bool settled = !now.empty() && now == rowsBefore;
        rowsBefore = now;
        return settled;
    }));

    // Tools > Repair Database, Open... the damaged copy.
    PostMessageA(dv, WM_COMMAND, 3127, 0);
    // The view's database is closed first, on the user's word.
    EXPECT_TRUE(z.answerBox("To use the Repair DB function, you must close the current DB.  Close it now?", IDOK))
        << z.openDialogs();
    HWND rep = z.waitDialog("Repair Database");
    ASSERT_NE(nullptr, rep) << z.openDialogs();
    press(rep, 200);
    ASSERT_TRUE(chooseFile(z, "Select a Database to Repair", damaged)) << z.openDialogs();
    EXPECT_TRUE(z.answerBox("Found possible 3 records to recover.\r\nRecover the database now?", IDOK))
        << z.openDialogs();
    ASSERT_TRUE(chooseFile(z, "Recover DB to", recovered)) << z.openDialogs();
    HWND pick = z.waitDialog("Select a field to be used for Record Name");
    ASSERT_NE(nullptr, pick) << z.openDialogs();
    HWND list = GetDlgItem(pick, 101);
    int customer = -1;
    std::vector<std::string> fields;
    poll([&] {
        fields = listItems(list);
        // Across processes the list hands over the first character only:
        // "Customer" is the item of 8 characters starting with C.
        for (size_t i = 0; i < fields.size(); ++i)
            if (!fields[i].empty() && fields[i][0] == 'C' &&
                SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) == 8)
                customer = static_cast<int>(i);
        return customer >= 0;
    });
    std::string all;
    for (const std::string& f : fields) all += f + "|";
    ASSERT_GE(customer, 0) << all;
    SendMessageA(list, LB_SETCURSEL, customer, 0);
    press(pick, IDOK);
    const std::string log = progtest::controlText(GetDlgItem(rep, 210));
    EXPECT_TRUE(z.answerBox("3 records recovered.\r\nOpen the DB now?", IDOK)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return !IsWindow(rep); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(dv).find("recovered") != std::string::npos; })) << windowTextOf(dv);
    // The grid redrawn with the recovered records, named by Customer, by
    // the time the title names the file: only the names differ.
    const std::vector<uint32_t> rowsAfter = rowBand(progtest::grabClient(dv));
    EXPECT_NE(rowsBefore, rowsAfter);
    EXPECT_EQ(repairBytesOf(damaged), damagedBytes);   // only read
    const std::string out = progtest::builtFile("repair-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(db.c_str(), (out + "\\original.xdb").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(damaged.c_str(), (out + "\\damaged.xdb").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(recovered.c_str(), (out + "\\recovered.xdb").c_str(), FALSE));
    progtest::saveBmp(progtest::grabClient(dv), out + "\\recovered.bmp");
    (void)log;
    PostMessageA(dv, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(dv); })) << z.openDialogs();

    // Database > Select Database...: the form's own database is listed
    // already; other.xdb added, a text file dropped and refused, the own
    // database refused a second time, other.xdb removed again and the own
    // database selected.
    z.post(9180);
    HWND mgr = z.waitDialog("Database Manager for order.qz");
    ASSERT_NE(nullptr, mgr) << z.openDialogs();
    HWND lb = GetDlgItem(mgr, 101);
    EXPECT_TRUE(poll([&] { return shapeOf(lb) == std::vector<std::string>{"o5"}; })) << shapeOf(lb).size();
    press(mgr, 110);
    ASSERT_TRUE(chooseFile(z, "Select a Database", other)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return shapeOf(lb) == std::vector<std::string>{"o5", "o5"}; })) << shapeOf(lb).size();
    EXPECT_EQ(progtest::controlText(GetDlgItem(mgr, 102)), other);
    const std::string note = in.file("note.txt");
    repairWriteBytes(note, Bytes{'h', 'i'});
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, z.pid());
    ASSERT_NE(nullptr, process);
    HDROP drop = repairDropInto(process, note);
    CloseHandle(process);
    ASSERT_NE(nullptr, drop);
    PostMessageA(mgr, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    EXPECT_TRUE(z.answerBox("Can not add \r\n" + note + " \r\nbecause it is not a correct database file.", IDOK))
        << z.openDialogs();
    press(mgr, 110);
    ASSERT_TRUE(chooseFile(z, "Select a Database", db)) << z.openDialogs();
    EXPECT_TRUE(z.answerBox("The selected file is already in the list.", IDOK)) << z.openDialogs();
    EXPECT_EQ(2u, shapeOf(lb).size());
    // Each row selected shows its file: the own database's row and the
    // other's.
    int otherRow = -1;
    for (int row = 0; row < 2; ++row) {
        SendMessageA(lb, LB_SETCURSEL, row, 0);
        // Sent, not posted: the file box shows this row's file once it returns
        // (the box already holds one of the two files, so a poll alone could
        // read the last row's).
        SendMessageA(mgr, WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE), reinterpret_cast<LPARAM>(lb));
        std::string shown;
        EXPECT_TRUE(poll([&] {
            shown = progtest::controlText(GetDlgItem(mgr, 102));
            return shown == other || shown == db;
        })) << shown;
        if (shown == other) otherRow = row;
    }
    ASSERT_GE(otherRow, 0);
    SendMessageA(lb, LB_SETCURSEL, otherRow, 0);
    PostMessageA(mgr, WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE), reinterpret_cast<LPARAM>(lb));
    EXPECT_TRUE(poll([&] { return progtest::controlText(GetDlgItem(mgr, 102)) == other; }));
    press(mgr, 111);
    EXPECT_TRUE(poll([&] { return shapeOf(lb) == std::vector<std::string>{"o5"}; })) << shapeOf(lb).size();
    SendMessageA(lb, LB_SETCURSEL, 0, 0);
    PostMessageA(mgr, WM_COMMAND, MAKEWPARAM(101, LBN_SELCHANGE), reinterpret_cast<LPARAM>(lb));
    EXPECT_TRUE(poll([&] { return progtest::controlText(GetDlgItem(mgr, 102)) == db; }));
    press(mgr, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(mgr); })) << z.openDialogs();
    // The list travels in the form log beside the form.
    EXPECT_TRUE(poll([&] { return GetFileAttributesA(in.file("order.xlg").c_str()) != INVALID_FILE_ATTRIBUTES; }));
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
