// Record commands on a real form and database: syntax errors, a missing
// database to search, updating a stored number by adding, one stored field
// read into the command buffer, the record name from the buffer, the switch
// letters of getrcd, and savercd turning the save option off for its save;
// the criteria search, the stranger database's dialog, pick lists from a
// database, updates through a name field and a link field.
#include <gtest/gtest.h>
#include <string>
#include <cstdio>
#include "fillin/ibaccess.h"
#include "formlogic/fdb.h"
#include "formlogic/fdo.h"
#include "foundation/fldlg.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdstate.h"
#include "rtdatabase/dbsdlg.h"
#include "rtdatabase/dbuhooks.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcdstore.h"
#include "tests/support/dlgdriver.h"
#include "tests/rtcommands/rcmdcart_util.h"
#include "workspace/wsview.h"

using namespace carttest;

namespace {
// Fixture for the record commands. withRecord() makes orders.xdb beside the form, stores r1 in it
// and attaches it to the view; the tests then fill boxes with type(), where box 0 is Customer, 1
// is Qty and 2 is Note, run a command through line(), and read the effect on r1 back with
// stored(). Tests that need no database simply leave withRecord() out.
struct RcmdRecord : CartForm {
    // A database beside the form holding record r1 with Qty 5 and Note "old".
    void withRecord()
    {
        const std::string db = dir + "orders.xdb";
        // A failed ASSERT in a helper returns from the helper only, so the test that called
        // withRecord() would still run on, without an attached database.
        ASSERT_EQ(1, rcdCreateFormDb(view, db.c_str()));
        GmHandle id = rcdFormIdOf(view);
        GmHandle img = rcdEmptyImage(id);
        // Each set returns the handle to go on with, so img has to be reassigned every time.
        // Customer is not set, so r1 has no text there; the pick list test relies on that.
        img = rcdSetNamedText(img, id, "Qty", "5");
        img = rcdSetNamedText(img, id, "Note", "old");
        // The descriptor gets a duplicate of the form id, because id itself is freed separately
        // below.
        GmHandle lib = rcdNewDbDesc(view, gmDup(id), db.c_str(), dbCompareLayout);
        EXPECT_EQ(1, rcdDbAppend(view, lib, img, "r1"));
        olbFreeLib(lib);
        gmFree(img);
        gmFree(id);
        // Attaching comes last, when the record is already written and the temporary descriptor is
        // freed. From here on the view has its own database, which stored() searches by name.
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

// The window procedure that noteSaveOption replaced; messages it does not handle go on to it.
WNDPROC g_proc = nullptr;
// What the save option was while the save command was being handled: 1 on, 0 off, -1 when no save
// reached the window.
int g_saveOptionAtSave = -1;
// Stands in for the page window's save. The option has to be read here, while the command is still
// running, because savercd has turned it on again by the time line() returns. Nothing is saved,
// and as the message goes no further the handle in lp is freed here.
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

// Covers the refusals. Most of them leave an entry that takeError() returns, while the missing
// search database is reported in a message box instead.
TEST_F(RcmdRecord, SyntaxAndMissingThings)
{
    EXPECT_EQ(0, line("seldb a b"));
    // The entry says dbsel although the command typed is seldb, so a search for the typed word
    // would not find it.
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in dbsel command."));
    EXPECT_EQ(0, line("setrcdname name"));
    EXPECT_EQ(0, line("dbsrh -DB[missing.xdb] x"));
    ASSERT_EQ(1u, boxes.realBoxes());
    // The bare name given in -DB[...] is looked up in the form's folder, and the message shows the
    // full path.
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
    // The form's 3 is the operand: + makes the stored 5 into 8, and - then brings 8 back to 5.
    // Note is not in the field list, so it stays "old".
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
    // A record that is not in the database gives 0; the command does not report success for an
    // update that had nothing to change.
    EXPECT_EQ(0, line("upfrcd \"orders.xdb\" \"nosuch\" Qty"));
}

TEST_F(RcmdRecord, OneStoredFieldIntoTheBufferAndTheNameFromIt)
{
    withRecord();
    EXPECT_EQ(1, line("getfldinrcd Note r1"));
    char text[64] = "";
    rcmdGetBufferText(view, text, sizeof text);
    EXPECT_STREQ("old", text);
    // Two failures: a record name that is not stored, and no record name at all.
    EXPECT_EQ(0, line("gfir Note nosuch"));
    EXPECT_EQ(0, line("gfir Note"));
    rcmdSetBufferText(view, "  A record name longer than thirty-one characters ");
    // The spaces in front are dropped and the rest is cut to 31 characters, which with the final
    // null fill the 32 bytes of name. The cut falls inside the word "thirty-one", after "thirt".
    EXPECT_EQ(1, line("setrcdname -UCB"));
    char name[32] = "";
    fisGetRecordName(view, name);
    EXPECT_STREQ("A record name longer than thirt", name);
    type(0, "Smith");
    EXPECT_EQ(1, line("setrcdname -UF Customer"));
    fisGetRecordName(view, name);
    EXPECT_STREQ("Smith", name);
    // Note was not typed into in this test, and the command gives 0 for it where the filled
    // Customer gave 1.
    EXPECT_EQ(0, line("setrcdname -UF Note"));
}

TEST_F(RcmdRecord, SaveRecordTurnsTheSaveOptionOffForThatSaveOnly)
{
    // A form with a data-options record keeps the save option there.
    GmHandle form = wsGetForm(view);
    GmHandle made = fdoSetMissingData(form, true);
    // The call can give back the same handle or a different one. Only a different one has to be
    // put into the view, and the assertion below then asks the view for its form again instead of
    // using the older handle.
    if (made && made != form) wsSetForm(view, made);
    ASSERT_TRUE(fdoSaveOption(wsGetForm(view)));
    // The replaced procedure is kept, since noteSaveOption passes on to it everything but the save
    // command.
    g_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noteSaveOption)));
    // The option is on before every case. The plain forms save with it on; -NC and the letters -XY
    // both save with it off.
    const struct {
        const char* text;
        int atSave;
    } cases[] = {{"savercd r1", 1}, {"savercd -NC r1", 0}, {"savercd -XY", 0}, {"savercd", 1}};
    for (const auto& c : cases) {
        // Back to -1 before each case, so that a command which sends no save cannot pass on the
        // value left by the case before.
        g_saveOptionAtSave = -1;
        EXPECT_EQ(1, line(c.text)) << c.text;
        EXPECT_EQ(c.atSave, g_saveOptionAtSave) << c.text;
        // Whatever the option was during the save, it has to be on again afterwards; the next case
        // starts from that.
        EXPECT_TRUE(fdoSaveOption(wsGetForm(view))) << c.text;
    }
}

