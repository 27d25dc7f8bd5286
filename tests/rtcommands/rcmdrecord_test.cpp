// Record commands on a real form and database: syntax errors, a missing
// database to search, updating a stored number by adding, one stored field
// read into the command buffer, the record name from the buffer, the switch
// letters of getrcd, and savercd turning the save option off for its save.
#include <gtest/gtest.h>
#include <string>
#include "formlogic/fdb.h"
#include "formlogic/fdo.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcdstore.h"
#include "tests/support/dlgdriver.h"
#include "tests/rtcommands/rcmdcart_util.h"
#include "workspace/wsview.h"

using namespace carttest;

namespace {
struct RcmdRecord : CartForm {
    // A database beside the form holding record r1 with Qty 5 and Note "old".
    void withRecord()
    {
        const std::string db = dir + "orders.xdb";
        ASSERT_EQ(1, rcdCreateFormDb(view, db.c_str()));
        GmHandle id = rcdFormIdOf(view);
        GmHandle img = rcdEmptyImage(id);
        img = rcdSetNamedText(img, id, "Qty", "5");
        img = rcdSetNamedText(img, id, "Note", "old");
        GmHandle lib = rcdNewDbDesc(view, gmDup(id), db.c_str(), dbCompareLayout);
        EXPECT_EQ(1, rcdDbAppend(view, lib, img, "r1"));
        olbFreeLib(lib);
        gmFree(img);
        gmFree(id);
        ASSERT_EQ(1, rcdAttachDb(view, db.c_str()));
    }
    std::string stored(const char* field)
    {
        GmHandle img = rcdGetByName(view, "r1");
        GmHandle id = rcdFormIdOf(view);
        GmHandle v = rcdGetNamedValue(img, id, field);
        std::string s = "<none>";
        if (v && valKind(v) == kValText) {
            char t[64];
            valCopyText(v, t, sizeof t);
            s = t;
        } else if (v) {
            s = std::to_string(static_cast<long>(rcdFieldNumber(img, 1)));
        }
        gmFree(v);
        gmFree(id);
        gmFree(img);
        return s;
    }
};

WNDPROC g_proc = nullptr;
int g_saveOptionAtSave = -1;
LRESULT CALLBACK noteSaveOption(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == 9105) {
        g_saveOptionAtSave = fdoSaveOption(wsGetForm(w)) ? 1 : 0;
        gmFree(reinterpret_cast<GmHandle>(lp));
        return 0;
    }
    return CallWindowProcA(g_proc, w, msg, wp, lp);
}
}  // namespace

TEST_F(RcmdRecord, SyntaxAndMissingThings)
{
    EXPECT_EQ(0, line("seldb a b"));
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in dbsel command."));
    EXPECT_EQ(0, line("setrcdname name"));
    EXPECT_EQ(0, line("dbsrh -DB[missing.xdb] x"));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("Can not find the specified DB to search.\r\n  " + (dir + "missing.xdb"), boxes.last().text);
    EXPECT_EQ(0, line("upfrcd orders.xdb r1"));
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in upfrcd command."));
    EXPECT_EQ(0, line("upfrcd1 \"orders.xdb\""));
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in upfrcd1 command."));
    // Any letter beside the six acts as -S: no stranger database here.
    EXPECT_EQ(0, line("getrcd -SX name"));
    EXPECT_NE(std::string::npos, takeError().find("No stranger database defined before the getrcd command."));
    EXPECT_EQ(0, line("getrcd -M Customer"));
    EXPECT_NE(std::string::npos, takeError().find("No database opened for the getrcd command"));
    // An empty field: nothing to do.
    EXPECT_EQ(1, line("ufgetrcd Customer"));
}

TEST_F(RcmdRecord, UpdateAddsTheFormsNumber)
{
    withRecord();
    type(1, "3");
    EXPECT_EQ(1, line("upfrcd \"orders.xdb\" \"r1\" Qty +"));
    EXPECT_EQ("8", stored("Qty"));
    EXPECT_EQ("old", stored("Note"));
    EXPECT_EQ(1, line("upfrcd \"orders.xdb\" \"r1\" Qty -"));
    EXPECT_EQ("5", stored("Qty"));
    // Without fields every field is replaced.
    type(2, "new note");
    EXPECT_EQ(1, line("upfrcd \"orders.xdb\" \"r1\""));
    EXPECT_EQ("3", stored("Qty"));
    EXPECT_EQ("new note", stored("Note"));
    EXPECT_EQ(0, line("upfrcd \"orders.xdb\" \"nosuch\" Qty"));
}

