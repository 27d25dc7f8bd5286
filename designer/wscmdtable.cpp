// The design page view's command dispatcher: the read-only filter of report
// layouts, then one table from command ids to their services.
#include <algorithm>
#include "designer/imglinkmgr.h"
#include "designer/wscmdsvc.h"
#include "designer/wslibsave.h"
#include "designer/wsproc.h"
#include "formlogic/fldpropwnd.h"
#include "formlogic/fldquery.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "workspace/wsview.h"

namespace {
// An entry field going away takes the open property sheet with it.
LRESULT closeFieldSheet(const WsCmdCtx& c)
{
    // Command 397 passes the object in lp as a handle. The sheet closes just for types that
    // fldIsEntryType accepts, so the loss of another kind of object leaves an open sheet alone.
    // The result is 0 in both cases, so the command counts as handled.
    if (fldIsEntryType(obGetType(reinterpret_cast<GmHandle>(c.lp)))) fldPropClose();
    return 0;
}

// Each row gives the first and last id of a range, both included, then the service and a name. A
// single command repeats its id, as in ROW(92, 92, ...). The macro exists for this table alone and
// is undefined right after it.
#define ROW(a, b, fn, name) {a, b, fn, name}
// Rows are grouped by subject rather than sorted, so a lookup has to walk them from the top and a
// binary search would fail. The upper row wins if two ranges ever share an id, so check the
// neighbouring ranges before widening one. A service that covers several ids tells them apart by
// the id in its context. The name string plays no part in the dispatch done here. Rows with
// wsSvcNone keep their ids known: without them those commands would end in the result 1 of
// wsCommand, like an id that has no row.
const WsCmdRow kRows[] = {
    ROW(20, 20, wsSvcStorePalette, "wsStorePagePalette"),
    ROW(21, 24, wsSvcEdit, "edCommand"),
    ROW(25, 25, wsSvcSwitchColorStyle, "clrSwitchStyle"),
    ROW(30, 32, wsSvcBar, "wsScrollBarCmd"),
    ROW(34, 37, wsSvcBar, "wsScrollBarCmd"),
    ROW(39, 39, wsSvcBar, "wsScrollBarCmd"),
    ROW(76, 78, wsSvcEdit, "edCommand"),
    ROW(92, 92, wsSvcWholePage, "wsEnterWholePage"),
    ROW(97, 97, wsSvcSaveClose, "saveAndClose"),
    ROW(102, 102, wsSvcSave, "docSave"),
    ROW(103, 103, wsSvcSaveAs, "docSaveAs"),
    ROW(134, 134, wsSvcMerge, "docMerge"),
    ROW(104, 104, wsSvcPictureNoUndo, "imgCommand"),
    ROW(105, 105, wsSvcExport, "imgCommand"),
    ROW(1101, 1101, wsSvcExport, "imgCommand"),
    ROW(106, 106, wsSvcPrint, "prnOutputPages"),
    ROW(1201, 1201, wsSvcPrint, "prnOutputPages"),
    ROW(114, 114, wsSvcFax, "faxSendPages"),
    ROW(1202, 1202, wsSvcFax, "faxSendPages"),
    ROW(132, 132, wsSvcImportBlock, "imgCommand"),
    ROW(135, 135, wsSvcNone, "none"),
    ROW(141, 141, wsSvcPictureNoUndo, "imgCommand"),
    ROW(143, 143, wsSvcReload, "wsReload"),
    ROW(176, 176, wsSvcZoom, "wsCmdZoom"),
    ROW(181, 189, wsSvcZoom, "wsCmdZoom"),
    ROW(2250, 2251, wsSvcZoom, "wsCmdZoom"),
    ROW(179, 179, wsSvcViewScale, "wsViewScaleDlg"),
    ROW(180, 180, wsSvcDragZoom, "wsDragZoomEnter"),
    ROW(192, 193, wsSvcZoomStep, "wsZoomStep"),
    ROW(190, 190, wsSvcEdit, "edCommand"),
    ROW(194, 195, wsSvcEdit, "edCommand"),
    ROW(200, 205, wsSvcEdit, "edCommand"),
    ROW(212, 212, wsSvcEdit, "edCommand"),
    ROW(213, 213, wsSvcEditNoUndo, "edCommand"),
    ROW(214, 215, wsSvcEdit, "edCommand"),
    ROW(219, 219, wsSvcEdit, "edCommand"),
    ROW(237, 237, wsSvcEdit, "edCommand"),
    ROW(2024, 2024, wsSvcEdit, "edCommand"),
    ROW(216, 216, wsSvcRedraw, "wndRepaint"),
    ROW(230, 231, wsSvcFieldMode, "edCommand"),
    ROW(240, 240, wsSvcFieldMode, "edCommand"),
    ROW(704, 704, wsSvcFieldMode, "edCommand"),
    ROW(712, 712, wsSvcFieldMode, "fpmToggle"),
    ROW(713, 713, wsSvcFieldMode, "fpmRecompute"),
    ROW(251, 251, wsSvcEdit, "edCommand"),
    ROW(256, 258, wsSvcEdit, "edCommand"),
    ROW(270, 270, wsSvcEdit, "edCommand"),
    ROW(272, 272, wsSvcEdit, "edCommand"),
    ROW(275, 276, wsSvcEdit, "edCommand"),
    ROW(301, 302, wsSvcTool, "edCommand"),
    ROW(306, 306, wsSvcTool, "edCommand"),
    ROW(309, 311, wsSvcTool, "edCommand"),
    ROW(313, 314, wsSvcTool, "edCommand"),
    ROW(316, 319, wsSvcTool, "edCommand"),
    ROW(321, 323, wsSvcTool, "edCommand"),
    ROW(326, 326, wsSvcTool, "edCommand"),
    ROW(328, 330, wsSvcTool, "edCommand"),
    ROW(332, 332, wsSvcTool, "edCommand"),
    ROW(335, 338, wsSvcTool, "edCommand"),
    ROW(340, 349, wsSvcTool, "edCommand"),
    ROW(1210, 1210, wsSvcTool, "edCommand"),
    ROW(1340, 1340, wsSvcTool, "edCommand"),
    ROW(1345, 1346, wsSvcTool, "edCommand"),
    ROW(1350, 1358, wsSvcTool, "edCommand"),
    ROW(1360, 1364, wsSvcTool, "edCommand"),
    ROW(1367, 1369, wsSvcTool, "edCommand"),
    ROW(1372, 1374, wsSvcTool, "edCommand"),
    ROW(1378, 1382, wsSvcTool, "edCommand"),
    ROW(1391, 1392, wsSvcTool, "edCommand"),
    ROW(1396, 1397, wsSvcTool, "edCommand"),
    ROW(360, 364, wsSvcEdit, "edCommand"),
    ROW(396, 396, wsSvcScrollToObj, "wsScrollToObj"),
    ROW(397, 397, closeFieldSheet, "fldPropClose"),
    ROW(398, 398, wsSvcSetSelection, "edCommand"),
    ROW(399, 399, wsSvcSetSelection, "selSetCurrent"),
    ROW(400, 400, wsSvcSelectTool, "edSelectTool"),
    ROW(931, 931, wsSvcSelectTool, "edSelectTool"),
    ROW(197, 197, wsSvcEdit, "edCommand"),
    ROW(401, 409, wsSvcEdit, "edCommand"),
    ROW(414, 414, wsSvcEdit, "edCommand"),
    ROW(416, 428, wsSvcEdit, "edCommand"),
    ROW(560, 561, wsSvcEdit, "edCommand"),
    ROW(740, 740, wsSvcEdit, "edCommand"),
    ROW(742, 743, wsSvcEdit, "edCommand"),
    ROW(840, 840, wsSvcEdit, "edCommand"),
    ROW(781, 786, wsSvcEdit, "edCommand"),
    ROW(431, 438, wsSvcEdit, "edCommand"),
    ROW(439, 439, wsSvcToEnd, "wsScrollToPageEnd"),
    ROW(2100, 2100, wsSvcPage, "wsPageCommand"),
    ROW(440, 442, wsSvcScrollStyle, "wsScrollStyleCmd"),
    ROW(443, 443, wsSvcHelpScrollStyle, "hlpShowKeyword"),
    ROW(451, 455, wsSvcEdit, "edCommand"),
    ROW(459, 468, wsSvcEdit, "edCommand"),
    ROW(470, 470, wsSvcEdit, "edCommand"),
    ROW(474, 475, wsSvcEdit, "edCommand"),
    ROW(481, 481, wsSvcEdit, "edCommand"),
    ROW(482, 482, wsSvcEdit, "edCommand"),
    ROW(456, 457, wsSvcEdit, "edCommand"),
    ROW(483, 483, wsSvcEdit, "edCommand"),
    ROW(486, 486, wsSvcTrace, "txSetTraceFlag"),
    ROW(487, 488, wsSvcEdit, "edCommand"),
    ROW(491, 491, wsSvcEdit, "edCommand"),
    ROW(497, 497, wsSvcEdit, "edCommand"),
    ROW(499, 499, wsSvcEdit, "edCommand"),
    ROW(1970, 1972, wsSvcEdit, "edCommand"),
    ROW(501, 505, wsSvcEdit, "edCommand"),
    ROW(510, 511, wsSvcEdit, "edCommand"),
    ROW(513, 515, wsSvcEdit, "edCommand"),
    ROW(517, 520, wsSvcEdit, "edCommand"),
    ROW(522, 524, wsSvcEdit, "edCommand"),
    ROW(526, 529, wsSvcEdit, "edCommand"),
    ROW(531, 541, wsSvcEdit, "edCommand"),
    ROW(720, 720, wsSvcEdit, "edCommand"),
    ROW(759, 759, wsSvcEdit, "edCommand"),
    ROW(787, 787, wsSvcEdit, "edCommand"),
    ROW(817, 819, wsSvcEdit, "edCommand"),
    ROW(825, 825, wsSvcEdit, "edCommand"),
    ROW(827, 827, wsSvcEdit, "edCommand"),
    ROW(961, 962, wsSvcEdit, "edCommand"),
    ROW(1136, 1136, wsSvcEdit, "edCommand"),
    ROW(1138, 1138, wsSvcEdit, "edCommand"),
    ROW(1140, 1143, wsSvcEdit, "edCommand"),
    ROW(1237, 1242, wsSvcEdit, "edCommand"),
    ROW(2222, 2226, wsSvcEdit, "edCommand"),
    ROW(574, 575, wsSvcBitmapMenu, "imgMenuCommand"),
    ROW(577, 577, wsSvcBitmapMenu, "imgMenuCommand"),
    ROW(585, 585, wsSvcBitmapMenu, "imgMenuCommand"),
    ROW(586, 586, wsSvcPicture, "imgCommand"),
    ROW(587, 587, wsSvcBitmapMenu, "imgMenuCommand"),
    ROW(589, 593, wsSvcBitmapMenu, "imgMenuCommand"),
    ROW(745, 747, wsSvcBitmapMenu, "imgMenuCommand"),
    ROW(749, 749, wsSvcPicture, "imgCommand"),
    ROW(1104, 1104, wsSvcPicture, "imgCommand"),
    ROW(2241, 2241, wsSvcImageLinks, "imgLinkMgrDlg"),
    ROW(525, 525, wsSvcEditCorner, "tbEditCorner"),
    ROW(631, 631, wsSvcTable, "tbCommand"),
    ROW(648, 649, wsSvcTable, "tbCommand"),
    ROW(665, 666, wsSvcTable, "tbCommand"),
    ROW(2050, 2050, wsSvcTable, "tbCommand"),
    ROW(2052, 2052, wsSvcTable, "tbCommand"),
    ROW(694, 694, wsSvcTable, "tbCommand"),
    ROW(698, 698, wsSvcTable, "tbCommand"),
    ROW(652, 653, wsSvcTableDefault, "tableDefaultInfo"),
    ROW(594, 594, wsSvcBasePage, "bpCommand"),
    ROW(1187, 1199, wsSvcBasePage, "bpCommand"),
    ROW(199, 199, wsSvcPage, "wsPageCommand"),
    ROW(596, 596, wsSvcPage, "wsPageCommand"),
    ROW(612, 618, wsSvcPage, "wsPageCommand"),
    ROW(624, 624, wsSvcPage, "wsPageCommand"),
    ROW(626, 629, wsSvcPage, "wsPageCommand"),
    ROW(683, 683, wsSvcPage, "wsPageCommand"),
    ROW(780, 780, wsSvcPage, "wsPageCommand"),
    ROW(2101, 2102, wsSvcTextRuler, "txOnRulerH"),
    ROW(493, 493, wsSvcTabSpacing, "txTabSpacingDlg"),
    ROW(2105, 2105, wsSvcPage, "wsPageCommand"),
    ROW(2106, 2107, wsSvcPage, "guideCmdAdd"),
    ROW(595, 595, wsSvcPage, "pgCmdShadow"),
    ROW(597, 598, wsSvcPage, "pgCmdInit"),
    ROW(601, 601, wsSvcPage, "pgCmdLayout"),
    ROW(879, 879, wsSvcPage, "pgCmdSlideShow"),
    ROW(893, 893, wsSvcPage, "pgCmdTabOrder"),
    ROW(1204, 1204, wsSvcPanoramic, "wsPanoramicView"),
    ROW(2108, 2112, wsSvcPage, "guideCmdDelete"),
    ROW(619, 619, wsSvcShowPage, "pgGoToMode"),
    ROW(1250, 1250, wsSvcShowPage, "pgGoToMode"),
    ROW(684, 685, wsSvcTurnPage, "pgGoToMode"),
    ROW(1220, 1221, wsSvcPage, "pgCmdHome"),
    ROW(611, 611, wsSvcEdit, "edCommand"),
    ROW(625, 625, wsSvcPageList, "wsPageDropDown"),
    ROW(960, 960, wsSvcPageListNotify, "wsPageDropDownNotify"),
    ROW(700, 701, wsSvcEdit, "edCommand"),
    ROW(706, 707, wsSvcEdit, "edCommand"),
    ROW(714, 714, wsSvcEdit, "edCommand"),
    ROW(757, 757, wsSvcEdit, "edCommand"),
    ROW(751, 756, wsSvcEditSelected, "edCommand"),
    ROW(771, 778, wsSvcEditSelected, "edCommand"),
    ROW(839, 839, wsSvcEdit, "edCommand"),
    ROW(975, 975, wsSvcEdit, "edCommand"),
    ROW(920, 920, wsSvcEdit, "edCommand"),
    ROW(118, 118, wsSvcSaveToLibrary, "edSaveToLibrary"),
    ROW(150, 150, wsSvcEdit, "edCommand"),
    ROW(156, 156, wsSvcEdit, "edCommand"),
    ROW(157, 157, wsSvcEdit, "edCommand"),
    // The scroll style menu of the page buttons keeps this id.
    ROW(1225, 1225, wsSvcScrollStyleMenu, "wsScrollStyleMenu"),
    ROW(2200, 2210, wsSvcEdit, "edCommand"),
    ROW(2212, 2214, wsSvcEdit, "edCommand"),
    ROW(732, 732, wsSvcEdit, "edCommand"),
    ROW(760, 767, wsSvcEditSelected, "edCommand"),
    ROW(830, 833, wsSvcEditSelected, "edCommand"),
    ROW(770, 770, wsSvcEdit, "edCommand"),
    ROW(808, 808, wsSvcHelp, "hlpCommand"),
    ROW(812, 813, wsSvcNone, "none"),
    ROW(826, 826, wsSvcNone, "none"),
    ROW(914, 914, wsSvcNone, "none"),
    ROW(932, 932, wsSvcNone, "none"),
    ROW(1102, 1103, wsSvcNone, "none"),
    ROW(1110, 1110, wsSvcNone, "none"),
    ROW(1131, 1131, wsSvcNone, "none"),
    ROW(1145, 1146, wsSvcNone, "none"),
    ROW(2021, 2022, wsSvcNone, "none"),
    ROW(2027, 2031, wsSvcNone, "none"),
    ROW(2033, 2033, wsSvcNone, "none"),
    ROW(821, 821, wsSvcEdit, "edCommand"),
    ROW(1211, 1211, wsSvcEdit, "edCommand"),
    ROW(1980, 1980, wsSvcEdit, "edCommand"),
    ROW(866, 866, wsSvcPanoramic, "wsPanoramicView"),
    ROW(869, 869, wsSvcSlideShow, "wsSlideShow"),
    ROW(873, 874, wsSvcFormOption, "frmSetOptions"),
    ROW(880, 880, wsSvcFileOptions, "wsCmdFileOptions"),
    ROW(910, 910, wsSvcStatus, "sbarRefresh"),
    ROW(911, 913, wsSvcRulers, "rulInvalidate"),
    ROW(918, 918, wsSvcFocus, "SetFocus"),
    ROW(921, 921, wsSvcAutoSave, "wsAutoSaveTick"),
    ROW(942, 942, wsSvcToolWndGone, "wsSetToolWnd"),
    ROW(1100, 1100, wsSvcRemoveObj, "wsRemoveObj"),
    ROW(1130, 1130, wsSvcEdit, "edCommand"),
    ROW(1395, 1395, wsSvcEdit, "edCommand"),
    ROW(5000, 5001, wsSvcThumb, "thumbOnChoose, wsPanoramicClosed"),
    ROW(5003, 5003, wsSvcThumb, "thumbOnReorder"),
};
#undef ROW

// What a report layout still accepts: viewing, copying, printing.
const int kReportAllowed[] = {103,  105,  106,  114,  135,  143,  176,  179,  180,  181,  182,  183,  184,  185,
                              186,  187,  188,  189,  190,  192,  193,  194,  202,  215,  216,  396,  398,  399,
                              400,  408,  409,  440,  441,  442,  443,  560,  561,  808,  812,  813,  869,  910,
                              931,  932,  942,  1101, 1201, 1202, 2027, 2250, 2251, 5000, 5001, 5003};
// Notices of the view's own parts (scroll bars, page moves, rulers, the
// page list) that only show the layout; they are taken without a word.
const int kReportViewing[] = {30, 31, 32, 34, 35, 36, 37, 39, 439, 617, 618, 619, 625, 684, 685,
                              911, 912, 913, 918, 960, 1220, 1221, 1225, 1250};
// This is the id of the wsSvcAutoSave row, and the two must stay equal. It is missing from both
// report lists on purpose of the silent exit in wsCommand: on a report the tick fails the filter,
// matches this constant and ends with 0 before a message can appear.
const int kAutoSaveTick = 921;

// The array is taken by reference so that its length N is deduced and the lists need no end marker
// or count; a plain pointer would not compile. The search is linear, so a list may be in any
// order, but it compares single ids: a range from the command table has to be written out id by
// id, as 181 to 189 are.
template <size_t N>
bool listed(const int (&list)[N], int id)
{
    return std::find(list, list + N, id) != list + N;
}
}  // namespace

