// The clipboard watch of the design frame: the Paste button follows what
// the active page view could paste, and the message goes on to the next
// viewer of the chain.
#include <gtest/gtest.h>
#include "editing/clipwatch.h"
#include "foundation/mwrec.h"
#include "tests/editing/edclip_util.h"
#include "tests/support/cliplock.h"
#include "tests/support/msgrecorder.h"
#include "workspace/bl.h"

namespace {
int g_passed = 0;
LRESULT CALLBACK nextViewerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Only WM_DRAWCLIPBOARD counts, so the messages Windows sends while the window is created and
    // destroyed leave the tally alone.
    if (msg == WM_DRAWCLIPBOARD) ++g_passed;
    return DefWindowProcA(w, msg, wp, lp);
}

// Opens the clipboard on its own thread until told to let it go.
struct ClipHolder {
    // Both events are manual-reset, so a signal set before the other thread begins to wait is
    // still seen.
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool held = false;
};
DWORD WINAPI holdClipboard(LPVOID p)
{
    ClipHolder* self = static_cast<ClipHolder*>(p);
    // At most 100 tries with 50 ms between them, about five seconds in all, which fits inside the
    // ten seconds the test waits for the opened event.
    for (int i = 0; i < 100 && !self->held; ++i) {
        self->held = OpenClipboard(nullptr) != 0;
        if (!self->held) Sleep(50);
    }
    // Signalled after a failed attempt too, so the waiting test must look at held to learn whether
    // the clipboard was really taken.
    SetEvent(self->opened);
    // The same thread must close the clipboard it opened, so it stays here until released. The
    // time limit lets it end even if the test returned early.
    WaitForSingleObject(self->release, 10000);
    if (self->held) CloseClipboard();
    return 0;
}

struct ClipWatch : EdClipView {
    ClipboardTestLock lock;
    MsgRecorder boxes;
    HWND bar = nullptr, next = nullptr;
    void SetUp() override
    {
        EdClipView::SetUp();
        HINSTANCE inst = GetModuleHandleA(nullptr);
        blRegisterClass(inst);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = nextViewerProc;
        wc.hInstance = inst;
        wc.lpszClassName = "clipwatch_next";
        RegisterClassA(&wc);
        next = CreateWindowA("clipwatch_next", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, inst, nullptr);
        ToolEntry paste = blItemBuild(203, 0, 0x0002, 1, "paste", "Paste", 0);
        RECT r = {0, 0, 24, 24};
        bar = blCreate(frame, nullptr, 1024, &r, 0xC001, &paste, 1, 24, 24, false);
        ASSERT_TRUE(mwCreateFrameData(frame, 0));
        // The frame data is read, changed in one field and written back, so that whatever else
        // mwCreateFrameData put there is kept.
        FrameData d = {};
        mwGetFrameData(frame, &d);
        d.stdBar = bar;
        mwPutFrameData(frame, d);
        mwSetNextViewer(frame, next);
        g_passed = 0;
    }
    void TearDown() override
    {
        // The chain entry is cleared while its window still exists, so the frame never holds the
        // handle of a destroyed viewer. The class can be unregistered only after its window is
        // gone.
        mwSetNextViewer(frame, nullptr);
        mwFreeFrameData(frame);
        DestroyWindow(bar);
        DestroyWindow(next);
        UnregisterClassA("clipwatch_next", GetModuleHandleA(nullptr));
        EdClipView::TearDown();
    }
    int pasteEnabled()
    {
        // Gives -1 when the items cannot be locked, a value that matches neither the 0 nor the 1
        // the tests expect.
        GmLock<ToolEntry> items(blGetItems(bar));
        return items ? items.get()[0].enabled : -1;
    }
    void emptyClipboard()
    {
        ASSERT_TRUE(testOpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    }
};
}  // namespace

TEST_F(ClipWatch, PackedObjectsEnablePasteAnEmptyClipboardGreysItAndTheChainHearsOfIt)
{
    GmHandle r = addRect("box", 2880, 2880);
    ASSERT_TRUE(clipCopyObj(view, r));
    EXPECT_TRUE(clipWatchCanPaste(view));
    // The button starts in the opposite state, so the 1 read below can only come from the watch.
    blEnableCmd(bar, 203, false);
    EXPECT_EQ(0, clipWatchDrawClipboard(frame, WM_DRAWCLIPBOARD, 0, 0));
    EXPECT_EQ(1, pasteEnabled());
    EXPECT_EQ(1, g_passed);

    emptyClipboard();
    EXPECT_FALSE(clipWatchCanPaste(view));
    clipWatchDrawClipboard(frame, WM_DRAWCLIPBOARD, 0, 0);
    EXPECT_EQ(0, pasteEnabled());
    EXPECT_EQ(2, g_passed);
    EXPECT_EQ(0u, boxes.realBoxes());
}

// Another thread holds the clipboard open: the watch says nothing can be
// pasted, and no box asks the user to press OK.
TEST_F(ClipWatch, AClipboardHeldOpenElsewhereGreysPasteWithoutABox)
{
    GmHandle r = addRect("box", 2880, 2880);
    ASSERT_TRUE(clipCopyObj(view, r));
    ClipHolder h;
    HANDLE thread = CreateThread(nullptr, 0, holdClipboard, &h, 0, nullptr);
    ASSERT_TRUE(thread);
    WaitForSingleObject(h.opened, 10000);
    ASSERT_TRUE(h.held);
    blEnableCmd(bar, 203, true);
    EXPECT_FALSE(clipWatchCanPaste(view));
    clipWatchDrawClipboard(frame, WM_DRAWCLIPBOARD, 0, 0);
    EXPECT_EQ(0, pasteEnabled());
    EXPECT_EQ(1, g_passed);
    EXPECT_EQ(0u, boxes.realBoxes());
    SetEvent(h.release);
    // The thread works on h, which lives on this stack frame, so it must have ended before the
    // test returns.
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(h.opened);
    CloseHandle(h.release);
}

TEST_F(ClipWatch, WithoutAPageViewNothingCanBePasted)
{
    EXPECT_FALSE(clipWatchCanPaste(nullptr));
    // No next viewer: nothing is sent anywhere.
    mwSetNextViewer(frame, nullptr);
    clipWatchDrawClipboard(frame, WM_DRAWCLIPBOARD, 0, 0);
    EXPECT_EQ(0, g_passed);
}
