// View Mode of the order form over a database of three records (First,
// Second, Third): no stranger database refuses it, a retrieve in it follows
// the record it shows without entering a box, and the end-of-form question
// "What's next?" answers its three choices and turns itself off.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <algorithm>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "model/envrtopt.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "runtime/rwsforms.h"
#include "runtime/vmode.h"
#include "store/olb.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

namespace {
// Drives View Mode and the end-of-form question on a real window tree: host frame, MDI client,
// document and page window. Each test starts from its own copy of the sample form and a database
// made from it that holds three records. The tests send commands to the page window or call the vm
// and rws functions directly, then read back the mode, view index, record name and current box.
// Dialogs run inside those calls, so a DialogDriver has to stand ready first; message boxes land
// in a MsgRecorder. The runtime switch and the flags belong to the process, so TearDown resets
// both.
struct RtViewMode : testing::Test {
    HWND host = nullptr, client = nullptr, page = nullptr;
    std::string path, db;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Comes after the setup is loaded, so the only flag bits a test sees are those set on its
        // way: one test turns on the drop-down, another ends with 0x400 set.
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        // MDICLIENT needs this structure as its creation parameter: no window menu, and MDI
        // children numbered from 0x7F00 (32512) up, clear of command numbers such as 9105.
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        // The running test's name goes into the file names, for example
        // vmode_WhatsNextAnswersItsChoices.qz, so the tests here do not share files.
        const std::string own =
            std::string(dir) + "vmode_" + testing::UnitTest::GetInstance()->current_test_info()->name();
        path = own + ".qz";
        db = own + ".xdb";
        // FALSE lets the copy replace one left behind by a run that never reached TearDown.
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        // CopyFileA carries the attributes over; a read-only sample would give a copy that
        // TearDown could not delete.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        ASSERT_NE(doc, nullptr);
        page = docGetView(doc);
        ASSERT_NE(page, nullptr);
        // The database is created for the form in this page, then attached, and only then filled.
        ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
        ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
        // The order of storing fixes the view positions that the tests expect: First is 0, Second
        // 1, Third 2.
        for (const char* name : {"First", "Second", "Third"}) ASSERT_EQ(1, store(name));
    }
    void TearDown() override
    {
        // The windows go first, so the form and the database are closed before their files are
        // deleted. IsWindow covers a SetUp that stopped before there was a host.
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // Cuts the form's path after its last dot and adds "xlg"; where no such file exists the
        // call just fails.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        DeleteFileA(db.c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    // Appends a record whose Customer field and record name are both the given name; 1 means
    // stored. A null image skips the append and gives 0, and the descriptor, image and form id are
    // released on either path.
    int store(const char* name)
    {
        GmHandle id = rcdFormIdOf(page);
        GmHandle img = rcdSetNamedText(rcdEmptyImage(id), id, "Customer", name);
        GmHandle lib = rcdDescWithPath(page, db.c_str());
        const int ok = img ? rcdDbAppend(page, lib, img, name) : 0;
        olbFreeLib(lib);
        gmFree(img);
        gmFree(id);
        return ok;
    }
    // SendMessageA returns only once the page has handled the command, so the result can be
    // checked on the next line. For 9104 and 9413 lp carries a GmHandle with the record name.
    void send(int id, LPARAM lp = 0) { SendMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), lp); }
    std::string recordName()
    {
        char name[64] = "";
        fisGetRecordName(page, name);
        return name;
    }
    // View Mode shows records without entering a box.
    void expectViewing(int32_t position, const char* name)
    {
        EXPECT_EQ(kVmMode, wsGetMode(page));
        EXPECT_EQ(position, fisGetViewIndex(page));
        EXPECT_EQ(name, recordName());
        // -1 stands for no current box.
        EXPECT_EQ(-1, fisCurBox(page));
    }
};
}  // namespace

// Besides returning 0 and showing its message, the refusal must leave the mode and the stranger
// setting as they were.
TEST_F(RtViewMode, NoStrangerDatabaseNoViewMode)
{
    MsgRecorder rec;
    EXPECT_EQ(0, vmEnterStranger(page, 0));
    EXPECT_EQ("[Stranger DB not defined, can not get into view mode.]", boxTexts(rec));
    EXPECT_NE(kVmMode, wsGetMode(page));
    EXPECT_EQ(0, fisGetViewStranger(page));
}

