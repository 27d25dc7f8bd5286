// Records read and printed as a new user meets them in the runtime, with no
// printer but the print folder: View Mode steps through seven records with
// the message line saying where it is, refuses imports and the ends, and
// Escape brings data entry back; Special Print prints three chosen records
// of a one-page form into three sheet files, each holding its record's
// name; "printdb" prints all seven and says so.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "tests/programs/progsettings.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
const char* const kPagesNames[] = {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus"};

// Seven records R1 .. R7 whose field Name holds Ann .. Gus.
bool writeSeven(const std::string& form, const std::string& db)
{
    if (!writeDatabase(form, db, {{"Name", kPagesNames[0]}}, "R1")) return false;
    for (int i = 1; i < 7; ++i)
        if (!appendRecord(form, db, {{"Name", kPagesNames[i]}}, ("R" + std::to_string(i + 1)).c_str())) return false;
    return true;
}

std::vector<std::string> pagesSheetFiles(const std::string& dir)
{
    std::vector<std::string> out;
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((dir + "\\*.emf").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return out;
    do out.push_back(dir + "\\" + f.cFileName);
    while (FindNextFileA(h, &f));
    FindClose(h);
    std::sort(out.begin(), out.end());
    return out;
}

int CALLBACK pagesCollectText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data)
{
    if (r->iType != EMR_EXTTEXTOUTW) return 1;
    const EMREXTTEXTOUTW* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
    const wchar_t* w = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
    std::string s;
    for (DWORD i = 0; i < t->emrtext.nChars; ++i) s += static_cast<char>(w[i]);
    *reinterpret_cast<std::string*>(data) += s + "|";
    return 1;
}

std::string pagesTextRuns(const std::string& path)
{
    std::string out;
    HENHMETAFILE mf = GetEnhMetaFileA(path.c_str());
    if (!mf) return "<unreadable>";
    EnumEnhMetaFile(nullptr, mf, pagesCollectText, &out, nullptr);
    DeleteEnhMetaFile(mf);
    return out;
}

// Picks the record of the "Select Record" list at the index and presses OK.
bool pickRecord(const Zolt& z, int index)
{
    HWND dlg = z.waitDialog("Select Record");
    if (!dlg) return false;
    HWND list = GetDlgItem(dlg, 100);
    if (!list || SendMessageA(list, LB_GETCOUNT, 0, 0) != 7) return false;
    SendMessageA(list, LB_SETCURSEL, index, 0);
    press(dlg, IDOK);
    return poll([&] { return !IsWindow(dlg); });
}

// The form's database chosen the way a user does: Retrieve asks for it,
// then the first record is taken.
bool pagesChooseDatabase(const Zolt& z, const Install& in)
{
    if (!z.pressCtrl('R')) return false;
    if (!z.answerBox("First you must select a database. Select a database now?", IDOK)) return false;
    if (!selectDatabase(z, "plain.qz", in.file("plain.xdb"))) return false;
    return pickRecord(z, 0);
}

class PrintFolder {
public:
    explicit PrintFolder(const std::string& dir) : dir_(dir)
    {
        CreateDirectoryA(dir.c_str(), nullptr);
        progtest::setSetting("PrintFolder", dir, progtest::kRuntimeSettingsKey);
    }
    ~PrintFolder() { progtest::clearSetting("PrintFolder", progtest::kRuntimeSettingsKey); }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};
}  // namespace

