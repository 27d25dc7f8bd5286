// The services of the design page view's command table.
#include "designer/wscmdsvc.h"
#include "designer/docfile.h"
#include "workspace/docframe.h"
#include "designer/mwframe.h"
#include "model/envsetup.h"
#include "designer/fpm.h"
#include "designer/grptext.h"
#include "designer/pgnav.h"
#include "designer/sbar.h"
#include "designer/viewcmd.h"
#include "designer/wspagecmd.h"
#include "editing/edcmd.h"
#include "editing/edcolor.h"
#include "editing/edimgcmd.h"
#include "editing/selhit.h"
#include "editing/tbobjcmd.h"
#include "editor/txedit.h"
#include "editor/txtabs.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "editing/edpiccmd.h"
#include "designer/bpcmd.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pgdraw.h"
#include "tables/tbedit.h"
#include "tables/tbops.h"
#include "tables/tbwholesize.h"
#include "workspace/clr.h"
#include "workspace/faxsend.h"
#include "workspace/fsv.h"
#include "workspace/prnrun.h"
#include "editing/selcur.h"
#include "editing/tbcorner.h"
#include "editing/udstep.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Holds the handlers that a page view's command table can call, each taking the same context of
// view, selection, command id, lParam and mode. Most are thin adapters that unpack lParam as a
// value, a packed point, a pointer or a handle, depending on the command, and pass it to the
// module that does the work. Several drop the undo step first or refuse to act without a
// selection. They return 0, apart from the text ruler and tab spacing handlers, which hand back
// the text editor's answer.
bool selectionMode(const WsCmdCtx& c) { return c.mode == 2 && c.sel; }
}  // namespace

LRESULT wsSvcNone(const WsCmdCtx&) { return 0; }

// The form's option 0x0400: 873 sets it, 874 clears it; a change is a
// change of the document.
LRESULT wsSvcFormOption(const WsCmdCtx& c)
{
    GmHandle form = wsGetForm(c.view);
    if (!form) return 0;
    const uint16_t was = frmGetOptions(form);
    const uint16_t now = c.id == kWsCmdSetFormOption ? (was | kFrmOptCmd) : (was & ~kFrmOptCmd);
    // Repeating the command leaves the form unmarked, as only a real change of the bit may mark
    // the document.
    if (now == was) return 0;
    frmSetOptions(form, now);
    wsSetModified(c.view);
    return 0;
}

LRESULT wsSvcStorePalette(const WsCmdCtx& c)
{
    wsStorePagePalette(c.view);
    return 0;
}

LRESULT wsSvcSwitchColorStyle(const WsCmdCtx&)
{
    edSwitchColorStyle();
    return 0;
}

// The meaning of lParam varies by command: a full 32-bit position or distance for the horizontal
// bar, two packed words for the vertical one, and for the line sizes a pointer to an int32_t that
// receives the answer.
LRESULT wsSvcBar(const WsCmdCtx& c)
{
    HWND view = c.view;
    LPARAM lp = c.lp;
    switch (c.id) {
    case kWsCmdBarHTo: wsBarHScrollTo(view, static_cast<int32_t>(lp)); break;
    case kWsCmdBarHLine:
        if (lp) *reinterpret_cast<int32_t*>(lp) = wsLineSizeX(view);
        break;
    case kWsCmdBarHBy: wsBarHScrollBy(view, static_cast<int32_t>(lp)); break;
    case kWsCmdIndicatorOff: wsCloseIndicator(view, false); break;
    // The low word is signed and the high word is not: a low word of 0xFFFF arrives as -1.
    case kWsCmdBarVTo: wsBarVScrollTo(view, static_cast<int16_t>(LOWORD(lp)), HIWORD(lp)); break;
    case kWsCmdBarVLine:
        if (lp) *reinterpret_cast<int32_t*>(lp) = wsLineSizeY(view);
        break;
    case kWsCmdBarVBy: wsBarVScrollBy(view, static_cast<int16_t>(LOWORD(lp)), HIWORD(lp)); break;
    case kWsCmdThumbDone: wsCloseIndicator(view, true); break;
    default: return 0;
    }
    // Paints at once instead of waiting for the queue, so the page keeps up with the bar while it
    // is dragged. Unknown ids return before this.
    UpdateWindow(view);
    return 0;
}

LRESULT wsSvcEdit(const WsCmdCtx& c)
{
    edCommand(c.view, c.sel, c.id, c.lp);
    return 0;
}

