// The services the design page view's command table calls, each taking the
// command's context and answering the command's result (0: handled).
#pragma once
#include "designer/wsproc.h"

LRESULT wsSvcNone(const WsCmdCtx& c);
// 873 sets and 874 clears the form's option kFrmOptCmd.
enum { kWsCmdSetFormOption = 873, kWsCmdClearFormOption = 874 };
LRESULT wsSvcFormOption(const WsCmdCtx& c);
LRESULT wsSvcStorePalette(const WsCmdCtx& c);
LRESULT wsSvcSwitchColorStyle(const WsCmdCtx& c);
LRESULT wsSvcBar(const WsCmdCtx& c);
LRESULT wsSvcEdit(const WsCmdCtx& c);
LRESULT wsSvcEditNoUndo(const WsCmdCtx& c);
LRESULT wsSvcEditSelected(const WsCmdCtx& c);
LRESULT wsSvcTool(const WsCmdCtx& c);
LRESULT wsSvcSaveClose(const WsCmdCtx& c);
LRESULT wsSvcSave(const WsCmdCtx& c);
LRESULT wsSvcSaveAs(const WsCmdCtx& c);
LRESULT wsSvcMerge(const WsCmdCtx& c);
LRESULT wsSvcPicture(const WsCmdCtx& c);
LRESULT wsSvcPictureNoUndo(const WsCmdCtx& c);
LRESULT wsSvcExport(const WsCmdCtx& c);
LRESULT wsSvcImportBlock(const WsCmdCtx& c);
LRESULT wsSvcPrint(const WsCmdCtx& c);
LRESULT wsSvcFax(const WsCmdCtx& c);
LRESULT wsSvcReload(const WsCmdCtx& c);
LRESULT wsSvcZoom(const WsCmdCtx& c);
LRESULT wsSvcFileOptions(const WsCmdCtx& c);
LRESULT wsSvcZoomStep(const WsCmdCtx& c);
// Commands 192 (direction > 0) and 193: with a phase word in lp the zoom box
// about the selection (or the page), else a step of 10 percent about the
// selection's centre or the centre of the page's visible part. The
// workspace's wsZoomStep (view, step, device point) is the step it uses.
enum { kWsCmdZoomIn = 192, kWsCmdZoomOut = 193 };
void wsZoomStep(HWND view, GmHandle sel, LPARAM lp, int direction);
LRESULT wsSvcRedraw(const WsCmdCtx& c);
LRESULT wsSvcFieldMode(const WsCmdCtx& c);
LRESULT wsSvcScrollToObj(const WsCmdCtx& c);
LRESULT wsSvcSetSelection(const WsCmdCtx& c);
LRESULT wsSvcSelectTool(const WsCmdCtx& c);
LRESULT wsSvcToEnd(const WsCmdCtx& c);
LRESULT wsSvcScrollStyle(const WsCmdCtx& c);
LRESULT wsSvcScrollStyleMenu(const WsCmdCtx& c);
LRESULT wsSvcHelpScrollStyle(const WsCmdCtx& c);
LRESULT wsSvcTrace(const WsCmdCtx& c);
LRESULT wsSvcTable(const WsCmdCtx& c);
// Command 525, Edit Corner: the corner mode on the edit table when one is
// open, else on the selected table; nothing for any other selection.
LRESULT wsSvcEditCorner(const WsCmdCtx& c);
LRESULT wsSvcTableDefault(const WsCmdCtx& c);
LRESULT wsSvcBasePage(const WsCmdCtx& c);
LRESULT wsSvcPage(const WsCmdCtx& c);
// Ruler markers moved (2101, 2102) and "Tab Spacing" (493) for the text
// edited on the view; nothing without one.
LRESULT wsSvcTextRuler(const WsCmdCtx& c);
LRESULT wsSvcTabSpacing(const WsCmdCtx& c);
LRESULT wsSvcShowPage(const WsCmdCtx& c);
LRESULT wsSvcTurnPage(const WsCmdCtx& c);
LRESULT wsSvcPageList(const WsCmdCtx& c);
LRESULT wsSvcPageListNotify(const WsCmdCtx& c);
LRESULT wsSvcHelp(const WsCmdCtx& c);
LRESULT wsSvcStatus(const WsCmdCtx& c);
LRESULT wsSvcRulers(const WsCmdCtx& c);
LRESULT wsSvcFocus(const WsCmdCtx& c);
LRESULT wsSvcAutoSave(const WsCmdCtx& c);
LRESULT wsSvcToolWndGone(const WsCmdCtx& c);
LRESULT wsSvcRemoveObj(const WsCmdCtx& c);
LRESULT wsSvcSlideShow(const WsCmdCtx& c);
// The Bitmap menu's picture commands (574 to 593, 745 to 747).
LRESULT wsSvcBitmapMenu(const WsCmdCtx& c);
// The page preview (92), View Scale (179), Drag Zoom (180), the Panoramic
// View (866, 1204) and its notices (5000, 5001, 5003): designer/wsviewsvc.cpp.
LRESULT wsSvcWholePage(const WsCmdCtx& c);
LRESULT wsSvcViewScale(const WsCmdCtx& c);
LRESULT wsSvcDragZoom(const WsCmdCtx& c);
LRESULT wsSvcPanoramic(const WsCmdCtx& c);
LRESULT wsSvcThumb(const WsCmdCtx& c);
