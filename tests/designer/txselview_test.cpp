// The selection of a text edited on a real page view: Cut and Copy of the
// standard tool bar follow it, and its highlight, inverted twice, leaves the
// view's pixels as they were.
#include "tests/designer/dview_util.h"
#include "tests/designer/textsample.h"
#include <vector>
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txeditlife.h"
#include "editor/txsel.h"
#include "foundation/mwrec.h"
#include "model/pg.h"
#include "tests/support/dib32.h"
#include "tests/support/msgrecorder.h"
#include "workspace/bl.h"
#include "workspace/doc.h"
#include "workspace/tooltables.h"
#include "workspace/wspage.h"

namespace {
// The view's client area as it is on the screen.
std::vector<uint32_t> grab(HWND view)
{
    RECT r;
    GetClientRect(view, &r);
    Dib32 dib(r.right, r.bottom);
    HDC dc = GetDC(view);
    BitBlt(dib.dc, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(view, dc);
    // GDI may batch its drawing, so the blit has to be finished before the bits are read directly.
    GdiFlush();
    return std::vector<uint32_t>(dib.bits, dib.bits + r.right * r.bottom);
}

struct TxSelView : DocFrame {
    // The program's frame records, with its standard tool bar.
    HWND previousFrame = nullptr, main = nullptr, bar = nullptr;
    // The previous frame is remembered before it is replaced, for TearDown to put back. The frame
    // data is read into a local record, so the new bar takes effect only when mwPutFrameData
    // writes it back.
    void SetUp() override
    {
        DocFrame::SetUp();
        blRegisterClass(GetModuleHandleA(nullptr));
        main = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 600, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, main);
        previousFrame = mwGetFrame();
        mwSetFrame(main);
        ASSERT_TRUE(mwCreateFrameData(main, kMwToolStdBar));
        FrameData d;
        ASSERT_TRUE(mwGetFrameData(main, &d));
        const RECT row = {0, 0, 600, 30};
        bar = blCreate(main, nullptr, kAreaStdTools, &row, kStyleToolRow, kStdTools, kStdToolsCount, 24, 24, true);
        ASSERT_NE(nullptr, bar);
        d.stdBar = bar;
        mwPutFrameData(main, d);
    }
    // The frame's data is freed and the previous frame set again while the window still exists, so
    // the program's frame is not left naming a destroyed window.
    void TearDown() override
    {
        if (main) mwFreeFrameData(main);
        mwSetFrame(previousFrame);
        DestroyWindow(main);
        DocFrame::TearDown();
    }
    // Gives 1 or 0 for a button found on the bar and -1 if the command is not there or the items
    // cannot be locked, so a missing button does not pass as a disabled one.
    int enabled(int16_t command)
    {
        GmLock<ToolEntry> items(blGetItems(bar));
        for (int i = 0; items && i < blGetCount(bar); ++i)
            if (items.get()[i].command == command) return items.get()[i].enabled != 0;
        return -1;
    }
};
}  // namespace

TEST_F(TxSelView, CutAndCopyFollowTheSelectionAndTheHighlightInvertsBack)
{
    MsgRecorder rec;
    HWND doc = docOpenPath(frame, textSample().c_str());
    ASSERT_NE(nullptr, doc);
    HWND view = docGetView(doc);
    GmHandle text = objNamed(view, "Wrapped");
    ASSERT_NE(nullptr, text);
    ASSERT_EQ(1, txEditObject(view, text, 701, 0, 1));
    SetFocus(view);
    // Pending painting is done now, so that it does not show up as a difference between the grabs.
    UpdateWindow(view);
    ASSERT_NE(nullptr, txGetFirstLine());

    GmHandle first = txGetFirstLine();
    // Offsets 2 to 9 hold text, so both buttons are enabled; 4 to 4 is empty and disables them.
    txSetSel(TxPos{first, 2}, TxPos{first, 9});
    EXPECT_EQ(1, enabled(201));
    EXPECT_EQ(1, enabled(202));
    txSetSel(TxPos{first, 4}, TxPos{first, 4});
    EXPECT_EQ(0, enabled(201));
    EXPECT_EQ(0, enabled(202));

    const std::vector<uint32_t> before = grab(view);
    txSelectAll(view);
    const std::vector<uint32_t> shown = grab(view);
    // Without a visible highlight the comparison after the second inversion would pass for
    // nothing.
    EXPECT_NE(before, shown);
    EXPECT_EQ(1, enabled(201));
    // Only the pixels are inverted back here; the selection is still set until txClearSel, which
    // then disables Copy.
    txInvertSel(view, nullptr);
    EXPECT_EQ(before, grab(view));
    txClearSel();
    EXPECT_EQ(0, enabled(202));
    EXPECT_EQ(0u, rec.count());
    pump();
}
