// The page and form options as a new user sets them in the design program,
// on a copy of the sample form: Page > Initialization (597) stores
// "gopage 2" as the page's opening commands; File > Option (880), on its
// Runtime page, opens the form in a preset scale of 150 %, after a scale
// of 9 was refused with the program's message and the sheet stayed on that
// page. Saved, both read back from the file.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdo.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"

using namespace designuser;

namespace {
// The opening commands of every page of the saved form, in page order.
std::vector<std::string> savedOpeningCommands(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    if (!form) return out;
    std::vector<PageEntry> entries;
    const int n = frmGetPageCount(form);
    if (PageEntry* d = n > 0 ? frmLockPgd(form) : nullptr) {
        entries.assign(d, d + n);
        frmUnlockPgd(form);
    }
    frmFree(form);
    HANDLE f = flOpenReadQuiet(path.c_str());
    if (f == INVALID_HANDLE_VALUE) return out;
    for (const PageEntry& e : entries) {
        int32_t left = e.size;
        GmHandle page = flSeek(f, static_cast<uint32_t>(e.offset)) ? qzfReadPage(f, &left) : nullptr;
        std::string text;
        const int16_t len = pgGetResLen(page, kPgResEntryCmds);
        if (unsigned char* p = pgGetRes(page, kPgResEntryCmds)) {
            text.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(len));
            gmUnlock(page);
        }
        out.push_back(text);
        pgFree(page);
    }
    flClose(f);
    return out;
}

// The message box of the program's own process that shows the text.
HWND boxSaying(DWORD pid, const char* text)
{
    HWND found = nullptr;
    poll([&] {
        for (HWND d : dialogsOf(pid))
            for (HWND c : progtest::childrenOf(d))
                if (windowTextOf(c) == text) found = d;
        return found != nullptr;
    });
    return found;
}
}  // namespace

TEST(ProgramFormOptions, PageInitializationAndAPresetScaleReadBackFromTheFile)
{
    obkRegisterAll();   // the saved pages are read back here with every kind
    DesignUser u("formopts");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\""));
    const size_t pages = savedOpeningCommands(path).size();
    ASSERT_GT(pages, 0u);

    // Page > Initialization... is there to choose.
    {
        progtest::Probe probe;
        ASSERT_TRUE(probe.attach(u.frame));
        const progtest::MenuItem item = progtest::itemOf(probe, 597);
        EXPECT_EQ(item.id, 597);
        EXPECT_FALSE(item.grey);
    }
    u.post(597);
    HWND dlg = progtest::waitTop(u.pid(), "#32770", "Page Initialization Interface");
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 100), "gopage 2"));
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); }));

    // File > Option..., Runtime page: a scale of 9 is refused and the page
    // stays; 150 is taken.
    u.post(880);
    HWND sheet = progtest::waitTop(u.pid(), "#32770", "File Option");
    ASSERT_NE(sheet, nullptr);
    SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
    HWND page = PropSheet_GetCurrentPageHwnd(sheet);
    ASSERT_NE(page, nullptr);
    SendMessageA(GetDlgItem(page, 137), BM_CLICK, 0, 0);
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(page, 138)));
    ASSERT_TRUE(setControlText(GetDlgItem(page, 138), "9"));
    PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    HWND box = boxSaying(u.pid(), "The scaling factor must be within 10 to 400 (percents).");
    ASSERT_NE(box, nullptr);
    press(box, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(box); }));
    ASSERT_TRUE(IsWindow(sheet));
    EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), page);
    ASSERT_TRUE(setControlText(GetDlgItem(page, 138), "150"));
    PostMessageA(sheet, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); }));

    // Saved and read back.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.close());
    std::vector<std::string> want(pages);
    want[0] = "gopage 2";
    EXPECT_EQ(savedOpeningCommands(path), want);
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    ASSERT_NE(form, nullptr);
    FormDataOptions d;
    EXPECT_TRUE(fdoRead(form, &d));
    EXPECT_EQ(d.presetScale, 150);
    EXPECT_EQ(d.flags & 0x2000, 0x2000);
    EXPECT_EQ(d.flags & 0x0004, 0);
    frmFree(form);
}
