// A pick list's items from a list source: the file and its section named
// with a comma or a line break between them, a file without folder read from
// the form's folder; the leave check against those items; a file that
// cannot be opened reported once by the list reader.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "fillin/ibvalue.h"
#include "model/objtree.h"
#include "runtime/plist.h"
#include "runtime/rtlisthooks.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/filetree.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wspage.h"

using namespace fistest;
using namespace ibtest;

namespace {
const char kLists[] = "[Colours]\r\nRed\r\nGreen\r\n[Sizes]\r\nSmall\r\n Medium \r\nLarge\r\n[Shapes]\r\nRound\r\n";

struct PlSource : PageBoxesTest {
    std::string folder;
    MsgRecorder boxes;
    void SetUp() override
    {
        PageBoxesTest::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "plsource_test";
        testfiles::removeTree(folder);
        CreateDirectoryA(folder.c_str(), nullptr);
        FILE* f = fopen((folder + "\\lists.txt").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fputs(kLists, f);
        fclose(f);
    }
    void TearDown() override
    {
        PageBoxesTest::TearDown();
        testfiles::removeTree(folder);
    }
    // A page of one text box whose field names the list source, shown in a
    // page window of a form file in the folder.
    HWND pageWith(const std::string& source)
    {
        GmHandle box = withProp(field("Size", 3, at(720, 720)), kFpListSource, source.c_str());
        HWND v = pageWindow(host, formOf({{box}}));
        wsSetFileName(v, (folder + "\\form.qz").c_str());
        fisBuildPage(v, -1, false);
        return v;
    }
    std::string itemsOf(HWND v)
    {
        InputBoxRec box = {};
        if (const InputBoxRec* b = ibLockBox(v, 0)) {
            box = *b;
            ibUnlockList(v);
        }
        return plBoxItems(v, &box);
    }
};
}  // namespace

TEST_F(PlSource, TheSectionOfTheFileBesideTheForm)
{
    const struct {
        const char* source;
        const char* items;
    } cases[] = {
        {"lists.txt,Sizes", "Small\nMedium\nLarge"},
        {"lists.txt\r\nColours", "Red\nGreen"},
        {"lists.txt\nShapes", "Round"},
        {"lists.txt,[Shapes]", "Round"},
        {"lists.txt,Sizes\r\n", "Small\nMedium\nLarge"},
        {"lists.txt,Weights", ""},   // no such section
    };
    for (const auto& c : cases) {
        HWND v = pageWith(c.source);
        EXPECT_EQ(c.items, itemsOf(v)) << c.source;
        DestroyWindow(v);
    }
    // A full path is read where it names.
    HWND v = pageWith(folder + "\\lists.txt,Colours");
    EXPECT_EQ("Red\nGreen", itemsOf(v));
    DestroyWindow(v);
    EXPECT_EQ(0u, boxes.realBoxes());
}

TEST_F(PlSource, AFileThatIsNotThereIsReportedOnce)
{
    HWND v = pageWith("gone.txt,Sizes");
    EXPECT_EQ("", itemsOf(v));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_NE(std::string::npos, boxes.last().text.find("gone.txt")) << boxes.last().text;
    DestroyWindow(v);
}

TEST_F(PlSource, TheLeaveCheckReadsTheSameItems)
{
    HWND v = pageWith("lists.txt,Sizes");
    const struct {
        const char* typed;
        bool in;
    } cases[] = {{"medium", true}, {"LARGE", true}, {"Small", true}, {"Huge", false}, {"Red", false}, {"", true}};
    for (const auto& c : cases) {
        ibSetValueTextAt(v, 0, c.typed, static_cast<int32_t>(strlen(c.typed)) + 1);
        InputBoxRec* b = ibLockBox(v, 0);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(c.in, rtEntryInList(v, b)) << c.typed;
        ibUnlockList(v);
    }
    DestroyWindow(v);
}
