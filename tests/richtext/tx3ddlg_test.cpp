// The "3-D Text" dialog on a real page window: refused depths, the spins,
// live changes stored into the object with the repaint command posted, an
// empty text, and Cancel putting the object's bytes back.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "richtext/tx3d.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Drives tx3dEdit with scripted steps and compares what the dialog showed, returned and left in
// the object. A test builds a Page as the parent and an object with make; tx3dEdit then runs
// modally while the DialogDriver plays its steps, and returns 1 after OK and 0 after Cancel. The
// window procedure counts repaint commands in g_repaints, which a new Page sets back to zero. The
// driver must exist before tx3dEdit is called, because the call does not return until a step
// closes the dialog.
int g_repaints = 0;

LRESULT CALLBACK pageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == kTx3dCmdRepaint) ++g_repaints;
    return DefWindowProcA(w, msg, wp, lp);
}

struct Page {
    Page()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = pageProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "Tx3dTestPage";
        // The class stays registered for the life of the process, so this call fails in later
        // tests and CreateWindowA uses the first registration.
        RegisterClassA(&wc);
        hwnd = CreateWindowA("Tx3dTestPage", "page", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
        g_repaints = 0;
    }
    ~Page() { DestroyWindow(hwnd); }
    HWND hwnd;
};

GmHandle make()
{
    LOGFONTA lf = {};
    lf.lfHeight = -400;
    strcpy(lf.lfFaceName, "Arial");
    const Tx3dColors colors = {0x0000FF, 0x00FF00, 0xFF0000};
    // Depths are in twentieths of what the dialog shows: 100 and 60 appear as 5 and 3.
    const ShadowSpec s = {100, 60, 0x808080};
    return tx3dCreate("text", 1, &colors, &s, &lf);
}

// Copies the whole record, r->length bytes, so two snapshots also differ when the record's size
// has changed. The copy outlives the lock.
std::vector<uint8_t> bytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(r.get());
    return std::vector<uint8_t>(p, p + r->length);
}

Tx3dData dataOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return *tx3dDataOf(r.get(), nullptr);
}

TEST(Tx3dDialog, OpensWithTheObjectsValues)
{
    Page page;
    GmHandle h = make();
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(tx3dEdit(page.hwnd, h), 0);
    // The before snapshot is taken after a step's edits but ahead of its button press; this step
    // has no edits, so it shows the opening state.
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "3-D Text");
    EXPECT_EQ(s.text(kTx3dIdText), "text");
    EXPECT_EQ(s.items(kTx3dIdStyle),
              (std::vector<std::string>{"No Shadow", "Drop Shadow", "Block Shadow", "Block & Outline"}));
    EXPECT_EQ(s.at(kTx3dIdStyle).selected, std::vector<int>{3});
    EXPECT_EQ(s.items(kTx3dIdGradKind).size(), 8u);
    EXPECT_EQ(s.text(kTx3dIdDepthX), "5");
    EXPECT_EQ(s.text(kTx3dIdDepthY), "3");
    EXPECT_EQ(s.at(kTx3dIdUseGradient).checked, 0);
    gmFree(h);
}

TEST(Tx3dDialog, DepthThatIsNotAnIntegerIsRefused)
{
    MsgRecorder boxes;
    Page page;
    GmHandle h = make();
    const std::vector<uint8_t> before = bytesOf(h);
    HWND focus = nullptr, depth = nullptr;
    // The refused OK leaves the dialog open, so a second step has to close it; that step also
    // reads where the focus went.
    DialogDriver d({DlgStep().set(kTx3dIdDepthX, "abc").press(IDOK),
                    DlgStep()
                        .run([&](HWND dlg) {
                            focus = GetFocus();
                            depth = GetDlgItem(dlg, kTx3dIdDepthX);
                        })
                        .press(IDCANCEL)});
    EXPECT_EQ(tx3dEdit(page.hwnd, h), 0);
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Shadow depth must be an integer");
    EXPECT_EQ(focus, depth);
    EXPECT_EQ(bytesOf(h), before);
    // Counts the commands dispatched by now; the message queue is not drained here.
    EXPECT_EQ(g_repaints, 0);
    gmFree(h);
}

