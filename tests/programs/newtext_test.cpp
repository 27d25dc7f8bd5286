// A new text as an author makes one: qzedit opens the sample, the Text
// tool's drag below the Cover's group opens a new text, a word typed on the
// real keyboard shows in it while it is typed and after Esc ends the edit;
// the edit took the drawing's undo step, so Edit > Undo is then greyed.
// Saved and opened again, the word shows in the same place.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const int kNewTextTool = 318, kCmdUndo = 200, kCmdSave = 102;

struct NewTextUser : PageUser {
    explicit NewTextUser(const char* tag) : PageUser(tag) {}
    RECT page = {};
    int dpi = 96;

    bool open(const std::string& path)
    {
        if (!start("\"" + path + "\"")) return false;
        WaitForInputIdle(pi.hProcess, 10000);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return steadyPage(&page);
    }
    PageMapping mapping() const
    {
        return PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    }
    RECT caret() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return RECT{0, 0, 0, 0};
        return gi.rcCaret;
    }
    bool editing() const { return caret().bottom > caret().top; }
    bool keys(const std::string& strokes) const
    {
        front();
        return progtest::typeKeys(frame, strokes);
    }
};

// The dark pixels of the area (each of red, green and blue under 0x80) and
// the box they cover.
struct NewTextInk {
    int count = 0;
    RECT box = {0, 0, 0, 0};
};

NewTextInk newTextInkOf(const Shot& s, const RECT& area)
{
    NewTextInk ink;
    RECT b = {LONG_MAX, LONG_MAX, -1, -1};
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) {
            const uint32_t c = s.at(x, y);
            if ((c & 0x808080) != 0) continue;
            ++ink.count;
            b.left = std::min<LONG>(b.left, x);
            b.top = std::min<LONG>(b.top, y);
            b.right = std::max<LONG>(b.right, x + 1);
            b.bottom = std::max<LONG>(b.bottom, y + 1);
        }
    if (ink.count) ink.box = b;
    return ink;
}

std::string newTextText(const NewTextInk& i)
{
    char b[96];
    snprintf(b, sizeof b, "%d pixels in %ld,%ld-%ld,%ld", i.count, i.box.left, i.box.top, i.box.right, i.box.bottom);
    return b;
}
}  // namespace

// The word's ink as a 12-point "Menu" leaves it at 96 pixels an inch: some
// hundred dark pixels in a box about 36 wide and 11 high (the capital's
// height), from the frame's left edge and a few pixels below its top.
bool looksLikeTheWord(const NewTextInk& i, const POINT& corner, int dpi)
{
    const auto px = [&](int n) { return MulDiv(n, dpi, 96); };
    const LONG w = i.box.right - i.box.left, h = i.box.bottom - i.box.top;
    return i.count >= px(80) && i.count <= px(140) && w >= px(30) && w <= px(42) && h >= px(9) && h <= px(14) &&
           i.box.left >= corner.x && i.box.left <= corner.x + px(3) && i.box.top >= corner.y &&
           i.box.top <= corner.y + px(8);
}

TEST(ProgramNewText, TypedWordShowsInTheNewTextAndAfterSaving)
{
    KeptPointer pointer;
    NewTextUser u("newtext");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.open(path)) << u.steadyWhy << u.openDialogs();
    const PageMapping m = u.mapping();
    // The drag's frame below the Cover's group; the word takes its upper
    // left corner.
    const POINT from = m.client(720, 6840), to = m.client(5040, 7560);
    const RECT word = {from.x, from.y, from.x + MulDiv(120, u.dpi, 96), from.y + MulDiv(40, u.dpi, 96)};
    const Shot before = grabClient(u.pageView());
    ASSERT_EQ(0, newTextInkOf(before, word).count) << newTextText(newTextInkOf(before, word));

    u.front();
    progtest::postCommand(u.pageView(), kNewTextTool);
    Sleep(300);
    u.hoverAt(from);
    progtest::postDrag(u.pageView(), from, to);
    ASSERT_TRUE(poll([&] { return u.editing(); })) << "the drag opened no text " << u.openDialogs();
    const LONG caretBefore = u.caret().left;
    ASSERT_TRUE(u.keys("M e n u"));
    ASSERT_TRUE(poll([&] { return u.caret().left > caretBefore; })) << "the typing did not move the caret";

    // While the caret is in the text, the letters show left of it.
    NewTextInk typed;
    EXPECT_TRUE(poll([&] {
        RECT letters = word;
        letters.right = std::min(letters.right, u.caret().left);
        typed = newTextInkOf(grabClient(u.pageView()), letters);
        return looksLikeTheWord(typed, from, u.dpi);
    })) << "the typed word does not show: " << newTextText(typed);
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(grabClient(u.pageView()), std::string(dir) + "\\newtext-typed.bmp");

    // Esc ends the edit with the text selected. The edit discarded the step
    // the drawing recorded, so Undo has nothing to take back.
    ASSERT_TRUE(u.keys("esc"));
    ASSERT_TRUE(poll([&] { return !u.editing(); })) << "Esc left the text open";
    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(u.frame));
    EXPECT_TRUE(progtest::itemOf(probe, kCmdUndo).grey) << "Undo offered after the text edit ended";

    // A click on the empty margin takes the handles off; the word stays.
    u.clickAt(m.client(360, 5760));
    NewTextInk ended;
    EXPECT_TRUE(poll([&] {
        ended = newTextInkOf(grabClient(u.pageView()), word);
        return looksLikeTheWord(ended, from, u.dpi);
    })) << "the ended text shows no word: " << newTextText(ended);
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(grabClient(u.pageView()), std::string(dir) + "\\newtext-ended.bmp");

    u.post(kCmdSave);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find(" *") == std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());

    // Opened again, the word shows where it was, as it was.
    NewTextUser again("newtext2");
    ASSERT_TRUE(again.folder.copyIn(path, "sample.qz"));
    ASSERT_TRUE(again.open(again.folder.file("sample.qz"))) << again.steadyWhy << again.openDialogs();
    const PageMapping m2 = again.mapping();
    const POINT from2 = m2.client(720, 6840);
    const RECT word2 = {from2.x, from2.y, from2.x + (word.right - word.left), from2.y + (word.bottom - word.top)};
    NewTextInk reopened;
    EXPECT_TRUE(poll([&] {
        reopened = newTextInkOf(grabClient(again.pageView()), word2);
        return looksLikeTheWord(reopened, from2, again.dpi);
    })) << "the saved word does not show: " << newTextText(reopened);
    EXPECT_EQ(ended.count, reopened.count);
    EXPECT_EQ(ended.box.right - ended.box.left, reopened.box.right - reopened.box.left);
    EXPECT_EQ(ended.box.bottom - ended.box.top, reopened.box.bottom - reopened.box.top);
    EXPECT_EQ(ended.box.left - from.x, reopened.box.left - from2.x);
    EXPECT_EQ(ended.box.top - from.y, reopened.box.top - from2.y);
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(grabClient(again.pageView()), std::string(dir) + "\\newtext-reopened.bmp");
    printf("[ ink      ] typed %s; ended %s; reopened %s; corner %ld,%ld\n", newTextText(typed).c_str(),
           newTextText(ended).c_str(), newTextText(reopened).c_str(), from.x, from.y);
}
