// The picture links of the sample's pictures page as an author repairs
// them: Properties of the linked PNG, the bitmap mapped to the printer's
// resolution, the Image Link Manager listing the links, a double-click on
// the missing one selecting it, Change Directory moving the links to a copy
// of the pictures and Convert All making the names relative. Saved and read
// back, the names are relative and the bitmap is smaller; the runtime paints
// the page with the pictures found in the copy.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "graphics/bmpobj.h"
#include "graphics/imgfile.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const uint32_t kPicLinksBitmapRed = 0xC82828, kPicLinksLinkedPng = 0x28C828, kLinkedJpeg = 0x2828C8;

// The third page of a saved form: the bitmap's rectangle and pixel size,
// and the stored names of the image-file objects in page order.
struct PicturesPage {
    bool found = false;
    PageRect bitmap = {};
    int32_t pixWidth = 0, pixHeight = 0;
    std::vector<std::string> links;
};
PicturesPage readPage(const std::string& path)
{
    PicturesPage out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 2, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        if (obGetType(h) == kObtBitmap && !out.found) {
            out.found = true;
            obGetRect(h, &out.bitmap);
            bmpGetSrcSize(h, &out.pixWidth, &out.pixHeight);
        } else if (obGetType(h) == kObtImageFile) {
            char name[kFlPathMax] = "";
            imgGetFileName(h, name);
            out.links.push_back(name);
        }
    }
    frmFree(form);
    return out;
}

// A PNG file's pixel size from its header.
bool pngSize(const std::string& path, int* w, int* h)
{
    unsigned char b[24] = {};
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool ok = fread(b, 1, sizeof b, f) == sizeof b;
    fclose(f);
    *w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    *h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return ok;
}

// Memory in the program's process for list-view requests that carry a
// pointer: the record and its text buffer live there.
class RemoteBlock {
public:
    RemoteBlock(HANDLE process, size_t size) : process_(process), size_(size)
    {
        at_ = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    }
    ~RemoteBlock()
    {
        if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    char* at() const { return at_; }
    bool put(const void* bytes, size_t n, size_t offset = 0) const
    {
        SIZE_T done = 0;
        return at_ && WriteProcessMemory(process_, at_ + offset, bytes, n, &done) && done == n;
    }
    bool get(void* bytes, size_t n, size_t offset = 0) const
    {
        SIZE_T done = 0;
        return at_ && ReadProcessMemory(process_, at_ + offset, bytes, n, &done) && done == n;
    }

private:
    HANDLE process_;
    size_t size_;
    char* at_;
};

// One cell of the program's list view.
std::string remoteCell(HANDLE process, HWND list, int row, int col)
{
    RemoteBlock block(process, sizeof(LVITEMA) + 300);
    LVITEMA it = {};
    it.iSubItem = col;
    it.pszText = block.at() + sizeof(LVITEMA);
    it.cchTextMax = 300;
    if (!block.put(&it, sizeof it)) return "(no memory)";
    DWORD_PTR result = 0;
    SendMessageTimeoutA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at()),
                        SMTO_ABORTIFHUNG, 5000, &result);
    char text[301] = "";
    block.get(text, 300, sizeof(LVITEMA));
    text[300] = 0;
    return text;
}

bool remoteItemRect(HANDLE process, HWND list, int row, RECT* r)
{
    RemoteBlock block(process, sizeof(RECT));
    RECT in = {LVIR_BOUNDS, 0, 0, 0};
    if (!block.put(&in, sizeof in)) return false;
    DWORD_PTR ok = 0;
    SendMessageTimeoutA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at()),
                        SMTO_ABORTIFHUNG, 5000, &ok);
    return ok && block.get(r, sizeof *r);
}

int itemCount(HWND list)
{
    DWORD_PTR n = 0;
    SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &n);
    return static_cast<int>(n);
}

struct LinksUser : PageUser {
    LinksUser() : PageUser("piclinks") {}
    bool findBox(uint32_t rgb, int tol, RECT* box)
    {
        return poll([&] {
            front();
            moveAside();
            return progtest::boxOf(grabClient(pageView()), rgb, tol, box) && box->right - box->left > 20;
        });
    }
    // Answers the program's message box showing the text with OK.
    bool okBox(const std::string& text)
    {
        HWND box = waitBox(text);
        if (!box) return false;
        progtest::press(box, IDOK);
        return poll([&] { return !IsWindow(box); });
    }
    // The Properties dialog of the selection: storage and pixel size texts.
    std::string properties()
    {
        progtest::postCommand(pageView(), 586);
        HWND dlg = waitDialog("Properties");
        if (!dlg) return "(no dialog) " + openDialogs();
        const std::string s = windowTextOf(GetDlgItem(dlg, 100)) + " " + windowTextOf(GetDlgItem(dlg, 110)) + " x " +
                              windowTextOf(GetDlgItem(dlg, 111));
        progtest::press(dlg, IDOK);
        poll([&] { return !IsWindow(dlg); });
        return s;
    }
};
}  // namespace

