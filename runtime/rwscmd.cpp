// The runtime page window's command dispatcher: each id runs one service and
// records its result (1 done; 2 or 0 failed; -1 not handled or nothing to
// record) in the workspace state, with the done flag in the fill-in state,
// for the command language to read back.
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdcartcmds.h"
#include "runtime/rws.h"
#include <mmsystem.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/prn.h"
#include "foundation/prnfiles.h"
#include "model/envsetup.h"
#include "editor/txeditstate.h"
#include "editor/txundo.h"
#include "editor/txedit.h"
#include "fillin/ibbutton.h"
#include "fillin/ibcheck.h"
#include "fillin/ibquery.h"
#include "fillin/fiscopy.h"
#include "fillin/fiserrlist.h"
#include "fillin/fisstate.h"
#include "fillin/fispend_defer.h"
#include "fillin/ibmsgtext.h"
#include "formlogic/btnobj.h"
#include "foundation/map.h"
#include "foundation/mwrec.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "runtime/pres.h"
#include "runtime/rwsforms.h"
#include "rtdatabase/rptbbox.h"
#include "rtdatabase/tbsort.h"
#include "rtdatabase/rcdxfer.h"
#include "runtime/rcdreset.h"
#include "runtime/rcdundo.h"
#include "runtime/rmwsearch.h"
#include "runtime/rmwview.h"
#include "runtime/rtcmdhost.h"
#include "runtime/rwshist.h"
#include "runtime/rwslink.h"
#include "runtime/rwstextimport.h"
#include "runtime/rptwnd.h"
#include "runtime/rwsrange.h"
#include "runtime/rwsrcdxml.h"
#include "runtime/rwsrcdtext.h"
#include "rtdatabase/rcdimport.h"
#include "runtime/rwsspell.h"
#include "runtime/rcdoptions.h"
#include "runtime/rmwframe.h"
#include "runtime/rwsfieldfile.h"
#include "runtime/rwsboxcmds.h"
#include "runtime/rwsdbcmds.h"
#include "runtime/rwsauthor.h"
#include "runtime/rwsfieldobj.h"
#include "runtime/rwsgoto.h"
#include "runtime/prtrecords.h"
#include "runtime/vmode.h"
#include "runtime/rwspagecmd.h"
#include "runtime/plist.h"
#include "workspace/wscmdres.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"
#include "workspace/thumb.h"
#include "workspace/wsscale.h"
#include "editing/dragzoom.h"
#include "store/gw.h"

