// Export of objects and pages as picture files: the export formats, the
// page file names, the save dialog's answers, one object or page written
// and read back, empty pages, read-only targets, cancelled JPEG options and
// several pages with their questions.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editing/edexport.h"
#include "editing/pictconv.h"
#include "foundation/fldlg.h"
#include "graphics/imglayer.h"
#include "graphics/jpgopt.h"
#include "graphics/xptpath.h"
#include "model/objtree.h"
#include "model/pgs.h"
#include "tests/editing/edclip_util.h"
#include "tests/graphics/imgtest_util.h"

namespace {

// What the save dialog was given and what it answers.
struct SaveAnswer {
    std::string name;          // typed name; empty cancels
    DWORD filterIndex = 1;     // entry chosen
    // Seen:
    std::string title;
    DWORD givenIndex = 0;
    DWORD flags = 0;
    bool initialDir = false;
    std::string startName;
    int runs = 0;
};
// The dialog runner is a plain function with no context argument, so answerSave reaches the
// running test's answers through this pointer. SetUp points it at the fixture's member and
// TearDown clears it.
SaveAnswer* g_save = nullptr;

// Takes the place of the system's save dialog. It notes what the caller filled in, then changes
// the two fields a real dialog hands back, the file name and the filter index. On a cancel it
// returns FALSE and leaves the structure as it was given.
BOOL answerSave(bool save, OPENFILENAMEA* o)
{
    SaveAnswer& a = *g_save;
    ++a.runs;
    EXPECT_TRUE(save);
    a.title = o->lpstrTitle ? o->lpstrTitle : "";
    a.givenIndex = o->nFilterIndex;
    a.flags = o->Flags;
    a.initialDir = o->lpstrInitialDir != nullptr;
    // Has to be read before the answer is copied in, because lpstrFile is both the proposed name
    // and the returned one.
    a.startName = o->lpstrFile;
    if (a.name.empty()) return FALSE;
    strcpy(o->lpstrFile, a.name.c_str());
    o->nFilterIndex = a.filterIndex;
    return TRUE;
}

int g_jpegAsks = 0;
int g_jpegCancelAt = 0;   // the ask (1-based) that cancels; 0 none
// Answers the JPEG options in place of the dialog: 0 stands for a cancel and leaves both outputs
// alone, 1 for OK with fixed values.
int answerJpeg(HWND, int16_t* format, int16_t* quality)
{
    ++g_jpegAsks;
    // The count was raised just above and so is at least 1 here, which is why a g_jpegCancelAt of
    // 0 never matches.
    if (g_jpegAsks == g_jpegCancelAt) return 0;
    *format = 10;
    *quality = 50;
    return 1;
}

// Container format and size of a picture file as the system's decoders see it.
struct FileInfo {
    std::string format;   // "bmp", "jpg", "tif", "png" or ""
    UINT width = 0, height = 0;
};
// Goes by the contents of the file, not by its extension, so a TIFF stored under a .bmp name is
// reported as "tif". A file that is missing or cannot be decoded gives an empty format and a size
// of 0 by 0.
FileInfo wicInfo(const std::string& path)
{
    FileInfo info;
    IWICImagingFactory* f = imgWicFactory();
    if (!f) return info;
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    IWICBitmapDecoder* d = nullptr;
    if (FAILED(f->CreateDecoderFromFilename(wide, nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand, &d)))
        return info;
    // Starts zeroed so that a failed GetContainerFormat matches none of the four formats and
    // leaves the name empty.
    GUID c = {};
    d->GetContainerFormat(&c);
    if (c == GUID_ContainerFormatBmp) info.format = "bmp";
    else if (c == GUID_ContainerFormatJpeg) info.format = "jpg";
    else if (c == GUID_ContainerFormatTiff) info.format = "tif";
    else if (c == GUID_ContainerFormatPng) info.format = "png";
    IWICBitmapFrameDecode* fr = nullptr;
    if (SUCCEEDED(d->GetFrame(0, &fr))) {
        fr->GetSize(&info.width, &info.height);
        fr->Release();
    }
    d->Release();
    return info;
}

// Reads no more than the first 64 bytes, enough for the four-character marks the tests write. A
// file that cannot be opened gives an empty string, the same as an empty file.
std::string fileText(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "";
    char buf[64];
    DWORD n = 0;
    ReadFile(h, buf, sizeof buf, &n, nullptr);
    CloseHandle(h);
    return std::string(buf, n);
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Sizes are in units of 1/1440 inch. The exports below come out at 15 units to the pixel, so 1440
// units make 96 pixels.
void setSize(GmHandle page, int32_t w, int32_t h)
{
    GmLock<ObjRec> r(page);
    r->width = w;
    r->height = h;
}

// Replaces the save dialog and the JPEG options by the scripted answers above, records the message
// boxes in rec and gives each test a folder of its own. The page starts without objects, so a test
// that wants a picture adds one first.
struct Export : EdClipView {
    MsgRecorder rec;
    SaveAnswer save;
    FlDialogRunFn oldRun = nullptr;
    JpgOptionsRunner oldJpeg = nullptr;
    std::string dir;
    void SetUp() override
    {
        // Comes first because the page resized below belongs to the view that the base fixture
        // sets up.
        EdClipView::SetUp();
        g_save = &save;
        oldRun = flSetDialogRunner(answerSave);
        g_jpegAsks = 0;
        g_jpegCancelAt = 0;
        oldJpeg = jpgSetOptionsRunner(answerJpeg);
        // The process id keeps test runs going on at the same time out of each other's folder. The
        // closing backslash is needed: tests append file names directly, and so does removeAll.
        dir = tempDir() + "xpt" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        // Twice as wide as high, so the first page exports as 192 by 96 pixels and can be told
        // from the 96 by 96 pages of addPages.
        setSize(wsGetCurPage(view), 1440 * 2, 1440);
        // The export format and the last path outlive a single export, so both are reset to keep
        // one test from seeing what another left.
        xptSetFormat(kXptNone);
        xptSetLastPath(nullptr);
    }
    void TearDown() override
    {
        // The old runners go back before g_save is cleared, so answerSave is no longer installed
        // once its pointer is null.
        flSetDialogRunner(oldRun);
        jpgSetOptionsRunner(oldJpeg);
        g_save = nullptr;
        removeAll(dir);
        EdClipView::TearDown();
    }
    // Deletes a folder with all its contents, going down first because RemoveDirectory takes only
    // an empty folder. The name must end in a backslash, since the search pattern and the file
    // names are appended to it as it stands.
    static void removeAll(const std::string& folder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string n = fd.cFileName;
                // Following "." would enter the same folder again without end, and ".." would
                // climb out of it.
                if (n == "." || n == "..") continue;
                const std::string p = folder + n;
                // DeleteFile refuses a read-only file, and the read-only test leaves one behind.
                SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeAll(p + "\\");
                else DeleteFileA(p.c_str());
            } while (FindNextFileA(h, &fd));
            // The search handle is closed before the folder is removed, because an open search can
            // keep the folder in use.
            FindClose(h);
        }
        RemoveDirectoryA(folder.c_str());
    }
    // Pages 2 and 3 (indexes 1, 2), each with a rectangle unless told not.
    void addPages(bool objOn2 = true, bool objOn3 = true)
    {
        GmHandle form = wsGetForm(view);
        const bool on[2] = {objOn2, objOn3};
        for (int i = 0; i < 2; ++i) {
            GmHandle page = pgNewRecord(nullptr);
            setSize(page, 1440, 1440);
            // A page left without a first object is the empty page that the export refuses.
            if (on[i]) pgSetFirstObj(page, boxObj(kObtRectangle, 720, 720, 720, 720, 0, kFillSolid));
            // A fatal assertion in a helper leaves just the helper, so the test that called
            // addPages still runs on after a failure here.
            ASSERT_GE(frmAddPage(form, page), 0);
        }
    }
};

