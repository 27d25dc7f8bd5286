// Looking at a form as readers will, on a copy of the sample form: View
// Scale's "Percent" sets 200 %; the page preview fits page 1 and Esc brings
// back 200 % and the scroll position; the Panoramic View shows five
// thumbnails and a double click on the third shows page 3; Slide Show
// stores "Zoom in" on it; the full-screen viewer shows the page over the
// work area with the frame hidden, Next leafs on and Close brings the frame
// back; Drag Zoom over a small rectangle zooms to 800 %. Saved, page 3
// reads back with its 70-byte effects record.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::boxOf;
using progtest::grabClient;
using progtest::Shot;

const uint32_t kPreviewWhite = 0xFFFFFF;

struct PreviewUser : PageUser {
    PreviewUser() : PageUser("preview") {}
    bool open(const std::string& path) { return start("\"" + path + "\""); }
    // The zoom the View Scale dialog starts from; "" when it did not open.
    // The dialog is cancelled, or answered with the text when one is given.
    std::string scale(const std::string& set = "")
    {
        PostMessageA(pageView(), WM_COMMAND, 179, 0);
        HWND dlg = waitDialog("View Scale");
        if (!dlg) return "";
        const std::string was = controlText(GetDlgItem(dlg, 100));
        if (!set.empty()) setControlText(GetDlgItem(dlg, 100), set);
        press(dlg, set.empty() ? IDCANCEL : IDOK);
        poll([&] { return !IsWindow(dlg); });
        return was;
    }
    bool same(const Shot& a, const Shot& b) const { return a.w == b.w && a.h == b.h && a.px == b.px; }
    // The view's pixels once two looks in a row agree.
    Shot steady()
    {
        Shot last = grabClient(pageView()), now;
        poll([&] {
            Sleep(150);
            now = grabClient(pageView());
            const bool eq = same(now, last);
            last = now;
            return eq;
        });
        return now;
    }
};

// The effects record of page n of the saved form; empty when it has none.
std::vector<uint8_t> savedEffect(const std::string& path, int n)
{
    std::vector<uint8_t> out;
    GmHandle form = qzfReadFormNamed(nullptr, path.c_str());
    if (!form) return out;
    PageEntry e = {};
    const bool has = frmGetPageCount(form) > n;
    if (PageEntry* d = has ? frmLockPgd(form) : nullptr) {
        e = d[n];
        frmUnlockPgd(form);
    }
    frmFree(form);
    if (!has) return out;
    HANDLE f = flOpenReadQuiet(path.c_str());
    if (f == INVALID_HANDLE_VALUE) return out;
    int32_t left = e.size;
    GmHandle page = flSeek(f, static_cast<uint32_t>(e.offset)) ? qzfReadPage(f, &left) : nullptr;
    flClose(f);
    if (!page) return out;
    GmHandle effect = pgGetEffect(page);
    {
        GmLock<uint8_t> p(effect);
        if (p) out.assign(p.get(), p.get() + gmSize(effect));
    }
    gmFree(effect);
    pgFree(page);
    return out;
}
}  // namespace