LRESULT wsSvcEditNoUndo(const WsCmdCtx& c)
{
    // Dropped before the command runs, so that whatever step the command itself may record is
    // kept.
    udClear(c.view);
    return wsSvcEdit(c);
}

// Nudges and the Ctrl arrow keys act on a selection only.
LRESULT wsSvcEditSelected(const WsCmdCtx& c)
{
    // Needs mode 2 as well as a selected object; otherwise the user hears a beep and nothing
    // moves.
    if (!selectionMode(c)) {
        msgBeep();
        return 0;
    }
    return wsSvcEdit(c);
}

LRESULT wsSvcTool(const WsCmdCtx& c) { return wsSvcEdit(c); }

LRESULT wsSvcSaveClose(const WsCmdCtx& c)
{
    // Sent and not posted, so the view has finished with 102 before the frame receives 110.
    SendMessageA(c.view, WM_COMMAND, 102, 0);
    HWND frame = mwGetFrameOf(c.view);
    if (frame) SendMessageA(frame, WM_COMMAND, 110, 0);
    return 0;
}

LRESULT wsSvcSave(const WsCmdCtx& c)
{
    docSave(c.view);
    return 0;
}

LRESULT wsSvcSaveAs(const WsCmdCtx& c)
{
    docSaveAs(c.view);
    return 0;
}

LRESULT wsSvcMerge(const WsCmdCtx& c)
{
    docMerge(c.view);
    return 0;
}

LRESULT wsSvcPicture(const WsCmdCtx& c)
{
    imgCommand(c.view, c.sel, c.id, c.lp);
    return 0;
}

LRESULT wsSvcPictureNoUndo(const WsCmdCtx& c)
{
    udClear(c.view);
    return wsSvcPicture(c);
}

LRESULT wsSvcExport(const WsCmdCtx& c)
{
    // The header is packed before the picture command runs, the same order as for the slide show.
    wsPackFormHeader(c.view);
    return wsSvcPicture(c);
}

LRESULT wsSvcImportBlock(const WsCmdCtx& c)
{
    // lParam carries a global block with the name, and this handler owns it: it is freed below
    // even if it could not be locked.
    GmHandle block = reinterpret_cast<GmHandle>(c.lp);
    if (!block) {
        MessageBeep(0);
        return 0;
    }
    {
        // The inner scope ends the lock before gmFree releases the block.
        GmLock<char> name(block);
        if (name) imgCommand(c.view, c.sel, c.id, reinterpret_cast<LPARAM>(name.get()));
    }
    gmFree(block);
    SetFocus(c.view);
    return 0;
}

LRESULT wsSvcPrint(const WsCmdCtx& c)
{
    // The last argument tells all pages from the other print command; the fax handler below
    // follows the same pattern.
    prnOutputPages(c.view, kPrnJobPrint, c.id == kPrnCmdPrintAll);
    return 0;
}

LRESULT wsSvcFax(const WsCmdCtx& c)
{
    faxSendPages(c.view, c.id == kPrnCmdFaxAll);
    return 0;
}

LRESULT wsSvcReload(const WsCmdCtx& c)
{
    wsReload(c.view);
    return 0;
}

LRESULT wsSvcZoom(const WsCmdCtx& c)
{
    wsCmdZoom(c.view, c.id, c.sel);
    return 0;
}

LRESULT wsSvcFileOptions(const WsCmdCtx& c)
{
    wsCmdFileOptions(c.view);
    return 0;
}

// The zoom step of the page view keeps the selection's centre (or the
// centre of the part of the page in sight) where it is on the screen; a
// phase word in lParam runs the interactive zoom box about the selection.
void wsZoomStep(HWND view, GmHandle sel, LPARAM lp, int direction)
{
    if (!view || direction == 0) return;
    PageRect selRect = {0, 0, 0, 0};
    if (sel) obGetRect(sel, &selRect);
    if (lp) {
        // The selection's rectangle goes along only if there is a selection; the box then does the
        // whole job, so the fixed step below is skipped.
        wsZoomBox(view, static_cast<DWORD>(lp), sel ? &selRect : nullptr, direction > 0);
        return;
    }
    RECT client;
    GetClientRect(view, &client);
    // The middle of the window is the fallback when there is neither a selection nor a visible
    // part of the page.
    POINT centre = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    RECT dev;
    if (sel) {
        wsPageRectToDev(view, nullptr, &selRect, &dev);
        centre = {(dev.left + dev.right) / 2, (dev.top + dev.bottom) / 2};
    } else if (GmHandle page = wsGetCurPage(view)) {
        PageRect pageRect;
        pgGetPageRect(page, &pageRect);
        wsPageRectToDev(view, nullptr, &pageRect, &dev);
        RECT seen;
        // Only the visible part counts. With a window from 0 to 800 and a page from -200 to 600,
        // the part seen is 0 to 600 and its centre 300, not the page's own 200.
        if (IntersectRect(&seen, &dev, &client))
            centre = {(seen.left + seen.right) / 2, (seen.top + seen.bottom) / 2};
    }
    // This is the three-argument overload that takes a step and a point, not a call of this
    // function to itself.
    wsZoomStep(view, direction > 0 ? 10 : -10, centre);
    // The ranges depend on the zoomed page size, so they are renewed after the step.
    wsUpdateScrollRanges(view);
}

