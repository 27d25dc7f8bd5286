// Pictures and file names in boxes: loading a picture fitted into its box,
// keeping the old value when the picture cannot be read, storing names
// relative to the form, drawing picture files (the placeholder for a
// missing one) and putting pictures on the clipboard.
#include "tests/fillin/ibtest_util.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "fillin/ibimage.h"
#include "fillin/ibvalue.h"
#include "graphics/imgobj.h"
#include "model/objtree.h"
#include "foundation/flfile.h"
#include "model/fopen.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "tests/support/cliplock.h"
#include "tests/support/msgrecorder.h"

using namespace ibtest;
using namespace fistest;

namespace {
std::string tempImagePath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

std::string textOfBlockForTest(GmHandle h)
{
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string("<none>");
}

void writeFileBytes(const std::string& path, const Bytes& b)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

// A 4 x 2 24-bit BMP, every pixel pure red.
Bytes redBmp()
{
    Bytes b(54 + 2 * 12, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<int32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, 4);
    put32(b, 22, 2);
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, 24);
    for (int i = 0; i < 8; ++i) b[54 + 3 * i + 2] = 0xFF;
    return b;
}

struct IbImage : PageBoxesTest {
    // Box 0 of the given data type at (720, 720, 4320, 1200), fit option 4
    // (stretch) and no frame.
    void installBox(int16_t dataType, GmHandle value = nullptr)
    {
        GmHandle b = boxes({{dataType, "Pic", value}});
        {
            GmLock<InputBoxRec> x(b);
            x.get()[0].format = 4;
            x.get()[0].frameStyle = 0;
        }
        installPages({{b, 1}});
    }
    PageRect valueRect()
    {
        PageRect r = {0, 0, 0, 0};
        obGetRect(ibGetValue(view, 0), &r);
        return r;
    }
};

// A 32-bit DIB section the size of the area, white.
struct ImageCanvas {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    ImageCanvas(int w, int h)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bmp);
        const RECT all = {0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~ImageCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};
}  // namespace

TEST_F(IbImage, LoadedPictureIsStretchedInsideTheFrameOfStyleOne)
{
    const std::string path = tempImagePath("ibimage_red.bmp");
    writeFileBytes(path, redBmp());
    installBox(11);
    ASSERT_TRUE(ibLoadImage(view, 0, path.c_str()));
    EXPECT_EQ(kObtBitmap, valKind(ibGetValue(view, 0)));
    const PageRect r = valueRect();
    // The box less 5 units, the width of frame style 1 (style 0 counts as 1).
    EXPECT_EQ(725, r.left);
    EXPECT_EQ(725, r.top);
    EXPECT_EQ(4315, r.right);
    EXPECT_EQ(1195, r.bottom);
    EXPECT_TRUE(wsIsModified(view));
    // Drawn, the picture's red fills the box inside the frame.
    ImageCanvas c(5000, 1500);
    InputBoxRec* b = ibLockBox(view, 0);
    EXPECT_TRUE(ibDrawImage(c.dc, b));
    ibUnlockList(view);
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(c.dc, 2000, 1000));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(c.dc, 4400, 1000));
    DeleteFileA(path.c_str());
}

TEST_F(IbImage, UnreadablePictureKeepsTheOldValueAndSaysSoOnce)
{
    const std::string good = tempImagePath("ibimage_good.bmp");
    const std::string bad = tempImagePath("ibimage_bad.bmp");
    writeFileBytes(good, redBmp());
    writeFileBytes(bad, Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7});
    installBox(11);
    ASSERT_TRUE(ibLoadImage(view, 0, good.c_str()));
    GmHandle before = ibGetValue(view, 0);
    const Bytes kept = blockBytes(before);
    MsgRecorder rec;
    EXPECT_FALSE(ibLoadImage(view, 0, bad.c_str()));
    EXPECT_EQ(1u, rec.realBoxes());
    EXPECT_EQ(kept, blockBytes(ibGetValue(view, 0)));
    DeleteFileA(good.c_str());
    DeleteFileA(bad.c_str());
}

TEST_F(IbImage, NamesAreStoredRelativeToTheFormAndNeverForAnUnsavedForm)
{
    // As the shell installs it: a page view's form.
    frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; });
    installBox(12);
    EXPECT_FALSE(ibStoreFileName(view, 0, "C:\\forms\\pics\\a.png"));
    EXPECT_EQ(nullptr, ibGetValue(view, 0));
    ASSERT_TRUE(frmSetFileName(wsGetForm(view), "C:\\forms\\order.qz"));
    ASSERT_TRUE(ibStoreFileName(view, 0, "C:\\forms\\pics\\a.png"));
    EXPECT_EQ("pics\\a.png", textOf(ibGetValue(view, 0)));
    // The same name again changes nothing.
    EXPECT_FALSE(ibStoreFileName(view, 0, "C:\\forms\\pics\\a.png"));
    // Resolving: absolute names stay, others go against the file folder
    // when the fill-in state has one, else the form's folder.
    struct Case {
        const char* folder;
        const char* name;
        const char* full;
    } cases[] = {
        {nullptr, "D:\\x\\b.bmp", "D:\\x\\b.bmp"},
        {nullptr, "\\\\server\\share\\b.bmp", "\\\\server\\share\\b.bmp"},
        {nullptr, "pics\\a.png", "C:\\forms\\pics\\a.png"},
        {"E:\\data", "pics\\a.png", "E:\\data\\pics\\a.png"},
        {"E:\\data\\", "a.png", "E:\\data\\a.png"},
    };
    for (const Case& c : cases) {
        fisSetFileFolder(view, c.folder);
        GmHandle full = ibResolveFileName(view, c.name);
        EXPECT_EQ(c.full, textOfBlockForTest(full)) << c.name;
        gmFree(full);
    }
    fisSetFileFolder(view, nullptr);
    frmSetFormOfView(nullptr);
}

