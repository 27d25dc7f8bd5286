// The user-input helpers themselves: the messages a posted sequence puts in
// a window's queue, the steps of a move, page points through a view's
// mapping, and key strokes as SendInput gets them.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"

using namespace progtest;

namespace {
// Coordinates are kept signed, so points left of or above the client origin read back as negative
// numbers.
struct InputSeen {
    UINT msg;
    WPARAM wp;
    int x, y;
};

// Everything posted to a message-only window, taken off its queue.
struct Queue {
    // A message-only window is never shown and gets no broadcasts, which leaves its queue to what
    // a test posts. Messages can be taken only on the thread that created it.
    HWND w = CreateWindowExA(0, "STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ~Queue() { DestroyWindow(w); }
    std::vector<InputSeen> take() const
    {
        std::vector<InputSeen> out;
        MSG m;
        // Messages are removed without being dispatched, so each take starts from an empty queue
        // and sees only what was posted since the last one.
        while (PeekMessageA(&m, w, 0, 0, PM_REMOVE))
            out.push_back({m.message, m.wParam, static_cast<int16_t>(LOWORD(m.lParam)),
                           static_cast<int16_t>(HIWORD(m.lParam))});
        return out;
    }
};

// One "message:wParam@x,y" entry per message, each followed by a space, the last one included.
std::string inputStr(const std::vector<InputSeen>& seen)
{
    std::string s;
    for (const InputSeen& e : seen)
        s += std::to_string(e.msg) + ":" + std::to_string(e.wp) + "@" + std::to_string(e.x) + "," +
             std::to_string(e.y) + " ";
    return s;
}
}  // namespace

TEST(UserInput, MovesGoInStepsOfAtMostEightPixels)
{
    // The first path has a longer axis of 20, so (20 + 7) / 8 = 3 steps; the division truncates,
    // giving x 6, 13, 20 and y 1, 2, 4.
    const struct {
        POINT from, to;
        std::vector<POINT> path;
    } cases[] = {
        {{0, 0}, {20, 4}, {{6, 1}, {13, 2}, {20, 4}}},
        {{10, 10}, {10, -6}, {{10, 2}, {10, -6}}},
        {{5, 5}, {5, 5}, {}},
        {{0, 0}, {8, 8}, {{8, 8}}},
    };
    for (const auto& c : cases) {
        const std::vector<POINT> got = movePath(c.from, c.to);
        // Equal sizes must hold before the loop below indexes both lists.
        ASSERT_EQ(got.size(), c.path.size()) << c.to.x << "," << c.to.y;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.path[i].x) << i;
            EXPECT_EQ(got[i].y, c.path[i].y) << i;
        }
    }
}

TEST(UserInput, PostedSequencesCarryTheButtonsAndKeys)
{
    Queue q;
    ASSERT_NE(q.w, nullptr);
    // 516 carries MK_RBUTTON | MK_SHIFT = 6, as do the moves; the release, 517, keeps only Shift,
    // 4.
    postDrag(q.w, {0, 0}, {10, 0}, Button::Right, MK_SHIFT);
    EXPECT_EQ(inputStr(q.take()), "516:6@0,0 512:6@5,0 512:6@10,0 517:4@10,0 ");
    // The y of -2 is packed as 0xFFFE and comes back through the signed cast. Presses carry 1 | 8
    // = 9, releases 8.
    postDoubleClick(q.w, {3, -2}, Button::Left, MK_CONTROL);
    EXPECT_EQ(inputStr(q.take()), "513:9@3,-2 514:8@3,-2 515:9@3,-2 514:8@3,-2 ");
    // No press is posted here; 9 pixels take two steps, the first at 9 / 2 = 4.
    postDragRest(q.w, {0, 0}, {0, 9});
    EXPECT_EQ(inputStr(q.take()), "512:1@0,4 512:1@0,9 514:0@0,9 ");
    postCommand(q.w, 606, 7);
    const std::vector<InputSeen> cmd = q.take();
    ASSERT_EQ(cmd.size(), 1u);
    EXPECT_EQ(cmd[0].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(cmd[0].wp, 606u);
}

TEST(UserInput, PagePointsThroughTheViewsMapping)
{
    PageMapping at100;
    // A negative origin shifts pixels right: 96 + 30 = 126, while y gives 48 - 45 = 3.
    at100.scrollX = -30;
    at100.scrollY = 45;
    EXPECT_EQ(at100.client(1440, 720).x, 126);
    EXPECT_EQ(at100.client(1440, 720).y, 3);
    // At 50 % a page point known to lie at (100, 60).
    const PageMapping half = PageMapping::anchored(50, 96, {2880, 1440}, {100, 60});
    // 96 pixels an inch halved. Page x 2880 is then pixel 96, so the scroll origin is 96 - 100 =
    // -4, and 4320 lands at 144 + 4 = 148.
    EXPECT_EQ(half.inchX, 48);
    EXPECT_EQ(half.client(2880, 1440).x, 100);
    EXPECT_EQ(half.client(2880, 1440).y, 60);
    EXPECT_EQ(half.client(4320, 2880).x, 148);
    EXPECT_EQ(half.client(4320, 2880).y, 108);
}

TEST(UserInput, KeyStrokesAsTheKeyboardSendsThem)
{
    std::vector<KeyStroke> k;
    ASSERT_TRUE(parseKeys("ctrl+shift+s", &k));
    const std::vector<INPUT> in = keyInputs(k);
    const struct {
        WORD vk;
        bool up;
    } want[] = {{VK_CONTROL, false}, {VK_SHIFT, false}, {'S', false},
                {'S', true},         {VK_SHIFT, true},  {VK_CONTROL, true}};
    ASSERT_EQ(in.size(), 6u);
    for (size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(in[i].ki.wVk, want[i].vk) << i;
        EXPECT_EQ((in[i].ki.dwFlags & KEYEVENTF_KEYUP) != 0, want[i].up) << i;
    }
    // The last three columns describe the first stroke only. The capital A gets its Shift from the
    // keyboard layout's scan; the failures are an unknown modifier, no stroke at all, and a word
    // that is no key name.
    const struct {
        const char* text;
        bool ok;
        size_t strokes;
        WORD first;
        bool shift, alt;
    } cases[] = {
        {"alt+f x", true, 2, 'F', false, true},       {"A", true, 1, 'A', true, false},
        {"enter", true, 1, VK_RETURN, false, false},  {"f12", true, 1, VK_F12, false, false},
        {"pgdn", true, 1, VK_NEXT, false, false},     {"meta+x", false, 0, 0, false, false},
        {"", false, 0, 0, false, false},              {"nokey", false, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        std::vector<KeyStroke> got;
        EXPECT_EQ(parseKeys(c.text, &got), c.ok) << c.text;
        // A failed parse leaves the list empty, so there is no first stroke to look at.
        if (!c.ok) continue;
        ASSERT_EQ(got.size(), c.strokes) << c.text;
        EXPECT_EQ(got[0].vk, c.first) << c.text;
        EXPECT_EQ(got[0].shift, c.shift) << c.text;
        EXPECT_EQ(got[0].alt, c.alt) << c.text;
    }
}
