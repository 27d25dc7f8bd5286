// Choosing the picture of an image frame: the naming hint, the start of the
// link dialog, a new fitted object, a changed file refitted and the same
// file left alone.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include "foundation/bmp.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "graphics/imgfile.h"
#include "model/objgeom.h"
#include "workspace/imgframe.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/testbmp.h"

namespace {

const char kHint[] = "To use relative expression for the image file name, you must name the file. Want help?";

std::string g_answer;
std::string g_shown;
bool g_cancel;

int g_asked;

// Answers every Image File Link dialog as a user would: the name it shows
// noted, the answer typed, then OK (or Cancel).
DlgStep answerLink()
{
    return DlgStep()
        .run([](HWND dlg) {
            char shown[kFlPathMax] = "";
            GetDlgItemTextA(dlg, 101, shown, kFlPathMax);
            g_shown = shown;
            ++g_asked;
            SetDlgItemTextA(dlg, 101, g_answer.c_str());
            PostMessageA(dlg, WM_COMMAND, g_cancel ? IDCANCEL : IDOK, 0);
        })
        .press(0);
}

std::string imageFileOf(GmHandle h)
{
    char buf[kFlPathMax] = "";
    imgGetFileName(h, buf);
    return buf;
}

struct ImgFrame : testing::Test {
    MsgRecorder rec;
    std::unique_ptr<DialogDriver> links;
    std::string small, wide;
    void SetUp() override
    {
        links.reset(new DialogDriver(std::vector<DlgStep>(8, answerLink())));
        g_cancel = false;
        g_shown.clear();
        // Named per process: the tests run side by side in one folder.
        const std::string pid = std::to_string(GetCurrentProcessId());
        small = writeTestBmp(("frmsmall" + pid + ".bmp").c_str(), 20, 10, 0x808080);
        wide = writeTestBmp(("frmwide" + pid + ".bmp").c_str(), 40, 10, 0x808080);
    }
    void TearDown() override
    {
        links.reset();
        DeleteFileA(small.c_str());
        DeleteFileA(wide.c_str());
    }
};

TEST_F(ImgFrame, WithoutAnObjectANewFittedOneIsMade)
{
    rec.answer(IDNO);
    g_answer = small;
    GmHandle obj = nullptr;
    ASSERT_EQ(1, imgFrameSetFile(nullptr, &obj, nullptr, 1));
    ASSERT_NE(nullptr, obj);
    // The form has no file name: the hint first, answered No.
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ(kHint, rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONQUESTION | MB_YESNO), rec.last().type & (MB_ICONMASK | MB_TYPEMASK));
    EXPECT_EQ("", g_shown);
    EXPECT_EQ(small, imageFileOf(obj));
    PageRect rc;
    obGetRect(obj, &rc);
    EXPECT_EQ(300, rc.right - rc.left);   // 20 x 10 pixels at 96 per inch
    EXPECT_EQ(150, rc.bottom - rc.top);
    gmFree(obj);
}

TEST_F(ImgFrame, SameFileChangesNothingAnotherIsStoredAndRefitted)
{
    g_answer = small;
    GmHandle obj = nullptr;
    ASSERT_EQ(1, imgFrameSetFile(nullptr, &obj, nullptr, 1));
    PageRect before;
    obGetRect(obj, &before);

    // The stored absolute name is shown and the relative choice starts off.
    char name[kFlPathMax];
    EXPECT_EQ(0, imgFramePrepare(nullptr, obj, name));
    EXPECT_EQ(small, name);
    EXPECT_EQ(1, imgFramePrepare(nullptr, nullptr, name));
    EXPECT_STREQ("", name);

    for (const char* same : {small.c_str()}) {
        std::string upper = same;
        for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        g_answer = upper;
        EXPECT_EQ(0, imgFrameSetFile(nullptr, &obj, nullptr, 1));
        EXPECT_EQ(small, imageFileOf(obj));
    }
    g_answer = wide;
    ASSERT_EQ(1, imgFrameSetFile(nullptr, &obj, nullptr, 1));
    EXPECT_EQ(wide, imageFileOf(obj));
    PageRect after;
    obGetRect(obj, &after);
    EXPECT_EQ(600, after.right - after.left);   // refitted at screen resolution
    EXPECT_EQ(150, after.bottom - after.top);
    // Kept about its centre.
    EXPECT_EQ(before.left + before.right, after.left + after.right);

    g_cancel = true;
    EXPECT_EQ(0, imgFrameSetFile(nullptr, &obj, nullptr, 1));
    EXPECT_EQ(wide, imageFileOf(obj));
    gmFree(obj);
}

TEST_F(ImgFrame, AnUnreadableFileMakesNoObject)
{
    std::string text = tempPath(("frmtext" + std::to_string(GetCurrentProcessId()) + ".bmp").c_str());
    FILE* f = fopen(text.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fputs("not a picture", f);
    fclose(f);
    LeakCheck leaks;
    g_answer = text;
    GmHandle obj = nullptr;
    EXPECT_EQ(0, imgFrameApply(nullptr, &obj, text.c_str(), 1));
    EXPECT_EQ(nullptr, obj);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ(0u, rec.last().text.find("Import Error\n"));
    EXPECT_EQ(0, imgFrameApply(nullptr, &obj, "", 1));
    EXPECT_EQ(0, leaks.delta());
    DeleteFileA(text.c_str());
}

} // namespace
