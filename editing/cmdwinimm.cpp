// The typed commands that run at once, whether an object is selected or
// not: menu commands posted to the page view or the frame, page turning,
// the command file, the form's dialogs and the utility words.
#include <cstring>
#include <string>
#include "editing/cmdwin.h"
#include "editing/cmdwinint.h"
#include "editing/eddraw.h"
#include "editing/edcmds.h"
#include "editing/frmspecialdlg.h"
#include "editing/selcur.h"
#include "editing/spoobj.h"
#include "editing/tccmds.h"
#include "editing/udstep.h"
#include "editor/txwin.h"
#include "formlogic/frmrtcdlg.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pgs.h"
#include "workspace/cmdfilews.h"
#include "workspace/dispmngr.h"
#include "workspace/docframe.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Menu commands the words post or send.
const int kCmdPreview = 92;
const int kCmdExit = 109;
const int kCmdClose = 110;
const int kCmdReload = 143;
const int kCmdUndoPage = 199;
const int kCmdUndo = 200;
const int kCmdBasePage = 594;
const int kCmdFormPassword = 611;
const int kCmdPrevPage = 617;
const int kCmdNextPage = 618;
const int kCmdShowPage = 619;   // page index in the low word
const int kCmdFirstPage = 684;
const int kCmdLastPage = 685;
const int kCmdUserObjTool = 1210;

// "txwin": the selected text object leaves the page for a child edit
// window over its place; the page view takes it back when the window
// closes (its end notice). Another selected type fails; no selection does
// nothing.
int openTextWindow(HWND ws, GmHandle sel)
{
    if (!sel) return 1;
    if (obGetType(sel) != kObtText) return 0;
    // The undo step is cleared before the object leaves the page.
    udClear(ws);
    // Must come before the removal, while the object still has its place on the page to be
    // repainted.
    obInvalidate(ws, sel);
    selClearCurrent(ws);
    wsRemoveObj(ws, sel);
    if (txwCreate(ws, WS_CHILD, sel, kTxwEndNotify)) return 1;
    // The window could not be made, so the object goes back on the page and is selected again;
    // otherwise it would belong to neither.
    wsAppendObj(ws, sel);
    selSelectObj(ws, sel);
    return 0;
}

// "form_rtc": the form's runtime commands; the page view keeps the form
// handle the dialog answers.
int editRuntimeCommands(HWND ws)
{
    GmHandle form = wsGetForm(ws);
    if (!form) return 0;
    GmHandle edited = form;
    // Cancel answers 1 as well: the command has run, only without a change, and the form is not
    // marked modified.
    if (!frmRtcDlg(ws, &edited)) return 1;
    // The dialog can answer another handle through its argument; the view has to take it over
    // before it goes on using the form.
    if (edited != form) wsSetForm(ws, edited);
    wsSetModified(ws);
    return 1;
}

// Strips only the ends, so blanks and commas inside a page name are kept. A null or blank argument
// gives an empty string.
std::string trimmedArg(const char* args)
{
    std::string s = args ? args : "";
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

int goPageName(HWND ws, const char* args)
{
    const std::string name = trimmedArg(args);
    const int index = wsFindPageByTitle(wsGetState(ws), name.c_str());
    // A negative index means no page has that title; the view then stays on its page.
    if (index < 0) return 0;
    SendMessageA(ws, WM_COMMAND, kCmdShowPage, MAKELPARAM(index, 0));
    return 1;
}

// The typed number is the page index itself, counted from 0: with three pages, 0 to 2 are
// accepted. Fractions are rounded half away from zero, so 1.5 goes to index 2.
int goPageNum(HWND ws, const char* args)
{
    double v = 0;
    if (!tcParseReals(args, &v, 1)) return 0;
    const int32_t index = tcRoundHalfAway(v);
    if (index < 0 || index >= wsGetPageCount(ws)) return 0;
    SendMessageA(ws, WM_COMMAND, kCmdShowPage, MAKELPARAM(index, 0));
    return 1;
}

// Returns after the window has handled the command, so page turns and undo are complete when the
// line's run ends. The answer is 1 whatever the command did.
int send(HWND ws, int command)
{
    SendMessageA(ws, WM_COMMAND, command, 0);
    return 1;
}

// Only queues the command. Exit, close and reload therefore start after the typed line has been
// dealt with, not while this code is still working with the window.
int post(HWND window, int command)
{
    PostMessageA(window, WM_COMMAND, command, 0);
    return 1;
}

int showHiddenDoc()
{
    if (HWND doc = mwGetHiddenDoc()) ShowWindow(doc, SW_SHOWNORMAL);
    return 1;
}
}  // namespace

