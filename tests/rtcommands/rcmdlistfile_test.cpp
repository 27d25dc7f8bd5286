// Lists read from list files: the whole file, one section, a name beside
// the form or in the user home folder, and a missing file.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "foundation/appenv.h"
#include "model/frmpath.h"
#include "rtcommands/rcmdlistfile.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsview.h"
#include "tests/support/ownhome.h"

namespace {
// Takes over the handle and frees it, so a caller must not use it again. The block's size limits
// the search for the terminator, and "?" tells a failed lock from a missing list.
std::string listTextOf(GmHandle h)
{
    std::string s = "<none>";
    if (h) {
        GmLock<char> t(h);
        s = t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : "?";
    }
    gmFree(h);
    return s;
}

struct ListFiles : ibtest::PageBoxesTest {
    std::string folder;
    MsgRecorder boxes;
    void SetUp() override
    {
        PageBoxesTest::SetUp();
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "rcmdlistfile\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        // The unnamed streams close at the end of their statements, so both files are complete
        // before a test reads them. Binary mode keeps the line breaks as written.
        std::ofstream(folder + "colours.txt", std::ios::binary)
            << "Red\r\nGreen\r\n\r\nBlue\r\n";
        std::ofstream(folder + "sizes.txt", std::ios::binary)
            << "[Shirts]\r\nS\r\nM\r\n; none in XL\r\nL\r\n\r\n[Shoes]\r\n40\r\n41\r\n";
        // Relative names are looked up beside the form's file, and this hook is how the path code
        // gets from a window to its form.
        frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; });
        // Only the folder of this name matters; the form file itself is not created.
        wsSetFileName(view, (folder + "order.qz").c_str());
    }
    void TearDown() override
    {
        // The hook is not part of the fixture, so it would stay set for later tests if it were not
        // taken back here.
        frmSetFormOfView(nullptr);
        PageBoxesTest::TearDown();
    }
};
}  // namespace

TEST_F(ListFiles, WholeFileOrOneSection)
{
    // Each item is followed by the separator, the last one too. Blanks around the file and section
    // names are ignored, as is the case of the section, and blank lines and the ";" line are left
    // out. A section that does not exist gives no list, but still code 0 and no message.
    const struct {
        const char* text;
        char separator;
        const char* list;
    } cases[] = {
        {"colours.txt", '\n', "Red\nGreen\nBlue\n"},
        {"  colours.txt \r\n", ';', "Red;Green;Blue;"},
        {"sizes.txt[Shirts]", '\n', "S\nM\nL\n"},
        {"sizes.txt [ shoes ] ", '\n', "40\n41\n"},
        {"sizes.txt[Hats]", '\n', "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value the call does not give here, so the 0 below proves that it was
        // written.
        int16_t code = 5;
        EXPECT_EQ(c.list, listTextOf(rwsReadListFile(view, c.text, c.separator, &code)));
        EXPECT_EQ(0, code);
    }
    // An absolute name is used as it stands.
    int16_t code = 5;
    EXPECT_EQ("Red\nGreen\nBlue\n",
              listTextOf(rwsReadListFile(nullptr, (folder + "colours.txt").c_str(), '\n', &code)));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(ListFiles, EmptyTextGivesNoListAndNoMessage)
{
    for (const char* text : {"", " \r\n ", static_cast<const char*>(nullptr)}) {
        int16_t code = 5;
        EXPECT_EQ("<none>", listTextOf(rwsReadListFile(view, text, '\n', &code)));
        EXPECT_EQ(0, code);
    }
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(ListFiles, MissingFileIsReportedWithItsPath)
{
    int16_t code = 0;
    // The message names the full path without the section, and the code tells a missing file, -1,
    // from a missing section, 0.
    EXPECT_EQ("<none>", listTextOf(rwsReadListFile(view, "gone.txt[A]", '\n', &code)));
    EXPECT_EQ(-1, code);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Could not find file \r\n" + folder + "gone.txt", boxes.last().text);
}

TEST_F(ListFiles, WithoutAWindowARelativeNameIsInTheHomeFolder)
{
    // The home folder is given without its closing backslash, hence the cut. With no window there
    // is no form to look beside.
    OwnHome home(folder.substr(0, folder.size() - 1));
    int16_t code = 5;
    EXPECT_EQ("S\nM\nL\n", listTextOf(rwsReadListFile(nullptr, "sizes.txt[shirts]", '\n', &code)));
    EXPECT_EQ(0, code);
}