namespace {
// What reached the page window: Retrieve (9104) with its name, New Record
// (9118); Retrieve finds only "r1".
std::string g_sent;
// Kept apart from g_proc, so that each of the two hooks passes messages on to the procedure it
// replaced itself.
WNDPROC g_loadProc = nullptr;
// Stands in for the page window's loading and logs what was asked of it, as in "load r1;" or
// "new;". The messages are swallowed, so no record is really loaded through Retrieve in these
// tests.
LRESULT CALLBACK noteLoads(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && (LOWORD(wp) == 9104 || LOWORD(wp) == 9118)) {
        std::string name;
        {
            // The inner block ends the lock before the handle is freed below.
            GmLock<char> t(reinterpret_cast<GmHandle>(lp));
            if (t) name = t.get();
        }
        // Retrieve hands its name over in lp, so the handler frees it; for New Record the handle
        // is left alone.
        if (LOWORD(wp) == 9104) gmFree(reinterpret_cast<GmHandle>(lp));
        g_sent += (LOWORD(wp) == 9104 ? "load " + name : std::string("new")) + ";";
        // The outcome travels through the view's command result, as the procedure returns 0 either
        // way. With 0 for "nosuch", getrcd itself ends with 5.
        fisSetCmdResult(w, LOWORD(wp) == 9104 && name == "r1" ? 1 : 0);
        return 0;
    }
    return CallWindowProcA(g_loadProc, w, msg, wp, lp);
}
}  // namespace

TEST_F(RcmdRecord, GetRecordSwitchesInTheirOrder)
{
    withRecord();
    g_loadProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noteLoads)));
    // Customer, the buffer and the current record name all give r1, and Note "old" matches r1. The
    // log therefore tells the routes apart: a name from a field, the buffer or the form sends
    // "load r1;", whereas a match found by -M sends nothing.
    type(0, "r1");
    type(2, "old");
    rcmdSetBufferText(view, "  r1 ");
    fisSetRecordName(view, "r1");
    // result is what the command returns, sent is the log of noteLoads, and marked is the view's
    // record-loaded mark afterwards. The mark is 1 in the cases that return 1 and 0 in those that
    // return 5 or 0.
    const struct {
        const char* text;
        int result;
        const char* sent;
        int marked;
    } cases[] = {
        {"getrcd r1", 1, "load r1;", 1},
        {"getrcd nosuch", 5, "load nosuch;", 0},
        // F before M, M before B, B before R; D keeps B and R from acting.
        {"getrcd -FMBR Customer", 1, "load r1;", 1},
        {"getrcd -MBR Note", 1, "", 1},
        {"getrcd -BR", 1, "load r1;", 1},
        {"getrcd -R", 1, "load r1;", 1},
        {"getrcd -DBR r1", 1, "load r1;", 1},
        {"getrcd -D", 1, "load r1;", 1},
        // Letters outside the six are ignored.
        {"getrcd -QR", 1, "load r1;", 1},
        // S before everything: no stranger database here.
        {"getrcd -FSM Customer", 0, "", 0},
    };
    for (const auto& c : cases) {
        g_sent.clear();
        // Every case starts with an empty log and box 0 as the focus box, so none depends on the
        // one before.
        rcmdSetFocusBox(view, 0);
        EXPECT_EQ(c.result, line(c.text)) << c.text;
        EXPECT_EQ(c.sent, g_sent) << c.text;
        EXPECT_EQ(c.marked, rcmdGetRecordLoaded(view)) << c.text;
    }
    takeError();
}

