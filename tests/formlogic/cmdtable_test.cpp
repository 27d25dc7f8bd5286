// The command tables, their class counts and categories, the split of
// command lines and links, and the command list of the dialogs.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <map>
#include <string>
#include "formlogic/cmdhelp.h"
#include "formlogic/cmdtable.h"

// Pins the two command tables row by row and by count, then runs the functions that work on them:
// the category list, the parser that turns a link text into id, class and argument, the list box
// filler and the help text lookup. The tests share no state, and each works on literals or on a
// window or block it makes itself. The totals are written out as numbers, so a row added to a
// table or moved to another class has to be carried into the counts here too.
TEST(CmdTable, RowCountsAndClasses)
{
    ASSERT_EQ(cmdMainCount(), 167);
    ASSERT_EQ(cmdSecondCount(), 46);
    std::map<int, int> perClass;
    for (int i = 0; i < cmdMainCount(); ++i) {
        const RcmdEntry* e = cmdMainRow(i);
        ASSERT_NE(e, nullptr);
        // The search stops at 16, so a name without a NUL in its first 16 bytes fails here instead
        // of being read onwards. Names may therefore have 15 characters at most.
        EXPECT_LT(strnlen(e->name, 16), 16u) << i;
        // Rows from 157 on that carry kCmcAction are counted under key 13, apart from the earlier
        // action rows.
        ++perClass[e->cls == kCmcAction && i >= 157 ? 13 : e->cls];
    }
    // These counts add up to the 167 rows. Comparing whole maps also fails on a class that is not
    // listed, which separate lookups would miss.
    const std::map<int, int> expected = {{2, 15}, {3, 52}, {4, 36}, {5, 20}, {6, 5},
                                         {8, 12}, {9, 1}, {11, 16}, {13, 10}};
    EXPECT_EQ(perClass, expected);
    // One past the last row and a negative index both give null, so callers can test the result
    // instead of the range.
    EXPECT_EQ(cmdMainRow(167), nullptr);
    EXPECT_EQ(cmdSecondRow(-1), nullptr);
    EXPECT_STREQ(cmdMainRow(0)->name, "firstpage");
    EXPECT_STREQ(cmdMainRow(166)->name, "xyscale");
    EXPECT_STREQ(cmdSecondRow(45)->name, "winctrl");
}

TEST(CmdTable, HelponkeyIsTheOnlyWordInBoth)
{
    // Every main row is compared with every second row without regard to case, and a match is kept
    // in the main table's spelling.
    std::vector<std::string> both;
    for (int i = 0; i < cmdMainCount(); ++i)
        for (int j = 0; j < cmdSecondCount(); ++j)
            if (_stricmp(cmdMainRow(i)->name, cmdSecondRow(j)->name) == 0) both.push_back(cmdMainRow(i)->name);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0], "helponkey");
}

TEST(CmdTable, CategoriesInDialogOrder)
{
    const char* names[] = {"All", "Action", "Database Related", "Date-Time", "Interface", "Internet", "Navigation",
                           "Shopping Cart"};
    // Runs parallel to the names. The order is fixed by position and not by class number, so
    // sorting the categories by class would break it.
    const int classes[] = {1, 5, 3, 11, 4, 6, 2, 8};
    ASSERT_EQ(cmdCategoryCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(cmdCategory(i)->name, names[i]);
        EXPECT_EQ(cmdCategory(i)->cls, classes[i]);
    }
}

TEST(CmdParseLink, Cases)
{
    // The cases cover links kept whole, leading blanks and commas that are skipped, and a single
    // separator taken after the word: "  ,gopagename  x" leaves " x". An unknown word still gives
    // its argument, as the 16-letter one shows.
    struct Case {
        const char* text;
        int id, cls;
        const char* arg;   // null: none; "=" the whole text
    } cases[] = {
        {"HTTP:x", 20411, 2, "="},
        {"https://a.b/c d", 20411, 2, "="},
        {"mailto:a", 20412, 2, "="},
        {"GoPage 3", 20458, 2, "3"},
        {"gopage,3", 20458, 2, "3"},
        {"  ,gopagename  x", 20458, 2, " x"},
        {"rot 45", 20213, 13, "45"},
        {"rotate 45", 20213, 13, "45"},
        {"gfir", 20341, 3, nullptr},
        {"OpenFile a.qz", 20452, 2, "a.qz"},
        {"getSunday", 20386, 11, nullptr},
        {"abcdefghijklmnop 1", 0, 0, "1"},
        {"nosuchword", 0, 0, nullptr},
        {"   ", 0, 0, nullptr},
        {"nextpage ", 20472, 2, nullptr},
    };
    for (const Case& c : cases) {
        char buf[64];
        strcpy(buf, c.text);
        // Starting at -1 shows that the parser itself writes the zero for an unknown word.
        int16_t id = -1, cls = -1;
        char* arg = cmdParseLink(buf, &id, &cls);
        EXPECT_EQ(id, c.id) << c.text;
        if (c.id) {
            EXPECT_EQ(cls, c.cls) << c.text;
        }
        if (!c.arg) {
            EXPECT_EQ(arg, nullptr) << c.text;
        } else if (!strcmp(c.arg, "=")) {
            // Compares addresses, not text: a whole link comes back as the caller's own buffer.
            EXPECT_EQ(arg, buf) << c.text;
        } else {
            ASSERT_NE(arg, nullptr) << c.text;
            EXPECT_STREQ(arg, c.arg) << c.text;
        }
    }
    int16_t id = -1, cls = -1;
    EXPECT_EQ(cmdParseLink(nullptr, &id, &cls), nullptr);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(cls, 0);
}

TEST(CmdFillList, GeometryWordsListedUnderAction)
{
    // Without a sort style the list box keeps the order of insertion, so the first and last texts
    // below show the table order.
    HWND list = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    cmdFillList(list, kCmcAction);
    // 20 action rows and the 10 counted apart in the class test.
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 30);
    char first[32] = {}, last[32] = {};
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
    SendMessageA(list, LB_GETTEXT, 29, reinterpret_cast<LPARAM>(last));
    EXPECT_STREQ(first, "saveas");
    EXPECT_STREQ(last, "xyscale");
    char move[] = "move 10 10";
    int16_t id, cls;
    cmdParseLink(move, &id, &cls);
    EXPECT_EQ(id, 20219);
    EXPECT_EQ(cls, kCmcAction);
    cmdFillList(list, kCmcAll);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 167);
    cmdFillList(list, kCmcNavigation);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 15);
    DestroyWindow(list);
}

// The help file shipped beside the programs has a line for every word the
// command dialogs list.
TEST(CmdHelpFile, EveryListedWordHasHelp)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string path = exe;
    // Keeps the last backslash, so the relative part can be appended directly.
    path.resize(path.find_last_of('\\') + 1);
    path += "..\\..\\cmndhelp.txt";
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    for (int i = 0; i < cmdMainCount(); ++i) {
        // One byte more than is copied, so the word ends even if all 16 are used.
        char word[17] = {};
        memcpy(word, cmdMainRow(i)->name, 16);
        GmHandle help = cmdHelpText(path.c_str(), word);
        EXPECT_NE(help, nullptr) << word;
        gmFree(help);
    }
    // Asked for in capitals, the word is still found, and the text names the same id 20472 that
    // cmdParseLink gives for it.
    GmHandle next = cmdHelpText(path.c_str(), "NEXTPAGE");
    ASSERT_NE(next, nullptr);
    {
        GmLock<char> p(next);
        EXPECT_STREQ(p.get(), "Goes to the next page.\r\nCommand id 20472.");
    }
    gmFree(next);
}
