// Choosing a field's value from a list: written items that pair names with
// commands, Cancel, the drop-down option, items given to the box by a
// command, the on-complete commands, and the value written after a name.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibchoose.h"
#include "fillin/ibvalue.h"
#include "formlogic/fldrec.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsview.h"

using namespace fistest;
using namespace ibtest;

namespace {
typedef std::vector<std::string> Items;
// Control id of the list box in the plain choosing dialog; the editable list of the password test
// has its list under 102 instead.
const int kList = 1000;

// One log shared by the script hook and the drop-list hook, so a test compares what ran and in
// which order. It outlives each test, which is why SetUp clears it.
std::vector<std::string>& calls()
{
    static std::vector<std::string> s;
    return s;
}

// Stands in for the script runner: logs the box index and the text, so "nextpage" for box 0
// becomes "0:nextpage", and executes nothing. The text handle belongs to this hook, which must
// free it; the inner block ends the lock before that.
int16_t recordChooseScript(HWND, int16_t box, GmHandle text)
{
    std::string s;
    {
        GmLock<char> t(text);
        if (t) s = t.get();
    }
    gmFree(text);
    calls().push_back(std::to_string(box) + ":" + s);
    return 1;
}

// Read through the hook at each call, so a test can switch the option after the hooks are
// installed.
bool g_dropDown = false;
bool dropDownOption() { return g_dropDown; }
bool fakeDropList(HWND, InputBoxRec* box)
{
    calls().push_back(std::string("drop ") + box->name);
    return true;
}

struct IbChoose : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    MsgRecorder boxes;
    GmHandle colour = nullptr;
    void SetUp() override
    {
        host = newHost();
        FisHooks h = fisDesignHooks();
        h.rcmdRunScript = recordChooseScript;
        h.optDropDownLists = dropDownOption;
        h.rwsDropList = fakeDropList;
        fisSetHooks(&h);
        calls().clear();
        g_dropDown = false;
    }
    void TearDown() override
    {
        fisSetHooks(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Field Colour with the written items and options, and field Size.
    void show(const char* items, int32_t options, const char* onComplete = nullptr)
    {
        // Each withProp result replaces the handle, so the options are written last, through the
        // final one, before the form takes it. Colour becomes box 0 and Size box 1, the indexes
        // the tests pass.
        colour = field("Colour", 3, at(720, 720));
        if (items) colour = withProp(colour, kFpListItems, items);
        if (onComplete) colour = withProp(colour, kIbOnCompleteTag, onComplete);
        dataIn<EntryFieldData>(colour)->linkOptions = options;
        view = pageWindow(host, formOf({{colour, field("Size", 3, at(720, 1440))}}));
        fisBuildPage(view, -1, false);
        fisEnterPage(view);
    }
    std::string value(int16_t n)
    {
        InputBoxRec* b = ibLockBox(view, n);
        const std::string s = b && b->value ? textOf(b->value) : "<none>";
        ibUnlockList(view);
        return s;
    }
};
}  // namespace

// An item splits at "::": picking Red stores "Red" and runs "nextpage", then the on-complete
// commands. Blue has no command part, so only "put Done 1" runs.
TEST_F(IbChoose, NameAndCommandPairs)
{
    show("Red::nextpage\r\nBlue", kFloListCommands, "put Done 1");
    const struct {
        const char* pick;
        Items runs;
    } cases[] = {
        {"Red", {"0:nextpage", "0:put Done 1"}},
        {"Blue", {"0:put Done 1"}},   // nothing before the on-complete commands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        calls().clear();
        wsClearModified(view);
        // The answers are set up before the call, because ibChooseFromList returns only once its
        // dialog is closed.
        DialogDriver d({DlgStep().selectText(kList, c.pick).press(IDOK)});
        EXPECT_EQ(1, ibChooseFromList(view, 0));
        EXPECT_EQ(c.pick, value(0));
        EXPECT_EQ(c.runs, calls());
        EXPECT_TRUE(wsIsModified(view));
        EXPECT_EQ("Select", d.seen(0).before.caption);
        EXPECT_EQ((Items{"Red", "Blue"}), d.seen(0).before.items(kList));   // in their order
    }
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(IbChoose, CancelStoresNothingAndRunsNothing)
{
    show("Red::nextpage\r\nBlue", kFloListCommands, "put Done 1");
    wsClearModified(view);
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(0, ibChooseFromList(view, 0));
    EXPECT_EQ("<none>", value(0));
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(wsIsModified(view));
}

// Here the items are parted by a bare line feed, not a carriage return and line feed as in the
// pairs. Sorting affects the order offered: Pear, Apple, Fig appear as Apple, Fig, Pear.
TEST_F(IbChoose, PlainItemsSortedByTheOption)
{
    show("Pear\nApple\nFig", kFloListSort);
    DialogDriver d({DlgStep().selectText(kList, "Fig").press(IDOK)});
    EXPECT_EQ(1, ibChooseFromList(view, 0));
    EXPECT_EQ("Fig", value(0));
    EXPECT_EQ((Items{"Apple", "Fig", "Pear"}), d.seen(0).before.items(kList));
    EXPECT_TRUE(calls().empty());
}

TEST_F(IbChoose, DropDownOptionShowsNoDialog)
{
    // Either switch is enough: round 0 turns on the general option with the field's flag off,
    // round 1 the reverse. The result is 1 although nothing has been stored yet.
    for (int how : {0, 1}) {
        SCOPED_TRACE(how);
        show("Red\nBlue", how ? kFloDropDown : 0);
        g_dropDown = how == 0;
        calls().clear();
        EXPECT_EQ(1, ibChooseFromList(view, 0));
        EXPECT_EQ((Items{"drop Colour"}), calls());
        EXPECT_EQ("<none>", value(0));
    }
}

TEST_F(IbChoose, ItemsGivenToTheBoxAreOfferedAgain)
{
    show(nullptr, 0);
    EXPECT_TRUE(ibSetChoiceList(view, 1, "Small\nLarge"));
    // The second round shows that choosing does not use up the given list.
    for (const char* pick : {"Large", "Small"}) {
        DialogDriver d({DlgStep().selectText(kList, pick).press(IDOK)});
        EXPECT_EQ(1, ibChooseFromList(view, 1));
        EXPECT_EQ(pick, value(1));
        EXPECT_EQ((Items{"Small", "Large"}), d.seen(0).before.items(kList));
    }
    // An empty text takes the given list away, so the next choice returns 0.
    EXPECT_FALSE(ibSetChoiceList(view, 1, ""));
    // A field without any list chooses nothing and shows nothing.
    EXPECT_EQ(0, ibChooseFromList(view, 1));
    EXPECT_EQ(0, ibChooseFromList(view, 9));
}

// Only a listed name with a command part yields a handle; a bare item, an unknown name and an
// empty name all give null. The caller frees the result.
TEST_F(IbChoose, ValueWrittenAfterAName)
{
    show("Red::nextpage\r\nBlue", kFloListCommands);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"Red", "nextpage"}, {"Blue", "<none>"}, {"Green", "<none>"}, {"", "<none>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GmHandle v = ibListValue(view, 0, c.name);
        std::string s = "<none>";
        if (v) {
            GmLock<char> t(v);
            s = t.get();
        }
        gmFree(v);
        EXPECT_EQ(c.value, s);
    }
    // Without the pairs option there are no values.
    show("Red::nextpage", 0);
    EXPECT_EQ(nullptr, ibListValue(view, 0, "Red"));
}

// The result is 1 whether or not the field has commands, so only the log tells if something ran.
TEST_F(IbChoose, OnCompleteCommands)
{
    show("Red", 0, "put Done 1");
    EXPECT_EQ(1, ibRunOnComplete(view, 0));
    EXPECT_EQ((Items{"0:put Done 1"}), calls());
    calls().clear();
    EXPECT_EQ(1, ibRunOnComplete(view, 1));   // Size has none
    EXPECT_TRUE(calls().empty());
}

// A list source that may be edited behind a password: the password only
// locks the editing; a wrong one is refused with its message and the list
// still chooses.
TEST_F(IbChoose, ListPasswordLocksOnlyTheEditing)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "ibchoose_colours.txt";
    const char kFile[] = "[Colours]\r\nred\r\ngreen\r\n";
    {
        // Binary mode keeps the line ends exactly as in kFile for the comparison at the end, and
        // replaces any file already there.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fputs(kFile, f);
        fclose(f);
    }
    colour = field("Colour", 3, at(720, 720));
    // The list source is the file path and the section name, parted by a line feed.
    colour = withProp(colour, kFpListSource, (path + "\nColours").c_str());
    colour = withProp(colour, kFpListPassword, "Secret");
    dataIn<EntryFieldData>(colour)->linkOptions = kFloListEditable | kFloPassword;
    view = pageWindow(host, formOf({{colour}}));
    fisBuildPage(view, -1, false);
    fisEnterPage(view);
    DialogDriver d({
        DlgStep().press(140),                                   // 0: Edit List...
        DlgStep().set(100, "wrong").press(IDOK),                // 1: the password
        DlgStep().press(IDCANCEL),                              // 2: asked again: given up
        DlgStep().selectText(102, "green").press(IDOK),         // 3: the list, still open
    });
    EXPECT_EQ(1, ibChooseFromList(view, 0));
    EXPECT_FALSE(d.overran());
    EXPECT_EQ("Password", d.seen(1).before.caption);
    // Only the wrong password brings up a message; cancelling the second prompt adds none.
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Incorrect password.  Please retry", boxes.last().text);
    EXPECT_EQ("green", value(0));
    // The file is as it was.
    std::string kept;
    // If the file cannot be opened, kept stays empty and the comparison fails.
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[256];
        const size_t n = fread(buf, 1, sizeof buf, f);
        kept.assign(buf, n);
        fclose(f);
    }
    EXPECT_EQ(kFile, kept);
    DeleteFileA(path.c_str());
}
