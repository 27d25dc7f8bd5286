// "Save to JPEG" driven as a real window: the preview file and its size, the
// level check, saving with and without overwriting, and the temporary file
// gone when the dialog closes.
#include <gtest/gtest.h>
#include <string>
#include "graphics/imglayer.h"
#include "graphics/jpgopt.h"
#include "graphics/jpgsave.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

// The dialog's "~" files in the temporary folder.
int saveTempFiles()
{
    char dir[MAX_PATH];
    // GetTempPathA looks at TMP first, so the search follows the folder that the fixture has set.
    GetTempPathA(MAX_PATH, dir);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((std::string(dir) + "~*").c_str(), &fd);
    // An empty folder yields INVALID_HANDLE_VALUE, which must not reach FindClose.
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do ++n; while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
}

// Each test process gets a temporary folder of its own, so the "~" files
// of the tests running beside it never count.
struct JpgSave : testing::Test {
    // Records the message boxes and answers them, so that none waits for a user.
    MsgRecorder rec;
    ImgBitmapDesc pic;
    std::string folder, target;
    char oldTmp[MAX_PATH] = "";
    void SetUp() override
    {
        jpgSetRemembered(10, 50);
        // No other handle to the block is kept, so imgDescFree in TearDown is what releases the
        // picture. The dialog must therefore leave pic intact.
        ASSERT_EQ(kImgOk, imgDibToDesc(&pic, fixtureDib()));
        folder = tempDir() + "jpg" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        GetEnvironmentVariableA("TMP", oldTmp, MAX_PATH);
        SetEnvironmentVariableA("TMP", folder.c_str());
        target = folder + "saved.jpg";
        // A file left by an earlier run with the same process id would bring up the overwrite
        // question and upset the box counts.
        DeleteFileA(target.c_str());
    }
    void TearDown() override
    {
        imgDescFree(&pic);
        DeleteFileA(target.c_str());
        SetEnvironmentVariableA("TMP", oldTmp[0] ? oldTmp : nullptr);
        RemoveDirectoryA(folder.c_str());
    }
};

TEST(JpgFormatSize, ThousandsAreSeparated)
{
    struct Case { uint32_t n; const char* text; };
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
                          {4294967295u, "4,294,967,295"}};
    for (const Case& c : cases) {
        // The longest result, "4,294,967,295", takes 13 characters and the closing zero, so 16
        // bytes are enough for the full range of uint32_t.
        char out[16];
        jpgFormatSize(c.n, out);
        EXPECT_STREQ(c.text, out);
    }
}

// The order of steps matters: viewing is refused while no preview exists, level 0 is refused
// without writing, level 50 writes the file, and the last step counts the files before Cancel
// removes it.
TEST_F(JpgSave, PreviewWritesTheResultAndShowsItsSize)
{
    const int before = saveTempFiles();
    int during = -1;
    DialogDriver d({
        DlgStep().press(kJpgIdMaxView),
        DlgStep().set(kJpgIdLevel, "0").press(kJpgIdPreview),
        DlgStep().set(kJpgIdLevel, "50").press(kJpgIdPreview),
        DlgStep().run([&](HWND) { during = saveTempFiles(); }).press(IDCANCEL),
    });
    EXPECT_EQ(0, jpgSaveDlg(nullptr, &pic, nullptr));
    ASSERT_EQ(4u, d.stepsRun());
    EXPECT_EQ("Save to JPEG", d.seen(0).before.caption);
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ("Please click the Preview button first before viewing it in maximum size.", rec.boxes()[0].text);
    EXPECT_EQ("Must enter a range between 1 and 100 for the compression level.", rec.boxes()[1].text);
    EXPECT_EQ("", d.seen(1).after.text(kJpgIdResultSize));
    const std::string size = d.seen(2).after.text(kJpgIdResultSize);
    ASSERT_FALSE(size.empty());
    // atoi stops at a thousands comma, so the comparison counts on a size below 1,000 for this
    // small picture.
    EXPECT_GT(atoi(size.c_str()), 100);   // a 6 x 4 JPEG has its headers at least
    EXPECT_EQ(before + 1, during);
    EXPECT_EQ(before, saveTempFiles());
    // Previewing must write the "~" file alone and leave the target untouched.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
}

// The first OK has no file name and is refused, the second saves. The dialog then needs a Cancel
// to end, which is why the result is 0 although a file was written.
TEST_F(JpgSave, SaveNowWritesTheTargetAndKeepsTheDialogOpen)
{
    char name[260] = "";
    DialogDriver d({
        DlgStep().press(IDOK),
        DlgStep().set(kJpgIdTarget, target).select(kJpgIdFormat, 1).set(kJpgIdLevel, "80").press(IDOK),
        DlgStep().press(IDCANCEL),
    });
    EXPECT_EQ(0, jpgSaveDlg(nullptr, &pic, name));
    ASSERT_EQ(3u, d.stepsRun());
    EXPECT_TRUE(d.seen(1).after.open);
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ("You must specify a file name to save to, or select Cancel to end without saving.",
              rec.boxes()[0].text);
    EXPECT_EQ("JPEG file saved", rec.boxes()[1].text);
    // The target typed into the dialog is copied back into the caller's buffer even though the
    // dialog ends with Cancel.
    EXPECT_EQ(target, name);
    ImgBitmapDesc back;
    ASSERT_EQ(kImgOk, imgLoadFile(target.c_str(), &back));
    EXPECT_EQ(6, back.width);
    EXPECT_EQ(4, back.height);
    imgDescFree(&back);
    int16_t f = 0, l = 0;
    jpgGetRemembered(&f, &l);
    // List index 1 is remembered as format 23, not as the index.
    EXPECT_EQ(23, f);
    EXPECT_EQ(80, l);
}

TEST_F(JpgSave, ACancelledOverwriteLeavesTheFileAlone)
{
    const Bytes old = {1, 2, 3, 4};
    putFile(target, old);
    // Answers the overwrite question, which comes up because putFile has already created the
    // target.
    rec.answer(IDCANCEL);
    char name[260];
    strcpy(name, target.c_str());
    DialogDriver d({DlgStep().press(IDOK), DlgStep().press(IDCANCEL)});
    EXPECT_EQ(0, jpgSaveDlg(nullptr, &pic, name));
    ASSERT_EQ(2u, d.stepsRun());
    EXPECT_EQ(target, d.seen(0).before.text(kJpgIdTarget));
    ASSERT_EQ(1u, rec.count());
    // A position of 0 means that the text begins with this prefix, so the box is the question
    // about the existing file and not the "saved" message.
    EXPECT_EQ(0u, rec.last().text.find("File: \r\n"));
    EXPECT_EQ(old, fileBytes(target));
}

TEST_F(JpgSave, TheLayerHandsACopyOfTheBlockToTheDialog)
{
    // Created before the first allocation so that the final delta covers the block, the dialog's
    // copy and whatever the dialog allocates.
    LeakCheck leaks;
    GmHandle dib = fixtureDib();
    char name[260];
    strcpy(name, target.c_str());
    {
        DialogDriver d({DlgStep().press(IDOK), DlgStep().press(IDCANCEL)});
        EXPECT_EQ(0, imgSaveJpegDlg(nullptr, dib, name));
        EXPECT_EQ(2u, d.stepsRun());
    }
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
    EXPECT_EQ(0u, dibPixel(dib, 0, 0) >> 24);   // the caller's block is still whole
    gmFree(dib);
    // Without a block the call answers 0 at once. No driver is active here, so a dialog that did
    // open would have nobody to close it.
    EXPECT_EQ(0, imgSaveJpegDlg(nullptr, nullptr, name));
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
