// Batch files: loading one for the page window or the frame, running it
// whole or one section, names beside the form or in the home folder, and
// the syntax and missing-file errors.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "fillin/fisstate.h"
#include "foundation/appenv.h"
#include "model/frmpath.h"
#include "rtcommands/rcmdbatch.h"
#include "rtcommands/rcmdhandlers.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"
#include "workspace/wsview.h"
#include "tests/support/ownhome.h"

namespace {
// Keeps three batch files in a folder of its own and names the view's form as if it lay there, so
// plain file names in the commands are looked up in that folder.
struct BatchFiles : rcmdtest::Commands {
    std::string folder;
    void SetUp() override
    {
        Commands::SetUp();
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "rcmdbatch\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        // Binary mode keeps the \r\n as written. The unnamed stream closes at the end of its
        // statement, so the file is complete before a command reads it.
        std::ofstream(folder + "orders.txt", std::ios::binary)
            << "[new]\r\nviewmode\r\n[old]\r\nseldb\r\nexit\r\n";
        std::ofstream(folder + "plain.txt", std::ios::binary) << "seldb\r\nviewmode\r\n";
        std::ofstream(folder + "other.txt", std::ios::binary) << "exit\r\n";
        // Names are found beside the form through this function, so it must be set before a
        // command runs. TearDown takes it away again because it is global.
        frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; });
        wsSetFileName(view, (folder + "order.qz").c_str());
        // The frame's batch file is global state, so one left by an earlier test is cleared before
        // this one starts.
        rcmdSetGlobalBatch(nullptr, nullptr);
        // What the set-up itself logged is thrown away, so each test compares its own entries
        // alone.
        log.take();
    }
    void TearDown() override
    {
        // The batch names and the function are cleared while the view still exists, before the
        // base class takes its turn.
        rcmdSetGlobalBatch(nullptr, nullptr);
        fisSetBatchFile(view, nullptr);
        frmSetFormOfView(nullptr);
        Commands::TearDown();
    }
    std::string batchFile()
    {
        char out[MAX_PATH] = "";
        fisGetBatchFile(view, out, sizeof out);
        return out;
    }
};
}  // namespace

TEST_F(BatchFiles, LoadedFileRunsBySectionOrWhole)
{
    EXPECT_EQ(1, line("loadbat orders.txt"));
    EXPECT_EQ(folder + "orders.txt", batchFile());
    // The cases run in this order and share the loaded file: the first two use orders.txt, and
    // from the third on it is plain.txt. The result 13 comes from the files and sections that end
    // in exit. " [ OLD ] " shows that case and blanks do not matter in a section name.
    const struct {
        const char* line;
        int16_t result;
        const char* log;
    } cases[] = {
        {"execbat [new]", 1, "post page 9235 0"},
        {"execbat  [ OLD ] ", 13, "send page 9189 0; post frame 9110 0"},
        {"loadbat plain.txt", 1, ""},
        // Text without brackets is not used: the loaded file runs whole.
        {"execbat other.txt", 1, "send page 9189 0; post page 9235 0"},
        // No closing bracket: no section, the whole loaded file.
        {"execbat [x", 1, "send page 9189 0; post page 9235 0"},
        // A name before the brackets is taken beside the form.
        {"execbat other.txt[]", 13, "post frame 9110 0"},
        // A closing bracket without an opening one: 0 and nothing said.
        {"execbat x]", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.result, line(c.line));
        // Taking the log also empties it, so each case sees its own messages.
        EXPECT_EQ(c.log, log.take());
    }
    // No case may bring up a box. If one does, its text is reported, which tells more than a
    // count.
    for (size_t i = 0; i < boxes.count(); ++i) ADD_FAILURE() << boxes.boxes()[i].text;
}

TEST_F(BatchFiles, GlobalFileIsTheFramesAndUnloadForgets)
{
    EXPECT_EQ(1, line("loadbat -g other.txt"));
    char global[MAX_PATH] = "";
    EXPECT_TRUE(rcmdGetGlobalBatch(log.frame, global));
    EXPECT_EQ(folder + "other.txt", std::string(global));
    // The frame's file and the page's file are kept apart: loading with -g leaves the page without
    // one.
    EXPECT_EQ("", batchFile());
    // other.txt holds just exit, so the frame gets its message and the result is 13. The option is
    // taken in either case, as -g or -G.
    EXPECT_EQ(13, line("execbat -G"));
    EXPECT_EQ("post frame 9110 0", log.take());
    EXPECT_EQ(1, line("unloadbat -G"));
    EXPECT_FALSE(rcmdGetGlobalBatch(log.frame, global));
    EXPECT_EQ(1, line("loadbat orders.txt"));
    // A dash with no letter forgets the page's own file, where -G above forgot the frame's.
    EXPECT_EQ(1, line("unloadbat -"));
    EXPECT_EQ("", batchFile());
}

// An unknown option, an option without its file name and a file name too many are all refused. The
// message goes into the pending error text and no box is shown.
TEST_F(BatchFiles, SyntaxErrors)
{
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"loadbat", "Syntax error in loadbat command.  Need file name."},
        {"loadbat -x orders.txt", "Syntax error in loadbat command.  Need file name."},
        {"loadbat -G", "Syntax error in loadbat command.  Need file name."},
        {"unloadbat", "Syntax error in unloadbat command."},
        {"unloadbat -G orders.txt", "Syntax error in unloadbat command."},
        {"unloadbat -q", "Syntax error in unloadbat command."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(0, line(c.line));
        EXPECT_NE(std::string::npos, takeError().find(c.error));
    }
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(BatchFiles, MissingFilesAreNamedWithTheirPaths)
{
    // The two commands word their message differently: loadbat puts a colon before the line break,
    // execbat a blank. Both give the full path beside the form.
    EXPECT_EQ(0, line("loadbat gone.txt"));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Could not find batch file:\r\n" + folder + "gone.txt", boxes.last().text);
    EXPECT_EQ(0, line("execbat gone.txt[a]"));
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("Could not find batch file \r\n" + folder + "gone.txt", boxes.last().text);
    // A load that fails does not leave the missing name behind as the page's batch file.
    EXPECT_EQ("", batchFile());
}

TEST_F(BatchFiles, WithoutAWindowANameIsInTheHomeFolder)
{
    // The home folder is given without its closing backslash, which is cut off here.
    OwnHome home(folder.substr(0, folder.size() - 1));
    // The call takes a pointer into the text, so the string must outlive it. Index 8 is the start
    // of the argument: seven letters of "execbat" and one blank.
    std::string text = "execbat other.txt[]";
    // The page window is null here, so there is no form to look beside and the name is looked up
    // in the home folder instead.
    RcmdCall c = {log.frame, nullptr, &text[8], -1, "", 20414, "execbat"};
    EXPECT_EQ(13, rcmdBatchCommand(c));
    EXPECT_EQ("post frame 9110 0", log.take());
    std::string missing = "execbat gone.txt[]";
    RcmdCall m = {log.frame, nullptr, &missing[8], -1, "", 20414, "execbat"};
    EXPECT_EQ(0, rcmdBatchCommand(m));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Could not find batch file \r\n" + folder + "gone.txt", boxes.last().text);
}