namespace {
// How a service's answer becomes the recorded result.
enum Kind : uint8_t {
    kDoneOrTwo,    // 1 done, 2 failed
    kDoneOrZero,   // 1 done, 0 failed (also the command language's answers)
    kAlwaysDone,   // 1
    kNoResult,     // handled, the result stays -1
};

// 1 done, 0 failed, -1 nothing to record (a missing argument).
typedef int (*Service)(HWND w, WPARAM wp, LPARAM lp);

// One row of the dispatch table: the ids it covers, how its answer is recorded and the service to
// run.
struct Entry {
    // Both ends belong to the range; a single id has lo equal to hi.
    int lo, hi;
    Kind kind;
    // rwsCommand refuses such a row when the command was sent from another thread, so a new
    // service that casts lp to a pointer or handle needs true here.
    bool pointerArg;   // lParam carries a pointer or a handle
    // Gets the whole wParam, so a service shared by several ids can tell them apart by LOWORD(wp).
    Service run;
};

// Printer set-up for this page window.
int printerSetup(HWND w, WPARAM, LPARAM) { return prnSetupCommand(w) ? 1 : 0; }

// "createrp": a report of this window's form shown beside it.
int makeReportCmd(HWND w, WPARAM, LPARAM)
{
    RECT r;
    rptReportRect(&r);
    return rptMakeReportShown(mwGetFrame(), w, &r) ? 1 : 0;
}
// Does nothing but answer 1; the row's kind decides what is recorded. Id 9006 records 1
// (kAlwaysDone), while 9004 records -1 (kNoResult).
int accepted(HWND, WPARAM, LPARAM) { return 1; }

// F4: the next box of the missing-data list; the walk reports its own end.
int nextError(HWND w, WPARAM, LPARAM)
{
    fisNextError(w);
    return 1;
}
// The two ids differ in the flag alone: 9205 passes true, 9206 passes false.
int sortColumn(HWND w, WPARAM wp, LPARAM) { return tbSortColumn(w, LOWORD(wp) == 9205) ? 1 : 0; }
int reportTableCommand(HWND w, WPARAM wp, LPARAM) { return rptbMenuCommand(w, static_cast<int16_t>(LOWORD(wp))) ? 1 : 0; }
// Create Report: the open edit committed and the focus cleared first, then
// the report shown beside the form.
int createReport(HWND w, WPARAM wp, LPARAM lp)
{
    // The table command has to succeed first; when it answers 0 no report is made. The row is
    // kAlwaysDone, so 1 is recorded in either case.
    if (!rptbMenuCommand(w, 9254)) return 0;
    return makeReportCmd(w, wp, lp);
}
// The box index travels in lParam.
int toggleCheck(HWND w, WPARAM, LPARAM lp) { return ibToggleCheckBox(w, static_cast<int16_t>(lp)); }
int selectRadio(HWND w, WPARAM, LPARAM lp) { return ibSelectRadio(w, static_cast<int16_t>(lp)); }
// The end of an external cart's edit (accept, cancel) and sc_r_OK, sc_r_Cancel.
int externalCart(HWND w, WPARAM wp, LPARAM lp) { return escPageCommand(w, wp, lp); }

// Fits a function without wParam to the Service type. The answer is reduced to 1 or 0, so F cannot
// ask for "nothing to record": even a -1 from it counts as done. A service that needs -1 must
// stand in the table directly, as importXfer does.
template <int (*F)(HWND, LPARAM)>
int call(HWND w, WPARAM, LPARAM lp)
{
    return F(w, lp) ? 1 : 0;
}

// A print service: when its sheets went to files, the message line says
// how many went where.
template <int (*F)(HWND, LPARAM)>
int printed(HWND w, WPARAM, LPARAM lp)
{
    // Takes away a report still waiting from an earlier print, so that the one taken after F
    // belongs to this print.
    prnFilesTakeReport(nullptr);
    const int done = F(w, lp) ? 1 : 0;
    std::string note;
    // F may have closed the window, so it is checked before the message line is written.
    if (prnFilesTakeReport(&note) && IsWindow(w)) fisSetStatusText(w, note.c_str());
    return done;
}

template <int (*F)(HWND)>
int callView(HWND w, WPARAM, LPARAM)
{
    return F(w) ? 1 : 0;
}

// Adapter for a command that answers nothing. lp goes through unchanged because rwsNextFieldCmd
// gives the value 1 a meaning of its own.
int nextField(HWND w, WPARAM, LPARAM lp)
{
    rwsNextFieldCmd(w, lp);
    return 1;
}

int prevField(HWND w, WPARAM, LPARAM)
{
    rwsPrevFieldCmd(w);
    return 1;
}

// The meaning of lp depends on the id. The horizontal moves take it as one 32-bit number, the
// vertical moves split it into a signed low word and a high word, and the two line-size queries
// take it as the address of an int32_t to fill, skipped when null.
int barCommand(HWND w, WPARAM wp, LPARAM lp)
{
    switch (LOWORD(wp)) {
    case kWsCmdBarHTo:
        wsBarHScrollTo(w, static_cast<int32_t>(lp));
        // Of the moves here, the two horizontal ones also mark the ruler for redrawing.
        rulInvalidate(w, 1);
        break;
    case kWsCmdBarHLine:
        if (lp) *reinterpret_cast<int32_t*>(lp) = wsLineSizeX(w);
        break;
    case kWsCmdBarHBy:
        wsBarHScrollBy(w, static_cast<int32_t>(lp));
        rulInvalidate(w, 1);
        break;
    case kWsCmdIndicatorOff: wsCloseIndicator(w, false); break;
    case kWsCmdBarVTo: wsBarVScrollTo(w, static_cast<int16_t>(LOWORD(lp)), HIWORD(lp)); break;
    case kWsCmdBarVLine:
        if (lp) *reinterpret_cast<int32_t*>(lp) = wsLineSizeY(w);
        break;
    case kWsCmdBarVBy: wsBarVScrollBy(w, static_cast<int16_t>(LOWORD(lp)), HIWORD(lp)); break;
    case kWsCmdThumbDone: wsCloseIndicator(w, true); break;
    default: break;
    }
    return 1;
}

int zoomCommand(HWND w, WPARAM wp, LPARAM)
{
    rwsZoomCmd(w, LOWORD(wp));
    return 1;
}

// The path block is the page window's: it is freed once played.
int playSoundFile(HWND w, WPARAM, LPARAM lp) { return ibPlaySoundAsync(w, reinterpret_cast<GmHandle>(lp)); }

int redraw(HWND w, WPARAM, LPARAM)
{
    InvalidateRect(w, nullptr, TRUE);
    wndInvalidateChildren(w);
    return 1;
}

int scrollToEnd(HWND w, WPARAM, LPARAM)
{
    wsScrollToPageEnd(w);
    return 1;
}

int scrollToTop(HWND w, WPARAM, LPARAM)
{
    wsScrollToPagePoint(w, PagePoint{0, 0});
    return 1;
}

int scrollStyle(HWND w, WPARAM wp, LPARAM)
{
    wsScrollStyleCmd(w, LOWORD(wp));
    return 1;
}

int editorTrace(HWND, WPARAM, LPARAM)
{
    txSetTraceFlag(true);
    return 1;
}

int prevPage(HWND w, WPARAM, LPARAM) { return rwsPrevPage(w, true); }
int nextPage(HWND w, WPARAM, LPARAM) { return rwsNextPage(w, true); }
// On the first (last) page the command scrolls to the page's start (end);
// the message line says the page is already the first (last) one.
int firstPage(HWND w, WPARAM, LPARAM)
{
    // Read before the jump, since rwsFirstPage may change the current page; read afterwards, the
    // note would also appear when the command had just arrived at page 0.
    const bool there = wsGetCurPageIndex(w) == 0;
    const int done = rwsFirstPage(w);
    if (there && IsWindow(w)) fisSetStatusText(w, "This is the first page.");
    return done;
}
int lastPage(HWND w, WPARAM, LPARAM)
{
    // Page indexes start at 0: in a form of 5 pages the last one has index 4. As in firstPage, the
    // test must come before the move.
    const bool there = wsGetCurPageIndex(w) == wsGetPageCount(w) - 1;
    const int done = rwsLastPage(w);
    if (there && IsWindow(w)) fisSetStatusText(w, "This is the last page.");
    return done;
}

int turnPage(HWND w, WPARAM, LPARAM lp)
{
    // The low word is the page index, taken as signed.
    const int16_t n = static_cast<int16_t>(LOWORD(lp));
    // The view flag needs both the 0xFFFF mark in the high word and a target just before the
    // current page. On page 3, lp 0xFFFF0002 gives n = 2 and true; 0x00000002 turns to the same
    // page with false.
    const bool view = HIWORD(lp) == 0xFFFF && n == wsGetCurPageIndex(w) - 1;
    return rwsTurnPage(w, n, view);
}

int pageList(HWND w, WPARAM, LPARAM)
{
    POINT p;
    // GetCursorPos gives screen coordinates, so wsPageDropDown receives a screen point, not a
    // client one.
    GetCursorPos(&p);
    wsPageDropDown(w, p);
    return 1;
}

int pageListNotify(HWND w, WPARAM wp, LPARAM lp)
{
    // The usual WM_COMMAND layout of a control's notice: the code in the high word of wParam and
    // the control's window in lParam.
    wsPageDropDownNotify(w, HIWORD(wp), reinterpret_cast<HWND>(lp));
    return 1;
}

int repaintAll(HWND w, WPARAM, LPARAM)
{
    rulInvalidateAll(w);
    InvalidateRect(w, nullptr, TRUE);
    return 1;
}

int refreshTools(HWND w, WPARAM, LPARAM)
{
    fisSetStatusText(w, "");
    rmwUpdateTools(w, 0);
    return 1;
}

int refreshMsgLine(HWND w, WPARAM, LPARAM)
{
    fisSetStatusText(w, "");
    return 1;
}

int endEdit(HWND w, WPARAM, LPARAM)
{
    // The edit is ended while its box is still current; the current box is cleared after that.
    ibEndTextEdit(w, 0);
    fisClearCurrent(w);
    return 1;
}

// The in-place edit of a box ended: its notice block is committed and freed.
int editEnded(HWND w, WPARAM, LPARAM lp) { return ibOnEditEnded(w, reinterpret_cast<GmHandle>(lp)); }

int editGrown(HWND w, WPARAM, LPARAM lp)
{
    const PageRect* grown = reinterpret_cast<const PageRect*>(lp);
    // A missing rectangle answers 0, but the row is kNoResult, so neither answer is recorded.
    return grown ? ibOnEditGrown(w, grown) : 0;
}

int forgetToolWnd(HWND w, WPARAM, LPARAM)
{
    wsSetToolWnd(w, nullptr);
    return 1;
}

int removeObject(HWND w, WPARAM, LPARAM lp)
{
    // A null handle is passed over and still counts as done.
    if (lp) wsRemoveObj(w, reinterpret_cast<GmHandle>(lp));
    return 1;
}

int userObjectDone(HWND w, WPARAM, LPARAM)
{
    msgMessage(w, "Got user object completed.", MB_OK | MB_ICONINFORMATION);
    return 1;
}

int scrollPopup(HWND w, WPARAM, LPARAM lp)
{
    // Each word is widened as a signed number, so a point left of or above the origin survives:
    // 0xFFF6 becomes -10 rather than 65526.
    wsScrollStyleMenu(w, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
    return 1;
}

int freeNameBlock(HWND, WPARAM, LPARAM lp)
{
    // The block in lp belongs to this command: it is freed without being read, so the sender must
    // not use it afterwards.
    gmFree(reinterpret_cast<GmHandle>(lp));
    return 1;
}

int closeForm(HWND w, WPARAM, LPARAM lp)
{
    // Items left in a shopping cart are offered for saving first.
    scClosePrompt(w);
    // The cart prompt can close the window, hence the check before the record's question. When the
    // question is refused the form stays open and the 0 is recorded as 2.
    if (!IsWindow(w) || !rcdQuerySave(w, lp)) return 0;
    rwsCloseFile(w, lp);
    return 1;
}

// Makes the box numbered in lp the current one. A number outside 0 to ibCount - 1 is refused
// before anything changes.
int activateBox(HWND w, WPARAM, LPARAM lp)
{
    const int16_t n = static_cast<int16_t>(lp);
    if (n < 0 || n >= ibCount(w)) return 0;
    ibSetCurrent(w, n);
    // The current box is read back because the change may not take effect; the answer tells
    // whether box n really became current.
    return fisCurBox(w) == n ? 1 : 0;
}

int databaseByPath(HWND w, WPARAM, LPARAM lp)
{
    GmHandle path = reinterpret_cast<GmHandle>(lp);
    // With a path block that database is attached; without one the user's selection command runs
    // instead.
    const int ok = path ? rcdAttachDbCmd(w, lp) : rcdSelectDatabase(w, 0);
    // The block is released here whether or not the attach worked, so rcdAttachDbCmd must leave it
    // allocated.
    gmFree(path);
    return ok ? 1 : 0;
}

int isCalendar(HWND, WPARAM, LPARAM lp)
{
    GmHandle obj = reinterpret_cast<GmHandle>(lp);
    // A query, not an action: under kDoneOrTwo a calendar object is recorded as 1, and a null
    // handle or another type as 2.
    return obj && obGetType(obj) == kObtCalendar ? 1 : 0;
}

int runScriptText(HWND w, WPARAM, LPARAM lp)
{
    if (!lp) return -1;
    // rcmdRunScript's answer counts as done when it is exactly 1; any other value becomes 0.
    return rcmdRunScript(w, fisCurBox(w), reinterpret_cast<GmHandle>(lp)) == 1 ? 1 : 0;
}

int importXfer(HWND w, WPARAM, LPARAM lp)
{
    if (!lp) return -1;
    // A record that replaces the one shown: its unsaved changes are asked
    // about first; Cancel keeps them and drops the packet.
    GmHandle xfer = reinterpret_cast<GmHandle>(lp);
    // View mode skips the question, as does a packet that does not replace the shown record. The
    // test order matters: rcdQuerySave asks the user, so it comes last.
    if (!fisIsViewMode(w) && rcdXferReplacesRecord(w, xfer) && !rcdQuerySave(w, 0)) {
        // The refused packet never reaches rcdImportXfer, so it has to be freed here.
        rcdFreeXfer(xfer);
        return 0;
    }
    const int done = rcdImportXfer(w, lp) ? 1 : 0;
    // The title names the record now shown.
    if (done && IsWindow(w))
        if (HWND doc = wsGetDocWnd(w)) rwsSetTitle(doc);
    // The import's own answer is returned even when the window has gone and the title was left
    // alone.
    return done;
}

int recordSearch(HWND w, WPARAM wp, LPARAM lp) { return rmwSearchCmd(w, LOWORD(wp), lp); }

int loadStranger(HWND, WPARAM, LPARAM lp) { return lp ? 0 : -1; }

int cmdWinLine(HWND w, WPARAM, LPARAM)
{
    HWND doc = wsGetDocWnd(w);
    // The command window's line is asked for two parent levels above the document window, or with
    // null when the page has no document window.
    GmHandle line = rmwCmdWinGetLine(doc ? GetParent(GetParent(doc)) : nullptr);
    // No line means nothing to record: -1 passes through resultOf although the row is kAlwaysDone.
    if (!line) return -1;
    // The open edit is closed before the script starts, and the current box is looked up after
    // that. The script's own answer is not used.
    ibEndTextEdit(w, 0);
    rcmdRunScript(w, fisCurBox(w), line);
    return 1;
}

int testCombo(HWND w, WPARAM, LPARAM)
{
    const PageRect r = {1440, 1440, 2880, 2880};
    ctlTestCombo(w, &r);
    return 1;
}

// Copy of the current box's value (an open text edit copies its own selection).
int copyValue(HWND w, WPARAM, LPARAM)
{
    fisCopyCurValue(w);
    return 1;
}

// Undo takes back the page's values first (a reset or clear), else the
// open edit's own last step.
int undoCmd(HWND w, WPARAM, LPARAM)
{
    // This works because 200 stands in kKeepUndo: otherwise rwsCommand would clear the snapshot
    // just before this service looked for it. With nothing to undo the answer is 0, yet the
    // kAlwaysDone row records 1.
    if (rcdHasUndo(w)) return rcdUndo(w, 0);
    if (fisIsTextEditing(w) && txCanUndo()) return txUndo(txGetEditWnd());
    return 0;
}

// The Panoramic View, View Scale and Drag Zoom of the page window.
int panoramicView(HWND w, WPARAM, LPARAM) { return wsPanoramicView(w, 0, kThumbKind) ? 1 : 0; }
int viewScale(HWND w, WPARAM, LPARAM)
{
    wsViewScaleDlg(w);
    // Answers -1, so this command would leave no result even under another kind.
    return -1;
}
int dragZoom(HWND w, WPARAM, LPARAM)
{
    wsDragZoomEnter(w);
    return 1;
}
// The grid's notices: a chosen page is shown, a closed grid forgotten. The
// reorder notice is ignored here (the runtime never reorders pages); only
// its result block, if it is one the grid handed out, is freed.
int thumbNotice(HWND w, WPARAM wp, LPARAM lp)
{
    GmHandle result = reinterpret_cast<GmHandle>(lp);
    switch (LOWORD(wp)) {
    // lp carries a result block for a chosen page and is handed on to thumbOnChoose; for a closed
    // grid it is not looked at.
    case kThumbCmdChosen: thumbOnChoose(w, result); break;
    case kThumbCmdClosed: wsPanoramicClosed(w); break;
    default: gwFreeResult(result); break;
    }
    return 1;
}

int runDeferred(HWND w, WPARAM, LPARAM lp) { return ibRunDeferredScript(w, reinterpret_cast<GmHandle>(lp)); }

// A button object pressed with the mouse: only an object of this window's
// current page is taken, whatever else arrives with the command.
int pressButton(HWND w, WPARAM, LPARAM lp)
{
    GmHandle obj = reinterpret_cast<GmHandle>(lp);
    // The page test runs before obGetType touches the handle. That matters for
    // rwsPressDefaultButton, whose command is posted: the page may have changed by the time it
    // arrives. An object that fails the test is ignored, and 1 is answered all the same.
    if (ibIsPageObject(w, obj) && obGetType(obj) == kObtButton) ibTrackButton(w, obj, -1);
    return 1;
}

// Return released on a button box: its action.
int runBoxLink(HWND w, WPARAM, LPARAM lp)
{
    const int16_t n = static_cast<int16_t>(lp);
    // The range is checked on the full lp, not on the shortened n: 65536 would shrink to box 0,
    // but fails lp < ibCount(w). The kind is asked for only once the index is known to be valid.
    if (lp >= 0 && lp < ibCount(w) && ibGetKind(w, n) == kObtButton) ibRunLink(w, n);
    return 1;
}

// The rows stand in ascending order of id, which the lookup does not depend on. They must not
// overlap, though, because findEntry takes the first match and a later row for the same id would
// not be reached.
const Entry kTable[] = {
    {1, 1, kAlwaysDone, false, nextField},
    {2, 2, kAlwaysDone, false, prevField},
    {5, 5, kAlwaysDone, false, prevField},
    {6, 6, kAlwaysDone, false, nextField},
    {30, 32, kNoResult, false, barCommand},
    {34, 37, kNoResult, false, barCommand},
    {39, 39, kNoResult, false, barCommand},
    {106, 106, kDoneOrTwo, false, printed<rwsPrintDialogCmd>},
    {111, 111, kDoneOrZero, true, call<rwsOpenTarget>},
    {113, 113, kDoneOrTwo, false, printerSetup},
    {114, 114, kDoneOrTwo, false, call<rwsFaxDialogCmd>},
    {115, 115, kDoneOrTwo, false, call<rmwFaxSetup>},
    {130, 130, kDoneOrZero, false, call<rwsOpenNamedPage>},
    {137, 137, kDoneOrTwo, false, printed<rwsPrintAllCmd>},
    {143, 143, kDoneOrZero, false, call<rwsReloadFile>},
    {150, 150, kDoneOrTwo, true, call<rwsSetFieldObject>},
    {156, 156, kDoneOrTwo, true, call<rwsDropLibraryObject>},
    {160, 160, kDoneOrTwo, true, playSoundFile},
    {176, 176, kAlwaysDone, false, zoomCommand},
    {179, 179, kNoResult, false, viewScale},
    {180, 180, kAlwaysDone, false, dragZoom},
    {181, 189, kAlwaysDone, false, zoomCommand},
    {200, 200, kAlwaysDone, false, undoCmd},
    {201, 201, kAlwaysDone, false, call<rwsCutCmd>},
    {202, 202, kAlwaysDone, false, copyValue},
    {203, 203, kDoneOrTwo, false, call<rwsPasteCmd>},
    {216, 216, kAlwaysDone, false, redraw},
    {439, 439, kAlwaysDone, false, scrollToEnd},
    {440, 442, kAlwaysDone, false, scrollStyle},
    {486, 486, kAlwaysDone, false, editorTrace},
    {617, 617, kDoneOrTwo, false, prevPage},
    {618, 618, kDoneOrTwo, false, nextPage},
    {619, 619, kDoneOrTwo, false, turnPage},
    {625, 625, kAlwaysDone, false, pageList},
    {626, 626, kDoneOrTwo, false, call<rwsSelectPage>},
    {680, 680, kDoneOrTwo, false, call<rwsGoToPageNamed>},
    {684, 684, kDoneOrTwo, false, firstPage},
    {685, 685, kDoneOrTwo, false, lastPage},
    {701, 701, kDoneOrZero, true, editEnded},
    {720, 720, kAlwaysDone, false, call<rwsSpellMessage>},
    {729, 729, kAlwaysDone, false, call<rwsSpellCheckFields>},
    {810, 810, kAlwaysDone, false, call<authorShow>},
    {866, 866, kAlwaysDone, false, panoramicView},
    {877, 877, kAlwaysDone, false, call<presShow>},
    {891, 891, kAlwaysDone, false, accepted},
    {894, 894, kAlwaysDone, false, call<rmwUpdateSaveTool>},
    {911, 911, kAlwaysDone, false, repaintAll},
    {931, 931, kAlwaysDone, false, refreshTools},
    {932, 932, kAlwaysDone, false, endEdit},
    {942, 942, kAlwaysDone, false, forgetToolWnd},
    {960, 960, kAlwaysDone, false, pageListNotify},
    {1100, 1100, kAlwaysDone, true, removeObject},
    {1130, 1130, kAlwaysDone, false, userObjectDone},
    {1201, 1201, kDoneOrTwo, false, printed<rwsPrintDirectCmd>},
    {1202, 1202, kDoneOrTwo, false, call<rwsFaxDirectCmd>},
    {1203, 1203, kDoneOrTwo, false, printed<rwsPrintCopiesCmd>},
    {1220, 1220, kDoneOrTwo, false, firstPage},
    {1221, 1221, kDoneOrTwo, false, lastPage},
    {1225, 1225, kNoResult, false, scrollPopup},
    {2100, 2100, kAlwaysDone, false, scrollToTop},
    {2220, 2220, kNoResult, true, editGrown},
    {2250, 2251, kAlwaysDone, false, zoomCommand},
    {5000, 5001, kAlwaysDone, true, thumbNotice},
    {5003, 5003, kNoResult, true, thumbNotice},
    {9004, 9005, kNoResult, false, accepted},
    {9006, 9006, kAlwaysDone, false, accepted},
    {9007, 9007, kAlwaysDone, true, freeNameBlock},
    {9010, 9010, kAlwaysDone, false, toggleCheck},
    {9011, 9011, kAlwaysDone, false, selectRadio},
    {9012, 9012, kAlwaysDone, false, runBoxLink},
    {9078, 9081, kAlwaysDone, false, recordSearch},
    {9087, 9087, kAlwaysDone, false, recordSearch},
    {9088, 9088, kAlwaysDone, true, recordSearch},
    {9094, 9094, kDoneOrZero, false, call<rcdUpdateRecord>},
    {9101, 9101, kDoneOrTwo, false, closeForm},
    {9102, 9102, kDoneOrZero, false, call<rcdRecordOptions>},
    {9104, 9104, kDoneOrZero, false, call<rcdRetrieve>},
    {9105, 9105, kDoneOrZero, false, call<rcdSaveRecord>},
    {9108, 9108, kDoneOrZero, true, call<rwsExportText>},
    {9109, 9109, kDoneOrZero, true, call<rwsExportXrc>},
    {9113, 9113, kAlwaysDone, false, refreshMsgLine},
    {9114, 9114, kDoneOrTwo, false, call<rwsFindObject>},
    {9115, 9115, kDoneOrZero, true, call<rwsImportText>},
    {9116, 9116, kDoneOrZero, true, call<rwsImportXrc>},
    {9117, 9117, kAlwaysDone, false, call<rwsCloseDeleted>},
    {9118, 9118, kDoneOrZero, false, call<rcdNewRecord>},
    {9119, 9119, kAlwaysDone, false, call<rwsAskReloadChanged>},
    {9122, 9122, kDoneOrZero, false, call<rcdDeleteRecord>},
    {9124, 9124, kDoneOrZero, false, call<rwsTextImportSetup>},
    {9125, 9125, kDoneOrZero, true, call<rwsExportXml>},
    {9126, 9126, kDoneOrZero, true, call<rwsImportXml>},
    {9127, 9127, kDoneOrZero, true, call<rwsExportNameValues>},
    {9128, 9128, kDoneOrZero, true, call<rwsImportMultiLine>},
    {9129, 9129, kDoneOrZero, true, call<rwsImportMultiRecord>},
    {9134, 9134, kDoneOrTwo, false, printed<prtSpecialPrint>},
    {9135, 9135, kAlwaysDone, false, call<rwsFocusFirstVisible>},
    {9136, 9136, kDoneOrTwo, false, printed<prtPrintDbRecords>},
    {9140, 9140, kDoneOrZero, false, call<rwsPortDbCmd>},
    {9141, 9141, kDoneOrZero, true, call<rwsImportFromDb>},
    {9143, 9143, kDoneOrTwo, false, call<rwsChangeLink>},
    {9150, 9150, kDoneOrTwo, false, call<rcdClearField>},
    {9151, 9151, kDoneOrTwo, false, call<rcdResetAll>},
    {9153, 9153, kDoneOrTwo, false, call<rcdResetPage>},
    {9170, 9170, kAlwaysDone, false, call<rwsToggleCurrentCheck>},
    {9171, 9171, kDoneOrTwo, false, activateBox},
    {9179, 9179, kAlwaysDone, false, call<rwsDbPropertiesCmd>},
    {9180, 9180, kDoneOrZero, false, call<rcdSelectDatabase>},
    {9181, 9181, kAlwaysDone, false, call<rwsCloseDbCmd>},
    {9182, 9182, kDoneOrZero, false, call<rwsDeleteRecordsCmd>},
    {9183, 9183, kDoneOrZero, false, call<rwsUndeleteRecordsCmd>},
    {9187, 9188, kDoneOrZero, false, call<rcdSelectDatabase>},
    {9189, 9189, kDoneOrZero, true, databaseByPath},
    {9191, 9191, kDoneOrTwo, false, call<rwsHistBack>},
    {9192, 9192, kDoneOrTwo, false, call<rwsHistForward>},
    {9194, 9194, kDoneOrTwo, false, call<rwsHistShow>},
    {9197, 9197, kDoneOrZero, false, call<rwsHistRestoreRecord>},
    {9200, 9200, kDoneOrTwo, false, call<rcdRefreshComputed>},
    {9201, 9201, kDoneOrTwo, false, call<rwsSelectItem>},
    {9205, 9206, kDoneOrTwo, false, sortColumn},
    {9207, 9207, kDoneOrZero, true, runDeferred},
    {9209, 9209, kDoneOrZero, true, runScriptText},
    {9211, 9211, kDoneOrZero, true, importXfer},
    {9219, 9219, kAlwaysDone, false, reportTableCommand},
    {9220, 9220, kNoResult, false, accepted},
    {9222, 9227, kAlwaysDone, false, reportTableCommand},
    {9229, 9229, kDoneOrTwo, true, isCalendar},
    {9235, 9235, kAlwaysDone, false, call<vmEnter>},
    {9240, 9240, kAlwaysDone, false, call<rwsUpdateDatesCmd>},
    {9242, 9242, kAlwaysDone, false, call<rwsRecalcCmd>},
    {9254, 9254, kAlwaysDone, false, createReport},
    {9260, 9260, kDoneOrTwo, false, accepted},
    {9261, 9261, kDoneOrZero, true, call<rwsLoadMapper>},
    {9262, 9262, kAlwaysDone, false, call<rwsUnloadMapper>},
    {9264, 9264, kDoneOrZero, false, call<rwsMapperDialog>},
    {9270, 9270, kDoneOrTwo, false, call<rwsMoveRowsUp>},
    {9271, 9271, kDoneOrTwo, false, call<rwsMoveRowsDown>},
    {9300, 9300, kAlwaysDone, false, call<rwsBoxListingCmd>},
    {9310, 9310, kDoneOrZero, false, call<rwsGoTo>},
    {9400, 9400, kAlwaysDone, false, call<rwsViewFullSize>},
    {9401, 9401, kDoneOrTwo, false, call<rwsSelectFieldFile>},
    {9410, 9410, kDoneOrZero, false, call<rcdRetrieveCmd>},
    {9411, 9411, kDoneOrZero, false, call<rcdSaveRecord>},
    {9413, 9413, kDoneOrZero, false, rcdRetrieveNamed},
    {9422, 9422, kDoneOrZero, false, call<rwsMapperTemplate>},
    {9425, 9425, kDoneOrZero, false, loadStranger},
    {9426, 9426, kDoneOrZero, false, call<vmEnterStranger>},
    {9427, 9427, kAlwaysDone, false, call<rwsStrangerForViewCmd>},
    {9428, 9428, kDoneOrTwo, false, printed<prtPrintDbRecords>},
    {9429, 9429, kAlwaysDone, false, call<rwsStrangerForViewCmd>},
    {9431, 9431, kAlwaysDone, false, cmdWinLine},
    {9440, 9443, kDoneOrZero, true, externalCart},
    {9450, 9450, kDoneOrZero, true, call<rwsImportNameValuesCont>},
    {9620, 9620, kAlwaysDone, false, testCombo},
    {9631, 9631, kDoneOrTwo, false, plOnSelect},
    {9632, 9632, kDoneOrTwo, false, plOnLinkedSelect},
    {9633, 9633, kDoneOrTwo, false, plOnObjLinkSelect},
    {9700, 9700, kDoneOrZero, false, call<rcdNewRecord>},
    {9702, 9702, kDoneOrZero, false, call<rwsExportXrcMenu>},
    {9703, 9703, kDoneOrZero, false, call<rwsExportTextMenu>},
    {9710, 9710, kDoneOrZero, false, call<rcdCheckDataCmd>},
    {9712, 9712, kDoneOrTwo, false, call<rwsEditSelectionList>},
    {9713, kRwsCmdPressButton, kAlwaysDone, true, pressButton},
    {9720, 9720, kAlwaysDone, false, nextError},
    {9731, 9731, kDoneOrZero, false, call<rcmdTakeHandOver>},
};

// Walks the table from the top and answers the first row whose range holds the id. An id in a gap
// has none: 33 lies between the rows 30 to 32 and 34 to 37 and gives null.
const Entry* findEntry(int id)
{
    for (const Entry& e : kTable)
        if (id >= e.lo && id <= e.hi) return &e;
    return nullptr;
}

int16_t resultOf(Kind kind, int answer)
{
    // Tested before the kind, so that any row, even a kAlwaysDone one, can leave nothing to
    // record.
    if (answer < 0) return -1;
    switch (kind) {
    // An answer of 0 is recorded as 2 here, as 0 under kDoneOrZero and as 1 under kAlwaysDone. Any
    // positive answer becomes 1 under these three kinds.
    case kDoneOrTwo: return answer ? 1 : 2;
    case kDoneOrZero: return answer ? 1 : 0;
    case kAlwaysDone: return 1;
    default: return -1;
    }
}

// A send from another thread may carry a pointer that means nothing here.
bool sentFromOtherThread() { return (InSendMessageEx(nullptr) & ISMEX_SEND) != 0; }

// Some ids here, such as 602 and 800, have no row in kTable: they leave the snapshot alone and
// then go unhandled. The list is searched from end to end, so its order is free.
const int kKeepUndo[] = {0,   30,  31,  32,  34,  35,  36,  37,  39,  176, 180,  181,  182,  183,  184,
                         185, 186, 187, 188, 189, 191, 200, 216, 439, 440, 441,  442,  602,  606,  800,
                         802, 810, 891, 894, 910, 911, 1225, 2100, 2250, 2251, 9113, 9300};
}  // namespace

// A command that is not listed costs the user the undo snapshot, so a new one that leaves the
// entered values alone has to be added to kKeepUndo.
bool rwsKeepsUndo(int id)
{
    return std::find(std::begin(kKeepUndo), std::end(kKeepUndo), id) != std::end(kKeepUndo);
}

bool rwsArgIsPointer(int id)
{
    // An id without a row answers false, the same as a row whose argument is a plain number.
    const Entry* e = findEntry(id);
    return e && e->pointerArg;
}

bool rwsIsBoxCommand(HWND w, int id) { return id >= kRwsBoxCmdBase && id <= kRwsBoxCmdBase + ibCount(w); }

const int* rwsCommandIds(int* n)
{
    // Filled on the first call and not changed after it, so the returned pointer stays valid for
    // later callers. Ranges are written out in full: the row 30 to 32 adds 30, 31 and 32.
    static std::vector<int> ids;
    if (ids.empty())
        for (const Entry& e : kTable)
            for (int id = e.lo; id <= e.hi; ++id) ids.push_back(id);
    // A caller that does not need the count may pass null.
    if (n) *n = static_cast<int>(ids.size());
    return ids.data();
}

namespace {
// Leaves the current box before the focus moves on; a box that must stay
// (its entry refused) is entered again, its edit open where it was.
bool leaveForMove(HWND w, int16_t box)
{
    // Leaving can have the entry checked and refused. kIbStay opens the box again if the window
    // still exists, and only kIbLeft lets the caller move on; any other answer stops the move
    // without entering the box again.
    const int left = ibLeave(w, box);
    if (left == kIbStay && IsWindow(w)) ibActivate(w, box, PagePoint{0, 0});
    return left == kIbLeft;
}
}  // namespace

void rwsNextFieldCmd(HWND w, LPARAM arg)
{
    // Remembered before the box is left, so that the later test can tell whether leaving already
    // changed the current box.
    const int16_t box = fisCurBox(w);
    if (box >= 0) {
        if (!leaveForMove(w, box)) return;
        // With argument 1 a default button on the page is pressed in place of the move; without
        // such a button the focus goes on as usual.
        if (arg == 1 && rwsPressDefaultButton(w)) return;
        // When leaving has already made another box current, or none, a further step would skip a
        // field, so nothing more is done.
        if (fisCurBox(w) == box) rwsNextField(w, box);
        return;
    }
    // With no current box the move starts from the button that has the focus; with neither, the
    // command does nothing.
    if (fisGetButtonFocus(w) >= 0) {
        if (arg == 1 && rwsPressDefaultButton(w)) return;
        rwsTabNext(w, 0);
    }
}

// Mirrors rwsNextFieldCmd, but takes no argument and does not press the default button.
void rwsPrevFieldCmd(HWND w)
{
    const int16_t box = fisCurBox(w);
    if (box >= 0) {
        if (!leaveForMove(w, box)) return;
        // As with the forward move, the step is taken only if the box just left is still the
        // current one.
        if (fisCurBox(w) == box) rwsPrevField(w, box);
        return;
    }
    if (fisGetButtonFocus(w) >= 0) rwsTabPrev(w, 0);
}

bool rwsPressDefaultButton(HWND w)
{
    GmHandle page = wsGetCurPage(w);
    // Follows the page's object chain from its first object, so of several default buttons the
    // earliest in the chain wins. Without a current page the loop does not run and the answer is
    // false.
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        if (obGetType(h) != kObtButton || !btnIsDefault(h)) continue;
        // Pressed without tracking, as if clicked once.
        PostMessageA(w, WM_COMMAND, kRwsCmdPressButton, reinterpret_cast<LPARAM>(h));
        // True means the press was queued, not that the button has acted: pressButton runs when
        // the posted command is dispatched.
        return true;
    }
    return false;
}