TEST(ProgramPicLinks, PropertiesTargetAndTheLinkManagerRepairTheSamplesLinks)
{
    KeptPointer pointer;
    LinksUser u;
    ASSERT_TRUE(u.folder.addSample());
    const PicturesPage before = readPage(u.folder.file("sample.qz"));
    ASSERT_TRUE(before.found);
    ASSERT_EQ(3u, before.links.size());
    int pngW = 0, pngH = 0;
    ASSERT_TRUE(pngSize(u.folder.file("sample-link.png"), &pngW, &pngH));
    // The copy the links are moved to.
    const std::string copy = u.folder.file("copy");
    ASSERT_TRUE(CreateDirectoryA(copy.c_str(), nullptr));
    for (const char* name : {"sample-link.png", "sample-link.jpg"})
        ASSERT_TRUE(CopyFileA(u.folder.file(name).c_str(), (copy + "\\" + name).c_str(), FALSE));

    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    PostMessageA(u.pageView(), WM_COMMAND, 619, 2);

    // The linked PNG: stored by name, its file's pixel size.
    RECT png = {};
    ASSERT_TRUE(u.findBox(kPicLinksLinkedPng, 0, &png)) << u.openDialogs();
    u.clickAt(POINT{(png.left + png.right) / 2, (png.top + png.bottom) / 2});
    EXPECT_EQ("File name only " + std::to_string(pngW) + " x " + std::to_string(pngH), u.properties());

    // The bitmap mapped to the printer's resolution.
    RECT bmp = {};
    ASSERT_TRUE(u.findBox(kPicLinksBitmapRed, 0, &bmp)) << u.openDialogs();
    u.clickAt(POINT{(bmp.left + bmp.right) / 2, (bmp.top + bmp.bottom) / 2});
    progtest::postCommand(u.pageView(), 470);
    HWND target = u.waitDialog("Bitmap Mapping Target");
    ASSERT_TRUE(target) << u.openDialogs();
    ASSERT_TRUE(poll([&] { return !windowTextOf(GetDlgItem(target, 101)).empty(); }));
    const std::string printerText = windowTextOf(GetDlgItem(target, 101));
    // The sample's bitmap is stretched: neither resolution is checked.
    EXPECT_EQ("The object is currently stretched and does not match any of the above.",
              windowTextOf(GetDlgItem(target, 102)));
    int dpi = 0;
    ASSERT_EQ(1, sscanf(printerText.c_str(), "Printer, resolution %d pixels/inch", &dpi)) << printerText;
    ASSERT_GT(dpi, 0);
    EXPECT_EQ("Screen, resolution 96 pixels/inch", windowTextOf(GetDlgItem(target, 100)));
    SendMessageTimeoutA(GetDlgItem(target, 101), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    progtest::press(target, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(target); })) << u.openDialogs();
    RECT smaller = {};
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        return progtest::boxOf(grabClient(u.pageView()), kPicLinksBitmapRed, 0, &smaller) &&
               smaller.right - smaller.left < (bmp.right - bmp.left) * 2 / 3;
    })) << smaller.right - smaller.left << " of " << bmp.right - bmp.left;

    // The link manager: the page's three links, the missing one "?".
    progtest::postCommand(u.pageView(), 2241);
    HWND mgr = u.waitDialog("Image Link Manager");
    ASSERT_TRUE(mgr) << u.openDialogs();
    HWND list = GetDlgItem(mgr, 100);
    ASSERT_EQ(3, itemCount(list));
    int missingRow = -1;
    std::string rows;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 8; ++c) rows += remoteCell(u.pi.hProcess, list, r, c) + "|";
        rows += "\n";
        if (remoteCell(u.pi.hProcess, list, r, 4) == "?") missingRow = r;
    }
    const std::string dir = u.folder.dir + "\\";
    EXPECT_NE(std::string::npos, rows.find("3|LinkedPng|PNG|(" + std::to_string(pngW) + ", " + std::to_string(pngH) +
                                           ")|OK|Y|" + dir + "sample-link.png|"))
        << rows;
    EXPECT_NE(std::string::npos, rows.find("3|Missing|PNG|(0, 0)|?|Y|" + dir + "sample-missing.png|")) << rows;
    ASSERT_GE(missingRow, 0) << rows;
    // A double-click on the missing link selects it on the page.
    RECT item = {};
    ASSERT_TRUE(remoteItemRect(u.pi.hProcess, list, missingRow, &item));
    progtest::postDoubleClick(list, POINT{item.left + 8, (item.top + item.bottom) / 2});

    // Change Directory: the sample's folder to the copy, full names.
    progtest::press(mgr, 201);
    HWND dirs = u.waitDialog("Change Linked File Directory (Path)");
    ASSERT_TRUE(dirs) << u.openDialogs();
    // (Found as soon as it exists: its fields fill a moment later.)
    EXPECT_TRUE(poll([&] { return progtest::controlText(GetDlgItem(dirs, 299)) == dir; }))
        << progtest::controlText(GetDlgItem(dirs, 299));
    ASSERT_TRUE(setControlText(GetDlgItem(dirs, 300), u.folder.dir));
    ASSERT_TRUE(setControlText(GetDlgItem(dirs, 302), copy));
    SendMessageTimeoutA(GetDlgItem(dirs, 200), BM_SETCHECK, BST_UNCHECKED, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    progtest::press(dirs, IDOK);
    ASSERT_TRUE(u.okBox("Change all\r\n  " + dir + "\r\nto\r\n  " + copy + "\\\r\n?")) << u.openDialogs();
    ASSERT_TRUE(u.okBox("3 objects mapped to the new directory.")) << u.openDialogs();
    EXPECT_TRUE(poll([&] { return remoteCell(u.pi.hProcess, list, 0, 5) == "N"; }));

    // Convert All: relative names again, now into the copy.
    progtest::press(mgr, 200);
    ASSERT_TRUE(u.okBox("This command converts all the objects with absolute file name reference into relative "
                        "file name reference.  Click OK to continue."))
        << u.openDialogs();
    ASSERT_TRUE(u.okBox("3 objects changed to use relative file name.")) << u.openDialogs();
    EXPECT_TRUE(poll([&] { return remoteCell(u.pi.hProcess, list, 0, 5) == "Y"; }));
    EXPECT_EQ(copy + "\\sample-link.png", remoteCell(u.pi.hProcess, list, 0, 6));
    progtest::press(mgr, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(mgr); })) << u.openDialogs();
    // The double-clicked link is the selection: a file that is not there.
    EXPECT_EQ("File name only 0 x 0", u.properties());
    if (const char* shots = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(grabClient(u.pageView()), std::string(shots) + "\\piclinks-design.bmp");

    // Saved and read back: relative names into the copy, the bitmap at the
    // printer's resolution.
    const std::string again = u.folder.file("again.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", again)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(again, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    const PicturesPage back = readPage(again);
    ASSERT_TRUE(back.found);
    EXPECT_EQ((std::vector<std::string>{"copy\\sample-link.png", "copy\\sample-link.jpg", "copy\\sample-missing.png"}),
              back.links);
    EXPECT_NEAR(MulDiv(back.pixWidth, 1440, dpi), back.bitmap.right - back.bitmap.left, 1);
    EXPECT_NEAR(MulDiv(back.pixHeight, 1440, dpi), back.bitmap.bottom - back.bitmap.top, 1);
    // The picture's size at the screen's 96 pixels an inch, smaller by the
    // screen-to-printer ratio, about the same centre.
    EXPECT_EQ(before.pixWidth, back.pixWidth);
    EXPECT_NEAR(before.pixWidth * 15 * 96.0 / dpi, back.bitmap.right - back.bitmap.left, 2);
    EXPECT_NEAR(before.pixHeight * 15 * 96.0 / dpi, back.bitmap.bottom - back.bitmap.top, 2);
    EXPECT_NEAR(before.bitmap.left + before.bitmap.right, back.bitmap.left + back.bitmap.right, 2);

    // The runtime finds the pictures in the copy.
    zoltuser::Install in("piclinksrt");
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(again)) << z.openDialogs();
    PostMessageA(z.view, WM_COMMAND, 619, 2);
    Shot shot;
    RECT a = {}, b = {};
    EXPECT_TRUE(poll([&] {
        shot = grabClient(z.view);
        return progtest::boxOf(shot, kPicLinksLinkedPng, 0, &a) && progtest::boxOf(shot, kLinkedJpeg, 24, &b) &&
               a.right - a.left > 10 && b.right - b.left > 10;
    }, 2 * progtest::kPatience));
    if (const char* shots = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(shots) + "\\piclinks-zolt.bmp");
    EXPECT_EQ(0u, z.close());
}
