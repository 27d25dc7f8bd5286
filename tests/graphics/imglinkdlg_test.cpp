// The Image File Link dialog driven for real: the relative form beside the
// name, the name handed back with or without its path, the question for a
// missing file, the caption and the browse buttons.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "foundation/flfile.h"
#include "graphics/imglinkdlg.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/frmpath.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/testbmp.h"

namespace {
// Plays scripted steps against the modal image link dialog and checks what it shows, what it
// returns and which name it leaves in the caller's buffer. Each test has a form saved in the
// temporary folder and a real bitmap beside it, and formOf hands out that form for whatever window
// is asked about. A DialogDriver must exist before the dialog call, which comes back only once the
// dialog is closed; its snapshots are read afterwards. Message boxes are collected by the
// fixture's recorder, file dialogs by answerOpen and help calls by recordLinkHelp.
GmHandle g_form = nullptr;
GmHandle formOf(HWND) { return g_form; }

std::string g_browsed;
std::string g_browseTitle;
// Answers in place of the system's open dialog. The start folder and title are copied into
// strings, a null pointer as "", so they can be checked after ofn is gone. The chosen path needs
// 18 bytes in lpstrFile, terminator included.
BOOL answerOpen(bool, OPENFILENAMEA* ofn)
{
    g_browsed = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    g_browseTitle = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    strcpy(ofn->lpstrFile, "C:\\chosen\\pic.png");
    return TRUE;
}

// A form saved in the temporary folder, with one picture beside it.
struct LinkDlg : testing::Test {
    MsgRecorder rec;
    std::string folder, picture;
    void SetUp() override
    {
        picture = writeTestBmp("lnkpic.bmp", 4, 4, 0xFFFFFF);
        // The form's name is appended with no separator, so this path has to end in a backslash.
        // Form and picture share the folder, which is why the relative form of the picture is its
        // bare name.
        folder = tempPath("");
        g_form = frmNew();
        ASSERT_TRUE(frmSetFileName(g_form, (folder + "letter.qz").c_str()));
        frmSetFormOfView(formOf);
    }
    void TearDown() override
    {
        // The lookup is taken out before the form is freed, so formOf can't hand out a dead
        // handle.
        frmSetFormOfView(nullptr);
        frmFree(g_form);
        g_form = nullptr;
        DeleteFileA(picture.c_str());
    }
};
}  // namespace

TEST_F(LinkDlg, AFullPathInTheFormsFolderShowsItsBareNameAndIsHandedBackAsChosen)
{
    struct Case { int relative; const char* expect; };
    for (int relative : {1, 0}) {
        SCOPED_TRACE(relative);
        char name[kFlPathMax] = "";
        DialogDriver d({dlgSetPress(101, picture, IDOK)});
        ASSERT_EQ(1, imgFileLinkDlgEx(nullptr, nullptr, name, nullptr, nullptr, nullptr, relative));
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ("Image File Link", s.caption);
        EXPECT_EQ("lnkpic.bmp", s.text(102));
        EXPECT_EQ(relative, s.at(115).checked);
        EXPECT_EQ("Save without the path (use relative expression)", s.text(115));
        EXPECT_STREQ(relative ? "lnkpic.bmp" : picture.c_str(), name);
    }
    EXPECT_EQ(0u, rec.count());
}

TEST_F(LinkDlg, TheRelativeLineFollowsTheTyping)
{
    struct Case { std::string typed, shown; };
    // A path in the form's folder loses the folder, a relative name stays as typed, a path on
    // another drive stays whole, and nothing typed shows nothing.
    const Case cases[] = {
        {picture, "lnkpic.bmp"},
        {"sub\\pic.bmp", "sub\\pic.bmp"},
        {"D:\\elsewhere\\pic.bmp", "D:\\elsewhere\\pic.bmp"},
        {"", ""},
    };
    std::vector<DlgStep> steps;
    // press(0) leaves the dialog open, so the following step types over the same field.
    for (const Case& c : cases) steps.push_back(DlgStep().set(101, c.typed).press(0));
    steps.push_back(dlgPress(IDCANCEL));
    DialogDriver d(steps);
    char name[kFlPathMax] = "start.bmp";
    EXPECT_EQ(0, imgFileLinkDlgEx(nullptr, "Pick", name, nullptr, nullptr, nullptr, 0));
    // Cancel leaves the buffer alone, although four other names were typed.
    EXPECT_STREQ("start.bmp", name);
    EXPECT_EQ("Pick", d.seen(0).before.caption);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(cases[i].shown, d.seen(i).before.text(102)) << i;
}

