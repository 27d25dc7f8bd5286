// Records printed as labels, as a new user meets it in the runtime with no
// printer but the print folder: the one-page label form of the samples (a
// label of a 2 x 3 sheet) and seven records; Special Print offers labels on
// a form of one page, and the seven labels fill one sheet and one label of a
// second, each sheet a file of the print folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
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
const char* const kNames[] = {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus"};

std::vector<std::string> sheetFiles(const std::string& dir)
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

int CALLBACK collectText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data)
{
    if (r->iType != EMR_EXTTEXTOUTW) return 1;
    const EMREXTTEXTOUTW* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
    const wchar_t* w = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
    std::string s;
    for (DWORD i = 0; i < t->emrtext.nChars; ++i) s += static_cast<char>(w[i]);
    *reinterpret_cast<std::string*>(data) += s + "|";
    return 1;
}

std::string textRuns(const std::string& path)
{
    std::string out;
    HENHMETAFILE mf = GetEnhMetaFileA(path.c_str());
    if (!mf) return "<unreadable>";
    EnumEnhMetaFile(nullptr, mf, collectText, &out, nullptr);
    DeleteEnhMetaFile(mf);
    return out;
}

bool checked(HWND button)
{
    DWORD_PTR state = 0;
    SendMessageTimeoutA(button, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    return state == BST_CHECKED;
}

// The form's database chosen the way a user does: Retrieve asks for it,
// then the first record is taken.
bool chooseDatabase(const Zolt& z, const std::string& db)
{
    z.post(9104);   // Retrieve Record
    if (!z.answerBox("First you must select a database. Select a database now?", IDOK)) return false;
    if (!selectDatabase(z, "labels.qz", db)) return false;
    HWND dlg = z.waitDialog("Select Record");
    if (!dlg) return false;
    SendMessageA(GetDlgItem(dlg, 100), LB_SETCURSEL, 0, 0);
    press(dlg, IDOK);
    return poll([&] { return !IsWindow(dlg); });
}
}  // namespace

TEST(ZoltLabels, SevenRecordsFillASheetAndOneLabelOfTheNext)
{
    Install in("zoltlabels");
    const std::string printed = in.file("printed");
    CreateDirectoryA(printed.c_str(), nullptr);
    progtest::setSetting("PrintFolder", printed, progtest::kRuntimeSettingsKey);
    struct Forget {
        ~Forget() { progtest::clearSetting("PrintFolder", progtest::kRuntimeSettingsKey); }
    } forget;
    ASSERT_TRUE(in.copyIn(sampleFile("labels.qz"), "labels.qz"));
    // The sheet the form's page names, in the label listing of the home folder.
    ASSERT_TRUE(in.writeText("~labspec.dat", "[Sample Sheets]\r\nS-6::3,0.25,0.5,2.5,4.75,2.75,5,3,2\r\n"));
    const std::string form = in.file("labels.qz"), db = in.file("labels.xdb");
    ASSERT_TRUE(writeDatabase(form, db, {{"Name", kNames[0]}, {"City", "Oslo"}}, "R1"));
    for (int i = 1; i < 7; ++i)
        ASSERT_TRUE(appendRecord(form, db, {{"Name", kNames[i]}, {"City", "Oslo"}}, ("R" + std::to_string(i + 1)).c_str()));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(chooseDatabase(z, db)) << z.openDialogs();

    z.post(9134);
    HWND ask = z.waitDialog("Special Print");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    press(ask, IDOK);
    HWND how = z.waitDialog("Selecting Records");
    ASSERT_NE(nullptr, how) << z.openDialogs();
    press(how, IDOK);
    HWND pick = z.waitDialog("Select Records to Print");
    ASSERT_NE(nullptr, pick) << z.openDialogs();
    HWND list = GetDlgItem(pick, 100);
    ASSERT_EQ(7, SendMessageA(list, LB_GETCOUNT, 0, 0));
    SendMessageA(list, LB_SETSEL, TRUE, -1);
    press(pick, IDOK);
    // A form of one page: labels are offered.
    HWND kind = z.waitDialog("Choose an Option");
    ASSERT_NE(nullptr, kind) << z.openDialogs();
    PostMessageA(GetDlgItem(kind, 101), BM_CLICK, 0, 0);
    ASSERT_TRUE(poll([&] { return checked(GetDlgItem(kind, 101)); }));
    press(kind, IDOK);
    // The sheet of the page, confirmed.
    HWND sheet = z.waitDialog("Label Type");
    ASSERT_NE(nullptr, sheet) << z.openDialogs();
    press(sheet, IDOK);
    EXPECT_TRUE(z.answerBox("Print job passed over to printer successfully.", IDOK)) << z.openDialogs();

    std::vector<std::string> files;
    ASSERT_TRUE(poll([&] { return (files = sheetFiles(printed)).size() == 2; })) << files.size();
    const std::string first = textRuns(files[0]), second = textRuns(files[1]);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(std::string::npos, first.find(kNames[i])) << kNames[i] << " in " << first;
        EXPECT_EQ(std::string::npos, second.find(kNames[i])) << kNames[i] << " in " << second;
    }
    EXPECT_EQ(std::string::npos, first.find(kNames[6])) << first;
    EXPECT_NE(std::string::npos, second.find(kNames[6])) << second;
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    z.answerBox("Save current record?", IDNO);
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
