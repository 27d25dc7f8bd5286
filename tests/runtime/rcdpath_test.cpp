// The order form's record path in real runtime page windows over a database
// of its own: a saved record uses up its counter number, an update does
// not; the required-fields question fills the error list that F4 walks; the
// message line names the box under the pointer; the databases the form
// opens are added to its database list once each.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include <vector>
#include "fillin/fiserrlist.h"
#include "fillin/fisstate.h"
#include "fillin/flog.h"
#include "fillin/ibprompt.h"
#include "fillin/ibvalue.h"
#include "fillin/msgline.h"
#include "fillin/valnum.h"
#include "foundation/valtext.h"
#include "model/envrtopt.h"
#include "rtdatabase/dbmlist.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdhooks.h"
#include "runtime/rwsforms.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

namespace {
std::string partText(int which)
{
    char text[256] = "";
    if (HWND p = msgwPart(which)) GetWindowTextA(p, text, sizeof text);
    return text;
}

// The order form in a page window over an empty database of its own, in a
// folder of the test's own.
struct RcdPath : testing::Test {
    HWND host = nullptr, client = nullptr, page = nullptr;
    std::string dir, path, db;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "rcdpath" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        CreateDirectoryA((dir + "other").c_str(), nullptr);
        path = dir + "order.qz";
        db = dir + "order.xdb";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        ASSERT_NE(doc, nullptr);
        page = docGetView(doc);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
        ASSERT_EQ(1, rcdAttachDb(page, db.c_str()));
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        for (const char* f : {"order.qz", "order.xdb", "order.xlg", "other\\order.xdb"}) DeleteFileA((dir + f).c_str());
        RemoveDirectoryA((dir + "other").c_str());
        RemoveDirectoryA(dir.c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    // The number the counter box No holds; -1 when it holds none.
    int32_t counter()
    {
        GmHandle v = ibGetValueByName(page, "No");
        const int32_t n = v ? valGetLong(v) : -1;
        gmFree(v);
        return n;
    }
    void fillRequired()
    {
        ASSERT_EQ(1, ibSetValueTextAt(page, 0, "Ann", 4));
        ASSERT_EQ(1, ibSetValueTextAt(page, 1, "3", 2));
    }
};
}  // namespace

// The form counts from 100 by 1 in its form log: each saved record uses up
// its number and the next record shows the one after; updating a record
// uses none.
TEST_F(RcdPath, SavedRecordUsesUpItsCounterNumber)
{
    MsgRecorder rec;
    EXPECT_EQ(100, counter());
    fillRequired();
    EXPECT_EQ(1, rcdSaveRecord(page, reinterpret_cast<LPARAM>(gmFromStr("First"))));
    EXPECT_EQ(1, rcdNewRecord(page, 0));
    EXPECT_EQ(101, counter());
    fillRequired();
    EXPECT_EQ(1, rcdSaveRecord(page, reinterpret_cast<LPARAM>(gmFromStr("Second"))));
    EXPECT_EQ(1, rcdNewRecord(page, 0));
    EXPECT_EQ(102, counter());
    // The log file beside the form holds the number used last.
    GmHandle log = nullptr;
    ASSERT_TRUE(fisReadLog(page, (dir + "order.xlg").c_str(), &log));
    EXPECT_EQ(101, flogGetCount(log));
    flogFree(log);
    // Second again, changed and updated: the next record still shows 102.
    EXPECT_EQ(1, rcdRetrieve(page, reinterpret_cast<LPARAM>(gmFromStr("Second"))));
    EXPECT_EQ(101, counter());
    ASSERT_EQ(1, ibSetValueTextAt(page, 1, "4", 2));
    rec.answer(IDOK);
    EXPECT_EQ(1, rcdUpdateRecord(page, 0));
    EXPECT_EQ("[Update record\r\n  Second\r\nnow?]", boxTexts(rec));
    EXPECT_EQ(1, rcdNewRecord(page, 0));
    EXPECT_EQ(102, counter());
    // A save that fails uses up nothing.
    rec.clear();
    rec.answer(IDCANCEL);
    EXPECT_EQ(0, rcdSaveRecord(page, reinterpret_cast<LPARAM>(gmFromStr("Third"))));
    EXPECT_EQ(1, rcdNewRecord(page, 0));
    EXPECT_EQ(102, counter());
}

// Customer and Qty are required: the question's OK makes Customer current
// with both listed as "Data required"; F4 goes on to Qty and then says the
// list is done. A check that finds everything filled empties the list.
TEST_F(RcdPath, RequiredQuestionListsTheEmptyFieldsForF4)
{
    MsgRecorder rec;
    rec.answer(IDOK);
    EXPECT_EQ(0, rcdSaveRecord(page, 0));
    ASSERT_EQ(1u, rec.count()) << boxTexts(rec);
    ASSERT_EQ(2, fisErrorCount(page));
    char text[64] = "";
    for (int16_t box : {0, 1}) {
        EXPECT_TRUE(fisGetErrorText(page, box, text, sizeof text)) << box;
        EXPECT_STREQ("Data required", text) << box;
    }
    EXPECT_FALSE(fisGetErrorText(page, 2, text, sizeof text));
    EXPECT_EQ(0, fisCurBox(page));
    SendMessageA(page, WM_COMMAND, 9720, 0);
    EXPECT_EQ(1, fisCurBox(page));
    EXPECT_EQ(1u, rec.count()) << boxTexts(rec);
    ASSERT_EQ(1, ibSetValueTextAt(page, 1, "3", 2));
    SendMessageA(page, WM_COMMAND, 9720, 0);
    EXPECT_EQ("You have gone through all the error or missning fields.", rec.last().text);
    ASSERT_EQ(1, ibSetValueTextAt(page, 0, "Ann", 4));
    EXPECT_EQ(1, rcdCheckData(page));
    EXPECT_EQ(0, fisErrorCount(page));
}

// The message line's parts for the box under the pointer: the name (a
// table cell's with its column and row), the data type and the help
// message; off the boxes they are cleared.
TEST_F(RcdPath, PromptNamesTheBoxUnderThePointer)
{
    RECT r = {0, 400, 600, 424};
    HWND line = msgwCreate(host, nullptr, &r, 0);
    ASSERT_NE(nullptr, line);
    const struct {
        int16_t box;
        const char* name;
        int16_t type;
    } cases[] = {{0, "Customer", 3},       {1, "Qty", 4},           {3, "Total", 7},
                 {6, "Items", 0},          {7, "Items (0, 0)", 3},  {10, "Items (1, 1)", 3}};
    for (const auto& c : cases) {
        char name[80] = "", help[64] = "x";
        int16_t type = -1;
        EXPECT_TRUE(ibPromptParts(page, c.box, name, sizeof name, &type, help, sizeof help)) << c.box;
        EXPECT_STREQ(c.name, name) << c.box;
        EXPECT_EQ(c.type, type) << c.box;
        EXPECT_STREQ("", help) << c.box;
        fisShowBoxPrompt(page, c.box);
        EXPECT_EQ(c.name, partText(1)) << c.box;
        EXPECT_EQ(c.type != 0, partText(2) != "") << c.box;
    }
    char name[80] = "x";
    EXPECT_FALSE(ibPromptParts(page, 999, name, sizeof name, nullptr, nullptr, 0));
    EXPECT_STREQ("", name);
    fisShowBoxPrompt(page, -1);
    EXPECT_EQ("", partText(1));
    EXPECT_EQ("", partText(2));
    EXPECT_EQ("", partText(3));
    DestroyWindow(line);
}

// A database used with the form joins its list once, named for its file;
// another file of that name gets the next free "(n)".
TEST_F(RcdPath, RememberedDatabasesJoinTheListOnce)
{
    MsgRecorder rec;
    const std::string other = dir + "other\\order.xdb";
    const struct {
        std::string path;
        bool added;
    } steps[] = {{db, false}, {other, true}, {other, false}, {"", false}};
    // The order form keeps its records in its own database: opening it
    // already put order.xdb on the list.
    for (const auto& s : steps) EXPECT_EQ(s.added, rcdRememberDb(page, s.path.c_str())) << s.path;
    GmHandle list = flogGetBlock(fisGetFormLog(page));
    const std::vector<DbmItem> items = dbmParse(list);
    gmFree(list);
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ("order", items[0].name);
    EXPECT_EQ("order.xdb", items[0].path);
    EXPECT_EQ("order(1)", items[1].name);
    EXPECT_EQ("other\\order.xdb", items[1].path);
    EXPECT_EQ(0u, rec.count()) << boxTexts(rec);
}