TEST(XptFormats, ExtensionsAndCodes)
{
    struct Case { const char* ext; int16_t code; };
    // Case is ignored and one leading dot is skipped: ".JPG" gives 2, while "..bmp" still starts
    // with a dot after the first is taken and gives 0. "tiff" is not accepted as another spelling
    // of "tif".
    const Case cases[] = {{"bmp", 1}, {".JPG", 2}, {"Pcx", 3}, {".tif", 4}, {"tiff", 0}, {"png", 0},
                          {"..bmp", 0}, {"", 0}, {nullptr, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.code, xptFormatOfExt(c.ext)) << (c.ext ? c.ext : "null");
    EXPECT_STREQ("bmp", xptExtOfFormat(1));
    EXPECT_STREQ("jpg", xptExtOfFormat(2));
    EXPECT_STREQ("pcx", xptExtOfFormat(3));
    EXPECT_STREQ("tif", xptExtOfFormat(4));
    // The codes run from 1 to 4, and the values on either side give null, not an empty string.
    EXPECT_EQ(nullptr, xptExtOfFormat(0));
    EXPECT_EQ(nullptr, xptExtOfFormat(5));
}

TEST(XptPageNames, FlagsBuildTheNameInOrder)
{
    struct Case { uint16_t flags; int16_t index; const char* ext; const char* path; };
    // Flags 0x03 together put the form's name and an underscore in front, 0x14 a "p" and the page
    // number from one, 0x08 the index from zero. With 0x1F and index 1 the index falls between the
    // "p" and the number: "form.qz_", "p", "1", "2" make "form.qz_p12". No flags leave just the
    // extension.
    const Case cases[] = {
        {0x14, 0, "bmp", "c:\\out\\p1.bmp"},
        {0x14, 2, "bmp", "c:\\out\\p3.bmp"},
        {0x08, 0, "tif", "c:\\out\\0.tif"},
        {0x0B, 4, "jpg", "c:\\out\\form.qz_4.jpg"},
        {0x1F, 1, "pcx", "c:\\out\\form.qz_p12.pcx"},
        {0x00, 7, "bmp", "c:\\out\\.bmp"},
    };
    for (const Case& c : cases) {
        char out[MAX_PATH];
        xptMakePageName(out, "c:\\out", "form.qz", c.ext, c.index, c.flags);
        EXPECT_STREQ(c.path, out) << c.flags;
    }
}

TEST_F(Export, AskFileTakesTheFilterEntryAndAddsItsExtension)
{
    struct Case { const char* typed; DWORD entry; const char* path; int16_t format; };
    // The chosen entry decides the format, and its extension is added when none was typed:
    // "shot.bmp" with entry 4 keeps its name but gets format 4. The dot in the folder "x.d" does
    // not count as an extension, so ".jpg" is still added there.
    const Case cases[] = {
        {"c:\\x\\shot", 4, "c:\\x\\shot.tif", 4},
        {"c:\\x\\shot.bmp", 4, "c:\\x\\shot.bmp", 4},
        {"c:\\x.d\\shot", 2, "c:\\x.d\\shot.jpg", 2},
        {"c:\\x\\shot", 3, "c:\\x\\shot.pcx", 3},
    };
    for (const Case& c : cases) {
        // Assigned in place, so g_save goes on pointing at the same object while the notes of the
        // case before are wiped.
        save = SaveAnswer();
        save.name = c.typed;
        save.filterIndex = c.entry;
        // The remembered path is there to show that it is not offered: the dialog must start with
        // an empty name and no folder. The incoming format 3, however, does select the entry shown
        // first.
        char path[MAX_PATH] = "c:\\remembered\\old.bmp";
        int16_t format = 3;
        ASSERT_EQ(1, xptAskFile(view, path, &format));
        EXPECT_STREQ(c.path, path);
        EXPECT_EQ(c.format, format);
        EXPECT_EQ("Get Export File Name", save.title);
        EXPECT_EQ(3u, save.givenIndex);
        EXPECT_EQ("", save.startName);
        EXPECT_FALSE(save.initialDir);
        EXPECT_EQ(static_cast<DWORD>(OFN_PATHMUSTEXIST | OFN_HIDEREADONLY), save.flags);
    }
    // An empty name makes the runner cancel, and then neither the path nor the format may change.
    save = SaveAnswer();
    char path[MAX_PATH] = "kept";
    int16_t format = 2;
    EXPECT_EQ(0, xptAskFile(view, path, &format));
    EXPECT_STREQ("kept", path);
    EXPECT_EQ(2, format);
}

TEST_F(Export, SelectedBitmapWritesItsOwnPixels)
{
    GmHandle dib = fixtureDib();
    GmHandle bmp = bmpObjFromDibHandle(dib, PagePoint{0, 0}, 1);
    gmFree(dib);
    ASSERT_NE(nullptr, bmp);
    const std::string path = dir + "obj.bmp";
    EXPECT_EQ(1, xptSaveObj(view, bmp, path.c_str(), kXptBmp, true));
    EXPECT_EQ(0u, rec.count());
    const FileInfo info = wicInfo(path);
    EXPECT_EQ("bmp", info.format);
    // The file takes the bitmap's own size of 6 by 4 pixels, not one worked out from the page's
    // resolution.
    EXPECT_EQ(6u, info.width);
    EXPECT_EQ(4u, info.height);
    GmHandle back = imgLoadFileDib(nullptr, path.c_str());
    ASSERT_NE(nullptr, back);
    // BMP loses nothing, so each pixel must come back exactly.
    for (int y = 0; y < kFixH; ++y)
        for (int x = 0; x < kFixW; ++x) EXPECT_EQ(fixtureColour(x, y), dibPixel(back, x, y)) << x << "," << y;
    gmFree(back);
    obFreeTree(bmp);
}

TEST_F(Export, LetterPageAtScreenResolution)
{
    setSize(wsGetCurPage(view), 12240, 15840);
    addRect("r", 1440, 1440, 1440, 720, 0x0000FF);
    const std::string path = dir + "page.bmp";
    EXPECT_EQ(1, xptSavePage(view, 0, path.c_str(), kXptBmp, false, true));
    const FileInfo info = wicInfo(path);
    EXPECT_EQ("bmp", info.format);
    // 12240 units at 15 to the pixel give 816, and 15840 give 1056.
    EXPECT_EQ(816u, info.width);
    EXPECT_EQ(1056u, info.height);
    GmHandle back = imgLoadFileDib(nullptr, path.c_str());
    ASSERT_NE(nullptr, back);
    // The rectangle starts at 1440 / 15 = 96 pixels, so this is its first corner. The fill was
    // given as 0x0000FF with red in the low byte, while dibPixel returns red in the high byte.
    EXPECT_EQ(0xFF0000u, dibPixel(back, 96, 96));    // the rectangle's red fill
    EXPECT_EQ(0xFFFFFFu, dibPixel(back, 400, 600));  // the white sheet
    gmFree(back);
}

TEST_F(Export, EmptyPageIsReportedAndNothingWritten)
{
    const std::string path = dir + "empty.bmp";
    EXPECT_EQ(0, xptSavePage(view, 0, path.c_str(), kXptBmp, false, true));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("No object in the page to export", rec.last().text);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(nullptr, xptPageToDib(view, wsGetCurPage(view), 0));
    rec.clear();
    // The last argument turns the message off; the result is still 0.
    EXPECT_EQ(0, xptSavePage(view, 0, path.c_str(), kXptBmp, false, false));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(Export, GeneralExportWritesTheFormatOfTheEntry)
{
    addRect("r", 1440, 720, 1440, 720, 0x00FF00);
    struct Case { const char* typed; DWORD entry; const char* file; const char* format; };
    // The second case writes a TIFF under a .bmp name, because the entry decides the contents
    // while a typed extension is kept. The format expected here is the one read from the contents.
    const Case cases[] = {{"shot", 4, "shot.tif", "tif"}, {"shot.bmp", 4, "shot.bmp", "tif"},
                          {"plain", 1, "plain.bmp", "bmp"}, {"photo", 2, "photo.jpg", "jpg"}};
    for (const Case& c : cases) {
        save = SaveAnswer();
        save.name = dir + c.typed;
        save.filterIndex = c.entry;
        EXPECT_EQ(1, xptCmdGeneral(view, nullptr)) << c.typed;
        const FileInfo info = wicInfo(dir + c.file);
        EXPECT_EQ(c.format, info.format) << c.typed;
        EXPECT_EQ(192u, info.width);
        EXPECT_EQ(96u, info.height);
        char last[MAX_PATH];
        xptGetLastPath(last);
        // A finished export leaves its full path, with the added extension, and its format as the
        // remembered ones.
        EXPECT_EQ(dir + c.file, last);
        EXPECT_EQ(static_cast<int16_t>(c.entry), xptGetFormat());
    }
    EXPECT_EQ(0u, rec.count());
    // Of the four cases just "photo" is a JPEG, so the options are asked once.
    EXPECT_EQ(1, g_jpegAsks);
}

TEST_F(Export, CancelledJpegOptionsWriteNothingAndReportNothing)
{
    addRect("r", 1440, 720);
    g_jpegCancelAt = 1;
    save.name = dir + "cancel";
    save.filterIndex = 2;
    EXPECT_EQ(0, xptCmdGeneral(view, nullptr));
    EXPECT_FALSE(exists(dir + "cancel.jpg"));
    EXPECT_EQ(0u, rec.count());
    char last[MAX_PATH];
    // SetUp cleared the last path, and a cancelled export must not fill it.
    EXPECT_EQ(0u, xptGetLastPath(last));
    // The cancel is set for ask number 1, so the count goes back to 0 before each further call to
    // make its ask the first again.
    g_jpegAsks = 0;
    // The menu command returned 0 for the cancel, but these two functions hand back kImgCancelled
    // itself, so a caller can tell a cancel from a failure that was reported.
    EXPECT_EQ(kImgCancelled, xptSavePage(view, 0, (dir + "p.jpg").c_str(), kXptJpg, false, true));
    g_jpegAsks = 0;
    EXPECT_EQ(kImgCancelled, xptSaveObj(view, wsGetFirstObj(view), (dir + "o.jpg").c_str(), kXptJpg, true));
    EXPECT_FALSE(exists(dir + "p.jpg"));
    EXPECT_FALSE(exists(dir + "o.jpg"));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(Export, ReadOnlyTargetShowsItsBoxOnly)
{
    addRect("r", 1440, 720);
    const std::string path = dir + "locked.bmp";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, "keep", 4, &n, nullptr);
    CloseHandle(h);
    // The attribute is set after the contents are written, since a read-only file could no longer
    // be opened for writing.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // Skipping the overwrite question does not get past the read-only check. Without the skip
    // there is still a single box, so the question is not asked about a file that cannot be
    // written.
    for (bool skip : {false, true}) {
        rec.clear();
        EXPECT_EQ(0, xptSavePage(view, 0, path.c_str(), kXptBmp, skip, true));
        ASSERT_EQ(1u, rec.count());
        EXPECT_NE(std::string::npos, rec.last().text.find("is read-only.  Can not write to it.")) << rec.last().text;
        EXPECT_EQ("keep", fileText(path));
    }
    rec.clear();
    EXPECT_EQ(0, xptSaveObj(view, wsGetFirstObj(view), path.c_str(), kXptBmp, true));
    EXPECT_EQ(1u, rec.count());
    EXPECT_EQ("keep", fileText(path));
}

TEST_F(Export, OverwriteQuestionCancelKeepsTheFile)
{
    addRect("r", 1440, 720);
    const std::string path = dir + "old.bmp";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, "old!", 4, &n, nullptr);
    CloseHandle(h);
    // Queued for the overwrite question, which the next call raises because the file exists.
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, xptSavePage(view, 0, path.c_str(), kXptBmp, false, true));
    EXPECT_EQ(1u, rec.count());
    EXPECT_EQ("old!", fileText(path));
    rec.clear();
    // With the fifth argument true the question is left out and the file is replaced at once.
    EXPECT_EQ(1, xptSavePage(view, 0, path.c_str(), kXptBmp, true, true));
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ("bmp", wicInfo(path).format);
}