TEST_F(RtViewMode, RetrievingFollowsTheRecordShown)
{
    MsgRecorder rec;
    ASSERT_EQ(1, vmEnter(page, 0));
    expectViewing(0, "First");

    // Open Record through the "Select Record" list.
    {
        // The driver is built before the command because the dialog runs inside send(); it picks
        // "Third" in control 100 and presses OK.
        DialogDriver driver({DlgStep().selectText(100, "Third").press(IDOK)});
        send(9410);
        EXPECT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Select Record", driver.seen(0).before.caption);
    }
    expectViewing(2, "Third");
    send(9130);
    EXPECT_EQ("[You are at the last record]", boxTexts(rec));
    // Emptied here so that the check for no boxes at the end covers just the steps from here on.
    rec.clear();

    // Retrieve by name: the first record, then Next shows the second.
    send(9104, reinterpret_cast<LPARAM>(gmFromStr("First")));
    expectViewing(0, "First");
    send(9130);
    expectViewing(1, "Second");

    // Through the drop-down the record follows its choice (9413), not the
    // opening of the list.
    envSetFlags(kEnvRtDropDownRetrieve);
    // With the flag set the same command puts a child control into the page in place of the
    // dialog, so no driver is needed.
    send(9410);
    HWND list = GetDlgItem(page, kRcdDropDownId);
    EXPECT_NE(nullptr, list);
    expectViewing(1, "Second");
    send(9413, reinterpret_cast<LPARAM>(gmFromStr("Third")));
    expectViewing(2, "Third");
    // The choice may already have removed the list, hence the look at IsWindow first.
    if (IsWindow(list)) DestroyWindow(list);
    EXPECT_EQ("", boxTexts(rec));

    vmLeave(page);
    EXPECT_NE(kVmMode, wsGetMode(page));
    EXPECT_EQ(-1, fisGetViewIndex(page));
}

TEST_F(RtViewMode, WhatsNextAnswersItsChoices)
{
    // Radios 100, 101 and 102 answer 1, 2 and 3. Cancel answers 0 whichever radio is set, and its
    // tick is dropped: the last row ticks the box and still expects noMore to be false.
    const struct {
        int radio, button;
        bool tick;
        int answer;
        bool noMore;
    } rows[] = {
        {100, IDOK, false, 1, false},    {101, IDOK, false, 2, false}, {102, IDOK, true, 3, true},
        {101, IDCANCEL, true, 0, false},
    };
    for (const auto& r : rows) {
        // Sets all three radios explicitly, so the row and not the dialog's default decides the
        // answer.
        DialogDriver driver({DlgStep()
                                 .check(100, r.radio == 100)
                                 .check(101, r.radio == 101)
                                 .check(102, r.radio == 102)
                                 .check(110, r.tick)
                                 .press(r.button)});
        bool noMore = false;
        EXPECT_EQ(r.answer, leQueryDialog(page, &noMore)) << r.radio;
        EXPECT_EQ(r.noMore, noMore) << r.radio;
        ASSERT_EQ(1u, driver.stepsRun());
        const DlgSnapshot& at = driver.seen(0).before;
        EXPECT_EQ("What's next?", at.caption);
        EXPECT_EQ("Save the record?", at.text(100));
        EXPECT_EQ("Go back to the first field?", at.text(101));
        EXPECT_EQ("Stay?", at.text(102));
        EXPECT_EQ("Do not show this dialog in the future.", at.text(110));
    }
}

TEST_F(RtViewMode, WhatsNextAfterTheLastEntry)
{
    MsgRecorder rec;
    const int16_t first = static_cast<int16_t>(rwsFirstTabBox(page));
    ASSERT_GE(first, 0);
    const int16_t last = static_cast<int16_t>(ibCount(page) - 1);
    // The two boxes must differ, or the checks below could not tell going back from staying on the
    // last entry.
    ASSERT_GT(last, first);

    // Save: the box again, then the save command.
    {
        // Presses OK without touching a radio, so this also shows that saving is the preset
        // choice.
        DialogDriver driver({dlgPress(IDOK)});
        EXPECT_EQ(1, rwsAfterLastEntry(page, last));
        EXPECT_EQ(1u, driver.stepsRun());
    }
    EXPECT_EQ(last, fisCurBox(page));
    // The save command is posted, not sent, so it is still waiting in the queue. Taking it out
    // here keeps it from running during the later steps.
    std::vector<WPARAM> posted;
    MSG m;
    while (PeekMessageA(&m, page, WM_COMMAND, WM_COMMAND, PM_REMOVE)) posted.push_back(m.wParam);
    EXPECT_NE(posted.end(), std::find(posted.begin(), posted.end(), WPARAM(9105)));

    // Go back: the first field.
    {
        // Save is preset, so it is cleared before the second radio is set.
        DialogDriver driver({DlgStep().check(100, false).check(101).press(IDOK)});
        EXPECT_EQ(1, rwsAfterLastEntry(page, last));
    }
    EXPECT_EQ(first, fisCurBox(page));

    // Stay, not to be asked again: the option bit 0x400 is set and the
    // question stays away.
    EXPECT_TRUE(envAskAfterLastEntry());
    {
        DialogDriver driver({DlgStep().check(100, false).check(102).check(110).press(IDOK)});
        // Staying returns 0 where the other two choices return 1, and does not move the current
        // box, which is still the first from the step before.
        EXPECT_EQ(0, rwsAfterLastEntry(page, last));
        EXPECT_EQ(1u, driver.stepsRun());
    }
    EXPECT_EQ(first, fisCurBox(page));
    EXPECT_EQ(0x400u, envGetFlags() & 0x400u);
    {
        // The driver stands ready but must run no step, which shows the dialog never opened; the
        // call then returns 0, as it does for staying.
        DialogDriver driver({dlgPress(IDOK)});
        EXPECT_EQ(0, rwsAfterLastEntry(page, last));
        EXPECT_EQ(0u, driver.stepsRun());
    }
    EXPECT_EQ("", boxTexts(rec));
}