LRESULT rwsCommand(HWND w, WPARAM wp, LPARAM lp)
{
    // The high word may hold a control's notification code, so the id is cut out for the lookup
    // while the service still gets the whole wp.
    const int id = LOWORD(wp);
    // Box commands end here, before the snapshot or the recorded result is touched; 1 tells the
    // caller to deal with them itself.
    if (rwsIsBoxCommand(w, id)) return 1;
    // Object-relative ids beyond the page's boxes belong to objects too:
    // they leave the snapshot as box commands do.
    if (!rwsKeepsUndo(id) && !(id >= kRwsBoxCmdBase && id < kRwsBoxCmdBase + 10000)) rcdClearUndo(w);
    // The undo snapshot has been settled by now, so an unlisted id drops it even when no row is
    // found. Ids from 20000 to 29999 are spared: with 3 boxes, 20500 keeps the snapshot, finds no
    // row and records -1.
    const Entry* e = findEntry(id);
    // The thread test comes before the service runs, so a foreign pointer is neither read nor
    // freed. Commands that are posted, or sent within this thread, pass it, which lets the press
    // posted by rwsPressDefaultButton through.
    if (!e || (e->pointerArg && sentFromOtherThread())) {
        wsSetCmdResult(w, -1);
        return 1;
    }
    // The service runs inside this expression and may destroy w, so nothing may use the window
    // until the IsWindow test has passed. If it has gone, 0 is returned and no result is stored.
    const int16_t r = resultOf(e->kind, e->run(w, wp, lp));
    // The service may have closed the window meanwhile.
    if (!IsWindow(w)) return 0;
    // The workspace state gets the full code: 1, 2, 0 or -1.
    wsSetCmdResult(w, r);
    // The fill-in state gets a reduced form in which any nonzero result except -1 becomes 1: -1
    // stays -1, 0 stays 0, and both 1 and 2 are stored as 1. Code that must tell 1 from 2 has to
    // read the workspace's result.
    fisSetCmdResult(w, static_cast<int16_t>(r == -1 ? -1 : (r != 0 ? 1 : 0)));
    return 0;
}