TEST_F(Export, JpegWithoutPictureFails)
{
    // A missing picture is reported as a failure, unlike cancelled JPEG options, which end without
    // a box.
    EXPECT_EQ(0, xptCmdJpeg(view, nullptr));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Export to JPEG file failed.", rec.last().text);
}

TEST_F(Export, PagesAreNumberedIntoANewFolder)
{
    addRect("r", 1440, 720);
    addPages();
    // Neither "made" nor "deeper" exists yet, so the export has to create both levels.
    const std::string folder = dir + "made\\deeper";
    // A null list with a count of 0 stands for all the pages, and format 0 leaves the choice to
    // the extension. The result is the number of pages written.
    EXPECT_EQ(3, xptSavePages(view, nullptr, 0, folder.c_str(), 0x14, "bmp", 0, true));
    EXPECT_EQ(0u, rec.count());
    const char* names[] = {"p1.bmp", "p2.bmp", "p3.bmp"};
    // The first page is 2880 units wide and the added ones 1440, which at 15 units to the pixel
    // gives 192 and 96.
    const UINT widths[] = {192, 96, 96};
    for (int i = 0; i < 3; ++i) {
        const FileInfo info = wicInfo(folder + "\\" + names[i]);
        EXPECT_EQ("bmp", info.format) << names[i];
        EXPECT_EQ(widths[i], info.width) << names[i];
        EXPECT_EQ(96u, info.height) << names[i];
    }
}

