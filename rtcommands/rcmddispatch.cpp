// The dispatcher: one row per command word, found by the word's id.
#include "rtcommands/rcmddispatch.h"
#include <cstring>
#include <unordered_map>
#include "fillin/fiserror.h"
#include "foundation/app.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlookup.h"
#include "workspace/wsview.h"

namespace {
// Turns one command line into a call of the function that carries it out. rcmdDispatch has the
// line parsed into an id, a class and an argument, applies the full-screen rule, packs everything
// into an RcmdCall and passes that to the handler found for the id. Handlers come from two
// constant tables, one general and one for calls without a page window, and the second is asked
// first when there is no page. Both tables are written with command words and turned into id maps
// the first time they are needed.
enum Where : uint8_t { kAny, kPage };

// One table line: the word is used only to find the id when the map is built, never to match a
// typed command. Several rows may name the same handler, which can then tell the commands apart by
// the id and word in its RcmdCall.
struct Row {
    const char* word;
    Where where;
    RcmdHandler run;
};

// Every word whose id the table's handler runs; words sharing an id share a
// row (the first one listed names it).
const Row kRows[] = {
    // With or without a page window.
    {"helponkey", kAny, rcmdHelpOnKey},
    {"play", kAny, rcmdPlay},
    {"playnow", kAny, rcmdPlay},
    {"sys", kAny, rcmdSys},
    {"exit", kAny, rcmdExit},
    {"url", kAny, rcmdOutputCommand},
    {"http:", kAny, rcmdOutputCommand},
    {"mail", kAny, rcmdMail},
    {"mailto:", kAny, rcmdMail},
    {"execbat", kAny, rcmdBatchCommand},
    {"targetfile", kAny, rcmdFormCommand},
    {"opendlg", kAny, rcmdOpenDialog},
    {"close", kAny, rcmdFormCommand},
    {"msg", kAny, rcmdConditionCommand},
    {"closeall", kAny, rcmdCloseAll},
    {"reload", kAny, rcmdFormCommand},
    {"end", kAny, rcmdEnd},
    {"loadbat", kAny, rcmdBatchCommand},
    {"unloadbat", kAny, rcmdBatchCommand},
    {"openprj", kAny, rcmdOutputCommand},
    {"closeprj", kAny, rcmdOutputCommand},
    {"newprj", kAny, rcmdOutputCommand},
    {"dbtest_save", kAny, rcmdDbTestSave},
    {"dbtest_full", kAny, rcmdDone},
    {"dll_load", kAny, rcmdUnavailable},
    {"dll_unload", kAny, rcmdUnavailable},
    {"dll", kAny, rcmdUnavailable},
    // A page window's.
    {"firstpage", kPage, rcmdFirstPage},
    {"lastpage", kPage, rcmdLastPage},
    {"nextpage", kPage, rcmdStepPage},
    {"prevpage", kPage, rcmdStepPage},
    {"goback", kPage, rcmdStepHistory},
    {"goforward", kPage, rcmdStepHistory},
    {"gopage", kPage, rcmdGoPageName},
    {"gopagenum", kPage, rcmdGoPageNum},
    {"gofile", kPage, rcmdGoFile},
    {"open", kPage, rcmdOpenFile},
    {"slideshow", kPage, rcmdFormCommand},
    {"selfn", kPage, rcmdFormCommand},
    {"viewmode", kPage, rcmdViewMode},
    {"entrymode", kPage, rcmdEntryMode},
    {"getrcd", kPage, rcmdRecordCommand},
    {"ufgetrcd", kPage, rcmdRecordCommand},
    {"getfldinrcd", kPage, rcmdRecordCommand},
    {"seldb", kPage, rcmdRecordCommand},
    {"dbsrh", kPage, rcmdRecordCommand},
    {"dbsrh_llist", kPage, rcmdRecordCommand},
    {"upfrcd", kPage, rcmdRecordCommand},
    {"upfrcd1", kPage, rcmdRecordCommand},
    {"upfrcd2", kPage, rcmdRecordCommand},
    {"delrcd", kPage, rcmdRecordCommand},
    {"setrcdname", kPage, rcmdRecordCommand},
    {"dbsrhfld", kPage, rcmdRecordCommand},
    {"sfudif", kPage, rcmdFormCommand},
    {"sfudib", kPage, rcmdFormCommand},
    {"savercd", kPage, rcmdFormCommand},
    {"savercdifcc", kPage, rcmdFormCommand},
    {"updatercd", kPage, rcmdUpdateRecord},
    {"savercd2db", kPage, rcmdSaveRecordToDb},
    {"newrcd", kPage, rcmdNewRecord},
    {"nextrcdbsn", kPage, rcmdStepRecord},
    {"prevrcdbsn", kPage, rcmdStepRecord},
    {"expoxrc", kPage, rcmdExport},
    {"expoasc", kPage, rcmdExport},
    {"imporcd", kPage, rcmdImportRecord},
    {"impoxrc", kPage, rcmdImportRecord},
    {"impoasc", kPage, rcmdImportRecord},
    {"loadimpmap", kPage, rcmdLoadMapper},
    {"unloadimpmap", kPage, rcmdUnloadMapper},
    {"openolb", kPage, rcmdOpenLibrary},
    {"closedv", kPage, rcmdDataViewCommand},
    {"opendv", kPage, rcmdDataViewCommand},
    {"dv_setfont", kPage, rcmdDataViewCommand},
    {"dv_splitdb", kPage, rcmdDataViewCommand},
    {"dv_showflds", kPage, rcmdDataViewCommand},
    {"dv_sfudif", kPage, rcmdDataViewCommand},
    {"rptbgetall", kPage, rcmdReportTableCommand},
    {"rptbsort", kPage, rcmdReportTableCommand},
    {"rptbsortst", kPage, rcmdReportTableCommand},
    {"rptbrefsrh", kPage, rcmdReportTableCommand},
    {"rptbreftxsudif", kPage, rcmdReportTableCommand},
    {"rptbdatesrh", kPage, rcmdReportTableCommand},
    {"rptbsearch", kPage, rcmdReportTableCommand},
    {"rptbtxsrh", kPage, rcmdReportTableCommand},
    {"rptbtxsudif", kPage, rcmdReportTableCommand},
    {"rptbtxsudib", kPage, rcmdReportTableCommand},
    {"rptbdrsudif", kPage, rcmdReportTableCommand},
    {"rptbnrsudif", kPage, rcmdReportTableCommand},
    {"rptbgib", kPage, rcmdReportTableCommand},
    {"rptbginb", kPage, rcmdReportTableCommand},
    {"getcolsum", kPage, rcmdReportTableCommand},
    {"repllinkdb", kPage, rcmdFormCommand},
    {"tbcommit", kPage, rcmdFormCommand},
    {"createrp", kPage, rcmdSendToPage},
    {"saveasrp", kPage, rcmdOutputCommand},
    {"saveas", kPage, rcmdOutputCommand},
    {"sc_get", kPage, rcmdCartCommand},
    {"sc_return", kPage, rcmdCartCommand},
    {"sc_saveitem", kPage, rcmdCartCommand},
    {"sc_newitem", kPage, rcmdCartCommand},
    {"sc_save", kPage, rcmdCartCommand},
    {"sc_show", kPage, rcmdCartCommand},
    {"sc_empty", kPage, rcmdCartCommand},
    {"sc_setfont", kPage, rcmdCartCommand},
    {"sc_showflds", kPage, rcmdCartCommand},
    {"sc_colwidths", kPage, rcmdCartCommand},
    {"sc_uniformw", kPage, rcmdCartCommand},
    {"sc_upfrcd1", kPage, rcmdCartCommand},
    {"sc_r_OK", kPage, rcmdCartCommand},
    {"sc_r_Cancel", kPage, rcmdCartCommand},
    {"esc_edit", kPage, rcmdCartCommand},
    {"esc_free", kPage, rcmdCartCommand},
    {"esc_commit", kPage, rcmdCartCommand},
    {"esc_loadrptb", kPage, rcmdCartCommand},
    {"esc_upfrcd1", kPage, rcmdCartCommand},
    {"mergetotf", kPage, rcmdMergeCommand},
    {"print", kPage, rcmdOutputCommand},
    {"printall", kPage, rcmdOutputCommand},
    {"printdb", kPage, rcmdOutputCommand},
    {"printoqv", kPage, rcmdOutputCommand},
    {"fax", kPage, rcmdSendToPage},
    {"faxall", kPage, rcmdSendToPage},
    {"hide", kPage, rcmdScriptCommand},
    {"show", kPage, rcmdScriptCommand},
    {"clearpage", kPage, rcmdClearPage},
    {"undo", kPage, rcmdUndo},
    {"copytocb", kPage, rcmdFieldCommand},
    {"eval", kPage, rcmdObjectCommand},
    {"get", kPage, rcmdFieldCommand},
    {"put", kPage, rcmdFieldCommand},
    {"copy", kPage, rcmdFieldCommand},
    {"add", kPage, rcmdFieldCommand},
    {"subtract", kPage, rcmdFieldCommand},
    {"clear", kPage, rcmdFieldCommand},
    {"removebl", kPage, rcmdFieldCommand},
    {"combinetext", kPage, rcmdFieldCommand},
    {"fullname", kPage, rcmdFieldCommand},
    {"fulladdr", kPage, rcmdFieldCommand},
    {"adddate", kPage, rcmdFieldCommand},
    {"adddateeu", kPage, rcmdFieldCommand},
    {"getrand", kPage, rcmdFieldCommand},
    {"loadlist", kPage, rcmdFieldCommand},
    {"resetlist", kPage, rcmdFieldCommand},
    {"editlist", kPage, rcmdFieldCommand},
    {"numeral", kPage, rcmdFieldCommand},
    {"update", kPage, rcmdUpdate},
    {"if", kPage, rcmdConditionCommand},
    {"ifblank", kPage, rcmdConditionCommand},
    {"ifnotblank", kPage, rcmdConditionCommand},
    {"iffldblank", kPage, rcmdConditionCommand},
    {"iffldnotblank", kPage, rcmdConditionCommand},
    {"ifok", kPage, rcmdConditionCommand},
    {"ifcancel", kPage, rcmdConditionCommand},
    {"ifyes", kPage, rcmdConditionCommand},
    {"ifno", kPage, rcmdConditionCommand},
    {"ifcc", kPage, rcmdConditionCommand},
    {"ifcnc", kPage, rcmdConditionCommand},
    {"chkrequired", kPage, rcmdFormCommand},
    {"execbuffer", kPage, rcmdScriptCommand},
    {"execfldtx", kPage, rcmdScriptCommand},
    {"exec", kPage, rcmdScriptCommand},
    {"execfinow", kPage, rcmdScriptCommand},
    {"savebufftx", kPage, rcmdScriptCommand},
    {"punt", kPage, rcmdScriptCommand},
    {"punt2", kPage, rcmdScriptCommand},
    {"transferdata", kPage, rcmdScriptCommand},
    {"resetcc", kPage, rcmdResetChanged},
    {"loadcounter", kPage, rcmdLoadCounter},
    {"seldate", kPage, rcmdDateCommand},
    {"cvttowkday", kPage, rcmdDateCommand},
    {"cvttowkdaya", kPage, rcmdDateCommand},
    {"cvttowkdayn", kPage, rcmdDateCommand},
    {"cvtdate", kPage, rcmdDateCommand},
    {"daysinmon", kPage, rcmdDateCommand},
    {"getsysday", kPage, rcmdDateCommand},
    {"getsysmon", kPage, rcmdDateCommand},
    {"getsysyear", kPage, rcmdDateCommand},
    {"getsysdate", kPage, rcmdDateCommand},
    {"getsystime", kPage, rcmdDateCommand},
    {"getSunday", kPage, rcmdDateCommand},
    {"datestamp", kPage, rcmdDateCommand},
    {"timestamp", kPage, rcmdDateCommand},
    {"datemax", kPage, rcmdDateCommand},
    {"datemin", kPage, rcmdDateCommand},
    {"enablews", kPage, rcmdOutputCommand},
    {"disablews", kPage, rcmdOutputCommand},
    {"qzpagedlg", kPage, rcmdScriptCommand},
    {"mrf", kPage, rcmdScriptCommand},
    {"winctrl", kPage, rcmdRefuse},
    {"move", kPage, rcmdObjectCommand},
    {"moveto", kPage, rcmdObjectCommand},
    {"rotate", kPage, rcmdObjectCommand},
    {"moverot", kPage, rcmdObjectCommand},
    {"size", kPage, rcmdObjectCommand},
    {"sizex", kPage, rcmdObjectCommand},
    {"sizey", kPage, rcmdObjectCommand},
    {"scale", kPage, rcmdObjectCommand},
    {"xyscale", kPage, rcmdObjectCommand},
    {"push", kPage, rcmdObjectCommand},
    {"fastpush", kPage, rcmdObjectCommand},
    {"focus", kPage, rcmdObjectCommand},
    {"redraw", kPage, rcmdObjectCommand},
    {"evalobj", kPage, rcmdObjectCommand},
};

// Without a page window these open forms through the frame.
const Row kNoWindowRows[] = {
    {"gofile", kAny, rcmdGoFile},
    {"open", kAny, rcmdOpenFile},
    {"selfn", kAny, rcmdFormCommand},
    {"openolb", kAny, rcmdOpenLibrary},
};

// Translates a table word through the same word list that defines the command ids. 0 stands for a
// word that is not listed, which is also the value rcmdDispatch treats as an unknown command, so
// no real row may depend on id 0.
int16_t idOf(const char* word)
{
    const RcmdEntry* e = cmdFindWord(word);
    return e ? e->id : 0;
}

// Builds the lookup from a table of any length; N is deduced from the array, so adding a row needs
// no count to be changed. Rows whose word has no id are left out. emplace does not overwrite, so
// of two rows with the same id the earlier one wins, and a different handler or page rule in the
// later row would have no effect.
template <size_t N>
std::unordered_map<int16_t, const Row*> byId(const Row (&rows)[N])
{
    // The map holds pointers into the table instead of copies. This works because both tables are
    // constants with static lifetime; a table local to a function would leave the pointers
    // dangling.
    std::unordered_map<int16_t, const Row*> map;
    for (const Row& r : rows)
        if (const int16_t id = idOf(r.word)) map.emplace(id, &r);
    return map;
}

const Row* rowOf(int16_t id)
{
    // Built on the first call and kept until the program ends. The word lookup must therefore be
    // usable by the time the first command is dispatched, and later changes to it would not reach
    // this map.
    static const auto map = byId(kRows);
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

// The first two are compared with the id that the parser delivers, so they must stay equal to the
// ids of the words "sys" and "open" in the word list. The third is posted to the page as a
// WM_COMMAND, and the last is the message number given to fisSetError.
enum : int16_t { kIdSys = 20400, kIdOpen = 20452, kCmdEndPresentation = 9233, kMsgUnknownCommand = 6024 };

// A presentation runs only page turns, links and "sys"; "sys" and "open"
// end it first.
bool refusedInPresentation(HWND page, int16_t id, int16_t cls)
{
    // Without a page, or with one that is not full screen, nothing is refused and the class is not
    // looked at.
    if (!page || !wsIsFullScreen(page)) return false;
    // A command of class 2 passes, and so does "sys" whatever its class. With id 20452 and class 2
    // the line is let through and the end message posted; with the same id and class 1 it is
    // refused before anything is posted.
    if (cls != 2 && id != kIdSys) return true;
    // The message is only queued, so the dispatcher goes on to the handler without waiting for the
    // page to process it.
    if (id == kIdSys || id == kIdOpen) PostMessageA(page, WM_COMMAND, kCmdEndPresentation, 0);
    return false;
}
}  // namespace

// Answers from the general table alone; the rows for calls without a window have their own lookup
// below. Callers that do not care about the page rule pass null for needsPage.
RcmdHandler rcmdHandlerOf(int16_t id, bool* needsPage)
{
    const Row* r = rowOf(id);
    // Written in every case, so an id without a row leaves false here together with a null
    // handler. Callers have to test the handler before they trust the flag.
    if (needsPage) *needsPage = r && r->where == kPage;
    return r ? r->run : nullptr;
}

// Null means only that the id has no special windowless row; rcmdDispatch then falls back to the
// general table, where a command may still be allowed without a page.
RcmdHandler rcmdNoWindowHandlerOf(int16_t id)
{
    static const auto map = byId(kNoWindowRows);
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second->run;
}

int16_t rcmdDispatch(HWND page, int16_t source, char* line, const char* base)
{
    // A missing line counts as done, not as an error: 1 is also the answer for a command that is
    // skipped.
    if (!line) return 1;
    int16_t id = 0, cls = 0;
    // The parser works inside the caller's buffer, and arg and word point into it. The buffer must
    // stay alive and locked until the handler has returned, which is why runLine keeps its block
    // for that long.
    char* arg = rcmdParseLink(line, &id, &cls);
    // The word as written: after the lookup it ends at its NUL (a link keeps
    // its whole text).
    const char* word = line + strspn(line, " ,");
    // The error is recorded for the page and source together with the word as typed; showing it is
    // left to the caller, which acts on the 0.
    if (id == 0) {
        fisSetError(page, source, kMsgUnknownCommand, word, nullptr);
        return 0;
    }
    // A refused command answers 1, so a script goes on with its next line and no error is
    // recorded.
    if (refusedInPresentation(page, id, cls)) return 1;
    // The initializers follow the field order of RcmdCall, so a field added to the struct must be
    // added here in the same place. A null base becomes an empty string, which spares the handlers
    // a test.
    const RcmdCall call = {mwGetFrame(), page, arg, source, base ? base : "", id, word};
    if (!page) {
        // The order matters: "gofile", "open", "selfn" and "openolb" are marked kPage in the
        // general table and would be skipped with 1 if that table were asked first.
        if (RcmdHandler run = rcmdNoWindowHandlerOf(id)) return run(call);
        bool needsPage = false;
        RcmdHandler run = rcmdHandlerOf(id, &needsPage);
        // A command that needs a page and an id without a row both end here with 1, whereas with a
        // page an id without a row ends in the 0 below.
        return run && !needsPage ? run(call) : 1;
    }
    if (RcmdHandler run = rcmdHandlerOf(id, nullptr)) return run(call);
    // The batch processor's words, and any id without a row, name no object
    // command here.
    return 0;
}