TEST_F(IbImage, PictureFileDrawnOrItsPlaceholder)
{
    const std::string path = tempImagePath("ibimage_link.bmp");
    writeFileBytes(path, redBmp());
    installBox(12, textValue(path.c_str()));
    ImageCanvas c(5000, 1500);
    {
        InputBoxRec* b = ibLockBox(view, 0);
        ibDrawImageFile(view, c.dc, b);
        ibUnlockList(view);
    }
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(c.dc, 2000, 1000));
    // A missing file: the placeholder, pixel for pixel as the model draws it.
    installBox(12, textValue("C:\\no such folder\\missing.bmp"));
    ImageCanvas missing(5000, 1500), expected(5000, 1500);
    {
        InputBoxRec* b = ibLockBox(view, 0);
        ibDrawImageFile(view, missing.dc, b);
        ibUnlockList(view);
    }
    const PageRect r = {720, 720, 4320, 1200};
    obDrawMissingBmp(GetModuleHandleA(nullptr), expected.dc, &r);
    int differ = 0, marked = 0;
    for (int y = 700; y < 1220; y += 7)
        for (int x = 700; x < 4340; x += 13) differ += GetPixel(missing.dc, x, y) != GetPixel(expected.dc, x, y);
    // Its dotted grey frame along the top edge.
    for (int x = 720; x < 4320; ++x) marked += GetPixel(missing.dc, x, 720) == RGB(128, 128, 128);
    EXPECT_EQ(0, differ);
    EXPECT_GT(marked, 0);
    // An empty value draws nothing.
    installBox(12);
    ImageCanvas empty(5000, 1500);
    {
        InputBoxRec* b = ibLockBox(view, 0);
        ibDrawImageFile(view, empty.dc, b);
        ibUnlockList(view);
    }
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(empty.dc, 2000, 1000));
    DeleteFileA(path.c_str());
}

TEST_F(IbImage, PictureOnTheClipboardAsABitmap)
{
    const std::string path = tempImagePath("ibimage_clip.bmp");
    writeFileBytes(path, redBmp());
    installBox(11);
    ASSERT_TRUE(ibLoadImage(view, 0, path.c_str()));
    ClipboardTestLock lock;
    ASSERT_TRUE(ibCopyImage(view, ibGetValue(view, 0)));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(testOpenClipboard(nullptr));
    HBITMAP b = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info = {};
    ASSERT_NE(nullptr, b);
    GetObjectA(b, sizeof info, &info);
    EXPECT_EQ(4, info.bmWidth);
    EXPECT_EQ(2, info.bmHeight);
    CloseClipboard();
    // An image object goes as a DIB of its picture.
    const Bytes bytes = redBmp();
    const PageRect r = {0, 0, 600, 300};
    GmHandle image = imgObjNew(bytes.data(), static_cast<uint32_t>(bytes.size()), &r);
    ASSERT_NE(nullptr, image);
    ASSERT_TRUE(ibCopyImage(view, image));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(testOpenClipboard(nullptr));
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(nullptr, dib);
    const BITMAPINFOHEADER* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(4, h->biWidth);
    EXPECT_EQ(2, std::abs(h->biHeight));
    GlobalUnlock(dib);
    CloseClipboard();
    obFreeTree(image);
    // A text value is no picture.
    GmHandle text = textValue("x");
    EXPECT_FALSE(ibCopyImage(view, text));
    gmFree(text);
    EXPECT_FALSE(ibCopyImage(view, nullptr));
    DeleteFileA(path.c_str());
}

namespace {
DWORD WINAPI holdClipboardBriefly(void* opened)
{
    const bool held = testOpenClipboard(nullptr);
    SetEvent(static_cast<HANDLE>(opened));
    Sleep(60);
    if (held) CloseClipboard();
    return 0;
}
}  // namespace

// Another thread holds the clipboard open: the copy answers false. One that
// lets it go a moment later does not stop the copy.
TEST_F(IbImage, BusyClipboardGivesFalse)
{
    const std::string path = tempImagePath("ibimage_busy.bmp");
    writeFileBytes(path, redBmp());
    installBox(11);
    ASSERT_TRUE(ibLoadImage(view, 0, path.c_str()));
    ClipboardTestLock lock;
    {
        ClipboardHeld held;
        ASSERT_TRUE(held.held);
        EXPECT_FALSE(ibCopyImage(view, ibGetValue(view, 0)));
    }
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, holdClipboardBriefly, opened, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(opened, 10000));
    EXPECT_TRUE(ibCopyImage(view, ibGetValue(view, 0)));
    WaitForSingleObject(t, 10000);
    CloseHandle(t);
    CloseHandle(opened);
    DeleteFileA(path.c_str());
}
