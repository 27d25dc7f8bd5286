// The text import's run dialog: records shown in the page window, stepping
// and going to a number with their refusals, a data file changed on disk
// indexed again, and the dialog reopened where it was closed.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "foundation/cfg.h"
#include "rtcommands/itxconf.h"
#include "rtcommands/itxrun.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// Binary mode writes the CR LF pairs exactly as given. An existing file is replaced, which the
// tests use to change the data under an open dialog.
void writeText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::string shown(HWND v, const char* name)
{
    GmHandle img = rcdMakeImage(v);
    GmHandle id = rcdFormIdOf(v);
    GmHandle value = rcdGetNamedBlock(img, id, name);
    std::string s = "<none>";
    if (value) {
        GmLock<uint8_t> p(value);
        int16_t kind;
        // The kind follows the 4-byte length, and text of kind 300 starts right behind it at
        // offset 6.
        memcpy(&kind, p.get() + 4, 2);
        s = kind == 300 ? std::string(reinterpret_cast<const char*>(p.get() + 6)) : "";
    }
    gmFree(value);
    gmFree(id);
    gmFree(img);
    return s;
}

struct RunDialog : testing::Test {
    DbHooks hooks;
    HWND host = nullptr;
    HWND view = nullptr;
    RdbDir dir;
    MsgRecorder boxes;
    std::string confPath, dataPath;
    // Each test gets a new page window, a configuration file and a data file with two records. A
    // record starts after a line RECORD and ends at a blank line. The first has Customer and Note,
    // the second only Customer.
    void SetUp() override
    {
        host = newHost();
        view = orderWindow(host, dir + "order.qz");
        GmHandle c = itxNewConf();
        c = itxSetText(c, kItxStartText, "RECORD");
        {
            GmLock<ItxConf> p(c);
            p->startTest = kItxTestLineMatch;
            p->startOption = 1;
            p->endTest = kItxTestBlank;
            p->endOption = 3;
        }
        confPath = dir + "people.icf";
        ASSERT_EQ(1, itxWriteConfFile(confPath.c_str(), c));
        gmFree(c);
        dataPath = dir + "people.txt";
        writeText(dataPath, "RECORD\r\nCustomer=Ann\r\nNote=first\r\n\r\nRECORD\r\nCustomer=Bob\r\n");
        // Clears the stored dialog place, so that a value from elsewhere is not mistaken for one
        // written by the test.
        cfgSetStr("Extend_Tx_Import", "");
    }
    void TearDown() override
    {
        // The dialog goes first, while the page window it works on still exists. A test may
        // already have closed it.
        itxCloseRunDlg();
        if (IsWindow(host)) DestroyWindow(host);
    }
    // SendMessage returns only after the dialog has handled the click, so the results can be
    // checked on the next line.
    void press(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::string text(HWND dlg, int id)
    {
        char t[256] = "";
        GetDlgItemTextA(dlg, id, t, sizeof t);
        return t;
    }
};
}  // namespace

TEST_F(RunDialog, FirstRecordShownThenNextAndTheEnds)
{
    HWND dlg = itxShowRunDlg(view, confPath.c_str());
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(dlg, itxGetRunDlg());
    EXPECT_EQ(dlg, itxShowRunDlg(view, nullptr));   // the open one, unchanged
    char caption[64] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STREQ("Import Records", caption);
    EXPECT_EQ(confPath, text(dlg, kItxIdConfPath));
    // Opening the data indexes the file and shows its first record at once: the count is 2 and the
    // index 1 without a button being pressed.
    ASSERT_TRUE(itxRunOpenData(dataPath.c_str()));
    EXPECT_EQ("2", text(dlg, kItxIdCount));
    EXPECT_EQ("1", text(dlg, kItxIdIndex));
    EXPECT_EQ("Ann", shown(view, "Customer"));
    EXPECT_EQ("first", shown(view, "Note"));
    press(dlg, kItxIdNext);
    EXPECT_EQ("Bob", shown(view, "Customer"));
    EXPECT_EQ("2", text(dlg, kItxIdIndex));
    EXPECT_EQ(0u, boxes.count());
    // Already at record 2 of 2: a message appears and the position stays, which is why one
    // Previous then leads back to Ann.
    press(dlg, kItxIdNext);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("You are currently at the last record.", boxes.last().text);
    press(dlg, kItxIdPrevious);
    EXPECT_EQ("Ann", shown(view, "Customer"));
    press(dlg, kItxIdPrevious);
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("You are currently at the first record.", boxes.last().text);
}

