// Pictures going out of the design program as an author sends them: General
// Export writes the first page as TIFF and the selected linked PNG as BMP,
// Export to JPEG writes the selection through "Save to JPEG", and Convert
// File to JPEG turns the PNG file into a JPEG. Each file is read back by the
// system's decoders for its format and size; copies and a list of what they
// must be go to picexport-out in the build folder, where a host-side check
// reads them with another tool.
#include <gtest/gtest.h>
#include <windows.h>
#include <wincodec.h>
#include <cstdlib>
#include <string>
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;

const uint32_t kLinkedPng = 0x28C828;   // the sample's linked PNG, 32 x 24 pixels
const int kFilterCombo = 0x470;         // the common dialog's file type list

struct FileInfo {
    std::string format;
    UINT width = 0, height = 0;
};

// Format and size as the system's decoders read the file.
FileInfo wicInfo(const std::string& path)
{
    FileInfo info;
    IWICImagingFactory* f = nullptr;
    CoInitialize(nullptr);
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&f))))
        return info;
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    IWICBitmapDecoder* d = nullptr;
    if (SUCCEEDED(f->CreateDecoderFromFilename(wide, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &d))) {
        GUID c = {};
        d->GetContainerFormat(&c);
        if (c == GUID_ContainerFormatBmp) info.format = "BMP";
        else if (c == GUID_ContainerFormatJpeg) info.format = "JPEG";
        else if (c == GUID_ContainerFormatTiff) info.format = "TIFF";
        IWICBitmapFrameDecode* fr = nullptr;
        if (SUCCEEDED(d->GetFrame(0, &fr))) {
            fr->GetSize(&info.width, &info.height);
            fr->Release();
        }
        d->Release();
    }
    f->Release();
    return info;
}

class ExportUser : public PageUser {
public:
    ExportUser() : PageUser("picexport") {}
    // Answers "Get Export File Name": the file type entry chosen, the
    // name typed, Save pressed.
    bool exportAs(int entry, const std::string& path)
    {
        HWND dlg = waitDialog("Get Export File Name");
        if (!dlg) return false;
        HWND combo = nullptr;
        if (!poll([&] { return (combo = GetDlgItem(dlg, kFilterCombo)) != nullptr; }, 5000)) return false;
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(entry - 1), 0);
        // The dialog takes the entry when the choice ends, as a user's pick
        // from the list ends it.
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
        return answerFileDialog("Get Export File Name", path);
    }
    // Presses OK on the "JPEG file saved" box once it shows.
    bool jpegSaved()
    {
        HWND box = waitBox("JPEG file saved");
        if (!box) return false;
        progtest::press(box, IDOK);
        return poll([&] { return !IsWindow(box); });
    }
};

// The names in a folder, for failure messages.
std::string listing(const std::string& dir)
{
    std::string out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do out += std::string(" ") + fd.cFileName;
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return out;
}

bool written(const std::string& path)
{
    // Written beside and renamed into place: there once whole.
    return poll([&] { return progtest::exists(path); });
}
}  // namespace

TEST(ProgramPicExport, GeneralExportJpegAndConvertWritePictures)
{
    KeptPointer pointer;
    ExportUser u;
    ASSERT_TRUE(u.folder.addSample());
    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    struct Expect {
        const char* file;
        const char* format;
        UINT width, height;
    };
    // Letter paper at the screen's 96 dots per inch; the PNG's own pixels.
    const Expect expects[] = {{"page1.tif", "TIFF", 816, 1056},
                              {"linked.bmp", "BMP", 32, 24},
                              {"linked.jpg", "JPEG", 32, 24},
                              {"converted.jpg", "JPEG", 32, 24}};

    // General Export without a selection: the page, as TIFF.
    progtest::postCommand(u.pageView(), 105);
    ASSERT_TRUE(u.exportAs(4, u.folder.file("page1"))) << u.failure << u.openDialogs();
    ASSERT_TRUE(written(u.folder.file("page1.tif"))) << u.openDialogs() << listing(u.folder.dir);

    // The pictures page; a click selects the linked PNG.
    PostMessageA(u.pageView(), WM_COMMAND, 619, 2);
    RECT box = {};
    ASSERT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        return progtest::boxOf(grabClient(u.pageView()), kLinkedPng, 0, &box) && box.right - box.left > 20;
    })) << u.openDialogs();
    u.clickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    progtest::postCommand(u.pageView(), 105);
    ASSERT_TRUE(u.exportAs(1, u.folder.file("linked.bmp"))) << u.failure << u.openDialogs();
    ASSERT_TRUE(written(u.folder.file("linked.bmp"))) << u.openDialogs() << listing(u.folder.dir);

    // Export to JPEG of the same selection.
    progtest::postCommand(u.pageView(), 1101);
    HWND save = u.waitDialog("Save to JPEG");
    ASSERT_TRUE(save) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(save, 300), u.folder.file("linked.jpg")));
    progtest::press(save, IDOK);
    ASSERT_TRUE(u.jpegSaved()) << u.openDialogs();
    progtest::press(save, IDCANCEL);
    ASSERT_TRUE(poll([&] { return !IsWindow(save); })) << u.openDialogs();

    // Convert File to JPEG: the PNG file opened, its sizes shown, saved.
    progtest::postCommand(u.pageView(), 1104);
    HWND cvt = u.waitDialog("Convert and Save to JPEG");
    ASSERT_TRUE(cvt) << u.openDialogs();
    progtest::press(cvt, 298);
    ASSERT_TRUE(u.answerFileDialog("Open an Image File", u.folder.file("sample-link.png")))
        << u.failure << u.openDialogs();
    EXPECT_TRUE(poll([&] { return controlText(GetDlgItem(cvt, 480)) == "32"; })) << describeIds(cvt);
    EXPECT_EQ("24", controlText(GetDlgItem(cvt, 481)));
    EXPECT_FALSE(controlText(GetDlgItem(cvt, 310)).empty());
    ASSERT_TRUE(setControlText(GetDlgItem(cvt, 300), u.folder.file("converted.jpg")));
    progtest::press(cvt, IDOK);
    ASSERT_TRUE(u.jpegSaved()) << u.openDialogs();
    if (const char* dir = getenv("QUILLVANE_SHOTS")) {
        u.front();
        progtest::saveBmp(progtest::grabWindow(u.frame), std::string(dir) + "\\picexport-design.bmp");
    }
    progtest::press(cvt, IDCANCEL);
    ASSERT_TRUE(poll([&] { return !IsWindow(cvt); })) << u.openDialogs();

    // Read back, and handed on to the host-side check.
    const std::string out = progtest::builtFile("picexport-out");
    CreateDirectoryA(out.c_str(), nullptr);
    std::string manifest;
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.file);
        const std::string path = u.folder.file(e.file);
        const FileInfo info = wicInfo(path);
        EXPECT_EQ(e.format, info.format);
        EXPECT_EQ(e.width, info.width);
        EXPECT_EQ(e.height, info.height);
        CopyFileA(path.c_str(), (out + "\\" + e.file).c_str(), FALSE);
        manifest += std::string(e.file) + " " + e.format + " " + std::to_string(e.width) + " " +
                    std::to_string(e.height) + "\n";
    }
    HANDLE f = CreateFileA((out + "\\manifest.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, manifest.data(), static_cast<DWORD>(manifest.size()), &n, nullptr);
    CloseHandle(f);
    EXPECT_EQ(0u, u.closeBack());
}