TEST_F(RcmdRecord, OneStoredFieldIntoTheBufferAndTheNameFromIt)
{
    withRecord();
    EXPECT_EQ(1, line("getfldinrcd Note r1"));
    char text[64] = "";
    rcmdGetBufferText(view, text, sizeof text);
    EXPECT_STREQ("old", text);
    EXPECT_EQ(0, line("gfir Note nosuch"));
    EXPECT_EQ(0, line("gfir Note"));
    rcmdSetBufferText(view, "  A record name longer than thirty-one characters ");
    EXPECT_EQ(1, line("setrcdname -UCB"));
    char name[32] = "";
    fisGetRecordName(view, name);
    EXPECT_STREQ("A record name longer than thirt", name);
    type(0, "Smith");
    EXPECT_EQ(1, line("setrcdname -UF Customer"));
    fisGetRecordName(view, name);
    EXPECT_STREQ("Smith", name);
    EXPECT_EQ(0, line("setrcdname -UF Note"));
}

TEST_F(RcmdRecord, SaveRecordTurnsTheSaveOptionOffForThatSaveOnly)
{
    // A form with a data-options record keeps the save option there.
    GmHandle form = wsGetForm(view);
    GmHandle made = fdoSetMissingData(form, true);
    if (made && made != form) wsSetForm(view, made);
    ASSERT_TRUE(fdoSaveOption(wsGetForm(view)));
    g_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noteSaveOption)));
    const struct {
        const char* text;
        int atSave;
    } cases[] = {{"savercd r1", 1}, {"savercd -NC r1", 0}, {"savercd -XY", 0}, {"savercd", 1}};
    for (const auto& c : cases) {
        g_saveOptionAtSave = -1;
        EXPECT_EQ(1, line(c.text)) << c.text;
        EXPECT_EQ(c.atSave, g_saveOptionAtSave) << c.text;
        EXPECT_TRUE(fdoSaveOption(wsGetForm(view))) << c.text;
    }
}

TEST_F(RcmdRecord, StrangerRecordsComeThroughTheFieldMapper)
{
    using namespace rdbtest;
    // Another form's database: records ann (Name Ann, Code A1) and bob.
    const std::string other = dir + "contacts.xdb";
    GmHandle fid = blockOf(formId("contacts", 3, {{{3, 0, "Name"}, {3, 0, "Code"}}}));
    GmHandle lib = rcdNewDbDesc(view, fid, other.c_str(), dbCompareLayout);
    ASSERT_EQ(1, olbCreateFile(view, lib, other.c_str()));
    const char* records[][3] = {{"ann", "Ann", "A1"}, {"bob", "Bob", "B2"}};
    for (const auto& r : records) {
        GmHandle img = blockOf(join(310, {join(301, {textBlock(r[1]), textBlock(r[2])})}));
        EXPECT_EQ(1, rcdDbAppend(view, lib, img, r[0]));
        gmFree(img);
    }
    olbFreeLib(lib);
    fisSetStrangerDb(view, gmFromStr(other.c_str()));
    auto customer = [&] {
        GmHandle v = ibCopyFieldValue(view, 0);
        char t[64] = "";
        if (v && valKind(v) == kValText) valCopyText(v, t, sizeof t);
        gmFree(v);
        return std::string(t);
    };
    // No mapper: nothing of the other form matches, the form stays.
    type(0, "Before");
    EXPECT_EQ(0, line("getrcd -S ann"));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("Record fields do not match.  No data imported", boxes.last().text);
    EXPECT_EQ("Before", customer());
    // With Customer=Name and Note=Code loaded.
    int32_t n = 0, bad = 0;
    const char text[] = "Customer=Name\r\nNote=Code";
    GmHandle entries = mapParseText(text, sizeof text - 1, &n, &bad);
    ASSERT_EQ(2, n);
    fisSetMapper(view, entries, n);
    const struct {
        const char* before;   // Customer typed first
        const char* buffer;   // the command buffer's text
        const char* command;
        int result;
        const char* after;    // Customer then
    } cases[] = {
        {"x", "", "getrcd -S bob", 1, "Bob"},
        {"x", "", "getrcd -S nosuch", 0, "x"},
        {"ann", "", "getrcd -SF Customer", 1, "Ann"},
        {"A1", "", "getrcd -SM Customer Code", 1, "Ann"},
        {"Z9", "", "getrcd -SM Customer Code", 0, "Z9"},
        {"x", "  bob ", "getrcd -SB", 1, "Bob"},
        {"x", "A1", "getrcd -SB Code", 1, "Ann"},
        {"x", "B2", "getrcd -SB Code", 1, "Bob"},
        {"x", "ann", "getrcd -SB Code", 0, "x"},
        {"x", "", "getrcd -SB ann", 1, "Ann"},
    };
    for (const auto& c : cases) {
        type(0, c.before);
        rcmdSetBufferText(view, c.buffer);
        EXPECT_EQ(c.result, line(c.command)) << c.command << " " << c.buffer;
        EXPECT_EQ(c.after, customer()) << c.command << " " << c.buffer;
    }
    EXPECT_EQ(1u, boxes.realBoxes());
}
