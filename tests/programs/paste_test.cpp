// A picture pasted onto the sample form's first page as a user pastes one:
// another program has put a 300 x 150 red picture of 300 pixels an inch on
// the clipboard; Paste (203) and a click at (1440, 1440) on the page put it
// there, the real Ctrl+Z takes it away again, and pasted once more and
// saved, the page read back holds the 1440 x 720 bitmap. The object
// clipboard's Copy, run here on the sample's group, offers other programs
// the packed object, a bitmap and both metafiles (tools/cliplist.exe sees
// them).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "editing/clipfmt.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progclip.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/support/cliplock.h"

using namespace designuser;

namespace {
using progtest::clipList;
using progtest::joined;
using progtest::listedBytes;
using progtest::boxOf;
using progtest::grabClient;
using progtest::kHeaderFill;
using progtest::PageMapping;
using progtest::Shot;

const uint32_t kPasteRed = 0xFF0000;

// The design program on a copy of the sample form.
struct PasteUser : PageUser {
    PasteUser() : PageUser("paste") {}
};

// Page 1 of the copy sizes pasted pictures at the image resolution (its
// picture mode 2), as a user sets it for scanned pictures.
bool setPictureMode(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    const uint8_t mode = 2;
    pgSetAttr(page, kPgaImportOption, &mode);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// What another program puts on the clipboard: a packed DIB of one colour.
bool putRedPicture()
{
    const int32_t w = 300, h = 150, row = (w * 3 + 3) & ~3;
    const size_t n = 40 + static_cast<size_t>(row) * h;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
    uint8_t* p = g ? static_cast<uint8_t*>(GlobalLock(g)) : nullptr;
    if (!p) return false;
    memset(p, 0, n);
    BITMAPINFOHEADER bi = {};
    bi.biSize = 40;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    bi.biSizeImage = static_cast<DWORD>(row * h);
    bi.biXPelsPerMeter = bi.biYPelsPerMeter = 11811;   // 300 an inch
    memcpy(p, &bi, 40);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) p[40 + static_cast<size_t>(y) * row + 3 * x + 2] = 0xFF;
    GlobalUnlock(g);
    if (!testOpenClipboard(nullptr)) {
        GlobalFree(g);
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_DIB, g) != nullptr;
    CloseClipboard();
    return put;
}

// The bitmap records (type 60) of the saved form's first page, as rectangles.
std::vector<PageRect> savedBitmaps(const std::string& path)
{
    std::vector<PageRect> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        if (obGetType(h) != kObtBitmap) continue;
        PageRect r;
        obGetRect(h, &r);
        out.push_back(r);
    }
    frmFree(form);
    return out;
}

}  // namespace