TEST_F(LinkDlg, AMissingFileIsKeptOnlyAfterTheQuestion)
{
    const std::string missing = folder + "lnkgone.bmp";
    // A file left by an earlier run would be found, and the question would never come.
    DeleteFileA(missing.c_str());
    // Only the bare name is typed below, but the question shows it joined to the form's folder.
    const std::string ask = "Can not find \r\n" + missing + "\r\nSave it anyway?";
    // Cancel: the dialog stays with the focus on the name.
    rec.answer(IDCANCEL);
    int focused = 0;
    // The focus is read at the start of the second step, after the first question was refused. The
    // second question gets the recorder's own answer, and the dialog then closes with 1.
    DialogDriver d({dlgSetPress(101, "lnkgone.bmp", IDOK),
                    DlgStep().run([&](HWND) { focused = GetDlgCtrlID(GetFocus()); }).press(IDOK)});
    char name[kFlPathMax] = "";
    ASSERT_EQ(1, imgFileLinkDlgEx(nullptr, nullptr, name, nullptr, nullptr, nullptr, 1));
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ(101, focused);
    ASSERT_EQ(2u, rec.count());
    EXPECT_EQ(ask, rec.boxes()[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONQUESTION | MB_OKCANCEL),
              rec.boxes()[0].type & (MB_ICONMASK | MB_TYPEMASK));
    // The relative choice hands back the name as typed.
    EXPECT_STREQ("lnkgone.bmp", name);
}

TEST_F(LinkDlg, AnEmptyFieldGivesAnEmptyNameAndTrailingBlanksAreCut)
{
    char name[kFlPathMax] = "old.bmp";
    {
        // Blanks alone are cut to an empty name, which replaces "old.bmp" without a question. The
        // inner block ends this driver before the next one is made.
        DialogDriver d({dlgSetPress(101, "   ", IDOK)});
        EXPECT_EQ(1, imgFileLinkDlgEx(nullptr, nullptr, name, nullptr, nullptr, nullptr, 0));
        EXPECT_STREQ("", name);
    }
    DialogDriver d({dlgSetPress(101, picture + "  ", IDOK)});
    EXPECT_EQ(1, imgFileLinkDlgEx(nullptr, nullptr, name, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(picture, name);
    // No question came up, so the blanks were cut before the file was looked for.
    EXPECT_EQ(0u, rec.count());
}

TEST_F(LinkDlg, BrowseStartsAtTheJoinedPathAndPutsTheChoiceInTheName)
{
    // Both hooks outlive the test, so the earlier values are kept here and put back at the end.
    FlDialogRunFn before = flSetDialogRunner(answerOpen);
    // With no link browser set, button 100 ends up in answerOpen.
    ImgLinkBrowseFn browse = imgSetLinkBrowser(nullptr);
    DialogDriver d({DlgStep().set(101, "pic.bmp").press(100), dlgPress(IDCANCEL)});
    char name[kFlPathMax] = "";
    // The filter is a list of strings closed by an empty one: the literal's own terminator follows
    // the last written \0 and ends the list.
    EXPECT_EQ(0, imgFileLinkDlgEx(nullptr, nullptr, name, "C:\\start", "png", "Pictures\0*.png\0", 0));
    // The start folder joined with the typed name: the dialog opens in its folder.
    EXPECT_EQ(0u, g_browsed.find("C:\\start")) << g_browsed;
    EXPECT_EQ("Select a File", g_browseTitle);
    EXPECT_EQ("C:\\chosen\\pic.png", d.seen(0).after.text(101));
    imgSetLinkBrowser(browse);
    flSetDialogRunner(before);
}

TEST_F(LinkDlg, TheNameFieldTakesAtMost259Characters)
{
    DialogDriver d({DlgStep().run([](HWND dlg) {
                        // Setting the text ignores an edit field's limit, while EM_REPLACESEL
                        // keeps to it as typing does. The 300 characters are therefore inserted
                        // this way and cut at 259, which is MAX_PATH less the terminator.
                        SetDlgItemTextA(dlg, 101, "x");
                        SendDlgItemMessageA(dlg, 101, EM_REPLACESEL, FALSE,
                                            reinterpret_cast<LPARAM>(std::string(300, 'a').c_str()));
                    }).press(IDCANCEL)});
    char name[kFlPathMax] = "";
    EXPECT_EQ(0, imgFileLinkDlgPlain(nullptr, name, nullptr));
    EXPECT_EQ(259u, d.seen(0).before.text(101).size());
}

namespace {
std::vector<std::string> g_helpKeys;
// Reads data as a HelpKeywordLink for the keyword command alone, since its meaning depends on the
// command. The keywords are copied into a string, and null is returned as no help window is
// opened.
HWND recordLinkHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup && data)
        g_helpKeys.push_back(reinterpret_cast<const HelpKeywordLink*>(data)->keywords);
    return nullptr;
}
}  // namespace

TEST_F(LinkDlg, HelpNamesTheImageFieldInTheRuntimeAndTheFrameInTheDesignProgram)
{
    HelpViewerFn previous = hlpSetViewer(recordLinkHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    g_helpKeys.clear();
    // The order matters: the keys are collected as they come, runtime first, and compared as a
    // list.
    for (int runtime : {1, 0}) {
        appSetRuntime(runtime);
        DialogDriver d({dlgPress(120), dlgPress(IDCANCEL)});
        char name[kFlPathMax] = "";
        EXPECT_EQ(0, imgFileLinkDlgPlain(nullptr, name, nullptr));
    }
    appSetRuntime(0);
    hlpFreeFile();
    hlpSetViewer(previous);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"Image Field", "Image Frame Object"}), g_helpKeys);
}
