// Object names: the character rules, and the checks for a new name and for
// renaming an object with their exact messages.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "formlogic/objname.h"
#include "formlogic/fldquery.h"
#include "model/frm.h"
#include "model/frmpath.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "tests/formlogic/btnmake.h"
#include "tests/support/msgrecorder.h"

namespace {
// Kept outside the fixture because the lookup is a plain function that gets only a window. It
// ignores that window, so the tests can pass null for it.
GmHandle g_nameForm = nullptr;
GmHandle nameFormOfView(HWND) { return g_nameForm; }

// Holds the keywords of the last help lookup. The test clears it first, so an empty string
// afterwards means help was not asked for.
std::string g_help;
HWND fakeHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup && data)
        g_help = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}

// Gives each test a form with one page holding one button named Total. The form is found through
// the replaced lookup, and the button's handle is kept so that a rename can name its own object.
struct Names : testing::Test {
    GmHandle total = nullptr;
    void SetUp() override
    {
        g_nameForm = frmNew();
        const PageRect rect = {0, 0, 1000, 400};
        total = makeButton("Total", rect, 0, nullptr);
        GmHandle page = pgNewRecord(nullptr);
        pgAppendObj(page, total);
        // From here the form holds the page and the page holds the button, so TearDown frees only
        // the form.
        frmAddPage(g_nameForm, page);
        {
            GmLock<FormRec> f(g_nameForm);
            f->curPage = 0;
        }
        frmSetFormOfView(nameFormOfView);
    }
    void TearDown() override
    {
        // The lookup is taken away before the form is freed, so that it can never answer with a
        // freed handle.
        frmSetFormOfView(nullptr);
        frmFree(g_nameForm);
        g_nameForm = nullptr;
    }
};
}  // namespace

TEST(ObjName, CharacterRules)
{
    // Letters, digits, #, _ and brackets pass, but a digit may not come first. Blanks, the point,
    // separators and operators are refused, and so is an empty name.
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"Total", true},  {"A(1)", true},  {"#x", true},     {"_a9", true},   {"1st", false},
        {"net price", false}, {"a.b", false}, {"x-y", false}, {"a|b", false}, {"a,b", false},
        {"a+b", false},   {"a*b", false},  {"a/b", false},   {"a=b", false},  {"a!b", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(objNameIsValid(c.name), c.valid) << c.name;
    EXPECT_FALSE(objNameIsValid(nullptr));
}

TEST_F(Names, NewNameChecks)
{
    MsgRecorder boxes;
    // An empty name is refused without a message, unlike a used or invalid one.
    EXPECT_FALSE(objNameCheckNew(nullptr, nullptr, ""));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(objNameCheckNew(nullptr, nullptr, "Price"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(objNameCheckNew(nullptr, nullptr, "Total"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The name: Total  has been used by other object.  Please change.");
    // 0 means the name is taken and 1 that it is free. Lower case total meets Total, so this
    // comparison ignores case.
    EXPECT_EQ(fldCheckName(nullptr, nullptr, "total"), 0);
    EXPECT_EQ(fldCheckName(nullptr, nullptr, "Other"), 1);
}

TEST_F(Names, InvalidNewNameOffersHelp)
{
    // The viewer is shared by the whole program, so the former one is kept and put back at the
    // end.
    HelpViewerFn previous = hlpSetViewer(fakeHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    MsgRecorder boxes;
    // With No the name is still refused but help stays closed. The second round answers Yes and
    // must reach the viewer.
    boxes.answer(IDNO);
    g_help.clear();
    EXPECT_FALSE(objNameCheckNew(nullptr, nullptr, "net price"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Field name contains invalid characters. Want help?");
    // The low byte holds the buttons and the icon, here 4 and 0x10. Other bits of the type are not
    // compared.
    EXPECT_EQ(boxes.last().type & 0xFF, static_cast<unsigned>(MB_YESNO | MB_ICONERROR));
    EXPECT_TRUE(g_help.empty());
    boxes.answer(IDYES);
    EXPECT_FALSE(objNameCheckNew(nullptr, nullptr, "1st"));
    EXPECT_EQ(g_help, "Field Name Convention");
    hlpFreeFile();
    hlpSetViewer(previous);
}

TEST_F(Names, RenameMayKeepOwnName)
{
    MsgRecorder boxes;
    // The object being renamed is left out of the search, so its own name is no clash. With a null
    // object nothing is left out, and the same name is refused.
    EXPECT_TRUE(objNameCheck(nullptr, nullptr, total, "Total"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(objNameCheck(nullptr, nullptr, nullptr, "Total"));
    EXPECT_EQ(boxes.last().text, "The name: Total  has been used by other object.  Please change.");
    EXPECT_FALSE(objNameCheck(nullptr, nullptr, total, "a.b"));
    EXPECT_EQ(boxes.last().text, "Field name contain invalid characters.");
    // A rename with invalid characters gets a box with OK alone, so there is no offer of help to
    // answer.
    EXPECT_EQ(boxes.last().type & 0xFF, static_cast<unsigned>(MB_OK | MB_ICONERROR));
}