TEST(ProgramPaste, APictureIsPastedAtTheClickUndoneByCtrlZAndSaved)
{
    ClipboardTestLock clipboardLock;
    KeptPointer pointer;
    obkRegisterAll();
    PasteUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(setPictureMode(path));
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    u.front();
    u.moveAside();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT header = {};
    auto headerShows = [&] {
        u.front();
        u.moveAside();
        header = boxOf(grabClient(u.pageView()), kHeaderFill);
        return header.right > header.left;
    };
    // The page shown as the program starts, then at 100 %: the header, 10080
    // page units wide, takes 672 pixels at 96 an inch.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int headerWidth = MulDiv(10080, dpi, 1440);
    // (A start on a loaded machine may paint its first page slowly.)
    ASSERT_TRUE(poll(headerShows, 2 * progtest::kPatience))
        << "the page did not show" << progtest::screenState(u.pageView()) << u.openDialogs();
    // The view may still move as the program's start settles (its rulers
    // come): the header must stay where it is for half a second.
    int zooms = 0, still = 0;
    RECT last = {};
    ASSERT_TRUE(poll([&] {
        if (zooms++ % 40 == 0) {
            SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
            SendMessageA(u.pageView(), WM_COMMAND, 185, 0);   // 100 %
        }
        const bool shown = headerShows() && std::abs((header.right - header.left) - headerWidth) <= 3;
        still = shown && EqualRect(&header, &last) ? still + 1 : 0;
        last = header;
        return still >= 10;
    })) << "no header at 100 %; " << [&] {
        const Shot s = grabClient(u.pageView());
        RECT vr;
        GetWindowRect(u.pageView(), &vr);
        POINT mid = {(vr.left + vr.right) / 2, (vr.top + vr.bottom) / 2};
        HWND at = WindowFromPoint(mid);
        DWORD owner = 0;
        GetWindowThreadProcessId(at, &owner);
        std::map<uint32_t, int> n;
        for (uint32_t v : s.px) ++n[v];
        std::string t = "view " + std::to_string(s.w) + "x" + std::to_string(s.h) + " at " + std::to_string(vr.left) +
                        "," + std::to_string(vr.top) + "; over its middle " + progtest::className(at) +
                        (owner == u.pid() ? " (ours)" : " (another process)") + "; colours:";
        for (const auto& c : n)
            if (c.second > 200) t += " " + std::to_string(c.first) + "x" + std::to_string(c.second);
        return t;
    }();
    // Where the page lies: the header's fill starts just inside its edge at
    // (1080, 720), 0.75 and 0.5 inch into the page.
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{1080, 720}, POINT{header.left - 1, header.top - 1});
    const POINT at = m.client(1440, 1440), corner = m.client(2880, 2160);
    // The part of the page the picture will cover, with a margin.
    auto region = [&](const Shot& s) {
        std::vector<uint32_t> px;
        for (int y = at.y - 8; y < corner.y + 8; ++y)
            for (int x = at.x - 8; x < corner.x + 8; ++x)
                if (x >= 0 && y >= 0 && x < s.w && y < s.h) px.push_back(s.at(x, y));
        return px;
    };
    const std::vector<uint32_t> before = region(grabClient(u.pageView()));
    ASSERT_EQ(progtest::countColour(before, kPasteRed), 0u);

    // Pasted at the click: the red picture covers 1440 x 720 page units from
    // the point.
    ASSERT_TRUE(putRedPicture());
    auto pasteAt = [&] {
        progtest::postCommand(u.pageView(), 203);
        progtest::postClick(u.pageView(), at);
    };
    pasteAt();
    RECT red = {};
    EXPECT_TRUE(poll([&] {
        red = boxOf(grabClient(u.pageView()), kPasteRed);
        return red.right - red.left > 50;
    })) << u.openDialogs();
    EXPECT_NEAR(red.left, at.x, 1);
    EXPECT_NEAR(red.top, at.y, 1);
    EXPECT_NEAR(red.right, corner.x, 2);
    EXPECT_NEAR(red.bottom, corner.y, 2);

    // Ctrl+Z on the keyboard: the page as it was.
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        return typed && region(grabClient(u.pageView())) == before;
    })) << "typed " << typed << ", red left " << progtest::countColour(region(grabClient(u.pageView())), kPasteRed);

    // Pasted again and saved; the saved page holds the picture.
    pasteAt();
    EXPECT_TRUE(poll([&] { return boxOf(grabClient(u.pageView()), kPasteRed).right > 0; }));
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()) == path + " - Page 1 of 5 Cover"; }))
        << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_EQ(0u, u.closeBack());
    // The clipboard is left empty for the tests after.
    if (testOpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    const std::vector<PageRect> saved = savedBitmaps(path);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].left, 1440);
    EXPECT_EQ(saved[0].top, 1440);
    EXPECT_EQ(saved[0].right - saved[0].left, 1440);
    EXPECT_EQ(saved[0].bottom - saved[0].top, 720);
}

TEST(ProgramPaste, CopyOffersOtherProgramsThePackedObjectABitmapAndBothMetafiles)
{
    ClipboardTestLock clipboardLock;
    obkRegisterAll();
    progtest::UserFolder folder("cliplist");
    ASSERT_TRUE(folder.addSample());
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, folder.file("sample.qz").c_str(), 0, &page);
    ASSERT_NE(form, nullptr);
    GmHandle group = nullptr;
    for (GmHandle h = pgGetFirstObj(page); h && !group; h = obGetNext(h))
        if (obGetType(h) == kObtGroup) group = h;
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(clipInit(nullptr));
    HWND owner = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(clipCopyObj(owner, group));
    GmHandle packed = obPackTree(group);
    const long packedBytes = packed ? *static_cast<int32_t*>(gmLock(packed)) : 0;
    if (packed) gmUnlock(packed);
    gmFree(packed);
    frmFree(form);

    const std::vector<std::string> lines = clipList(folder.dir);
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(listedBytes(lines, "QZ32OBJFormat"), packedBytes) << joined(lines);
    EXPECT_GT(listedBytes(lines, "CF_BITMAP"), 0) << joined(lines);
    EXPECT_GT(listedBytes(lines, "CF_METAFILEPICT"), 0) << joined(lines);
    EXPECT_GT(listedBytes(lines, "CF_ENHMETAFILE"), 0) << joined(lines);
    clipEmpty(owner);
    DestroyWindow(owner);
}
