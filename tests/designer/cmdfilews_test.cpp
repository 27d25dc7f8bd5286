// The command file of a page view's form: the exact text written, the
// overwrite question, nothing to write, reading back, Notepad, stripping the
// commands and the form object index.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include <string>
#include "formlogic/fdo.h"
#include "formlogic/btnobj.h"
#include "formlogic/cmdfile.h"
#include "formlogic/cmdpair.h"
#include "foundation/wnd.h"
#include "tests/foundation/fltestdir.h"
#include "tests/formlogic/btnmake.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "workspace/cmdfilews.h"

namespace {
const PageRect kRect = {0, 0, 2000, 600};
// The launcher is a plain function without context, so it leaves its command lines here. A test
// that reads them clears them first.
std::vector<std::string> g_launched;

// Records the command line and reports success without starting a program. A null command line is
// kept as an empty string.
intptr_t fakeLauncher(const WndLaunch& l)
{
    g_launched.push_back(l.commandLine ? l.commandLine : "");
    return 1;
}

// Passes the name in a writable buffer, so it may have at most 31 characters. The caller must go
// on with the returned handle.
GmHandle renamed(GmHandle h, const char* name)
{
    char buf[32];
    strcpy(buf, name);
    return obSetName(h, buf);
}

// Takes the bytes as they are, so the line ends in the file can be compared too.
std::string fileText(const std::string& path)
{
    Bytes b = fileBytes(path);
    return std::string(b.begin(), b.end());
}

// The whole file for the form that attach() builds. Pages come in order, each followed by its
// objects in page order and a blank line after each object. A check box has one part for each
// state, a field up to three, and a validation joins rule and message with "::". The rectangles
// leave nothing, while the second page keeps its header although it has no commands.
const char kExpected[] =
    "[form.Orders.qz]\r\n"
    "[Form.AfterNewRcd]\r\nnewrcd\r\n"
    "\r\n"
    "[page.1.Start.Entry]\r\ngopage 2\r\n"
    "\r\n"
    "[button.OK]\r\nnextpage\r\n\r\n"
    "[checkbox.C.OnChecked]\r\nput A 1\r\n[checkbox.C.OnUnchecked]\r\nput A 0\r\n\r\n"
    "[field.P.Entry]\r\nfocus A\r\n[field.P.Validation]\r\nX>0::too small\r\n[field.P.Exit]\r\nfocus B\r\n\r\n"
    "[page.2.Second]\r\n\r\n"
    "\r\n";

// SetUp makes only the window and the paths. Each test calls attach() itself, because it decides
// whether the objects carry commands.
struct CmdFiles : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;
    FlTestDir dir;
    std::string formPath, qzc;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        formPath = dir.dir() + "Orders.qz";
        // The command file lies beside the form, with the form's file name and a "c" at its end.
        qzc = dir.dir() + "Orders.qzc";
    }
    void TearDown() override
    {
        DestroyWindow(host);
        // The runtime setting is global, so it is reset for whatever test runs next.
        appSetRuntime(0);
    }
    // Page 1 "Start" with the button, check box and field; page 2 "Second"
    // with a rectangle; the form's AfterNewRcd text.
    void attach(bool withObjectCommands = true)
    {
        form = frmNew();
        // The setters here and below return the handle to go on with, so each result is assigned
        // back.
        GmHandle ok = makeButton("OK", kRect, kBtnOwnList, withObjectCommands ? "nextpage" : nullptr, "OK");
        GmHandle box = renamed(makeControl(kObtCheckbox, 0, -240, "Check", kRect), "C");
        if (withObjectCommands) {
            GmHandle pair = cmdPairMake(nullptr, "put A 1", "put A 0");
            box = ctlSetCommands(box, pair);
            // The pair was made here and is still owned here after ctlSetCommands, so it is freed.
            gmFree(pair);
        }
        GmHandle field = makeField(kObtEntry, 1, 0, -240, kRect, "P");
        if (withObjectCommands) {
            // The length counts the terminating null: 7 characters and 1. The page's "gopage 2"
            // below is 9 for the same reason.
            field = fldSetProp(field, kFpEntryCmds, "focus A", 8);
            GmHandle rule = cmdValidationBlock("X>0", "too small");
            {
                // The block around the lock ends it before the rule is freed.
                GmLock<unsigned char> p(rule);
                field = fldSetProp(field, kFpValidation, p.get(), static_cast<int32_t>(gmSize(rule)));
            }
            gmFree(rule);
            field = fldSetProp(field, kFpExitCmds, "focus B", 8);
        }
        // The order of this list is the order of the objects in the file and in the object index.
        GmHandle p1 = pageWith({ok, box, field, newRect("R", 1000)});
        p1 = pgSetTitle(p1, "Start");
        // Set whatever withObjectCommands says, as is the form's text below, so attach(false)
        // still gives a form with commands of its own.
        p1 = pgSetRes(p1, kPgResEntryCmds, "gopage 2", 9);
        GmHandle p2 = pgSetTitle(pageWith({newRect("S", 2000)}), "Second");
        frmAddPage(form, p1);
        frmAddPage(form, p2);
        form = fdoSetAfterNewRcdCmds(form, "newrcd");
        ASSERT_TRUE(wsAttachForm(view, form, 0));
        // The path of the command file is worked out from this name.
        ASSERT_TRUE(wsSetFileName(view, formPath.c_str()));
    }
};
}  // namespace

