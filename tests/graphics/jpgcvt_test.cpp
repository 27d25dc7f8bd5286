// "Convert and Save to JPEG" driven as a real window: Open fills the source
// sizes, the same file opened again is kept, Preview writes the "~" file,
// Save Now writes the target, the "M" buttons open full-size viewers, and
// Close removes the "~" file.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "graphics/imglayer.h"
#include "graphics/imgviewer.h"
#include "graphics/jpgopt.h"
#include "graphics/jpgsave.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

// Path that the replacement file dialog hands back for an open. A save request gets the same path
// with ".saved" added, so it cannot name the source.
std::string g_openAnswer;
int g_opens = 0;
// Runs in place of the common file dialog once flSetDialogRunner has installed it. Opens and saves
// are both counted, so g_opens also reveals a save prompt that a test did not expect.
BOOL answerCvtOpen(bool save, OPENFILENAMEA* o)
{
    ++g_opens;
    if (save) {
        strcpy(o->lpstrFile, (g_openAnswer + ".saved").c_str());
        return TRUE;
    }
    EXPECT_STREQ("Open an Image File", o->lpstrTitle);
    strcpy(o->lpstrFile, g_openAnswer.c_str());
    return TRUE;
}

// The "~" files of the temporary folder with their sizes.
std::vector<uint32_t> tempFiles(const std::string& folder)
{
    std::vector<uint32_t> sizes;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "~*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return sizes;
    // FindFirstFileA has already filled in the first match, so its size is stored before the next
    // one is asked for.
    do sizes.push_back(fd.nFileSizeLow);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return sizes;
}

// Compares the window class, since captions may differ, and returns TRUE even on a match because
// FALSE would end the enumeration after the first viewer.
BOOL CALLBACK countViewer(HWND w, LPARAM arg)
{
    char cls[32];
    if (GetClassNameA(w, cls, sizeof cls) && strcmp(cls, kIvwClass) == 0) ++*reinterpret_cast<int*>(arg);
    return TRUE;
}
int viewers()
{
    int n = 0;
    // Only top-level windows of this thread are visited, so viewers opened by another test process
    // are not counted.
    EnumThreadWindows(GetCurrentThreadId(), countViewer, reinterpret_cast<LPARAM>(&n));
    return n;
}

// Points TMP at a folder of its own for each test, so that tempFiles sees just the "~" files made
// there, and puts the variable and the dialog runner back afterwards.
struct JpgConvert : testing::Test {
    MsgRecorder rec;
    FlDialogRunFn oldRun = nullptr;
    std::string folder, source, target;
    char oldTmp[MAX_PATH] = "";
    void SetUp() override
    {
        ivwRegisterClass(GetModuleHandleA(nullptr));
        jpgSetRemembered(10, 50);
        folder = tempDir() + "cvt" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        // oldTmp stays empty when TMP is not set. TearDown then passes nullptr, which removes the
        // variable instead of leaving it set to nothing.
        GetEnvironmentVariableA("TMP", oldTmp, MAX_PATH);
        SetEnvironmentVariableA("TMP", folder.c_str());
        source = folder + "source.bmp";
        // Both products stay within a byte: 39 * 6 = 234 and 29 * 8 = 232.
        GmHandle dib = makeDib24(40, 30, [](int x, int y) { return static_cast<uint32_t>(x * 6 << 16 | y * 8); });
        ImgBitmapDesc d;
        ASSERT_EQ(kImgOk, imgDibToDesc(&d, dib));
        ASSERT_EQ(kImgOk, imgSaveFile(source.c_str(), &d, kImgFmtBmp, 0));
        imgDescFree(&d);
        target = folder + "out.jpg";
        g_openAnswer = source;
        g_opens = 0;
        oldRun = flSetDialogRunner(answerCvtOpen);
    }
    void TearDown() override
    {
        flSetDialogRunner(oldRun);
        DeleteFileA(source.c_str());
        DeleteFileA(target.c_str());
        SetEnvironmentVariableA("TMP", oldTmp[0] ? oldTmp : nullptr);
        // RemoveDirectoryA succeeds only on an empty folder, so the files have to be deleted
        // first.
        RemoveDirectoryA(folder.c_str());
    }
};