// Hands out the static table itself, so the pointer stays valid for the whole run and must not be
// freed. The count is the number of rows, not of commands: the row 21 to 24 adds one to it though
// it covers four ids.
const WsCmdRow* wsCmdRows(int* count)
{
    // A caller that wants just the pointer may pass null for count.
    if (count) *count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

// Finds the row whose range holds the id, or null when the id falls in a gap. For example 2110
// lies within 2108 to 2112 and gets wsSvcPage, while 576 lies between the rows 574 to 575 and 577
// and gets null. Callers must test the result before using run.
const WsCmdRow* wsCmdFind(int id)
{
    // Both ends belong to the range, which is what lets a row with first equal to last match its
    // one id. The loop returns the address of the table's own row, so it must bind by reference; a
    // copy would die with the loop.
    for (const WsCmdRow& r : kRows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// Judges the id alone: the view is ignored, and whether it shows a report at all is for the caller
// to ask, as wsCommand does. An id in neither list is refused, so a new command stays blocked on
// reports until it is added to one of them. Save As (103) passes, for instance, and Save (102)
// does not.
bool wsReportAllows(HWND view, int id)
{
    (void)view;
    // Both lists have the same effect here; being in either one is enough.
    return listed(kReportAllowed, id) || listed(kReportViewing, id);
}

// Runs one command in three steps: the report filter, the table lookup, then the service with a
// freshly built context. The filter comes first, so an id without a row behaves differently by
// layout: 576 on a report brings up the message and returns 0, while on an ordinary form it
// returns 1. Otherwise the result is whatever the service answers.
LRESULT wsCommand(HWND view, WPARAM wp, LPARAM lp)
{
    // In WM_COMMAND the high word of wParam holds a notification code or the accelerator flag.
    // Dropping it makes a menu choice and its shortcut key arrive as the same id.
    const int id = LOWORD(wp);
    if (wsIsReport(view) && !wsReportAllows(view, id)) {
        // A report is never backed up; the tick is no edit of the user's.
        if (id == kAutoSaveTick) return 0;
        // The refusal returns 0 just as a handled command does, so the caller cannot tell from the
        // result that nothing was carried out.
        msgMessage(view, "The current file is a report file and can not be edited.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The lookup comes after the filter, so a report command that gets this far has already been
    // found in one of the two lists.
    const WsCmdRow* row = wsCmdFind(id);
    if (!row) return 1;
    // The values are given by position and must follow the field order of WsCmdCtx. Selection and
    // mode are read once, before the service runs: a service that changes either still sees the
    // old value in its context and has to ask the view again for the new one.
    WsCmdCtx c = {view, wsGetSelObj(view), wsGetMode(view), id, lp};
    return row->run(c);
}
