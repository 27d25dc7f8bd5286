// The Bitmap menu on the sample's pictures page as an author uses it, each
// command chosen on the keyboard through Attribute > Bitmap: a click
// selects the red bitmap; Gray Scale turns it gray and Ctrl+Z brings the
// colours back; Crop > Drag Rect, a drag over its middle and a click inside
// crop it to that part; Color with Brightness 50 brightens it; Crop > Pixel
// Range keeps its top-left quarter. Saved and read back, the bitmap is the
// cropped, brightened picture, and the runtime paints the same colour.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <functional>
#include <string>
#include "foundation/img.h"
#include "graphics/bmpobj.h"
#include "graphics/imglayer.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const uint32_t kBitmapRed = 0xC82828;   // the sample's bitmap, one colour

uint32_t red(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t green(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t blue(uint32_t c) { return c & 0xFF; }

// The box of the pixels within tol of the colour.
bool boxWithin(const Shot& s, uint32_t rgb, int tol, RECT* box)
{
    return progtest::boxOf(s, rgb, tol, box);
}

// The bitmap of the saved form's third page: its page rectangle and the
// colour of its picture's middle pixel (0x00RRGGBB).
struct SavedBitmap {
    bool found = false;
    PageRect rect = {};
    int width = 0, height = 0;   // pixels
    uint32_t middle = 0;
};
SavedBitmap savedBitmap(const std::string& path)
{
    SavedBitmap out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 2, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h && !out.found; h = obGetNext(h)) {
        if (obGetType(h) != kObtBitmap) continue;
        out.found = true;
        obGetRect(h, &out.rect);
        ImgBitmapDesc desc = {};
        if (imgBmpToDesc(&desc, h) != 1) continue;
        out.width = desc.width;
        out.height = desc.height;
        // The middle pixel put onto a one-pixel picture of our own.
        if (GmLock<unsigned char> dib{desc.dib}) {
            const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.get());
            const int colours = info->bmiHeader.biClrUsed ? static_cast<int>(info->bmiHeader.biClrUsed)
                                : info->bmiHeader.biBitCount <= 8 ? 1 << info->bmiHeader.biBitCount : 0;
            const unsigned char* bits = dib.get() + info->bmiHeader.biSize + 4 * colours;
            BITMAPINFO one = {};
            one.bmiHeader.biSize = sizeof one.bmiHeader;
            one.bmiHeader.biWidth = 1;
            one.bmiHeader.biHeight = 1;
            one.bmiHeader.biPlanes = 1;
            one.bmiHeader.biBitCount = 32;
            void* pixel = nullptr;
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP bm = CreateDIBSection(dc, &one, DIB_RGB_COLORS, &pixel, nullptr, 0);
            HGDIOBJ old = SelectObject(dc, bm);
            StretchDIBits(dc, 0, 0, 1, 1, desc.width / 2, desc.height / 2, 1, 1, bits, info, DIB_RGB_COLORS, SRCCOPY);
            GdiFlush();
            out.middle = *static_cast<uint32_t*>(pixel) & 0xFFFFFF;
            SelectObject(dc, old);
            DeleteObject(bm);
            DeleteDC(dc);
        }
        imgDescFree(&desc);
    }
    frmFree(form);
    return out;
}

struct BitmapUser : PageUser {
    BitmapUser() : PageUser("bitmapmenu") {}
    // The bitmap's box in the view, found by its colour (within tol).
    bool findBox(uint32_t rgb, int tol, RECT* box)
    {
        return poll([&] {
            front();
            moveAside();
            return boxWithin(grabClient(pageView()), rgb, tol, box) && box->right - box->left > 20;
        });
    }
    uint32_t middleOf(const RECT& r) const
    {
        const Shot s = grabClient(pageView());
        return s.at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Attribute > Bitmap > ... by its letters, typed until what follows it
    // comes (other programs share the display).
    bool choose(const char* letters, const std::function<bool()>& came)
    {
        const std::string keys = std::string("alt+a b ") + letters;
        for (int tries = 0; tries < 3; ++tries) {
            front();
            if (progtest::typeKeys(frame, keys) && poll(came, progtest::kPatience / 2)) return true;
            // A menu left open by a stroke that did not arrive is closed.
            progtest::typeKeys(frame, "esc esc esc");
        }
        return false;
    }
};
}  // namespace