TEST(ZoltPages, ViewModeStepsThroughTheRecords)
{
    Install in("zoltview");
    ASSERT_TRUE(writePlainForm(in.file("plain.qz")));
    ASSERT_TRUE(writeSeven(in.file("plain.qz"), in.file("plain.xdb")));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("plain.qz"))) << z.openDialogs();
    mouseAside(z);
    // Without a database View Mode says so and data entry stays.
    z.post(9235);
    EXPECT_TRUE(z.answerBox("You must select a database before switching to the view mode", IDOK)) << z.openDialogs();
    ASSERT_TRUE(pagesChooseDatabase(z, in)) << z.openDialogs();

    z.post(9235);
    EXPECT_TRUE(poll([&] { return messageLine(z) == "View Mode: Record 1 of 7"; })) << messageLine(z) << z.openDialogs();
    z.post(9132);
    EXPECT_TRUE(z.answerBox("You are at the first record", IDOK)) << z.openDialogs();
    z.post(9130);
    EXPECT_TRUE(poll([&] { return messageLine(z) == "View Mode: Record 2 of 7"; })) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=R2]") != std::string::npos; })) << windowTextOf(z.doc);
    // The arrow keys step too.
    PostMessageA(z.view, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(poll([&] { return messageLine(z) == "View Mode: Record 3 of 7"; })) << messageLine(z);
    z.post(9133);
    EXPECT_TRUE(poll([&] { return messageLine(z) == "View Mode: Record 7 of 7"; })) << messageLine(z);
    z.post(9130);
    EXPECT_TRUE(z.answerBox("You are at the last record", IDOK)) << z.openDialogs();
    z.post(9131);
    EXPECT_TRUE(poll([&] { return messageLine(z) == "View Mode: Record 6 of 7"; })) << messageLine(z);
    z.post(9211);
    EXPECT_TRUE(z.answerBox("Import not allowed in view-record mode", IDOK)) << z.openDialogs();

    // Escape: data entry again, the message line's position gone.
    PostMessageA(z.view, WM_CHAR, VK_ESCAPE, 0);
    EXPECT_TRUE(poll([&] { return messageLine(z).find("View Mode") == std::string::npos; })) << messageLine(z);
    z.post(9130);   // outside View Mode the record steps are not View Mode's
    EXPECT_FALSE(z.waitBox("You are at the last record", 1500));
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    z.answerBox("Save current record?", IDNO);
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}

TEST(ZoltPages, SpecialPrintAndPrintAllWriteOneSheetFilePerRecord)
{
    Install in("zoltprint");
    PrintFolder out(in.file("printed"));
    ASSERT_TRUE(writePlainForm(in.file("plain.qz")));
    ASSERT_TRUE(writeSeven(in.file("plain.qz"), in.file("plain.xdb")));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("plain.qz"))) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(pagesChooseDatabase(z, in)) << z.openDialogs();

    // Special Print: the question, View Mode, the record names, the kind.
    z.post(9134);
    HWND ask = z.waitDialog("Special Print");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    press(ask, IDOK);
    HWND how = z.waitDialog("Selecting Records");
    ASSERT_NE(nullptr, how) << z.openDialogs();
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(how, 100));
    press(how, IDOK);
    HWND pick = z.waitDialog("Select Records to Print");
    ASSERT_NE(nullptr, pick) << z.openDialogs();
    HWND list = GetDlgItem(pick, 100);
    ASSERT_EQ(7, SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i : {1, 3, 6}) SendMessageA(list, LB_SETSEL, TRUE, i);
    press(pick, IDOK);
    HWND kind = z.waitDialog("Choose an Option");
    ASSERT_NE(nullptr, kind) << z.openDialogs();
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(kind, 100));
    press(kind, IDOK);
    EXPECT_TRUE(z.answerBox("Print job passed over to printer successfully.", IDOK)) << z.openDialogs();
    std::vector<std::string> files;
    ASSERT_TRUE(poll([&] { return (files = pagesSheetFiles(out.dir())).size() == 3; })) << files.size();
    const char* const expected[] = {"Bob", "Dee", "Gus"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(std::string::npos, pagesTextRuns(files[i]).find(expected[i]))
            << files[i] << ": " << pagesTextRuns(files[i]);
    // View Mode ended on the record it showed before printing.
    EXPECT_TRUE(poll([&] { return messageLine(z).find("View Mode") == std::string::npos; })) << messageLine(z);

    // All seven through the command language.
    ASSERT_TRUE(runCommand(z, ("printdb " + in.file("plain.xdb")).c_str()));
    EXPECT_TRUE(z.answerBox("A total of 7 records were printed successfully.", IDOK)) << z.openDialogs();
    EXPECT_EQ(10u, pagesSheetFiles(out.dir()).size());
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    z.answerBox("Save current record?", IDNO);
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