TEST_F(CmdFiles, PathOfTheForm)
{
    char path[MAX_PATH];
    attach();
    ASSERT_TRUE(cmdFilePath(view, path));
    EXPECT_EQ(std::string(path), qzc);
    EXPECT_FALSE(cmdFileExists(view));
}

TEST_F(CmdFiles, WritesExactTextAndReadsItBack)
{
    attach();
    MsgRecorder boxes;
    // There is no file yet, so the write must not ask about overwriting.
    ASSERT_TRUE(cmdFileWrite(view, qzc.c_str()));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(fileText(qzc), kExpected);
    EXPECT_TRUE(cmdFileExists(view));
    int16_t count = 0;
    GmHandle s = cmdFileReadForm(view, &count);
    ASSERT_NE(s, nullptr);
    // One section for the form, two for the pages and three for the objects. The two parts of the
    // check box and the three of the field each count as one section.
    ASSERT_EQ(count, 6);
    {
        GmLock<CmdFileSection> p(s);
        const int16_t kinds[] = {kCmfKindForm, kCmfKindPage, kCmfKindButton, kCmfKindCheckBox, kCmfKindField,
                                 kCmfKindPage};
        const char* names[] = {"", "Start", "OK", "C", "P", ""};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(p.get()[i].kind, kinds[i]) << i;
            EXPECT_STREQ(p.get()[i].name, names[i]) << i;
        }
        // Section 4 is the field, whose main text is its validation. The text read back keeps the
        // carriage return of its line but not the line feed.
        GmLock<char> t(p.get()[4].main);
        EXPECT_STREQ(t.get(), "X>0::too small\r");
    }
    // The locks above have ended with their block, as they must before the sections are freed.
    cmdFileFreeSections(s, count);
}

// Cancel makes the write fail and leaves the old bytes. The same call answered with OK replaces
// them.
TEST_F(CmdFiles, OverwriteAskedAndCancelKeepsFile)
{
    attach();
    putFile(qzc, Bytes{'o', 'l', 'd'});
    MsgRecorder boxes;
    boxes.answer(IDCANCEL);
    EXPECT_FALSE(cmdFileWrite(view, qzc.c_str()));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "File:\r\n" + qzc + "\r\nexist, overwrite?");
    EXPECT_EQ(boxes.last().type, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(fileText(qzc), "old");
    boxes.answer(IDOK);
    EXPECT_TRUE(cmdFileWrite(view, qzc.c_str()));
    EXPECT_EQ(fileText(qzc), kExpected);
}

// Only page and form commands: nothing is written and an existing file is
// left as it was.
TEST_F(CmdFiles, NothingToWriteLeavesFileAlone)
{
    // The page's entry commands and the form's text are still there, and they are not enough to
    // make a file.
    attach(false);
    putFile(qzc, Bytes{'o', 'l', 'd'});
    MsgRecorder boxes;
    EXPECT_FALSE(cmdFileWrite(view, qzc.c_str()));
    // A single box means that the overwrite question was not asked, although the file exists.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "No button, check box or field commands to write.");
    EXPECT_EQ(fileText(qzc), "old");
    // The same again without a file: the refused write must not create one.
    DeleteFileA(qzc.c_str());
    EXPECT_FALSE(cmdFileWrite(view, qzc.c_str()));
    EXPECT_FALSE(flExists(qzc.c_str()));
}