// Eight steps run inside one modal call of jpgCmdConvert. The lambdas sample the folder and the
// viewers while the dialog is still open, and the checks follow once it has closed.
TEST_F(JpgConvert, OpenPreviewSaveViewAndClose)
{
    const size_t before = tempFiles(folder).size();
    std::vector<uint32_t> afterPreview, afterReopen;
    // Starts at -1 so that a step which never ran cannot pass for a count of zero viewers.
    int views = -1;
    DialogDriver d({
        DlgStep().press(kJpgIdOpen),
        DlgStep().set(kJpgIdLevel, "101").press(kJpgIdPreview),
        DlgStep().set(kJpgIdLevel, "60").press(kJpgIdPreview),
        DlgStep().run([&](HWND) { afterPreview = tempFiles(folder); }).press(kJpgIdOpen),
        DlgStep().run([&](HWND) { afterReopen = tempFiles(folder); }).set(kJpgIdTarget, target).press(IDOK),
        DlgStep().press(kJpgIdViewSource),
        DlgStep().press(kJpgIdMaxView),
        DlgStep().run([&](HWND) { views = viewers(); }).press(IDCANCEL),
    });
    EXPECT_EQ(0, jpgCmdConvert(nullptr, nullptr));
    ASSERT_EQ(8u, d.stepsRun());
    EXPECT_EQ("Convert and Save to JPEG", d.seen(0).before.caption);
    const DlgSnapshot& opened = d.seen(0).after;
    EXPECT_EQ(source, opened.text(kJpgIdSource));
    EXPECT_EQ("3,654", opened.text(kJpgIdSourceSize));   // 54-byte headers + 30 rows of 120 bytes
    EXPECT_EQ("40", opened.text(kJpgIdSourceWidth));
    EXPECT_EQ("30", opened.text(kJpgIdSourceHeight));
    // Level 101: the level box, and no preview written.
    EXPECT_EQ("", d.seen(1).after.text(kJpgIdResultSize));
    // The count is asserted before boxes() is indexed, because a missing box would otherwise be
    // read out of range.
    ASSERT_GE(rec.count(), 1u);
    EXPECT_EQ("Must enter a range between 1 and 100 for the compression level.", rec.boxes()[0].text);
    const std::string size = d.seen(2).after.text(kJpgIdResultSize);
    EXPECT_FALSE(size.empty());
    // Exactly one file more than before: level 101 wrote none and level 60 wrote one.
    ASSERT_EQ(before + 1, afterPreview.size());
    // The same file again: not reloaded, the preview file kept.
    EXPECT_EQ(afterPreview, afterReopen);
    // Opening again blanks the shown result size although the preview file itself stays, while the
    // source width is still shown.
    EXPECT_EQ("", d.seen(3).after.text(kJpgIdResultSize));
    EXPECT_EQ("40", d.seen(3).after.text(kJpgIdSourceWidth));
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ("JPEG file saved", rec.boxes()[1].text);
    // One viewer for the source and one for the result.
    EXPECT_EQ(2, views);
    EXPECT_EQ(0, viewers());   // owned by the dialog, gone with it
    EXPECT_EQ(before, tempFiles(folder).size());
    ImgBitmapDesc back;
    ASSERT_EQ(kImgOk, imgLoadFile(target.c_str(), &back));
    EXPECT_EQ(40, back.width);
    EXPECT_EQ(30, back.height);
    imgDescFree(&back);
    // Two presses of Open and nothing else: Save Now took the typed target without asking for a
    // file name.
    EXPECT_EQ(2, g_opens);
}

TEST_F(JpgConvert, UnreadableSourceLeavesTheSizesEmpty)
{
    const std::string junk = folder + "junk.bmp";
    HANDLE h = CreateFileA(junk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    // The 14 bytes do not begin with the "BM" mark of a bitmap, so the loader has to refuse the
    // file despite its extension.
    WriteFile(h, "junk junk junk", 14, &n, nullptr);
    CloseHandle(h);
    g_openAnswer = junk;
    DialogDriver d({
        DlgStep().press(kJpgIdOpen),
        DlgStep().press(kJpgIdPreview),
        DlgStep().set(kJpgIdTarget, target).press(IDOK),
        DlgStep().press(IDCANCEL),
    });
    EXPECT_EQ(0, jpgCmdConvert(nullptr, nullptr));
    ASSERT_EQ(4u, d.stepsRun());
    EXPECT_EQ("", d.seen(0).after.text(kJpgIdSourceSize));
    EXPECT_EQ("", d.seen(0).after.text(kJpgIdSourceWidth));
    EXPECT_EQ("", d.seen(1).after.text(kJpgIdResultSize));
    // Preview and Save Now without a loaded source do nothing and show no box, so the dialog
    // survives to the fourth step.
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
    DeleteFileA(junk.c_str());
}

}  // namespace