TEST(ProgramPreview, PreviewPanoramicSlideShowFullScreenAndDragZoom)
{
    KeptPointer pointer;
    PreviewUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.open(path));
    u.front();

    // View Scale: 200 %.
    EXPECT_FALSE(u.scale("200").empty());
    EXPECT_EQ(u.scale(), "200");

    // Scrolled to the far corner.
    PostMessageA(u.pageView(), WM_VSCROLL, SB_BOTTOM, 0);
    PostMessageA(u.pageView(), WM_HSCROLL, SB_BOTTOM, 0);
    u.moveAside();
    Sleep(1000);
    const Shot before = u.steady();
    const Shot before2 = u.steady();
    EXPECT_TRUE(u.same(before, before2)) << "not steady";
    const RECT b0 = boxOf(before, kPreviewWhite);

    // View > Page Preview fits the whole page into the view.
    u.post(92);
    RECT client;
    GetClientRect(u.pageView(), &client);
    EXPECT_TRUE(poll([&] {
        const RECT page = boxOf(grabClient(u.pageView()), kPreviewWhite);
        return page.right > 0 && page.left > 0 && page.right < client.right && page.top >= 0 &&
               page.bottom < client.bottom;
    })) << "no whole page";
    // Esc restores 200 % and the scroll position.
    PostMessageA(u.pageView(), WM_CHAR, 27, 0);
    RECT b1 = {};
    int diff = 0;
    EXPECT_TRUE(poll([&] {
        const Shot now = grabClient(u.pageView());
        b1 = boxOf(now, kPreviewWhite);
        diff = 0;
        for (size_t i = 0; i < now.px.size() && i < before.px.size(); ++i) diff += now.px[i] != before.px[i];
        return u.same(now, before);
    })) << "the view did not come back: " << diff << " pixels differ; white " << b0.left << "," << b0.top << ","
        << b0.right << "," << b0.bottom << " then " << b1.left << "," << b1.top << "," << b1.right << "," << b1.bottom;
    EXPECT_EQ(u.scale(), "200");

    // Page > Panoramic View: five thumbnails; a double click on the third.
    u.post(1204);
    HWND grid = progtest::waitTop(u.pid(), "qzgridwin");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(windowTextOf(grid).find("sample.qz") != std::string::npos, true) << windowTextOf(grid);
    RECT gc;
    GetClientRect(grid, &gc);
    const int cell = gc.right / 4;
    const LPARAM third = MAKELPARAM(2 * cell + cell / 2, cell / 2);
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, third);
    PostMessageA(grid, WM_LBUTTONUP, 0, third);
    PostMessageA(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, third);
    PostMessageA(grid, WM_LBUTTONUP, 0, third);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find("Page 3 of 5") != std::string::npos; }))
        << windowTextOf(u.activeDoc());
    PostMessageA(grid, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(grid); }));

    // Page > Slide Show: "Zoom in" on page 3.
    u.post(879);
    HWND efx = u.waitDialog("Slide Show Special Effects");
    ASSERT_NE(efx, nullptr);
    SendMessageA(GetDlgItem(efx, 100), CB_SETCURSEL, 5, 0);
    EXPECT_EQ(controlText(GetDlgItem(efx, 100)), "Zoom in");
    press(efx, IDOK);
    EXPECT_TRUE(poll([&] { return !IsWindow(efx); }));

    // The full-screen viewer over the work area, the frame hidden.
    u.post(869);
    HWND fsv = progtest::waitTop(u.pid(), "qzfsvclass");
    ASSERT_NE(fsv, nullptr);
    EXPECT_TRUE(poll([&] { return !IsWindowVisible(u.frame); }));
    RECT fc;
    GetClientRect(fsv, &fc);
    Shot first;
    EXPECT_TRUE(poll([&] {
        first = grabClient(fsv);
        return first.w > 0 && first.at(fc.right / 2, fc.bottom / 2) == kPreviewWhite;
    }));
    press(fsv, 101);   // Next
    EXPECT_TRUE(poll([&] {
        const Shot s = grabClient(fsv);
        return s.w == first.w && s.px != first.px;
    }));
    press(fsv, 103);   // Close
    EXPECT_TRUE(poll([&] { return !IsWindow(fsv) && IsWindowVisible(u.frame); }));

    // Drag Zoom over a small rectangle at 100 %: 800 %.
    EXPECT_FALSE(u.scale("100").empty());
    u.post(180);
    u.front();
    Sleep(300);
    realDrag(u.pageView(), POINT{100, 100}, POINT{120, 116});
    EXPECT_TRUE(poll([&] { return u.scale() == "800"; })) << u.scale();

    // Saved, page 3 keeps its effects record.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find('*') == std::string::npos; }));
    Sleep(500);
    EXPECT_EQ(u.close(), 0u);
    const std::vector<uint8_t> effect = savedEffect(path, 2);
    ASSERT_EQ(effect.size() >= 70, true) << effect.size();
    int32_t length = 0, code = 0;
    memcpy(&length, effect.data(), 4);
    memcpy(&code, effect.data() + 22, 4);
    EXPECT_EQ(length, 70);
    EXPECT_EQ(code, 24);
    EXPECT_TRUE(savedEffect(path, 1).empty());
}
