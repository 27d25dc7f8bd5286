// Dragging an object tool out of a button list: the frame is asked with 79,
// 76 and 78 come once the pointer first reaches the page view, 77 only at a
// drop over the view after movement. The frame here is a recording window.
#include "tests/workspace/wstest_util.h"
#include "workspace/bl.h"
#include "shell/mwproc.h"

namespace {
struct FrameSeen {
    int id;
    int16_t command;   // of 77's record and 78's rectangle
};
std::vector<FrameSeen> g_seen;
std::vector<int> g_answers;   // answers to 79, in order; then 0
size_t g_asked = 0;

LRESULT CALLBACK frameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_COMMAND) return DefWindowProcA(w, msg, wp, lp);
    int id = LOWORD(wp);
    FrameSeen s = {id, 0};
    if (id == 79) *reinterpret_cast<int*>(lp) = g_asked < g_answers.size() ? g_answers[g_asked++] : 0;
    if (id == 78) {
        int32_t* r = reinterpret_cast<int32_t*>(lp);
        s.command = static_cast<int16_t>(r[0]);
        r[0] = 0;
        r[1] = 0;
        r[2] = 300;   // the page view's default size
        r[3] = 200;
    }
    if (id == 77) {
        const int32_t* box = reinterpret_cast<const int32_t*>(lp);
        const ToolEntry* e = reinterpret_cast<const ToolEntry*>(static_cast<intptr_t>(box[0]));
        s.command = e->command;
        EXPECT_EQ(box[3] - box[1], 300);
        EXPECT_EQ(box[4] - box[2], 200);
    }
    g_seen.push_back(s);
    return 0;
}

struct DragOut : testing::Test {
    HWND host = nullptr, list = nullptr;
    void SetUp() override
    {
        ensureClasses();
        HINSTANCE inst = GetModuleHandleA(nullptr);
        blRegisterClass(inst);
        static HWND frame = nullptr;
        if (!frame) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = frameProc;
            wc.hInstance = inst;
            wc.lpszClassName = "bldrag_frame";
            RegisterClassA(&wc);
            frame = mwCreateFrame(inst, "bldrag_frame", "frame", SW_HIDE);
        }
        ASSERT_EQ(mwGetFrame(), frame);
        host = newHost();
        ShowWindow(host, SW_SHOW);
        ToolEntry rect = blItemBuild(306, 7, 0x201, 1, "rect", "Rectangle", 0);
        RECT r = {0, 0, 24, 24};
        list = blCreate(host, nullptr, 2, &r, 0xC001, &rect, 1, 24, 24, true);
        pump();
        hostLog().clear();
        g_seen.clear();
        g_answers.clear();
        g_asked = 0;
    }
    void TearDown() override { DestroyWindow(host); }
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (const FrameSeen& s : g_seen) out.push_back(s.id);
        return out;
    }
};
}  // namespace

TEST_F(DragOut, EnteringTheViewThenDropping)
{
    g_answers = {0, 1, 1, 1};
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 12));   // a drag, not a click
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 40));   // elsewhere: "stop"
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 80));   // the view: 76, 78
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(210, 90));
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(210, 90));
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_EQ(ids(), (std::vector<int>{79, 79, 76, 78, 79, 79, 77}));
    ASSERT_EQ(g_seen.size(), 7u);
    EXPECT_EQ(g_seen[3].command, 306);
    EXPECT_EQ(g_seen[6].command, 306);
    pump();
    EXPECT_TRUE(hostLog().empty());   // the drop made no button command
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragOut, NoDropAwayFromTheViewOrWithoutMovement)
{
    g_answers = {0, 0};
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 12));
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 40));
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(150, 40));
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_EQ(ids(), (std::vector<int>{79, 79}));

    // Released over the view at once: entered, but nothing dropped.
    g_seen.clear();
    g_answers = {1};
    g_asked = 0;
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 12));
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(100, 12));
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_EQ(ids(), (std::vector<int>{79, 76, 78}));

    // A click: the tool's command with its object type, no drag.
    g_seen.clear();
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(12, 12));
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 12));
    EXPECT_TRUE(g_seen.empty());
    pump();
    ASSERT_EQ(hostLog().size(), 1u);
    EXPECT_EQ(LOWORD(hostLog()[0].wp), 306u);
    EXPECT_EQ(hostLog()[0].lp, 7);
}
