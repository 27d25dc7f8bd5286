// The order form's report and letter as a new user makes them: Customer,
// Qty and Price typed on the real keyboard; the Letter button pressed with
// the real mouse writes letter.out beside the form (it goes to report-out,
// where the host compares it line by line in text mode:
// tests/readers/check_letter.py); the Report button shows the report window
// "Zolt Report: order_1.TMP - Page 1 of 3", whose Save As writes order.xrp,
// a display-only form that qzedit then opens.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "formlogic/fdo.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const RECT kReport = {2160, 11760, 3960, 12240};
const RECT kLetter = {4560, 11760, 6360, 12240};

bool reportExists(const std::string& p) { return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A click of the real mouse in the middle of the button, once the pointer
// rests on it (the message line shows its commands). False when the
// button does not lie inside the page window.
bool reportClickOn(const Zolt& z, const RECT& r, const char* commands, std::string* why)
{
    mouseAside(z);
    // The page as it lies now.
    Layout l;
    if (!steadyLayout(z, &l)) {
        *why = "no red frames on the page";
        return false;
    }
    POINT at = l.at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    RECT client;
    GetClientRect(z.view, &client);
    if (!PtInRect(&client, at)) {
        *why = "button at " + std::to_string(at.x) + "," + std::to_string(at.y) + " outside the page window " +
               std::to_string(client.right) + "x" + std::to_string(client.bottom);
        return false;
    }
    ClientToScreen(z.view, &at);
    // The page window's lower part may lie under the frame's bars.
    if (WindowFromPoint(at) != z.view) {
        *why = "the button lies under another window at " + std::to_string(at.x) + "," + std::to_string(at.y);
        return false;
    }
    SetCursorPos(at.x, at.y);
    if (!poll([&] { return messageLine(z).find(commands) == 0; }, 10000)) {
        *why = "message line \"" + messageLine(z) + "\" at " + std::to_string(at.x) + "," + std::to_string(at.y) +
               " layout " + std::to_string(l.left) + "," + std::to_string(l.top) + " scale " + std::to_string(l.scale);
        return false;
    }
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    return true;
}

// The file-name box of a common file dialog answered with the path.
bool answerSaveAs(const Zolt& z, const std::string& path)
{
    HWND dlg = z.waitDialog("Save As");
    if (!dlg) return false;
    HWND box = nullptr;
    if (!poll([&] { return (box = designuser::fileNameBox(dlg)) != nullptr; }, 5000)) return false;
    if (!designuser::setControlText(box, path)) return false;
    press(dlg, IDOK);
    return poll([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); });
}
}  // namespace

TEST(ZoltReport, LetterAndReportButtons)
{
    Install in("report");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    ASSERT_TRUE(in.copyIn(sampleFile("letter.txt"), "letter.txt"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+a n n tab", "Qty")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "3 tab", "Price")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "4 tab", "Notes")) << messageLine(z) << z.openDialogs();

    // Report: the report window beside the form.
    std::string why;
    ASSERT_TRUE(reportClickOn(z, kReport, "createrp", &why)) << why;
    HWND report = nullptr;
    ASSERT_TRUE(poll([&] {
        report = progtest::findTop(z.pid(), "vxkz_ws", nullptr, true);
        return report && windowTextOf(report).rfind("Zolt Report: ", 0) == 0;
    })) << z.openDialogs();
    EXPECT_EQ("Zolt Report: order_1.TMP - Page 1 of 3", windowTextOf(report));
    EXPECT_TRUE(reportExists(in.file("order_1.TMP")));
    // Save As writes the report file; the temporary copy goes.
    PostMessageA(report, WM_COMMAND, 9253, 0);
    ASSERT_TRUE(answerSaveAs(z, in.file("order.xrp"))) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(report) == "Zolt Report: order.xrp - Page 1 of 3"; }))
        << windowTextOf(report);
    EXPECT_TRUE(reportExists(in.file("order.xrp")));
    EXPECT_FALSE(reportExists(in.file("order_1.TMP")));
    PostMessageA(report, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(report); }));
    EXPECT_TRUE(reportExists(in.file("order.xrp")));
    // Letter: letter.out beside the form, handed on to the host.
    ASSERT_TRUE(reportClickOn(z, kLetter, "mergetotf", &why)) << why;
    EXPECT_TRUE(poll([&] { return reportExists(in.file("letter.out")); })) << z.openDialogs();
    const std::string out = progtest::builtFile("report-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(in.file("letter.out").c_str(), (out + "\\letter.out").c_str(), FALSE));

    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    z.answerBox("Save current record?", IDNO);
    EXPECT_EQ(0u, z.close()) << z.openDialogs();

    // The report file is a display-only form with the typed values as
    // objects.
    obkRegisterAll();
    GmHandle form = qzfOpenForm(nullptr, in.file("order.xrp").c_str(), 0, nullptr);
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(fdoIsDisplayCopy(form));
    EXPECT_EQ(0x10u, fdoGetOptionWord(form) & 0x10u);
    EXPECT_EQ(3, frmGetPageCount(form));
    frmFree(form);
    // qzedit opens it.
    designuser::DesignUser q("reportopen");
    ASSERT_TRUE(q.folder.copyIn(in.file("order.xrp"), "order.xrp"));
    ASSERT_TRUE(q.start("\"" + q.folder.file("order.xrp") + "\"")) << q.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(q.activeDoc()).find("order.xrp") != std::string::npos; }))
        << windowTextOf(q.activeDoc()) << q.openDialogs();
    EXPECT_EQ(0u, q.close()) << q.openDialogs();
}