TEST_F(Export, PageListFormatAndExtension)
{
    addRect("r", 1440, 720);
    addPages();
    // Holds page indexes counted from zero. The export does not take the list over: three calls
    // use it and the test frees it at the end.
    GmHandle list = gmReAlloc(nullptr, 2 * sizeof(int16_t));
    {
        GmLock<int16_t> p(list);
        p.get()[0] = 2;
        p.get()[1] = 0;
    }
    // An extension of more than three characters gives way to the format's.
    EXPECT_EQ(2, xptSavePages(view, list, 2, dir.c_str(), 0x08, "tiff", kXptTif, true));
    // Flag 0x08 names each file by its page index, so the list 2, 0 gives "2.tif" and "0.tif", and
    // page 1, which is not listed, gets no file.
    EXPECT_EQ("tif", wicInfo(dir + "2.tif").format);
    EXPECT_EQ("tif", wicInfo(dir + "0.tif").format);
    EXPECT_FALSE(exists(dir + "1.tif"));
    // Neither an extension nor a format: nothing.
    EXPECT_EQ(0, xptSavePages(view, list, 2, dir.c_str(), 0x08, nullptr, 0, true));
    // "png" is short enough to be kept as an extension but has no format code, and format 0
    // supplies none either, so nothing is written and no box appears.
    EXPECT_EQ(0, xptSavePages(view, list, 2, dir.c_str(), 0x08, "png", 0, true));
    EXPECT_EQ(0u, rec.count());
    gmFree(list);
}

