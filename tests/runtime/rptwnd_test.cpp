// The report window: its temporary file, caption and menu, the close
// question, saving as a report file and closing without saving.
#include "tests/runtime/rwstest_util.h"
#include <string>
#include "formlogic/fdo.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdhost.h"
#include "runtime/rptwnd.h"
#include "runtime/rtcmdhost.h"
#include "runtime/rwsforms.h"
#include "shell/envfile.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"

namespace {
std::string sampleOrder()
{
    // The source directory is put behind drive Z:, so it has to be an absolute path that this
    // drive reaches. The slashes are then turned round for the Windows file calls.
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/order.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}
bool fileExists(const std::string& p) { return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES; }
std::string titleOf(HWND w)
{
    char t[256] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}
std::string menuBar(HWND w)
{
    std::string out;
    HMENU m = GetMenu(w);
    // Entries are read by position because a popup entry has no command number to ask for. A
    // window without a menu yields an empty string.
    for (int i = 0; m && i < GetMenuItemCount(m); ++i) {
        char t[64] = "";
        GetMenuStringA(m, static_cast<UINT>(i), t, sizeof t, MF_BYPOSITION);
        out += std::string(out.empty() ? "" : "|") + t;
    }
    return out;
}

// Gives a test its own directory holding a copy of the sample form, so the numbering of temporary
// files starts afresh and the expected names can be written out. openPage shows that copy and
// report builds a report window from the page; both may return null, which the tests check.
struct RptWnd : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string dir, path;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        // A failed assertion here skips the test body, but TearDown still runs, which is why it
        // asks IsWindow before destroying the host.
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        dir = std::string(tmp) + "rptwnd_" + testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        path = dir + "Order.qz";
        ASSERT_TRUE(CopyFileA(sampleOrder().c_str(), path.c_str(), FALSE));
        // CopyFileA carries the read-only attribute over from the sample. Left set, it would make
        // DeleteFileA fail in TearDown and the directory would stay behind.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        // Destroying the host takes its child windows along, so they are gone before their files
        // are deleted.
        if (IsWindow(host)) DestroyWindow(host);
        for (const char* n : {"Order.qz", "Order.xlg", "Order_1.TMP", "Order_2.TMP", "Order_3.TMP", "out.xrp"})
            DeleteFileA((dir + n).c_str());
        // RemoveDirectoryA removes nothing but an empty directory, so a test that leaves a file
        // under a new name must add that name to the list above.
        RemoveDirectoryA(dir.c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    HWND openPage()
    {
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        return doc ? docGetView(doc) : nullptr;
    }
    HWND report(HWND page)
    {
        RECT r = {0, 0, 500, 400};
        HWND w = rptMakeReport(host, page, &r, false);
        pump();
        return w;
    }
};
}  // namespace