// Decides the path in cmdWinExec: a number missing here is treated as an object command and needs
// an editable selection. The three ranges go by value, so a new number placed inside one becomes
// immediate without further change. "deltemp" (20477) lies just past the second range, which ends
// at 20476.
bool cmdWinIsImmediate(uint16_t n)
{
    if (n >= kTcDebugScroll && n <= kTcPasteSpecial) return true;
    if (n >= kTcFirstPage && n <= kTcFormRtc) return true;
    if (n >= kTcDuckHome && n <= kTcAcanHelp) return true;
    switch (n) {
    case kTcInsDwg:
    case kTcEntrySetItems:
    case kTcFocus:
    case kTcEval:
    case kTcHelp:
    case kTcExit:
    case kTcGoPageName:
    case kTcGoPageNum:
    case kTcClose:
    case kTcSaveCommands:
    case kTcReload:
    case kTcStripCommands:
    case kTcUndoPage:
    case kTcUndo:
    case kTcPresetPassword:
    case kTcTableProps:
    case kTcCreateTable:
    case kTcTextWindow:
    case kTcUserObjTool: return true;
    default: return false;
    }
}

// Each number that cmdWinIsImmediate accepts needs a case here, or its word fails through the
// default. sel may be null, since the caller has not tested it yet. No undo step is recorded
// around these commands; a handler that needs one must see to it itself.
int cmdWinImmediate(HWND ws, GmHandle sel, uint16_t number, const char* args)
{
    switch (number) {
    case kTcInsDwg: return spoInsertDwg(ws);
    case kTcEntrySetItems: return tcEntrySetItems(ws, sel, args);
    case kTcDebugScroll: return tcDebugScroll(ws, sel, args);
    case kTcPreview: return post(ws, kCmdPreview);
    case kTcExportAll: return tcExportAll(ws, sel, args);
    case kTcBasePage: return post(ws, kCmdBasePage);
    case kTcGridStyle: return tcGridStyle(ws, sel, args);
    case kTcDispMngr: dmShowDialog(ws); return 1;
    case kTcCopySpecial: return edCopySpecial(ws, sel) ? 1 : 0;
    case kTcPasteSpecial: return edPasteSpecial(ws) ? 1 : 0;
    case kTcFocus: SetFocus(ws); return 1;
    // The page view is passed as the window here because the evaluation only uses it as the owner
    // of its result box.
    case kTcEval: return cmdWinFrameCommand(ws, number, args);
    case kTcHelp: hlpShowKeyword(ws, "Command"); return 1;
    // Exit and close go to the frame that holds the view, not to the view itself.
    case kTcExit: return post(mwGetFrameOf(ws), kCmdExit);
    case kTcGoPageName: return goPageName(ws, args);
    case kTcGoPageNum: return goPageNum(ws, args);
    case kTcClose: return post(mwGetFrameOf(ws), kCmdClose);
    case kTcFirstPage: return send(ws, kCmdFirstPage);
    case kTcLastPage: return send(ws, kCmdLastPage);
    case kTcNextPage: return send(ws, kCmdNextPage);
    case kTcPrevPage: return send(ws, kCmdPrevPage);
    case kTcMergeQzc: return cmdFileExists(ws) ? 1 : 0;
    case kTcOpenQzc: return cmdFileEdit(ws) ? 1 : 0;
    case kTcFormRtc: return editRuntimeCommands(ws);
    case kTcSaveCommands: return cmdFileSaveAs(ws) ? 1 : 0;
    case kTcReload: return post(ws, kCmdReload);
    case kTcStripCommands: return tcStripAllCommands(ws, sel, args);
    case kTcUndoPage: return send(ws, kCmdUndoPage);
    case kTcUndo: return send(ws, kCmdUndo);
    case kTcDuckHome:
    case kTcSelHome:
    // These go to the frame because "duckhome" sends its open command to the window it is given
    // and "selhome" uses it as the dialog's owner.
    case kTcPresetPassword: return cmdWinFrameCommand(mwGetFrameOf(ws), number, args);
    case kTcHide: ShowWindow(wsGetDocWnd(ws), SW_HIDE); return 1;
    case kTcShow: return showHiddenDoc();
    case kTcSpecial: edFormSpecialOptions(ws); return 1;
    case kTcSafe:
        // Runs first, and the password command is sent only after it has returned.
        edFormMakeSafe(ws);
        return send(ws, kCmdFormPassword);
    case kTcAcanHelp:
        msgMessage(ws, "We have: home, hide, show, spcl, safe, and selhome.", MB_OK | MB_ICONINFORMATION);
        return 1;
    case kTcTableProps:
    case kTcCreateTable: return 1;
    case kTcTextWindow: return openTextWindow(ws, sel);
    // Hands over both the menu command and the object type that the drawing tool stands for.
    case kTcUserObjTool: return edChooseTool(ws, kCmdUserObjTool, kObtUserObject);
    default: return 0;
    }
}