TEST_F(Export, FailingPageAsksToGoOnUnlessItIsTheLast)
{
    addRect("r", 1440, 720);
    // The middle page is left empty, so the failure comes while a page is still to follow.
    addPages(false, true);
    // No answer is queued, and the recorder's own reply lets the export go on, so pages 1 and 3
    // are counted.
    EXPECT_EQ(2, xptSavePages(view, nullptr, 0, dir.c_str(), 0x14, "bmp", 0, true));
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ("No object in the page to export", rec.boxes()[0].text);
    EXPECT_EQ("There are more pages to export.  OK to continue?", rec.boxes()[1].text);
    EXPECT_TRUE(exists(dir + "p3.bmp"));
    // Cancel at the question stops there.
    removeAll(dir);
    // removeAll took the folder itself away too, so it is made again for the second run.
    CreateDirectoryA(dir.c_str(), nullptr);
    rec.clear();
    // Answers are used in the order of the boxes: OK goes to the report about the empty page, the
    // cancel to the question whether to continue.
    rec.answer(IDOK);
    rec.answer(IDCANCEL);
    EXPECT_EQ(1, xptSavePages(view, nullptr, 0, dir.c_str(), 0x14, "bmp", 0, true));
    EXPECT_FALSE(exists(dir + "p3.bmp"));
}