// No command file exists at the start, so cmdFileEdit has to write it before it launches the
// editor.
TEST_F(CmdFiles, EditOpensNotepadOnTheWrittenFile)
{
    attach();
    g_launched.clear();
    WndLauncherFn previous = wndSetLauncher(fakeLauncher);
    MsgRecorder boxes;
    EXPECT_TRUE(cmdFileEdit(view));
    // Put back ahead of the checks, since a failing ASSERT leaves the test at once.
    wndSetLauncher(previous);
    ASSERT_EQ(g_launched.size(), 1u);
    // The path is quoted so that blanks in it do not split the argument.
    EXPECT_EQ(g_launched[0], "notepad.exe \"" + qzc + "\"");
    EXPECT_EQ(fileText(qzc), kExpected);
}

TEST_F(CmdFiles, ReadIgnoresAnotherFormsFile)
{
    attach();
    // The header names form X while the view holds Orders, so the button section is ignored
    // although the form has a button OK.
    putFile(qzc, Bytes{'[', 'f', 'o', 'r', 'm', '.', 'X', ']', '\n', '[', 'b', 'u', 't', 't', 'o', 'n', '.', 'O',
                       'K', ']', '\n', 'x', '\n'});
    // Starts at -1 to show that the call sets the count to 0 even when it returns nothing.
    int16_t count = -1;
    EXPECT_EQ(cmdFileReadForm(view, &count), nullptr);
    EXPECT_EQ(count, 0);
    HANDLE f = CreateFileA(qzc.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(cmdFileCheckHeader(view, f));
    CloseHandle(f);
}

// Stripping clears the page's entry commands, those of its objects and the form's text, and marks
// the form as modified. Answering No ends the call after the one question.
TEST_F(CmdFiles, StripAllOnYes)
{
    attach();
    MsgRecorder boxes;
    boxes.answer(IDNO);
    EXPECT_FALSE(cmdStripAll(view));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text,
              "Are you sure you want to remove all the runtime commands of the form and of the current page and "
              "its objects (once done, it can not be undone)?");
    boxes.answer(IDYES);
    EXPECT_TRUE(cmdStripAll(view));
    EXPECT_EQ(boxes.last().text, "Runtime commands stripped");
    EXPECT_EQ(boxes.last().type, static_cast<unsigned>(MB_OK | MB_ICONINFORMATION));
    GmHandle page = wsGetCurPage(view);
    EXPECT_EQ(pgGetResLen(page, kPgResEntryCmds), 0);
    std::vector<CmdFileObject> left;
    // Collects the objects that carry commands; the objects themselves stay on the page.
    cmdFileCollectObjects(pgGetFirstObj(page), &left);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(fdoGetAfterNewRcdCmds(wsGetForm(view)), nullptr);
    EXPECT_TRUE(wsIsModified(view));
    // With the object commands gone there is nothing left to write, as in the test with
    // attach(false).
    EXPECT_FALSE(cmdFileWrite(view, qzc.c_str()));
}

// The index is one block: the kind at byte 4, the line count at 6 and the text from 8. Each line
// holds a name, a tab and the zero-based page number padded to five places, so S on the second
// page shows 1.
TEST_F(CmdFiles, ObjectIndex)
{
    attach();
    GmHandle index = frmBuildObjIndex(view);
    ASSERT_NE(index, nullptr);
    {
        GmLock<char> p(index);
        int16_t kind, lines;
        // Copied out bytewise, because the block is locked as plain characters.
        memcpy(&kind, p.get() + 4, 2);
        memcpy(&lines, p.get() + 6, 2);
        EXPECT_EQ(kind, 203);
        EXPECT_EQ(lines, 5);
        EXPECT_STREQ(p.get() + 8, "OK\t    0\nC\t    0\nP\t    0\nR\t    0\nS\t    1\n");
    }
    char line[256];
    // The search ignores case, and the line it gives back has lost its line feed.
    EXPECT_TRUE(frmFindInObjIndex(index, "s", line));
    EXPECT_STREQ(line, "S\t    1");
    EXPECT_FALSE(frmFindInObjIndex(index, "Q", line));
    // The index is given up through the view, not with gmFree, once the lock above has ended.
    frmFreeObjIndex(view);
}