TEST_F(RcmdRecord, AMatchThatFailsLeavesANewRecordWithTheKey)
{
    withRecord();
    g_loadProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noteLoads)));
    type(2, "nothing like it");
    g_sent.clear();
    // No stored Note equals the text, so the command asks for a new record and returns 5 rather
    // than 0. The searched value must still be in the form's Note afterwards.
    EXPECT_EQ(5, line("getrcd -M Note"));
    EXPECT_EQ("new;", g_sent);
    GmHandle v = ibGetValueByName(view, "Note");
    char text[64] = "";
    if (v) valCopyText(v, text, sizeof text);
    gmFree(v);
    EXPECT_STREQ("nothing like it", text);
    // A match is shown under its name.
    type(2, "old");
    g_sent.clear();
    EXPECT_EQ(1, line("getrcd -M Note"));
    // The log stays empty because a match is shown without the Retrieve message; the record name
    // read below is the proof that r1 came up.
    EXPECT_EQ("", g_sent);
    char name[32] = "";
    fisGetRecordName(view, name);
    EXPECT_STREQ("r1", name);
    // -B with a field: the buffer's value under that field.
    rcmdSetBufferText(view, "missing");
    g_sent.clear();
    // The argument names a field here, so "missing" is looked for among the Notes and not among
    // the record names. It ends like the failed -M above.
    EXPECT_EQ(5, line("getrcd -B Note"));
    EXPECT_EQ("new;", g_sent);
    EXPECT_EQ(0, line("getrcd -B Nosuchfield"));
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in getrcd command. Invalid field name Nosuchfield."));
}

namespace {
// The path and criteria the search runner was given, joined by "|"; empty when it was not called.
std::string g_searched;
int fakeSearch(HWND, const char* path, const char* text, bool, bool)
{
    g_searched = std::string(path) + "|" + text;
    return 1;
}
// Title and filter as the open dialog received them, and the path it is to answer with. An empty
// answer stands for Cancel.
std::string g_dialogTitle, g_dialogFilter, g_dialogAnswer;
BOOL answerOpen(bool, OPENFILENAMEA* ofn)
{
    g_dialogTitle = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    // A dialog filter is a series of strings separated by nulls. Assigning it as a C string keeps
    // the part before the first null, which is the description the user sees.
    g_dialogFilter = ofn->lpstrFilter ? ofn->lpstrFilter : "";
    if (g_dialogAnswer.empty()) return FALSE;
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", g_dialogAnswer.c_str());
    return TRUE;
}
std::string choices(HWND view, int16_t n)
{
    std::string s = "<none>";
    if (InputBoxRec* b = ibLockBox(view, n)) {
        GmLock<char> t(b->listItems);
        if (t) s = t.get();
        ibUnlockList(view);
    }
    return s;
}
}  // namespace

TEST_F(RcmdRecord, SearchCriteriaRunOverTheNamedDatabase)
{
    withRecord();
    // The runner is global, so the earlier one is put back at the end. An ASSERT in between would
    // return before that happens.
    const DbsSearchFn previous = dbsSetSearchRunner(fakeSearch);
    g_searched.clear();
    EXPECT_EQ(1, line("dbsrh -DB[orders.xdb]  old  note "));
    // Spaces around the criteria are dropped, but the two between the words are kept, and the
    // database name arrives with its folder.
    EXPECT_EQ(dir + "orders.xdb|old  note", g_searched);
    // Without criteria the dialog opens on that database.
    g_searched.clear();
    EXPECT_EQ(1, line("dbsrh -DB[orders.xdb]"));
    EXPECT_EQ("", g_searched);
    // The dialog is still open when the command returns, so it is destroyed here and does not
    // outlive the test.
    if (HWND dlg = dbsrhGetDialog()) DestroyWindow(dlg);
    dbsSetSearchRunner(previous);
}

