// The field option dialogs run for real under the display and driven step
// by step: the validation rule, the database link, the typed-in pick list
// and the list-source section.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "formlogic/cmdfile.h"
#include "formlogic/fldoptdlg.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/frmpath.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string textOrNone(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get()) : std::string("<none>");
}

// Takes the whole block by its size, so zero bytes inside it survive. textOrNone would stop at the
// first one.
std::string blockChars(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), gmSize(h)) : std::string();
}

// A real click: the button checks itself and tells the dialog.
DlgStep& click(DlgStep& s, int id)
{
    // The id is captured by value because the step runs later, when the driver reaches it inside
    // the open dialog.
    return s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
}
DlgStep clickOnly(int id)
{
    // Returned by value, so a test can chain a press onto it within the driver's step list.
    DlgStep s;
    click(s, id);
    return s;
}

// ---- validation rule ----

TEST(ValidRule, OpensWithTheFirstRuleAndStoresAListOfOne)
{
    // Records message boxes, so the zero count at the end shows that the dialog accepted the rule
    // without asking anything.
    MsgRecorder boxes;
    GmHandle block = cmdValidationBlock("A1>0", "Must be positive");
    // The driver must exist before the dialog call, since that call returns only once the dialog
    // is closed. Its steps do the typing and pressing in the meantime.
    DialogDriver d({DlgStep().set(kValidCondition, "B1<5").set(kValidMessage, "").press(IDOK)});
    ASSERT_TRUE(fldValidDlg(nullptr, &block));
    EXPECT_EQ(d.seen(0).before.caption, "Validation Rule");
    // The opening texts were the rule's; the press saw the typed ones.
    ASSERT_EQ(block == nullptr, false);
    // Little-endian layout, checked byte by byte. The rule takes 10 bytes of size and zeros, 4
    // bytes for the two lengths and 4 of text, which makes 18. With the 8 header bytes the total
    // is 26.
    const unsigned char expected[] = {
        26, 0, 0, 0, 115, 0, 1, 0,            // total, kind, count
        18, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // size, four zero bytes, 0
        4, 0, 0, 0, 'B', '1', '<', '5',       // condition 4, message 0, texts
    };
    // The memory block may be larger than its contents, so only the first 26 bytes are compared.
    ASSERT_GE(gmSize(block), sizeof expected);
    EXPECT_EQ(blockChars(block).substr(0, sizeof expected), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
    gmFree(block);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(ValidRule, ShowsTheRuleItOpensWith)
{
    GmHandle block = cmdValidationBlock("A1>0", "");
    // This step types nothing, so its "before" snapshot shows the opening texts. Where a step does
    // type, "before" is taken after the typing and just ahead of the press.
    DialogDriver d({DlgStep().press(IDCANCEL)});
    GmHandle before = block;
    EXPECT_FALSE(fldValidDlg(nullptr, &block));
    EXPECT_EQ(d.seen(0).before.text(kValidCondition), "A1>0");
    EXPECT_EQ(d.seen(0).before.text(kValidMessage), "");
    EXPECT_EQ(block, before);   // Cancel keeps the caller's block
    char c[64], m[64];
    // One size serves both buffers, so the two must be equally large.
    ASSERT_TRUE(fldReadFirstRule(block, c, m, sizeof c));
    EXPECT_STREQ(c, "A1>0");
    gmFree(block);
}

TEST(ValidRule, AnEmptyConditionRemovesTheRule)
{
    // The message "x" is still in the dialog at OK. The condition alone decides whether a rule
    // exists, and the block becomes null rather than an empty list.
    GmHandle block = cmdValidationBlock("A1>0", "x");
    DialogDriver d({DlgStep().set(kValidCondition, "").press(IDOK)});
    ASSERT_TRUE(fldValidDlg(nullptr, &block));
    EXPECT_EQ(block, nullptr);
}

TEST(ValidRule, NoRuleOpensEmptyAndMakesOne)
{
    GmHandle block = nullptr;
    DialogDriver d({DlgStep().set(kValidCondition, "C2=1").set(kValidMessage, "Say yes").press(IDOK)});
    ASSERT_TRUE(fldValidDlg(nullptr, &block));
    // The message seen here is the typed one, because the snapshot follows the step's set calls.
    EXPECT_EQ(d.seen(0).before.text(kValidMessage), "Say yes");
    char c[64], m[64];
    ASSERT_TRUE(fldReadFirstRule(block, c, m, sizeof c));
    EXPECT_STREQ(c, "C2=1");
    EXPECT_STREQ(m, "Say yes");
    gmFree(block);
}

TEST(ValidRule, DamagedBlocksReadAsNoRule)
{
    // Each case overwrites two bytes of a good block at one offset: the total at 0, the kind at 4,
    // the count at 6, the rule size at 8, the condition length at 18 and the message length at 20.
    // For "A1>0" and "m" the rule is 19 bytes and the total 27, so 200, 100 and 30 all claim more
    // than there is, and -1 is no length.
    struct Case {
        int at;
        int16_t value;
    } cases[] = {{0, 200}, {4, 114}, {6, 0}, {8, 100}, {18, 30}, {20, -1}};
    for (const Case& c : cases) {
        // A fresh block for each case, so that one damaged value is tested at a time.
        GmHandle block = cmdValidationBlock("A1>0", "m");
        {
            GmLock<unsigned char> p(block);
            memcpy(p.get() + c.at, &c.value, 2);
        }
        // The buffers start filled, so the empty strings checked below prove that a failed read
        // clears them.
        char cond[64] = "x", msg[64] = "y";
        EXPECT_FALSE(fldReadFirstRule(block, cond, msg, sizeof cond)) << c.at;
        EXPECT_STREQ(cond, "");
        EXPECT_STREQ(msg, "");
        gmFree(block);
    }
    char cond[8], msg[8];
    // A null block is also read as no rule, without a separate check by the caller.
    EXPECT_FALSE(fldReadFirstRule(nullptr, cond, msg, sizeof cond));
}

// ---- database link ----

GmHandle g_form = nullptr;
// The dialogs under test get a null window, so this hook ignores its argument and hands them the
// fixture's form.
GmHandle formOfView(HWND) { return g_form; }

// Paths the file chooser will give back, in order. When none is left the chooser acts as
// cancelled.
std::vector<std::string> g_fileAnswers;
// One line for each chooser opened, in the form title/extension/filter/folder/file.
std::vector<std::string> g_fileAsked;
// Stands in for the system's file dialog. The request is recorded before the answer is looked up,
// so a cancelled chooser is counted too.
BOOL answerFile(bool, OPENFILENAMEA* ofn)
{
    std::string filter;
    // The filter is a run of zero-terminated strings closed by an empty one. Each step jumps past
    // one string and its zero, so "A\0*.a\0\0" becomes "A|*.a|".
    for (const char* p = ofn->lpstrFilter; p && *p; p += strlen(p) + 1) filter += std::string(p) + "|";
    g_fileAsked.push_back(std::string(ofn->lpstrTitle ? ofn->lpstrTitle : "") + "/" +
                          (ofn->lpstrDefExt ? ofn->lpstrDefExt : "") + "/" + filter + "/" +
                          (ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "") + "/" + ofn->lpstrFile);
    if (g_fileAnswers.empty()) return FALSE;
    // Copied into the caller's buffer before the answer is erased, since erasing destroys the
    // source string.
    strcpy(ofn->lpstrFile, g_fileAnswers.front().c_str());
    g_fileAnswers.erase(g_fileAnswers.begin());
    return TRUE;
}

// Gives each test a form whose file name lies in a temporary folder, the base for relative names.
// It also replaces three pieces of global state: the form lookup, the dialog runner and the
// save-relative setting. TearDown puts them back so that no test affects the next.
struct FormFolder : testing::Test {
    FlTestDir dir;
    MsgRecorder boxes;
    FlDialogRunFn previous = nullptr;
    std::string folder;
    void SetUp() override
    {
        g_form = frmNew();
        CreateDirectoryA(dir.path("forms").c_str(), nullptr);
        // The trailing backslash lets tests append a bare file name directly.
        folder = dir.path("forms\\");
        // Only the name is set; no form file is written.
        frmSetFileName(g_form, (folder + "a.qz").c_str());
        frmSetFormOfView(formOfView);
        dbSetSaveRelative(true);
        g_fileAnswers.clear();
        g_fileAsked.clear();
        previous = flSetDialogRunner(answerFile);
    }
    void TearDown() override
    {
        flSetDialogRunner(previous);
        // The lookup is removed before the form is freed, so it can't hand out a dead handle.
        frmSetFormOfView(nullptr);
        frmFree(g_form);
        g_form = nullptr;
        // A test may have changed this setting through the dialog, and it outlives the dialog.
        dbSetSaveRelative(true);
    }
};

// The test framework names the suite after the fixture, so the typedef gives these tests their own
// suite name.
typedef FormFolder DbLink;

TEST_F(DbLink, OpensWithTheAbsoluteNameItsRelativeFormAndTheOptions)
{
    GmHandle name = gmFromStr("data\\c.xdb"), map = nullptr;
    // Three option bits, matching the three option boxes expected checked below: back indent, keep
    // fields and list only. The relative box is not among them; it follows the global setting.
    int32_t options = 0x08 | 0x800 | 0x2000000;
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Database Link");
    EXPECT_EQ(s.text(kLinkName), folder + "data\\c.xdb");
    EXPECT_EQ(s.text(kLinkRelText), "data\\c.xdb");
    EXPECT_EQ(s.at(kLinkBackIndent).checked, 1);
    EXPECT_EQ(s.at(kLinkDropDown).checked, 0);
    EXPECT_EQ(s.at(kLinkRetrieve).checked, 0);
    EXPECT_EQ(s.at(kLinkKeepFields).checked, 1);
    EXPECT_EQ(s.at(kLinkListOnly).checked, 1);
    EXPECT_EQ(s.at(kLinkRelative).checked, 1);
    EXPECT_EQ(s.text(kLinkRelative), "Save file name in relative form (see help for info)");
    EXPECT_EQ(s.text(kLinkKeepFields), "Do not clear associates fields if no record is found.");
    // Cancel changed nothing.
    EXPECT_EQ(textOrNone(name), "data\\c.xdb");
    EXPECT_EQ(options, 0x08 | 0x800 | 0x2000000);
    gmFree(name);
}

TEST_F(DbLink, OkStoresTheRelativeNameAndOnlyTheBoxesBits)
{
    // The map needs an explicit length because its second byte is zero. It starts non-null to show
    // that OK leaves it alone.
    GmHandle name = nullptr, map = gmFromBytes("\x04\x00xy", 4);
    int32_t options = 0x01 | 0x200 | 0x08;
    DlgStep typing;
    // The two trailing blanks must be trimmed: the stored name below ends at ".xdb".
    typing.set(kLinkName, folder + "sub\\d.xdb  ");
    click(typing, kLinkBackIndent);
    click(typing, kLinkDropDown);
    click(typing, kLinkRetrieve);
    DialogDriver d({typing.press(IDOK)});
    ASSERT_TRUE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    EXPECT_EQ(d.seen(0).before.text(kLinkRelText), "sub\\d.xdb");
    EXPECT_EQ(textOrNone(name), "sub\\d.xdb");
    // Starts at 0x209. The click on back indent clears 0x08, and the other two clicks add 0x20 and
    // 0x1000000. Bits 0x01 and 0x200 belong to no box touched here and must come through, giving
    // 0x1000221.
    EXPECT_EQ(options, 0x01 | 0x200 | 0x20 | 0x1000000);
    EXPECT_NE(map, nullptr);   // passed through while a name is stored
    gmFree(name);
    gmFree(map);
}

TEST_F(DbLink, UncheckedRelativeStoresTheAbsoluteNameAndIsRemembered)
{
    GmHandle name = nullptr, map = nullptr;
    int32_t options = 0;
    DlgStep typing;
    typing.set(kLinkName, folder + "e.tkn");
    // The fixture turned relative saving on, so this click unchecks the box.
    click(typing, kLinkRelative);
    // One driver serves both dialogs: the first step closes the first, the second step closes the
    // next one opened.
    DialogDriver d({typing.press(IDOK), DlgStep().press(IDCANCEL)});
    ASSERT_TRUE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    EXPECT_EQ(textOrNone(name), folder + "e.tkn");
    EXPECT_FALSE(dbSaveRelative());
    EXPECT_FALSE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    // The second dialog opens unchecked, so the choice is kept outside the dialog and its caller's
    // arguments.
    EXPECT_EQ(d.seen(1).before.at(kLinkRelative).checked, 0);
    gmFree(name);
}

TEST_F(DbLink, ANameOnAnotherDriveIsStoredWhole)
{
    // The form lives on the temporary folder's drive; Q: is another one.
    GmHandle name = nullptr, map = gmFromBytes("\x04\x00xy", 4);
    int32_t options = 0;
    DialogDriver d({DlgStep().set(kLinkName, "Q:\\shared\\people.xdb").press(IDOK)});
    ASSERT_TRUE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    EXPECT_EQ(d.seen(0).before.text(kLinkRelText), "");
    // The box stays checked although no relative form exists. The full name is stored without
    // changing the setting.
    EXPECT_EQ(d.seen(0).before.at(kLinkRelative).checked, 1);
    EXPECT_EQ(textOrNone(name), "Q:\\shared\\people.xdb");
    EXPECT_NE(map, nullptr);
    gmFree(name);
    gmFree(map);
}

TEST_F(DbLink, RemoveDropsTheNameAndTheLinkMap)
{
    GmHandle name = gmFromStr("c.xdb"), map = gmFromBytes("\x04\x00xy", 4);
    int32_t options = 0x20;
    // Remove leaves the dialog open, so a second step has to press OK. The caller's handles are
    // checked only after that.
    DialogDriver d({DlgStep().press(kLinkRemove), DlgStep().press(IDOK)});
    ASSERT_TRUE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    // The "after" snapshot of the first step shows both texts cleared at once, before OK.
    EXPECT_EQ(d.seen(0).after.text(kLinkName), "");
    EXPECT_EQ(d.seen(0).after.text(kLinkRelText), "");
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(map, nullptr);
    // Removing the link leaves the option bits as they were.
    EXPECT_EQ(options, 0x20);
}

TEST_F(DbLink, BrowseStartsInTheFormsFolderAndFillsBothTexts)
{
    GmHandle name = nullptr, map = nullptr;
    int32_t options = 0;
    g_fileAnswers.push_back(folder + "people.xdb");
    DialogDriver d({DlgStep().press(kLinkBrowse), DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    ASSERT_EQ(g_fileAsked.size(), 1u);
    // A result of 0 means the record starts with this text. The folder follows it and is checked
    // separately, as it differs from run to run.
    EXPECT_EQ(g_fileAsked[0].find("Select Database/xdb/KZ Database (*.xdb)|*.xdb|Database Token (*.tkn)|*.tkn|/"), 0u)
        << g_fileAsked[0];
    EXPECT_NE(g_fileAsked[0].find(dir.path("forms")), std::string::npos) << g_fileAsked[0];
    EXPECT_EQ(d.seen(0).after.text(kLinkName), folder + "people.xdb");
    EXPECT_EQ(d.seen(0).after.text(kLinkRelText), "people.xdb");
    EXPECT_EQ(name, nullptr);   // cancelled at the end
}

// No answer is queued, so the chooser returns FALSE. OK then turns the full name shown back into
// the relative one it came from.
TEST_F(DbLink, ACancelledChooserChangesNothing)
{
    GmHandle name = gmFromStr("c.xdb"), map = nullptr;
    int32_t options = 0;
    DialogDriver d({DlgStep().press(kLinkBrowse), DlgStep().press(IDOK)});
    ASSERT_TRUE(dbLinkDlg(nullptr, nullptr, &name, &map, &options));
    ASSERT_EQ(g_fileAsked.size(), 1u);
    // The leading slash ties the match to the start of the folder or the file part of the record.
    EXPECT_NE(g_fileAsked[0].find("/" + folder), std::string::npos) << g_fileAsked[0];
    EXPECT_EQ(d.seen(0).after.text(kLinkName), folder + "c.xdb");
    EXPECT_EQ(textOrNone(name), "c.xdb");
    gmFree(name);
}

// ---- typed-in list ----

TEST(BuiltInList, ShowsAndReturnsTheItemsAndOptions)
{
    GmHandle items = gmFromStr("Red\r\nGreen");
    int commands = 1, sort = 0, back = 1, only = 0, unused = 7;
    DlgStep edit;
    edit.set(kListItems, "Red\r\nGreen\r\nBlue");
    click(edit, kListCommands);
    click(edit, kListSort);
    click(edit, kListOnly);
    // The first step presses nothing and only records the opening state. The dialog stays open for
    // the second step, which edits and confirms.
    DialogDriver d({DlgStep().press(0), edit.press(IDOK)});
    ASSERT_TRUE(lstBuiltInDlg(nullptr, &items, &commands, &sort, &back, &only, &unused));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Create/Edit List Items");
    EXPECT_EQ(s.text(kListItems), "Red\r\nGreen");
    EXPECT_EQ(s.at(kListCommands).checked, 1);
    EXPECT_EQ(s.at(kListBackIndent).checked, 1);
    EXPECT_EQ(s.text(kListCommands), "Individual list item contains runtime command");
    EXPECT_EQ(textOrNone(items), "Red\r\nGreen\r\nBlue");
    // Each clicked box flips: commands from 1 to 0, sort and only from 0 to 1. The back box was
    // not clicked and keeps its 1.
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(sort, 1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(only, 1);
    // OK resets this value to 0, whatever came in; the next test shows that Cancel leaves it.
    EXPECT_EQ(unused, 0);
    gmFree(items);
}

TEST(BuiltInList, EmptyTextIsNoneAndCancelKeepsAll)
{
    GmHandle items = gmFromStr("A");
    int commands = 0, sort = 1, back = 0, only = 0, unused = 3;
    // The first step types before cancelling, so the test proves that typed text is thrown away.
    DialogDriver d({DlgStep().set(kListItems, "x").press(IDCANCEL), DlgStep().set(kListItems, "").press(IDOK)});
    GmHandle before = items;
    EXPECT_FALSE(lstBuiltInDlg(nullptr, &items, &commands, &sort, &back, &only, &unused));
    EXPECT_EQ(items, before);
    EXPECT_EQ(textOrNone(items), "A");
    EXPECT_EQ(unused, 3);
    ASSERT_TRUE(lstBuiltInDlg(nullptr, &items, &commands, &sort, &back, &only, &unused));
    // Empty text is returned as a null handle, not as a block holding an empty string.
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(sort, 1);
}

// ---- list source ----

struct ListSource : FormFolder {
    GmHandle ref = nullptr, password = nullptr;
    int commands = 0, sort = 0, editable = 0, back = 0, set = 0, unused = 9, only = 0;
    // The dialog replaces these handles, so whatever it left last is freed here. The base TearDown
    // has to be called by hand because this one overrides it.
    void TearDown() override
    {
        gmFree(ref);
        gmFree(password);
        FormFolder::TearDown();
    }
    bool run() { return lstSourceDlg(nullptr, &ref, &commands, &sort, &editable, &back, &set, &password, &unused, &only); }
    // Written into the form's folder, which is why the bare name "colors.dat" is found.
    void colours() { dir.write("forms\\colors.dat", "[Shades]\r\nDark\r\nLight\r\n\r\n[Tones]\r\nWarm\r\n"); }
};

TEST_F(ListSource, OpensWithTheFileItsSectionsAndTheOptions)
{
    colours();
    ref = gmFromStr("colors.dat\nShades");
    commands = 1;
    editable = 1;
    sort = 1;
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(run());
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "List Source");
    EXPECT_EQ(s.text(kListFile), "colors.dat");
    EXPECT_EQ(s.items(kListSection), (std::vector<std::string>{"Shades", "Tones"}));
    EXPECT_EQ(s.text(kListSection), "Shades");
    // Runtime commands switch runtime editing off.
    EXPECT_EQ(s.at(kListCommands).checked, 1);
    EXPECT_EQ(s.at(kListEditable).checked, 0);
    EXPECT_FALSE(s.at(kListEditable).enabled);
    EXPECT_FALSE(s.at(kListPassword).enabled);
    EXPECT_EQ(s.at(kListSort).checked, 1);
    EXPECT_EQ(s.text(kListEditable), "Allow editing of list at runtime.");
    EXPECT_EQ(textOrNone(ref), "colors.dat\nShades");
    // The box was shown unchecked, yet Cancel leaves the caller's value at 1.
    EXPECT_EQ(editable, 1);
}

TEST_F(ListSource, OkJoinsFileAndChosenSection)
{
    colours();
    ref = gmFromStr("colors.dat");
    DlgStep pick;
    // Index 1 is the second section, "Tones", since the sections are listed in file order.
    pick.select(kListSection, 1);
    click(pick, kListBackIndent);
    DialogDriver d({pick.press(IDOK)});
    ASSERT_TRUE(run());
    EXPECT_EQ(textOrNone(ref), "colors.dat\nTones");
    EXPECT_EQ(back, 1);
    EXPECT_EQ(unused, 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ListSource, ASectionTypedInBracketsIsStoredWithout)
{
    colours();
    DialogDriver d({DlgStep().set(kListFile, "colors.dat").set(kListSection, "[Tones]").press(IDOK)});
    ASSERT_TRUE(run());
    // The reference was null at the start, so these two entries come from typing the file name,
    // before OK was pressed.
    EXPECT_EQ(d.seen(0).before.items(kListSection).size(), 2u);
    EXPECT_EQ(textOrNone(ref), "colors.dat\nTones");
}

TEST_F(ListSource, RuntimeCommandsTurnEditingOffWhileOpen)
{
    colours();
    ref = gmFromStr("colors.dat\nTones");
    editable = 1;
    DlgStep on;
    click(on, kListCommands);
    // Three steps in one dialog: look, switch commands on, then switch them off and confirm.
    DialogDriver d({DlgStep().press(0), on.press(0), clickOnly(kListCommands).press(IDOK)});
    ASSERT_TRUE(run());
    EXPECT_EQ(d.seen(0).before.at(kListEditable).checked, 1);
    EXPECT_TRUE(d.seen(0).before.at(kListPassword).enabled);
    EXPECT_EQ(d.seen(1).before.at(kListEditable).checked, 0);
    EXPECT_FALSE(d.seen(1).before.at(kListEditable).enabled);
    EXPECT_TRUE(d.seen(2).before.at(kListEditable).enabled);
    // Switching commands off enables the editing box again but does not restore its check mark, so
    // 0 is stored.
    EXPECT_EQ(editable, 0);
    EXPECT_EQ(commands, 0);
}

TEST_F(ListSource, AMissingFileAsksAndOkGoesBack)
{
    boxes.answer(IDOK);                         // revise: back to the dialog
    boxes.answer(IDCANCEL);                     // then accept the file
    boxes.answer(IDCANCEL);                     // and no section
    // The first OK is sent back by the first answer. The second OK meets the file question again
    // and then the section question, and Cancel to both lets it through.
    DialogDriver d({DlgStep().set(kListFile, "nofile.dat").press(IDOK), DlgStep().press(IDOK)});
    ASSERT_TRUE(run());
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, "The source file does not exist. Revise?");
    EXPECT_EQ(boxes.boxes()[0].type, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(boxes.boxes()[2].text, "Section (topic) name not selected. Revise?");
    // With no section the name is stored alone, without a newline.
    EXPECT_EQ(textOrNone(ref), "nofile.dat");
}

TEST_F(ListSource, AFileWithoutSectionsIsReported)
{
    dir.write("forms\\plain.dat", "one\r\ntwo\r\n");
    boxes.answer(IDOK);       // the information box
    boxes.answer(IDCANCEL);   // no section: go on
    // One step is enough: the information box does not stop OK, and Cancel to the section question
    // accepts the file as it is.
    DialogDriver d({DlgStep().set(kListFile, "plain.dat").press(IDOK)});
    ASSERT_TRUE(run());
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "The source file does not contain list topics. You can click help for information.");
    EXPECT_EQ(boxes.boxes()[1].text, "Section (topic) name not selected. Revise?");
    EXPECT_TRUE(d.seen(0).before.items(kListSection).empty());
    EXPECT_EQ(textOrNone(ref), "plain.dat");
}

TEST_F(ListSource, BrowseStartsInTheFormsFolderAndRefreshesTheSections)
{
    colours();
    // One answer for two choosers, so the second one is cancelled.
    g_fileAnswers.push_back(folder + "colors.dat");
    DialogDriver d({DlgStep().press(kListBrowse), DlgStep().press(kListBrowse), DlgStep().press(IDCANCEL)});
    EXPECT_FALSE(run());
    ASSERT_EQ(g_fileAsked.size(), 2u);
    EXPECT_EQ(g_fileAsked[0].find("Select List Source File/dat/List Source (*.dat)|*.dat|/"), 0u) << g_fileAsked[0];
    EXPECT_NE(g_fileAsked[0].find(dir.path("forms")), std::string::npos) << g_fileAsked[0];
    EXPECT_EQ(d.seen(0).after.text(kListFile), folder + "colors.dat");
    EXPECT_EQ(d.seen(0).after.items(kListSection), (std::vector<std::string>{"Shades", "Tones"}));
    // The second chooser, cancelled, changed nothing.
    EXPECT_EQ(d.seen(1).after.text(kListFile), folder + "colors.dat");
    EXPECT_EQ(ref, nullptr);
}

TEST_F(ListSource, AnEmptyFileNameClearsEverything)
{
    ref = gmFromStr("colors.dat\nShades");
    password = gmFromStr("secret");
    commands = sort = back = only = 1;
    set = 1;
    // No file is written in this test. An empty name skips the questions about a missing file or
    // section, as the zero box count shows.
    DialogDriver d({DlgStep().set(kListFile, "").press(IDOK)});
    ASSERT_TRUE(run());
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(password, nullptr);
    EXPECT_EQ(commands + sort + editable + back + set + only + unused, 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ListSource, ThePasswordStaysOnlyWithRuntimeEditing)
{
    colours();
    ref = gmFromStr("colors.dat\nShades");
    password = gmFromStr("secret");
    editable = 1;
    set = 1;
    // The first run only confirms. The second unchecks runtime editing, which drops the password
    // and its flag together.
    DialogDriver d({DlgStep().press(IDOK), clickOnly(kListEditable).press(IDOK)});
    ASSERT_TRUE(run());
    EXPECT_EQ(set, 1);
    EXPECT_EQ(textOrNone(password), "secret");
    ASSERT_TRUE(run());
    EXPECT_EQ(set, 0);
    EXPECT_EQ(password, nullptr);
    EXPECT_EQ(editable, 0);
}
}  // namespace

namespace {
TEST_F(ListSource, ThePasswordButtonSetsANewPassword)
{
    colours();
    ref = gmFromStr("colors.dat\nShades");
    editable = 1;
    // The second step goes to the password dialog opened by the first; the third returns to the
    // list source dialog. Both text fields get the same word.
    DialogDriver d({DlgStep().press(kListPassword),
                    DlgStep().set(102, "abc").set(103, "abc").press(IDOK),
                    DlgStep().press(IDOK)});
    ASSERT_TRUE(run());
    EXPECT_FALSE(d.overran());
    EXPECT_EQ(textOrNone(password), "abc");
    EXPECT_EQ(set, 1);
    EXPECT_EQ(editable, 1);
}

std::vector<std::string> g_keywords;
// Takes the viewer's place and copies the keyword text into a string. The data is read as a link
// record only for the keyword command, since other commands may pass something else.
HWND recordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup) g_keywords.push_back(reinterpret_cast<const HelpKeywordLink*>(data)->keywords);
    return nullptr;
}

TEST(FieldOptionHelp, EachDialogOpensItsKeyword)
{
    HelpViewerFn previous = hlpSetViewer(recordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    g_keywords.clear();
    GmHandle block = nullptr, name = nullptr, map = nullptr, items = nullptr, ref = nullptr, pw = nullptr;
    int32_t options = 0;
    int a = 0, b = 0, c = 0, e = 0, f = 0, g = 0, h = 0;
    {
        // Two steps for each of the four dialogs: help, which leaves it open, then Cancel. The
        // scope ends the driver before the help settings are put back.
        DialogDriver d({DlgStep().press(kValidHelp), dlgPress(IDCANCEL), DlgStep().press(kLinkHelp), dlgPress(IDCANCEL),
                        DlgStep().press(kListHelp), dlgPress(IDCANCEL), DlgStep().press(kListHelp), dlgPress(IDCANCEL)});
        fldValidDlg(nullptr, &block);
        dbLinkDlg(nullptr, nullptr, &name, &map, &options);
        lstBuiltInDlg(nullptr, &items, &a, &b, &c, &e, &f);
        lstSourceDlg(nullptr, &ref, &a, &b, &c, &e, &f, &pw, &g, &h);
    }
    hlpFreeFile();
    hlpSetViewer(previous);
    // The order is that in which the dialogs were run, and the spelling must match exactly.
    EXPECT_EQ(g_keywords, (std::vector<std::string>{"Field Validation", "Database Link", "Edit Build-In List",
                                                    "List Source Dialog"}));
}
}  // namespace
