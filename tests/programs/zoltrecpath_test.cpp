// The order form's record path as a new user walks it in the runtime, with
// no printer but the print folder: a typed record is saved under a name;
// New Record (Ctrl+N) shows the counter one step on; Save Record on the
// empty record asks for the required fields, OK goes to the first and F4 on
// to the next; Special Print by the record search wizard prints the pages
// of the one record found and no other.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/programs/progsettings.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
std::vector<std::string> recPathSheetFiles(const std::string& dir)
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

int CALLBACK recPathCollectText(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data)
{
    if (r->iType != EMR_EXTTEXTOUTW) return 1;
    const EMREXTTEXTOUTW* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
    const wchar_t* w = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
    std::string s;
    for (DWORD i = 0; i < t->emrtext.nChars; ++i) s += static_cast<char>(w[i]);
    *reinterpret_cast<std::string*>(data) += s + "|";
    return 1;
}

std::string recPathTextRuns(const std::string& path)
{
    std::string out;
    HENHMETAFILE mf = GetEnhMetaFileA(path.c_str());
    if (!mf) return "<unreadable>";
    EnumEnhMetaFile(nullptr, mf, recPathCollectText, &out, nullptr);
    DeleteEnhMetaFile(mf);
    return out;
}

// The frame as the screen shows it, kept as a 32-bpp bitmap file in the
// build folder for a person to look at.
void keepScreenshot(const Zolt& z, const char* name)
{
    const progtest::Shot s = progtest::grabWindow(z.frame);
    if (s.w <= 0 || s.h <= 0) return;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof ih;
    ih.biWidth = s.w;
    ih.biHeight = -s.h;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    const DWORD bytes = static_cast<DWORD>(s.px.size() * 4);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + bytes;
    const std::string path = std::string(PROGRAM_DIR) + "\\" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(&fh, sizeof fh, 1, f);
    fwrite(&ih, sizeof ih, 1, f);
    fwrite(s.px.data(), 1, bytes, f);
    fclose(f);
}

const RECT kRecPathCustomer = {2160, 720, 7200, 1200}, kNo = {2160, 8640, 7200, 9120};
}  // namespace

TEST(ZoltRecordPath, CounterStepsF4WalksAndSpecialPrintBySearch)
{
    Install in("recpath");
    const std::string printed = in.file("printed");
    CreateDirectoryA(printed.c_str(), nullptr);
    progtest::setSetting("PrintFolder", printed, progtest::kRuntimeSettingsKey);
    struct Forget {
        ~Forget() { progtest::clearSetting("PrintFolder", progtest::kRuntimeSettingsKey); }
    } forget;
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz"), db = in.file("order.xdb");
    ASSERT_TRUE(writeDatabase(form, db, {{"Customer", "Harbour"}, {"Qty", "2"}}, "Alpha"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Lighthouse"}, {"Qty", "5"}}, "Beta"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    EXPECT_TRUE(comesToShow(z, l, kNo, "100"));

    // A record typed and saved under a name.
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+a n n tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "3 tab", "Price")) << messageLine(z) << z.openDialogs();
    // The form keeps its records in its own database: only the name is asked.
    ASSERT_TRUE(z.pressCtrl('S'));
    HWND ask = z.waitDialog("Save Record As");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetDlgItemTextA(ask, 105, "First");
    press(ask, IDOK);
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();

    // Ctrl+N: a new record, its counter one step on.
    ASSERT_TRUE(z.pressCtrl('N'));
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=First]") == std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kNo, "101"));
    EXPECT_TRUE(poll([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        return darkInside(px, w, h, l, kRecPathCustomer.left, kRecPathCustomer.top, kRecPathCustomer.right,
                          kRecPathCustomer.bottom) == 0;
    })) << "Customer not emptied";
    keepScreenshot(z, "zoltrecpath-counter.bmp");

    // Save Record on the empty record: the question's OK goes to Customer,
    // F4 on to Qty.
    mouseAside(z);
    ASSERT_TRUE(z.pressCtrl('S'));
    EXPECT_TRUE(z.answerBox("You have 2 fields that must be filled. Go to the first unfilled field now?\r\n"
                            "You can use F4 to tab into the next required field.",
                            IDOK))
        << z.openDialogs();
    EXPECT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(typeUntil(z, "f4", "Qty")) << messageLine(z) << z.openDialogs();
    keepScreenshot(z, "zoltrecpath-f4.bmp");
    // Filled, the record is left without the question.
    ASSERT_TRUE(typeUntil(z, "4 tab", "Price")) << messageLine(z) << z.openDialogs();

    // File > Special Print, by the record search wizard: the name Beta.
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+f s"));
    HWND first = z.waitDialog("Special Print");
    ASSERT_NE(nullptr, first) << z.openDialogs();
    press(first, IDOK);
    // View Mode leaves the changed record: No keeps it out of the database.
    HWND how = nullptr;
    ASSERT_TRUE(poll([&] {
        if (HWND b = z.waitBox("Save current record?", 200)) press(b, IDNO);
        return (how = z.waitDialog("Selecting Records", 200)) != nullptr;
    })) << z.openDialogs();
    SendMessageA(GetDlgItem(how, 101), BM_CLICK, 0, 0);
    press(how, IDOK);
    HWND sheet = z.waitDialog("Record Search");
    ASSERT_NE(nullptr, sheet) << z.openDialogs();
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(nullptr, page);
    SendMessageA(GetDlgItem(page, 100), BM_CLICK, 0, 0);
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    HWND text = nullptr;
    ASSERT_TRUE(poll([&] {
        page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        return page && (text = GetDlgItem(page, 200)) != nullptr && IsWindowVisible(text);
    })) << z.openDialogs();
    SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Beta"));
    SendMessageA(GetDlgItem(page, 800), BM_CLICK, 0, 0);
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    EXPECT_TRUE(z.answerBox("Print job passed over to printer successfully.", IDOK)) << z.openDialogs();

    // The three pages of Beta, and nothing of the other records.
    std::vector<std::string> files;
    EXPECT_TRUE(poll([&] { return (files = recPathSheetFiles(printed)).size() == 3; })) << files.size();
    std::string all;
    for (const std::string& f : files) all += recPathTextRuns(f);
    EXPECT_NE(std::string::npos, all.find("Lighthouse")) << all;
    EXPECT_EQ(std::string::npos, all.find("Harbour")) << all;
    EXPECT_EQ(std::string::npos, all.find("Ann")) << all;
    keepScreenshot(z, "zoltrecpath-printed.bmp");
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    z.answerBox("Save current record?", IDNO);
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