TEST(RptTempName, FirstFreeNumber)
{
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    const std::string d = std::string(tmp) + "rpttemp\\";
    CreateDirectoryA(d.c_str(), nullptr);
    char out[MAX_PATH];
    ASSERT_TRUE(rptTempName((d + "Order.qz").c_str(), out, sizeof out));
    // The extension is dropped and a number from 1 is added: Order.qz gives Order_1.TMP in the
    // same directory.
    EXPECT_EQ(d + "Order_1.TMP", out);
    FILE* f = fopen((d + "Order_1.TMP").c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fclose(f);
    ASSERT_TRUE(rptTempName((d + "Order.qz").c_str(), out, sizeof out));
    EXPECT_EQ(d + "Order_2.TMP", out);
    // A name without an extension gives the same stem. Getting Order_2 a second time also shows
    // that the call before merely picked the name and created no file.
    ASSERT_TRUE(rptTempName((d + "Order").c_str(), out, sizeof out));
    EXPECT_EQ(d + "Order_2.TMP", out);
    DeleteFileA((d + "Order_1.TMP").c_str());
    RemoveDirectoryA(d.c_str());
    // An empty path has no stem to build on, and eight bytes cannot hold the full name. Both fail
    // instead of giving a shortened name.
    EXPECT_FALSE(rptTempName("", out, sizeof out));
    EXPECT_FALSE(rptTempName((d + "Order.qz").c_str(), out, 8));
}

TEST_F(RptWnd, ReportBesideTheFormWithItsCaptionAndMenu)
{
    // Order_1.TMP is taken beforehand, so the report has to move on to Order_2.TMP, which the
    // caption then shows.
    FILE* f = fopen((dir + "Order_1.TMP").c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fclose(f);
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    MsgRecorder boxes;
    HWND w = report(page);
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(fileExists(dir + "Order_2.TMP"));
    EXPECT_EQ("Zolt Report: Order_2.TMP - Page 1 of 3", titleOf(w));
    EXPECT_EQ("&File|&Scale|&Previous|&Next", menuBar(w));
    EXPECT_TRUE(rptIsReport(w));
    // Prints the text of an unexpected box, which says more than the bare count checked next.
    for (const RecordedBox& b : boxes.boxes()) ADD_FAILURE() << b.text;
    EXPECT_EQ(0u, boxes.boxes().size());
    // Escape asks; Cancel keeps the window.
    boxes.answer(IDCANCEL);
    // VK_ESCAPE is 27, the same value as the Escape character, so it can serve as the character
    // code of WM_CHAR.
    SendMessageA(w, WM_CHAR, VK_ESCAPE, 0);
    pump();
    // This has to be an ASSERT, since the next line indexes the first box.
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Save the report before closing it?", boxes.boxes()[0].text);
    EXPECT_TRUE(IsWindow(w));
    // No: closed without saving, the temporary file gone.
    boxes.answer(IDNO);
    SendMessageA(w, WM_COMMAND, kRptCmdClose, 0);
    pump();
    EXPECT_FALSE(IsWindow(w));
    // The report deletes the temporary file it made itself; Order_1.TMP, which was there before,
    // must survive.
    EXPECT_FALSE(fileExists(dir + "Order_2.TMP"));
    EXPECT_TRUE(fileExists(dir + "Order_1.TMP"));
}

TEST_F(RptWnd, SaveAsWritesADisplayOnlyReport)
{
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    MsgRecorder boxes;
    HWND w = report(page);
    ASSERT_NE(nullptr, w);
    const std::string xrp = dir + "out.xrp";
    // The target path travels in lParam as a pointer. SendMessageA returns after the window has
    // handled the command, so the string outlives its use.
    SendMessageA(w, WM_COMMAND, kRptCmdSaveAs, reinterpret_cast<LPARAM>(xrp.c_str()));
    EXPECT_TRUE(fileExists(xrp));
    // Saving leaves no temporary file behind, and from here on the caption names the saved file.
    EXPECT_FALSE(fileExists(dir + "Order_1.TMP"));
    EXPECT_EQ("Zolt Report: out.xrp - Page 1 of 3", titleOf(w));
    // No answer is set up for this close: once saved, the window is expected to go away and leave
    // out.xrp in place.
    SendMessageA(w, WM_CLOSE, 0, 0);
    pump();
    EXPECT_FALSE(IsWindow(w));
    ASSERT_TRUE(fileExists(xrp));
    GmHandle form = qzfOpenForm(nullptr, xrp.c_str(), 0, nullptr);
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(fdoIsDisplayCopy(form));
    // Just the one bit is compared here and in the style below, so other bits may change without
    // breaking the test.
    EXPECT_EQ(0x10u, fdoGetOptionWord(form) & 0x10u);
    EXPECT_EQ(0x8000, frmGetStyle(form) & 0x8000);
    frmFree(form);
}

TEST_F(RptWnd, AFormWithoutAFileGetsNoReport)
{
    // This form is built in memory and has no file, hence no path from which a temporary name
    // could be formed. The result is a null window and exactly one message.
    HWND view = newRtView(host, formWith(1));
    ASSERT_NE(nullptr, view);
    MsgRecorder boxes;
    EXPECT_EQ(nullptr, report(view));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Failed to create a temporary file for the report.", boxes.boxes()[0].text);
}

TEST_F(RptWnd, SaveAsCommandWritesTheReportFile)
{
    HWND page = openPage();
    ASSERT_NE(nullptr, page);
    MsgRecorder boxes;
    rtInstallCommandHost();
    // The dispatcher takes a pointer to writable characters, so the command sits in a string of
    // its own and not in a literal. The relative name out.xrp is resolved against the directory
    // passed along.
    std::string line = "saveas -X out.xrp";
    EXPECT_EQ(1, rcmdDispatch(page, -1, &line[0], dir.c_str()));
    pump();
    // The host is global state and must not reach later tests. The checks before it are EXPECTs,
    // which do not return early, so this line is reached even when they fail.
    rcmdSetHost(nullptr);
    EXPECT_TRUE(fileExists(dir + "out.xrp"));
    EXPECT_FALSE(fileExists(dir + "Order_1.TMP"));
    for (const RecordedBox& b : boxes.boxes()) ADD_FAILURE() << b.text;
    std::string none = "saveas";
    EXPECT_EQ(0, rcmdDispatch(page, -1, &none[0], dir.c_str()));
}