TEST_F(Export, FailingLastPageAsksNothing)
{
    addRect("r", 1440, 720);
    addPages(true, false);
    // The empty page is the third of three, so after its report there is nothing left to ask
    // about.
    EXPECT_EQ(2, xptSavePages(view, nullptr, 0, dir.c_str(), 0x14, "bmp", 0, true));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("No object in the page to export", rec.last().text);
}

TEST_F(Export, JpegPagesAskTheOptionsEachAndACancelIsNotCounted)
{
    addRect("r", 1440, 720);
    addPages();
    // The options are asked once for each page, so the second ask belongs to page 2.
    g_jpegCancelAt = 2;
    // With a null extension the format supplies "jpg". The cancelled page is left out of the
    // count, but the export goes on to page 3 without a question, so there are three asks and two
    // files.
    EXPECT_EQ(2, xptSavePages(view, nullptr, 0, dir.c_str(), 0x14, nullptr, kXptJpg, true));
    EXPECT_EQ(3, g_jpegAsks);
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ("jpg", wicInfo(dir + "p1.jpg").format);
    EXPECT_FALSE(exists(dir + "p2.jpg"));
    EXPECT_EQ("jpg", wicInfo(dir + "p3.jpg").format);
}

TEST_F(Export, FolderThatCannotBeMadeIsReportedOnce)
{
    addRect("r", 1440, 720);
    addPages();
    // A file stands where the folder should be.
    const std::string blocker = dir + "file";
    // Leaves an empty, closed file, and no folder can be made beneath a file.
    CloseHandle(CreateFileA(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    EXPECT_EQ(0, xptSavePages(view, nullptr, 0, (blocker + "\\sub").c_str(), 0x14, "bmp", 0, true));
    // Three pages were to be written but one box appears, so the export gives up at the folder and
    // does not report it for each page.
    ASSERT_EQ(1u, rec.count());
    EXPECT_NE(std::string::npos, rec.last().text.find("Can not create the folder")) << rec.last().text;
}

TEST_F(Export, OnlyAPageThisExportLoadedIsUnloaded)
{
    addRect("r", 1440, 720);
    addPages();
    GmHandle ws = wsGetState(view);
    GmHandle dir0 = frmGetPgd(wsGetForm(view));
    // Both pages kept in their temporary files; page 2 then let go.
    for (int i = 1; i <= 2; ++i) ASSERT_TRUE(frmStorePage(ws, pgdGetPage(dir0, i), i));
    // Index 1 is dropped from memory after it was stored, so exporting it has to load it again,
    // while index 2 stays loaded for comparison.
    ASSERT_EQ(1, frmUnloadPage(ws, 1));
    ASSERT_EQ(nullptr, pgdGetPage(frmGetPgd(wsGetForm(view)), 1));
    GmHandle kept = pgdGetPage(frmGetPgd(wsGetForm(view)), 2);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(1, xptSavePage(view, 1, (dir + "two.bmp").c_str(), kXptBmp, false, true));
    EXPECT_EQ(1, xptSavePage(view, 2, (dir + "three.bmp").c_str(), kXptBmp, false, true));
    // The page loaded just for its export is gone again, while the one that was in memory before
    // keeps the same handle.
    EXPECT_EQ(nullptr, pgdGetPage(frmGetPgd(wsGetForm(view)), 1));
    EXPECT_EQ(kept, pgdGetPage(frmGetPgd(wsGetForm(view)), 2));
    EXPECT_EQ("bmp", wicInfo(dir + "two.bmp").format);
    // A width of 96 shows that the page came back from its temporary file with its 1440 units.
    EXPECT_EQ(96u, wicInfo(dir + "two.bmp").width);
}

}  // namespace
