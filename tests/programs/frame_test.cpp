// The design program's frame driven as a user would: its menu bar, tool
// windows in their areas and the MDI client; the right strip and the
// command line coming and going; New and Cascade; a second start handing
// its form over and ending with 0; the settings written at exit.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"

using namespace progtest;

namespace {
// The design program from the build folder, ready once its frame shows a
// document.
struct Design : Program {
    Design() { start("", [&] { return client && !docs().empty(); }); }
};

// A second start: it hands its arguments over and ends by itself.
struct Started : Program {
    bool ok = false;
    explicit Started(const std::string& args) { ok = start(args, [] { return true; }); }
};
}  // namespace

TEST(ProgramFrame, ShowsItsMenuToolWindowsAndAnUntitledDocument)
{
    // No tool grid remembered from an earlier run.
    clearSetting("motool_Win");
    clearSetting("txtool_Win");
    Design d;
    ASSERT_NE(nullptr, d.client);
    // The menu bar (its items are read by the designer tests: another
    // process's menu cannot be walked).
    EXPECT_NE(nullptr, GetMenu(d.frame));
    EXPECT_EQ(3244, GetDlgCtrlID(d.client));
    // The drawing-tool box fills area 2, the palette column is 28 wide on
    // this 1280-pixel screen, and the document area starts right of it.
    HWND box = GetDlgItem(d.frame, 2), palette = GetDlgItem(d.frame, 8), stdBar = GetDlgItem(d.frame, 1024);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, palette);
    ASSERT_NE(nullptr, stdBar);
    RECT r = rectIn(d.frame, box);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(518, r.right);
    EXPECT_EQ(28, r.bottom);
    RECT p = rectIn(d.frame, palette);
    EXPECT_EQ(28, p.right - p.left);
    RECT c = rectIn(d.frame, d.client);
    EXPECT_EQ(28, c.left);
    RECT s = rectIn(d.frame, stdBar);
    EXPECT_EQ(28, s.top);
    EXPECT_GE(s.right - s.left, 22 * 24 + 6);
    std::vector<HWND> docs = docsOf(d.client);
    ASSERT_EQ(1u, docs.size());
    EXPECT_TRUE(poll([&] { return windowTextOf(docs[0]).find("Untitled - Page 1 of 1") == 0; }))
        << windowTextOf(docs[0]);
    EXPECT_EQ(2010, GetDlgCtrlID(docs[0]));

    // The right strip comes and goes; the document area follows by 49.
    const bool stripShown = GetDlgItem(d.frame, 32) != nullptr;
    const LONG right = c.right;
    PostMessageA(d.frame, WM_COMMAND, 750, 0);
    const LONG want = stripShown ? right + 49 : right - 49;
    EXPECT_TRUE(poll([&] { return (GetDlgItem(d.frame, 32) != nullptr) != stripShown; }));
    EXPECT_TRUE(poll([&] { return rectIn(d.frame, d.client).right == want; }))
        << rectIn(d.frame, d.client).right;
    PostMessageA(d.frame, WM_COMMAND, 750, 0);
    EXPECT_TRUE(poll([&] { return (GetDlgItem(d.frame, 32) != nullptr) == stripShown; }));
    // So does the command line, edit 920.
    const bool lineShown = GetDlgItem(d.frame, 920) != nullptr;
    PostMessageA(d.frame, WM_COMMAND, 919, 0);
    EXPECT_TRUE(poll([&] { return (GetDlgItem(d.frame, 920) != nullptr) != lineShown; }));
    PostMessageA(d.frame, WM_COMMAND, 919, 0);
    EXPECT_TRUE(poll([&] { return (GetDlgItem(d.frame, 920) != nullptr) == lineShown; }));

    // New opens a second document; Cascade lays them out.
    PostMessageA(d.frame, WM_COMMAND, 100, 0);
    EXPECT_TRUE(answerPageSheet(d.pid(), "Create the First Page of the New File"));
    EXPECT_TRUE(poll([&] { return docsOf(d.client).size() == 2; }));
    PostMessageA(d.frame, WM_COMMAND, 2001, 0);
    EXPECT_EQ(0u, d.close());
    // The shutdown's settings.
    EXPECT_EQ("None", setting("motool_Win"));
    EXPECT_EQ("None", setting("txtool_Win"));
    EXPECT_FALSE(setting("ExeDir").empty());
}

TEST(ProgramFrame, ASecondStartHandsItsFormOverAndEnds)
{
    Design first;
    ASSERT_NE(nullptr, first.client);
    {
        Started second(sampleForm());
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(0u, second.waitExit());
    }
    // The untouched first document makes room for it.
    auto hasSample = [&] {
        for (HWND doc : docsOf(first.client))
            if (windowTextOf(doc).find("sample.qz - Page 1 of 5") != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(poll(hasSample));
    const size_t docs = docsOf(first.client).size();
    // Without a form the second start only brings the first to the front.
    {
        Started again("");
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(0u, again.waitExit());
    }
    // A form that does not exist: nothing opens.
    {
        Started missing("\"Z:\\no\\such\\form.qz\"");
        ASSERT_TRUE(missing.ok);
        EXPECT_EQ(0u, missing.waitExit());
    }
    Sleep(300);
    EXPECT_EQ(docs, docsOf(first.client).size());
    EXPECT_TRUE(hasSample());
    EXPECT_EQ(0u, first.close());
}