LRESULT wsSvcZoomStep(const WsCmdCtx& c)
{
    wsZoomStep(c.view, c.sel, c.lp, c.id == kWsCmdZoomIn ? 1 : -1);
    return 0;
}

LRESULT wsSvcRedraw(const WsCmdCtx& c)
{
    wndRepaint(c.view);
    return 0;
}

LRESULT wsSvcFieldMode(const WsCmdCtx& c)
{
    switch (c.id) {
    case 712:
        udClear(c.view);
        fpmToggle(c.view);
        return 0;
    case 713:
        udClear(c.view);
        fpmRecompute(c.view);
        return 0;
    case 230: cmdFindOutsideText(c.view); return 0;
    case 240: grpEditText(c.view, c.sel); return 0;
    case 704: grpEndEditText(c.view, c.lp); return 0;
    // Accepted without any action, so that it does not fall through to the edit commands.
    case 231: return 0;
    default: return wsSvcEdit(c);
    }
}

LRESULT wsSvcScrollToObj(const WsCmdCtx& c)
{
    if (c.lp) wsScrollToObj(c.view, reinterpret_cast<GmHandle>(c.lp));
    return 0;
}

LRESULT wsSvcSetSelection(const WsCmdCtx& c)
{
    // For 399 lParam is the object to make current; other ids go the ordinary way through the edit
    // commands.
    if (c.id == 399) {
        selSetCurrent(c.view, reinterpret_cast<GmHandle>(c.lp));
        return 0;
    }
    return wsSvcEdit(c);
}

LRESULT wsSvcSelectTool(const WsCmdCtx& c)
{
    edSelectTool(c.view);
    return 0;
}

LRESULT wsSvcToEnd(const WsCmdCtx& c)
{
    wsScrollToPageEnd(c.view);
    return 0;
}

LRESULT wsSvcScrollStyle(const WsCmdCtx& c)
{
    wsScrollStyleCmd(c.view, c.id);
    return 0;
}

LRESULT wsSvcScrollStyleMenu(const WsCmdCtx& c)
{
    // The words are cast to signed values so that a point with negative coordinates stays where it
    // was.
    wsScrollStyleMenu(c.view, POINT{static_cast<int16_t>(LOWORD(c.lp)), static_cast<int16_t>(HIWORD(c.lp))});
    return 0;
}

LRESULT wsSvcHelpScrollStyle(const WsCmdCtx& c)
{
    hlpShowKeyword(c.view, "Scroll Style");
    return 0;
}

LRESULT wsSvcTrace(const WsCmdCtx&)
{
    txSetTraceFlag(!txGetTraceFlag());
    return 0;
}

LRESULT wsSvcTable(const WsCmdCtx& c)
{
    // Column Width and Row Height on a selected table set every column
    // (row) at once.
    if ((c.id == 648 || c.id == 649) && tbIsTable(c.sel)) {
        if (c.id == 648)
            tbAllColWidthCmd(c.view, c.sel);
        else
            tbAllRowHeightCmd(c.view, c.sel);
        return 0;
    }
    tbCommand(c.view, c.sel, c.id, c.lp);
    return 0;
}

LRESULT wsSvcEditCorner(const WsCmdCtx& c)
{
    // Inside table edit mode the corner is the edit table's.
    GmHandle table = tbGetEditTable();
    // The selection is consulted only when no table is being edited, and if that gives no table
    // either, nothing happens.
    if (!table && tbIsTable(c.sel)) table = c.sel;
    if (table) tbEditCorner(c.view, table);
    return 0;
}

LRESULT wsSvcTableDefault(const WsCmdCtx& c)
{
    msgMessage(c.view, "You can change default value only when you are editing the table.",
               MB_OK | MB_ICONINFORMATION);
    return 0;
}

