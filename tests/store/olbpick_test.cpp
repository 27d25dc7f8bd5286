// The entry dialogs of library containers: picking by descriptor and by
// path, the empty container's message, the search of the runtime's list,
// and the drop-down list of names.
#include <gtest/gtest.h>
#include "store/olbpick.h"
#include "tests/store/olbtest_util.h"
#include "tests/support/dlgdriver.h"

namespace {
// Gives each test its own container file with no entries. The handle stays open for the whole test
// and is freed in TearDown, which runs even when SetUp fails at its ASSERT.
struct OlbPick : testing::Test {
    OlbDir dir;
    FixedClock clock;
    GmHandle lib = nullptr;
    std::string path;
    void SetUp() override
    {
        path = dir.file("pick.olb");
        lib = newLib(path);
        ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
    }
    void TearDown() override { olbFreeLib(lib); }
};
}  // namespace

TEST_F(OlbPick, AnEmptyContainerHasNothingToSelect)
{
    MsgRecorder rec;
    char name[32] = "";
    EXPECT_EQ(nullptr, olbPickObj(nullptr, "Pick", lib, name));
    EXPECT_EQ("Nothing to select", rec.last().text);
    // Picking by path shows a box of its own, which brings the count to two.
    EXPECT_EQ(nullptr, olbPickByPath(nullptr, "Pick", path.c_str(), name));
    EXPECT_EQ(2u, rec.count());
    EXPECT_FALSE(olbDeleteDialog(nullptr, "Delete", lib));
    EXPECT_EQ("Nothing to delete", rec.last().text);
}

TEST_F(OlbPick, PickedEntriesComeWithTheirRecordAndName)
{
    // Stored in an order that is not alphabetical, so that the dialog's list can show its sorting,
    // which ignores case.
    for (const char* n : {"Beta", "alpha", "Gamma"}) ASSERT_EQ(1, store(lib, n, std::string("text of ") + n));
    char name[32] = "Gamma";
    {
        // The driver must exist before the pick call, because it supplies the input that ends the
        // dialog.
        DialogDriver d({DlgStep().selectText(kOlbDlgList, "alpha").press(IDOK)});
        GmHandle r = olbPickObj(nullptr, "Pick One", lib, name);
        EXPECT_EQ("text of alpha", recordText(r));
        gmFree(r);
        EXPECT_EQ("Pick One", d.seen(0).before.caption);
        EXPECT_EQ((std::vector<std::string>{"alpha", "Beta", "Gamma"}), d.seen(0).before.items(kOlbDlgList));
    }
    EXPECT_STREQ("alpha", name);
    {
        // The search narrows the list to the names holding the text.
        MsgRecorder rec;
        // The capital letters find "Gamma", so the search ignores case. Row 0 in the second step
        // then means the first row of the narrowed list, no longer "alpha".
        DialogDriver d({DlgStep().set(kOlbDlgSearchText, "MM").press(kOlbDlgSearch),
                        DlgStep().select(kOlbDlgList, 0).press(IDOK)});
        GmHandle r = olbPickByPath(nullptr, "By Path", path.c_str(), name);
        EXPECT_EQ((std::vector<std::string>{"Gamma"}), d.seen(0).after.items(kOlbDlgList));
        EXPECT_EQ("text of Gamma", recordText(r));
        gmFree(r);
    }
    EXPECT_STREQ("Gamma", name);
    {
        // A text that matches nothing shows the whole list again.
        MsgRecorder rec;
        // Cancel gives no record, so there is nothing to free.
        DialogDriver d({DlgStep().set(kOlbDlgSearchText, "zz").press(kOlbDlgSearch), dlgPress(IDCANCEL)});
        EXPECT_EQ(nullptr, olbPickObj(nullptr, "Pick", lib, name));
        EXPECT_EQ("No records found.  The entire list will be displayed.", rec.last().text);
        EXPECT_EQ(3u, d.seen(0).after.items(kOlbDlgList).size());
    }
}

TEST_F(OlbPick, MarksByNameAndTheDropDownOfNames)
{
    for (const char* n : {"one", "two", "three"}) ASSERT_EQ(1, store(lib, n, n));
    GmHandle hdr = olbReadLibHdr(nullptr, lib);
    const char* names[] = {"TWO", "missing"};
    // The result counts the entries that were found and marked: "TWO" matches "two" in spite of
    // its case, and "missing" is passed over.
    EXPECT_EQ(1, olbMarkNamesDeleted(hdr, names, 2));
    int32_t slots[8];
    EXPECT_EQ(2, olbFilterSlots(hdr, "", slots, 8));
    EXPECT_EQ(1, olbUnmarkNamesDeleted(hdr, names, 2));
    // The text may stand anywhere in the name: "three" holds it. The answer is its slot, 2,
    // counted from zero.
    EXPECT_EQ(1, olbFilterSlots(hdr, "HRE", slots, 8));
    EXPECT_EQ(2, slots[0]);
    gmFree(hdr);
    // The window is never shown. It only has to own the drop-down list, which is its child and is
    // therefore destroyed with it.
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    int error = 0;
    POINT at = {20, 200};
    // The text "t" chooses the row selected at the start and does not narrow the list, so all
    // three names remain.
    ASSERT_TRUE(olbNameDropDown(owner, path.c_str(), "t", at, 16, 9413, &error));
    HWND box = GetDlgItem(owner, 9413);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(3, SendMessageA(box, CB_GETCOUNT, 0, 0));
    char chosen[32] = "";
    SendMessageA(box, CB_GETLBTEXT, SendMessageA(box, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(chosen));
    EXPECT_STREQ("two", chosen);   // the first in slot order that begins with "t"
    DestroyWindow(owner);
}
