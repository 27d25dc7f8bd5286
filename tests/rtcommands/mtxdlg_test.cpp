// The text-merge dialogs: refused while a form is open, the set-up fields
// filled from a configuration, numbers and the form name checked before
// anything is written or opened, saving, and the batch-file choice.
#include <gtest/gtest.h>
#include <string>
#include "foundation/mwrec.h"
#include "rtcommands/mtxconf.h"
#include "rtcommands/mtxdlg.h"
#include "rtcommands/mtxmerge.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
LRESULT CALLBACK plainFrame(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

// The busy callback gets no pointer to the test, so the log is static. It outlives each test and
// has to be cleared in SetUp.
std::vector<std::string>& busyLog()
{
    static std::vector<std::string> l;
    return l;
}
void recordBusy(HWND, bool busy) { busyLog().push_back(busy ? "busy" : "normal"); }

// Builds a real frame with an MDI client, since the dialogs look there for open forms before they
// show themselves.
struct MergeDialogs : testing::Test {
    HWND frame = nullptr;
    HWND client = nullptr;
    MsgRecorder boxes;
    std::string dir;
    void SetUp() override
    {
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = plainFrame;
        // The extra bytes are room for what the frame functions store in the window, so the class
        // must ask for them before the frame is created.
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = inst;
        wc.lpszClassName = "MtxTestFrame";
        // The class is never unregistered. From the second test on this call fails and the frame
        // is made from the class already there, so the result is not checked.
        RegisterClassA(&wc);
        frame = CreateWindowA("MtxTestFrame", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                              nullptr, inst, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 frame, nullptr, inst, &ccs);
        mwCreateFrameInfo(frame);
        mwSetMDIClient(frame, client);
        MtxHost h = {};
        h.setBusy = recordBusy;
        mtxSetHost(&h);
        busyLog().clear();
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "mtxdlg\\";
        // Fails when the folder is left from an earlier run, which does no harm.
        CreateDirectoryA(dir.c_str(), nullptr);
    }
    void TearDown() override
    {
        // Closes a dialog that a failed ASSERT left open, while the frame and its information
        // still exist.
        if (HWND d = mtxGetDlg()) SendMessageA(d, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
        mtxSetHost(nullptr);
        mwFreeFrameInfo(frame);
        DestroyWindow(frame);
    }
    void press(int id) { SendMessageA(mtxGetDlg(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::string text(int id)
    {
        char t[300] = "";
        GetDlgItemTextA(mtxGetDlg(), id, t, sizeof t);
        return t;
    }
};
}  // namespace

TEST_F(MergeDialogs, RefusedWhileAFormIsOpen)
{
    // Any child window of the MDI client will do as an open form here; a plain STATIC is enough to
    // be refused.
    HWND doc = CreateWindowA("STATIC", "doc", WS_CHILD, 0, 0, 10, 10, client, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (bool setup : {true, false}) {
        boxes.clear();
        EXPECT_FALSE(setup ? mtxShowSetupDlg(frame) : mtxShowRunDlg(frame));
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ("Please close all the opened forms first, then reselect the command to setup text merge.",
                  boxes.last().text);
        EXPECT_EQ(nullptr, mtxGetDlg());
    }
    DestroyWindow(doc);
    ASSERT_TRUE(mtxShowRunDlg(frame));
    char caption[64] = "";
    GetWindowTextA(mtxGetDlg(), caption, sizeof caption);
    EXPECT_STREQ("Merge Text", caption);
    press(2);
    EXPECT_EQ(nullptr, mtxGetDlg());
    // One pair only: the two refused attempts never switched to busy, and closing the dialog
    // brought the normal state back.
    EXPECT_EQ((std::vector<std::string>{"busy", "normal"}), busyLog());
}

TEST_F(MergeDialogs, SetUpFieldsFromAConfiguration)
{
    const std::string path = dir + "letters.mcf";
    GmHandle c = mtxNewConf();
    // Setting a text returns the handle to go on with, so the result must be taken over each time;
    // the old value must not be used after the call.
    c = mtxSetText(c, kMtxDataFile, "letters.txt");
    c = mtxSetText(c, kMtxSourceFolder, "C:\\data");
    c = mtxSetText(c, kMtxBreakText, "----");
    {
        GmLock<MtxConf> p(c);
        // Positions are held in 1440ths of an inch: 1440, 720 and 12240 must appear in the fields
        // as 1.00, 0.50 and 8.50.
        p->left = 1440;
        p->top = 720;
        p->width = 12240;
        p->breakOption = kMtxBreakLineStart;
    }
    ASSERT_EQ(1, mtxWriteConf(path.c_str(), c));
    gmFree(c);
    ASSERT_TRUE(mtxShowSetupDlg(frame));
    HWND dlg = mtxGetDlg();
    char caption[64] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STREQ("Configure Text-Merge Environment", caption);
    EXPECT_EQ(3, SendDlgItemMessageA(dlg, kMtxIdBreakOption, CB_GETCOUNT, 0, 0));
    ASSERT_TRUE(mtxDlgOpenConf(dlg, path.c_str()));
    EXPECT_EQ(path, text(kMtxIdConfPath));
    // No form name was put into the configuration. The field stays empty and opening the file
    // raises no message about it.
    EXPECT_EQ("", text(kMtxIdForm));
    EXPECT_EQ("letters.txt", text(kMtxIdData));
    EXPECT_EQ("C:\\data", text(kMtxIdPath));
    EXPECT_EQ("----", text(kMtxIdBreakText));
    // The numbers are shown with two decimals and two blanks after them, and the comparison
    // includes the blanks.
    EXPECT_EQ("1.00  ", text(kMtxIdLeft));
    EXPECT_EQ("0.50  ", text(kMtxIdTop));
    EXPECT_EQ("8.50  ", text(kMtxIdWidth));
    EXPECT_EQ(2, SendDlgItemMessageA(dlg, kMtxIdBreakOption, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(MergeDialogs, NumbersAndTheFormNameAreCheckedBeforeWriting)
{
    const std::string path = dir + "checked.mcf";
    // A file left from an earlier run would spoil the check below that nothing was written.
    DeleteFileA(path.c_str());
    ASSERT_TRUE(mtxShowSetupDlg(frame));
    HWND dlg = mtxGetDlg();
    SetDlgItemTextA(dlg, kMtxIdConfPath, path.c_str());
    SetDlgItemTextA(dlg, kMtxIdForm, "letter.qz");
    SetDlgItemTextA(dlg, kMtxIdLeft, "1");
    SetDlgItemTextA(dlg, kMtxIdTop, "0.5");
    // A comma is not taken as a decimal point, so this width is refused while the other two
    // numbers are good.
    SetDlgItemTextA(dlg, kMtxIdWidth, "8,5");
    press(kMtxIdSave);
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("Please use number.", boxes.boxes()[0].text);
    EXPECT_EQ("Error saving the configuration file", boxes.boxes()[1].text);
    // Both start at 9, so a call that filled in nothing would show. The selection 0 to 3 covers
    // all of "8,5", ready to be typed over.
    DWORD from = 9, to = 9;
    SendDlgItemMessageA(dlg, kMtxIdWidth, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(0u, from);
    EXPECT_EQ(3u, to);
    // This value means that the file has no attributes to give, as it does not exist.
    EXPECT_EQ(0xFFFFFFFFu, GetFileAttributesA(path.c_str()));
    boxes.clear();
    SetDlgItemTextA(dlg, kMtxIdWidth, "8.5");
    SetDlgItemTextA(dlg, kMtxIdForm, "");
    press(kMtxIdApply);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Please enter a form file name.", boxes.last().text);
    boxes.clear();
    SetDlgItemTextA(dlg, kMtxIdForm, "letter.qz");
    SetDlgItemTextA(dlg, kMtxIdData, "letters.txt");
    // Entry 1 needs a break text, and none is entered. Saving accepts that without a word; it is
    // Apply that speaks of it further down.
    SendDlgItemMessageA(dlg, kMtxIdBreakOption, CB_SETCURSEL, 1, 0);
    press(kMtxIdSave);
    EXPECT_EQ(0u, boxes.count());
    GmHandle back = mtxReadConf(nullptr, path.c_str());
    ASSERT_NE(nullptr, back);
    {
        GmLock<MtxConf> p(back);
        // Typed inches come back in 1440ths: 8.5 x 1440 = 12240.
        EXPECT_EQ(1440, p->left);
        EXPECT_EQ(720, p->top);
        EXPECT_EQ(12240, p->width);
        EXPECT_EQ(1, p->breakOption);
    }
    std::string s;
    EXPECT_TRUE(mtxGetStr(back, kMtxFormFile, &s));
    EXPECT_EQ("letter.qz", s);
    // The folder field was left empty, and an empty text reads back as not set.
    EXPECT_FALSE(mtxGetStr(back, kMtxSourceFolder, &s));
    gmFree(back);
    // A line match without its text: said on Apply, and the merge goes on
    // (here to the missing form name of the dialog's own window).
    press(kMtxIdApply);
    // Only the first box is fixed, because the merge goes on after it and may put up more.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ("Page Break Text is empty: the whole data file becomes one record.", boxes.boxes()[0].text);
}

TEST_F(MergeDialogs, BatchFileChoiceNeedsAName)
{
    // The buffer is both the starting path and the result, so it has the full MAX_PATH length and
    // not just that of its first text.
    char path[MAX_PATH] = "C:\\merge\\run.xbt";
    {
        // OK with an empty name is refused and the dialog stays open, so the second step answers
        // the same dialog.
        DialogDriver driver({dlgSetPress(100, "", IDOK), dlgSetPress(100, "D:\\jobs\\letters.xbt", IDOK)});
        EXPECT_TRUE(mtxAskBatchFile(frame, path));
        EXPECT_FALSE(driver.overran());
        // What the driver saw "before" is taken with the step's text already in the field but
        // ahead of the button press.
        EXPECT_EQ("D:\\jobs\\letters.xbt", driver.seen(1).before.text(100));
    }
    EXPECT_STREQ("D:\\jobs\\letters.xbt", path);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Please select a batch file.", boxes.last().text);
    {
        DialogDriver cancel({dlgPress(IDCANCEL)});
        // Cancel gives false and leaves the path alone: the next dialog still starts with the one
        // chosen above.
        EXPECT_FALSE(mtxAskBatchFile(frame, path));
    }
    // The dialog starts with the path it was given.
    {
        DialogDriver look({dlgPress(IDCANCEL)});
        mtxAskBatchFile(frame, path);
        EXPECT_EQ("D:\\jobs\\letters.xbt", look.seen(0).before.text(100));
        EXPECT_EQ("Select a Text-Merge Batch File", look.seen(0).before.caption);
    }
}