TEST_F(RunDialog, GoToRefusesNumbersOutsideTheRecords)
{
    HWND dlg = itxShowRunDlg(view, confPath.c_str());
    ASSERT_TRUE(itxRunOpenData(dataPath.c_str()));
    // There are two kinds of refusal: a number outside 1 to 2 is told the range, while an entry
    // that is no number, or none at all, is asked for one.
    const struct {
        const char* entry;
        const char* message;
    } cases[] = {
        {"0", "The record index must be between 1 and 2."},
        {"3", "The record index must be between 1 and 2."},
        {"x", "Must enter the index to go to."},
        {"", "Must enter the index to go to."},
    };
    for (const auto& c : cases) {
        // Clears the messages of the case before, so that exactly one is expected each time.
        boxes.clear();
        SetDlgItemTextA(dlg, kItxIdIndex, c.entry);
        press(dlg, kItxIdGoTo);
        ASSERT_EQ(1u, boxes.count()) << c.entry;
        EXPECT_EQ(c.message, boxes.last().text);
        // Both start at 9, so the values below must come from the edit field. After a refusal the
        // whole entry is selected and the next typing replaces it; for the empty entry both ends
        // are 0.
        DWORD from = 9, to = 9;
        SendDlgItemMessageA(dlg, kItxIdIndex, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                            reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(0u, from);
        EXPECT_EQ(strlen(c.entry), to);
    }
    boxes.clear();
    SetDlgItemTextA(dlg, kItxIdIndex, "2");
    press(dlg, kItxIdGoTo);
    EXPECT_EQ("Bob", shown(view, "Customer"));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(RunDialog, ADataFileChangedOnDiskIsIndexedAgain)
{
    HWND dlg = itxShowRunDlg(view, confPath.c_str());
    ASSERT_TRUE(itxRunOpenData(dataPath.c_str()));
    EXPECT_EQ(2, itxRunCount());
    // Replaces two records with three while the dialog still holds the index of the old file.
    writeText(dataPath, "RECORD\r\nCustomer=Carl\r\n\r\nRECORD\r\nCustomer=Dora\r\n\r\nRECORD\r\nCustomer=Eve\r\n");
    // The record number counts from 0 here, unlike the index shown in the dialog: 2 is the third
    // record, which the old index of two did not have.
    EXPECT_TRUE(itxShowRecord(2));
    EXPECT_EQ(3, itxRunCount());
    EXPECT_EQ("3", text(dlg, kItxIdCount));
    EXPECT_EQ("Eve", shown(view, "Customer"));
}

TEST_F(RunDialog, DataWithoutAConfigurationAndRecordsThatMapNothing)
{
    HWND dlg = itxShowRunDlg(view, nullptr);
    press(dlg, kItxIdData);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("You must open a configuration file first before opening a data file.", boxes.last().text);
    boxes.clear();
    // Once a configuration is loaded the same dialog accepts a data file; it need not be opened
    // again.
    ASSERT_TRUE(itxRunLoadConf(confPath.c_str()));
    // The form has no field Colour, so the record is found by the index but fills nothing.
    writeText(dataPath, "RECORD\r\nColour=red\r\n");
    // Opening succeeds because the file could be read and indexed. That its record cannot be shown
    // is reported by the message, and the current record stays at -1.
    EXPECT_TRUE(itxRunOpenData(dataPath.c_str()));
    EXPECT_EQ(1, itxRunCount());
    EXPECT_EQ(-1, itxRunCurrent());
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Failed to read the specified record.", boxes.last().text);
}

TEST_F(RunDialog, ReopensWhereItWasClosed)
{
    HWND dlg = itxShowRunDlg(view, nullptr);
    // Moves the dialog to a known place without changing its size or its order among the windows.
    SetWindowPos(dlg, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT was;
    GetWindowRect(dlg, &was);
    press(dlg, IDOK);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_EQ(nullptr, itxGetRunDlg());
    // The place is kept while the program runs and written when it ends.
    itxStoreSavedRect();
    char saved[kCfgMaxText] = "";
    cfgGetStr("Extend_Tx_Import", saved);
    char expected[64];
    snprintf(expected, sizeof expected, "%ld, %ld, %ld, %ld", was.left, was.top, was.right, was.bottom);
    // The stored text is the window's left, top, right and bottom in screen coordinates, separated
    // by a comma and a blank.
    EXPECT_STREQ(expected, saved);
    EXPECT_EQ(120, was.left);
    HWND again = itxShowRunDlg(view, nullptr);
    RECT now;
    GetWindowRect(again, &now);
    EXPECT_EQ(120, now.left);
    EXPECT_EQ(90, now.top);
    // The page window that opened it takes it along when it closes; another does not.
    itxPageClosing(host);
    EXPECT_EQ(again, itxGetRunDlg());
    itxPageClosing(view);
    EXPECT_EQ(nullptr, itxGetRunDlg());
}