TEST(ProgramBitmapMenu, GrayUndoCropAndBrightenThenSavedAndShownByTheRuntime)
{
    KeptPointer pointer;
    obkRegisterAll();
    BitmapUser u;
    ASSERT_TRUE(u.folder.addSample());
    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    // The third page, "Pictures".
    PostMessageA(u.pageView(), WM_COMMAND, 619, 2);
    RECT box = {};
    ASSERT_TRUE(u.findBox(kBitmapRed, 0, &box)) << u.openDialogs();
    const POINT centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const int w = box.right - box.left, h = box.bottom - box.top;
    u.clickAt(centre);

    // Gray Scale: red, green and blue alike.
    uint32_t seen = 0;
    EXPECT_TRUE(u.choose("g", [&] {
        u.moveAside();
        seen = u.middleOf(box);
        return red(seen) == green(seen) && green(seen) == blue(seen) && seen != 0xFFFFFF;
    })) << std::hex << seen << u.openDialogs();
    // Ctrl+Z: the colours again.
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        u.moveAside();
        seen = u.middleOf(box);
        return typed && seen == kBitmapRed;
    })) << "typed " << typed << ", " << std::hex << seen;

    // Crop > Drag Rect (the bitmap is still the selection): the middle half
    // marked, a click inside crops to it. The command shows nothing until
    // the drag: the Crop menu is seen open, then its item is typed and the
    // menu seen closed (its command then waits ahead of the drag).
    auto menuOpen = [&] { return progtest::findTop(u.pid(), "#32768", nullptr, true) != nullptr; };
    ASSERT_TRUE(u.choose("r", menuOpen)) << u.openDialogs();
    ASSERT_TRUE(progtest::typeKeys(u.frame, "r"));
    ASSERT_TRUE(poll([&] { return !menuOpen(); })) << u.openDialogs();
    const POINT from = {box.left + w / 4, box.top + h / 4}, to = {box.left + 3 * w / 4, box.top + 3 * h / 4};
    PostMessageA(u.pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(from));
    progtest::postDrag(u.pageView(), from, to);
    u.clickAt(centre);
    RECT cropped = {};
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        return boxWithin(grabClient(u.pageView()), kBitmapRed, 0, &cropped) &&
               std::abs((cropped.right - cropped.left) - w / 2) <= 6 && std::abs((cropped.bottom - cropped.top) - h / 2) <= 6;
    })) << "the red box " << cropped.left << "," << cropped.top << "-" << cropped.right << "," << cropped.bottom
        << " of " << w << " x " << h << u.openDialogs();

    // Color: Brightness 50, OK.
    HWND dlg = nullptr;
    ASSERT_TRUE(u.choose("l", [&] { return (dlg = progtest::findTop(u.pid(), "#32770", "Adjust Color", true)) != nullptr; })) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 1008), "50"));
    progtest::press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        seen = u.middleOf(cropped);
        return red(seen) > red(kBitmapRed) && green(seen) > green(kBitmapRed) && blue(seen) > blue(kBitmapRed);
    })) << std::hex << seen;
    const uint32_t brightened = seen;

    // Crop > Pixel Range: the picture's top-left quarter kept, by its size
    // in pixels as the dialog shows it.
    HWND crop = nullptr;
    ASSERT_TRUE(u.choose("r p", [&] { return (crop = progtest::findTop(u.pid(), "#32770", "Crop Image", true)) != nullptr; })) << u.openDialogs();
    const int pw = atoi(progtest::controlText(GetDlgItem(crop, 110)).c_str());
    const int ph = atoi(progtest::controlText(GetDlgItem(crop, 111)).c_str());
    ASSERT_GT(pw, 4);
    ASSERT_GT(ph, 4);
    ASSERT_TRUE(setControlText(GetDlgItem(crop, 120), "0"));
    ASSERT_TRUE(setControlText(GetDlgItem(crop, 121), "0"));
    ASSERT_TRUE(setControlText(GetDlgItem(crop, 130), std::to_string(pw / 2)));
    ASSERT_TRUE(setControlText(GetDlgItem(crop, 131), std::to_string(ph / 2)));
    progtest::press(crop, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(crop); })) << u.openDialogs();
    RECT quarter = {};
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        return boxWithin(grabClient(u.pageView()), brightened, 0, &quarter) &&
               std::abs((quarter.right - quarter.left) - (cropped.right - cropped.left) / 2) <= 4 &&
               std::abs((quarter.bottom - quarter.top) - (cropped.bottom - cropped.top) / 2) <= 4;
    })) << "the bright box " << quarter.left << "," << quarter.top << "-" << quarter.right << "," << quarter.bottom
        << u.openDialogs();
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(grabClient(u.pageView()), std::string(dir) + "\\bitmapmenu-design.bmp");

    // Saved and read back: half the picture each way, the brightened colour.
    const std::string again = u.folder.file("again.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", again)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(again, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    const SavedBitmap back = savedBitmap(again);
    ASSERT_TRUE(back.found);
    EXPECT_EQ(brightened, back.middle);
    EXPECT_EQ(pw / 2, back.width);
    EXPECT_EQ(ph / 2, back.height);
    // (The region is cut at whole pixels of the picture: a few page units
    // more than the quarter.)
    EXPECT_NEAR(w / 4.0 * 15, back.rect.right - back.rect.left, 120);
    EXPECT_NEAR(h / 4.0 * 15, back.rect.bottom - back.rect.top, 120);

    // The runtime paints the same colour.
    zoltuser::Install in("bitmapmenurt");
    ASSERT_TRUE(in.copyIn(again, "again.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("again.qz"))) << z.openDialogs();
    PostMessageA(z.view, WM_COMMAND, 619, 2);
    RECT run = {};
    Shot shot;
    EXPECT_TRUE(poll([&] {
        shot = grabClient(z.view);
        return boxWithin(shot, brightened, 0, &run) && run.right - run.left > 10;
    }, 2 * progtest::kPatience)) << std::hex << brightened;
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\bitmapmenu-zolt.bmp");
    EXPECT_EQ(0u, z.close());
}