TEST_F(RcmdRecord, TheStrangerDatabaseChosenInTheDialog)
{
    withRecord();
    const FlDialogRunFn previous = flSetDialogRunner(answerOpen);
    g_dialogAnswer.clear();
    // Cancelling gives 0 and leaves the view without a stranger database.
    EXPECT_EQ(0, line("seldb -S"));
    EXPECT_EQ("Select Stranger Database", g_dialogTitle);
    EXPECT_EQ(std::string("KZ Database (*.xdb)"), g_dialogFilter.c_str());
    EXPECT_EQ(nullptr, fisGetStrangerDb(view));
    g_dialogAnswer = dir + "nosuch.xdb";
    // A chosen file that does not exist is refused with an entry.
    EXPECT_EQ(0, line("seldb -SD"));
    EXPECT_NE(std::string::npos, takeError().find("Can not find stranger database: \r\n " + (dir + "nosuch.xdb")));
    g_dialogAnswer = dir + "orders.xdb";
    g_dialogTitle.clear();
    // With D the dialog comes up even though a name is given, and its answer wins: orders.xdb
    // becomes the stranger database and other.xdb is passed over.
    EXPECT_EQ(1, line("seldb -SD other.xdb"));
    EXPECT_EQ("Select Stranger Database", g_dialogTitle);
    {
        GmLock<char> t(fisGetStrangerDb(view));
        EXPECT_EQ(dir + "orders.xdb", t ? std::string(t.get()) : "");
    }
    // A name without D: no dialog.
    g_dialogTitle.clear();
    EXPECT_EQ(1, line("seldb -S orders.xdb"));
    EXPECT_EQ("", g_dialogTitle);
    flSetDialogRunner(previous);
}

TEST_F(RcmdRecord, PickListsFromTheDatabase)
{
    withRecord();
    // Two more records: Customer texts and their Notes.
    {
        GmHandle id = rcdFormIdOf(view);
        // This handle belongs to the view, so unlike id it is not freed here.
        GmHandle lib = fisGetDatabase(view);
        // With r1 the database now holds three records: r1 without Customer and with Note "old",
        // r2 Alder with "old", r3 Birch with "new".
        const char* rows[][3] = {{"r2", "Alder", "old"}, {"r3", "Birch", "new"}};
        for (const auto& r : rows) {
            GmHandle img = rcdEmptyImage(id);
            img = rcdSetNamedText(img, id, "Customer", r[1]);
            img = rcdSetNamedText(img, id, "Note", r[2]);
            EXPECT_EQ(1, rcdDbAppend(view, lib, img, r[0]));
            gmFree(img);
        }
        gmFree(id);
    }
    EXPECT_EQ(0, line("dbsrh_llist"));
    // The entry names dbsnllist, not the word that was typed.
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in dbsnllist command."));
    EXPECT_EQ(0, line("dbsrh_llist a b c"));
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in dbsnllist command."));
    EXPECT_EQ(0, line("dbsrh_llist Nosuch"));
    EXPECT_EQ(1, line("dbsrh_llist Customer"));
    // r1 adds no line, as it has no Customer text.
    EXPECT_EQ("Alder\nBirch\n", choices(view, 0));
    // Filtered by the form's Note.
    type(2, "new");
    EXPECT_EQ(1, line("dbsrh_llist Customer Note"));
    EXPECT_EQ("Birch\n", choices(view, 0));
    // -S without a stranger database takes the form's.
    type(2, "old");
    EXPECT_EQ(1, line("dbsrh_llist -S Customer Note"));
    // Note "old" fits both r1 and r2, but only r2 has a Customer to list.
    EXPECT_EQ("Alder\n", choices(view, 0));
}

