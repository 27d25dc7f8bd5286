// The platform's own dialogs, driven from a second thread that finds the
// dialog among the test thread's windows and answers it.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include "foundation/fldlg.h"
#include <dlgs.h>
#include "tests/foundation/fltestdir.h"

namespace {
const char kRealTextFilter[] = "Text (*.txt)\0*.txt\0";

BOOL CALLBACK findShownDialog(HWND w, LPARAM out)
{
    char cls[16] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

// Waits for the dialog of the thread, then types the name (when given) and
// presses OK, or presses Cancel.
class FileDialogDriver {
public:
    FileDialogDriver(DWORD thread, std::string name)
        : worker_([this, thread, name] { run(thread, name); })
    {
    }
    ~FileDialogDriver() { worker_.join(); }
    bool found() const { return found_; }
    std::string title() const { return title_; }

private:
    void run(DWORD thread, const std::string& name)
    {
        HWND dlg = nullptr;
        for (int i = 0; i < 400 && !dlg; ++i) {
            EnumThreadWindows(thread, findShownDialog, reinterpret_cast<LPARAM>(&dlg));
            if (!dlg) Sleep(25);
        }
        if (!dlg) return;
        char t[64] = "";
        GetWindowTextA(dlg, t, sizeof t);
        title_ = t;
        found_ = true;
        if (name.empty()) {
            PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // The name box is a combo box (cmb13) or an edit (edt1).
        HWND box = GetDlgItem(dlg, cmb13);
        if (!box) box = GetDlgItem(dlg, edt1);
        SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    }

    // Written by the driver before it answers the dialog, read by the test
    // only after the dialog has closed.
    std::atomic<bool> found_{false};
    std::string title_;
    std::thread worker_;
};
}  // namespace

TEST(FlDialogReal, OpenDialogShowsAndCancels)
{
    char path[kFlPathMax] = "";
    FileDialogDriver driver(GetCurrentThreadId(), "");
    EXPECT_FALSE(flOpenDialog(nullptr, "Pick a text", path, "txt", kRealTextFilter));
    // The dialog has closed, so the driver has seen it.
    EXPECT_TRUE(driver.found());
    EXPECT_EQ(driver.title(), "Pick a text");
    EXPECT_STREQ(path, "*.txt");
}

TEST(FlDialogReal, SaveDialogAcceptsATypedName)
{
    FlTestDir tmp;
    std::string target = tmp.path("typed.txt");
    char path[kFlPathMax];
    strcpy(path, tmp.path("start.txt").c_str());
    FileDialogDriver driver(GetCurrentThreadId(), target);
    ASSERT_TRUE(flSaveDialogInDir(nullptr, "Save the text", path, "txt", kRealTextFilter));
    EXPECT_EQ(driver.title(), "Save the text");
    EXPECT_EQ(_stricmp(path, target.c_str()), 0) << path;
}