TEST(Tx3dDialog, SpinsWrapBetween1And64)
{
    Page page;
    GmHandle h = make();
    // SB_LINEUP raises the value and wraps 64 to 1; SB_LINEDOWN then takes 1 back to 64. press(0)
    // ends a step with the dialog still open.
    DialogDriver d({DlgStep().set(kTx3dIdDepthX, "64").scroll(kTx3dIdDepthXSpin, SB_LINEUP).press(0),
                    DlgStep().scroll(kTx3dIdDepthXSpin, SB_LINEDOWN).press(0),
                    DlgStep().set(kTx3dIdDepthY, "1").scroll(kTx3dIdDepthYSpin, SB_LINEDOWN).press(0),
                    dlgPress(IDOK)});
    EXPECT_EQ(tx3dEdit(page.hwnd, h), 1);
    EXPECT_EQ(d.seen(0).before.text(kTx3dIdDepthX), "1");
    EXPECT_EQ(d.seen(1).before.text(kTx3dIdDepthX), "64");
    EXPECT_EQ(d.seen(2).before.text(kTx3dIdDepthY), "64");
    const Tx3dData data = dataOf(h);
    EXPECT_EQ(data.depthX, 64 * 20);
    EXPECT_EQ(data.depthY, 64 * 20);
    gmFree(h);
}

TEST(Tx3dDialog, LiveChangeStoresIntoThePageObjectAndPostsTheRepaint)
{
    Page page;
    GmHandle h = make();
    // -1 cannot be a count, so the check below fails if the second step did not run.
    int32_t styleSeen = 0, repaintsSeen = -1;
    DialogDriver d({DlgStep().select(kTx3dIdStyle, 1).press(0),
                    DlgStep()
                        .run([&](HWND) {
                            styleSeen = dataOf(h).style;
                            repaintsSeen = g_repaints;
                        })
                        .check(kTx3dIdUseGradient)
                        .command(kTx3dIdUseGradient, BN_CLICKED)
                        .select(kTx3dIdGradKind, 7)
                        .press(IDOK)});
    EXPECT_EQ(tx3dEdit(page.hwnd, h), 1);
    EXPECT_EQ(styleSeen, 0x115);
    EXPECT_GE(repaintsSeen, 1);
    const Tx3dData data = dataOf(h);
    EXPECT_EQ(data.style, 0x115);
    EXPECT_EQ(data.options, kTx3dGradient);
    // List position 7 is stored as 15: the stored kind is not the list index.
    EXPECT_EQ(data.gradKind, 15);
    gmFree(h);
}

TEST(Tx3dDialog, EmptyTextRemovesTheTextEntry)
{
    Page page;
    GmHandle h = make();
    DialogDriver d({DlgStep().set(kTx3dIdText, "").command(kTx3dIdText, EN_KILLFOCUS).press(IDOK)});
    EXPECT_EQ(tx3dEdit(page.hwnd, h), 1);
    const Tx3dData data = dataOf(h);
    // Bit 0 of mask goes together with the count, and tx3dGetText then gives null rather than an
    // empty string.
    EXPECT_EQ(data.mask & 1u, 0u);
    EXPECT_EQ(data.count, 0);
    {
        GmLock<ObjRec> r(h);
        int32_t held = 0;
        EXPECT_EQ(tx3dGetText(tx3dDataOf(r.get(), &held), held), nullptr);
    }
    gmFree(h);
}

TEST(Tx3dDialog, CancelAfterLiveChangesRestoresTheSameBytesAndRepaints)
{
    Page page;
    GmHandle h = make();
    const std::vector<uint8_t> before = bytesOf(h);
    std::vector<uint8_t> during;
    DialogDriver d({DlgStep()
                        .set(kTx3dIdText, "another text")
                        .command(kTx3dIdText, EN_KILLFOCUS)
                        .select(kTx3dIdStyle, 0)
                        .press(0),
                    DlgStep().run([&](HWND) { during = bytesOf(h); }).press(IDCANCEL)});
    EXPECT_EQ(tx3dEdit(page.hwnd, h), 0);
    // Shows that the live edits reached the object, so the equality below means a real restore and
    // not an untouched record.
    EXPECT_NE(during, before);
    EXPECT_EQ(bytesOf(h), before);
    // The restore's repaint is posted after the dialog: dispatch it.
    const int live = g_repaints;
    MSG m;
    while (PeekMessageA(&m, page.hwnd, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_GT(g_repaints, live);
    gmFree(h);
}
}  // namespace