LRESULT wsSvcBasePage(const WsCmdCtx& c)
{
    bpCommand(c.view, c.id, c.lp);
    return 0;
}

LRESULT wsSvcPage(const WsCmdCtx& c)
{
    wsPageCommand(c.view, c.id, c.lp);
    return 0;
}

LRESULT wsSvcTextRuler(const WsCmdCtx& c)
{
    // The text editor has one edit object and one window, so a view other than that window must
    // not answer for it.
    if (!txGetEditObj() || txGetEditWnd() != c.view) return 0;
    return c.id == kTxCmdRulerH ? txOnRulerH(c.view) : txOnRulerV(c.view);
}

LRESULT wsSvcTabSpacing(const WsCmdCtx& c)
{
    if (!txGetEditObj() || txGetEditWnd() != c.view) return 0;
    return txTabSpacingDlg(c.view);
}

// Page n in the low word and the mode in the high word (-1 shows the page
// from its bottom); 1250 changes nothing but the undo step.
LRESULT wsSvcShowPage(const WsCmdCtx& c)
{
    const int16_t n = static_cast<int16_t>(LOWORD(c.lp));
    // An lParam of 0xFFFF0003 means page 3 with mode -1. For 1250 the high word is ignored and -2
    // takes its place.
    const int16_t mode = c.id == 1250 ? -2 : static_cast<int16_t>(HIWORD(c.lp));
    pgGoToMode(c.view, n, mode);
    return 0;
}

LRESULT wsSvcTurnPage(const WsCmdCtx& c)
{
    if (c.id == 684) pgGoFirst(c.view);
    else if (c.id == 685) pgGoLast(c.view);
    return 0;
}

LRESULT wsSvcPageList(const WsCmdCtx& c)
{
    // The button acts at the press and gives where it was pressed.
    POINT p = {static_cast<int16_t>(LOWORD(c.lp)), static_cast<int16_t>(HIWORD(c.lp))};
    // Zero means that no point was given, as when the command does not come from the button, and
    // the pointer's position is used.
    if (!c.lp) GetCursorPos(&p);
    wsPageDropDown(c.view, p);
    return 0;
}

LRESULT wsSvcPageListNotify(const WsCmdCtx& c)
{
    // lParam is the list's window; the end-of-selection code is supplied here because the command
    // does not carry one.
    if (c.lp) wsPageDropDownNotify(c.view, CBN_SELENDOK, reinterpret_cast<HWND>(c.lp));
    return 0;
}

LRESULT wsSvcHelp(const WsCmdCtx& c)
{
    // The id is fixed, so every command routed here opens the same help.
    hlpCommand(c.view, 800);
    return 0;
}

LRESULT wsSvcStatus(const WsCmdCtx&)
{
    sbarRefresh();
    return 0;
}

LRESULT wsSvcRulers(const WsCmdCtx& c)
{
    switch (c.id) {
    case 911:
        // 911 repaints the page along with the rulers, while 912 and 913 renew a single ruler and
        // leave the page alone.
        rulInvalidateAll(c.view);
        InvalidateRect(c.view, nullptr, TRUE);
        break;
    case 912: rulInvalidate(c.view, 1); break;
    case 913: rulInvalidate(c.view, 2); break;
    default: break;
    }
    return 0;
}

LRESULT wsSvcFocus(const WsCmdCtx& c)
{
    SetFocus(c.view);
    return 0;
}

LRESULT wsSvcAutoSave(const WsCmdCtx& c)
{
    wsAutoSaveTick(c.view);
    return 0;
}

LRESULT wsSvcToolWndGone(const WsCmdCtx& c)
{
    // The view's stored handle is cleared so that it does not go on using a window that no longer
    // exists.
    wsSetToolWnd(c.view, nullptr);
    return 0;
}

LRESULT wsSvcRemoveObj(const WsCmdCtx& c)
{
    if (c.lp) wsRemoveObj(c.view, reinterpret_cast<GmHandle>(c.lp));
    return 0;
}

LRESULT wsSvcSlideShow(const WsCmdCtx& c)
{
    // Packed before the show opens, because the show is given this same view.
    wsPackFormHeader(c.view);
    fsvOpen(mwGetFrameOf(c.view), c.view, nullptr);
    return 0;
}

LRESULT wsSvcBitmapMenu(const WsCmdCtx& c)
{
    imgMenuCommand(c.view, c.id, c.sel);
    return 0;
}