TEST_F(RcmdRecord, UpdatesThroughANameFieldAndALinkField)
{
    // The current hooks are read first and then filled, so any hook that dbuFillHooks does not set
    // keeps its value when the set is installed again.
    FisHooks h = fisHooks();
    dbuFillHooks(&h);
    fisSetHooks(&h);
    withRecord();
    // upfrcd1: the record named by the form's Customer.
    type(0, "r1");
    type(1, "4");
    // The record name comes from Customer, "r1", and the stored 5 plus the form's 4 makes 9.
    EXPECT_EQ(1, line("upfrcd1 \"orders.xdb\" Customer Qty +"));
    EXPECT_EQ("9", stored("Qty"));
    // With Customer empty there is no record name, and the same command now gives 0.
    type(0, "");
    EXPECT_EQ(0, line("upfrcd1 \"orders.xdb\" Customer Qty +"));
    EXPECT_EQ(0, line("upfrcd1 \"orders.xdb\" Customer Nosuch"));
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in upfrcd1 command."));
    // upfrcd2: Note's box linked to the database, whose Note "old" is r1's key.
    {
        InputBoxRec* b = ibLockBox(view, 2);
        ASSERT_NE(nullptr, b);
        // The box takes over the new path handle, so it is not freed here.
        b->linkedDbPath = gmFromStr((dir + "orders.xdb").c_str());
        ibUnlockList(view);
    }
    type(2, "old");
    type(1, "1");
    // A field to update is required after the link field. The entry for it names upfrcd1, the
    // command tested above.
    EXPECT_EQ(0, line("upfrcd2 Note"));
    EXPECT_NE(std::string::npos, takeError().find("Syntax error in upfrcd1 command."));
    // The text in Note is looked up as a key in the linked database and leads to r1, where 9 - 1
    // leaves 8.
    EXPECT_EQ(1, line("upfrcd2 Note Qty -"));
    EXPECT_EQ("8", stored("Qty"));
    {
        // The box's keys were read again from its database.
        InputBoxRec* b = ibLockBox(view, 2);
        ASSERT_NE(nullptr, b);
        EXPECT_NE(nullptr, b->keyList);
        ibUnlockList(view);
    }
    type(2, "no such key");
    // A text that is no key changes nothing, so Qty stays at 8.
    EXPECT_EQ(0, line("upfrcd2 Note Qty -"));
    EXPECT_EQ("8", stored("Qty"));
}

TEST_F(RcmdRecord, ALinkDialogNeedsALink)
{
    EXPECT_EQ(0, line("repllinkdb Note"));
    EXPECT_EQ(0, line("repllinkdb Nosuch x.xdb"));
    // The name is stored in the box just as typed, without a folder. No x.xdb is created in this
    // test, so the command does not depend on the file being there.
    EXPECT_EQ(1, line("repllinkdb Note x.xdb"));
    InputBoxRec* b = ibLockBox(view, 2);
    ASSERT_NE(nullptr, b);
    GmLock<char> t(b->linkedDbPath);
    EXPECT_STREQ("x.xdb", t ? t.get() : "");
    ibUnlockList(view);
}

TEST_F(RcmdRecord, StrangerRecordsComeThroughTheFieldMapper)
{
    using namespace rdbtest;
    // Another form's database: records ann (Name Ann, Code A1) and bob.
    const std::string other = dir + "contacts.xdb";
    GmHandle fid = blockOf(formId("contacts", 3, {{{3, 0, "Name"}, {3, 0, "Code"}}}));
    // fid goes to the descriptor and is not freed here, in contrast to withRecord(), which passes
    // a duplicate.
    GmHandle lib = rcdNewDbDesc(view, fid, other.c_str(), dbCompareLayout);
    ASSERT_EQ(1, olbCreateFile(view, lib, other.c_str()));
    const char* records[][3] = {{"ann", "Ann", "A1"}, {"bob", "Bob", "B2"}};
    for (const auto& r : records) {
        // The image holds the two texts in the order of the form id's fields: Name first, then
        // Code.
        GmHandle img = blockOf(join(310, {join(301, {textBlock(r[1]), textBlock(r[2])})}));
        EXPECT_EQ(1, rcdDbAppend(view, lib, img, r[0]));
        gmFree(img);
    }
    olbFreeLib(lib);
    fisSetStrangerDb(view, gmFromStr(other.c_str()));
    // Reads box 0 afresh on each call and frees the copy it gets; a box without a text gives "".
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
    // The length leaves out the final null. Each line pairs a field of this form on the left with
    // one of the stranger's on the right, and the two lines give n = 2.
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
    // -SF takes the record name from Customer, so "ann" brings in Name "Ann". -SM compares
    // Customer with the stranger's Code, so "A1" finds ann and "Z9" nothing. -SB takes the buffer
    // as a trimmed record name, or as a Code value when that field is named, so "ann" under Code
    // finds nothing. A failed case leaves Customer as typed.
    for (const auto& c : cases) {
        type(0, c.before);
        rcmdSetBufferText(view, c.buffer);
        EXPECT_EQ(c.result, line(c.command)) << c.command << " " << c.buffer;
        EXPECT_EQ(c.after, customer()) << c.command << " " << c.buffer;
    }
    // Still the one box from before the mapper was set: the records that were not found raised
    // none.
    EXPECT_EQ(1u, boxes.realBoxes());
}
