// Report tables in the runtime's page window: their input boxes, the data a
// box holds, its scrolling view, the popup menu and the menu commands that
// act on the current box.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"
#include "foundation/dt.h"
#include "foundation/gm.h"

enum : int16_t {
    kRptbCmdLabels = 9219,
    kRptbCmdNewSearch = 9222,
    kRptbCmdRefine = 9223,
    kRptbCmdSort = 9224,
    kRptbCmdGetAll = 9225,
    kRptbCmdGraph = 9226,
    kRptbCmdCount = 9227,
    kRptbCmdCreateReport = 9254,
};

// The fill-in hooks: box set-up, drawing its data, rebuilding views.
int rptbInitBox(HWND page, InputBoxRec* box, int16_t n, GmHandle table, bool reset);
void rptbDrawBoxData(HWND page, HDC dc, InputBoxRec* box);
void rptbAttachScroller(HWND page, GmHandle table, InputBoxRec* box);
void rptbRebuildViews(HWND page);

// The data becomes the box's value (taken over); true when it differs
// from the old value byte for byte (or one of them is missing).
bool rptbSetBoxData(HWND page, InputBoxRec* box, GmHandle data);
bool rptbIsBound(const InputBoxRec* box);

// The popup menu (a new menu; items enabled as the box's data allows).
HMENU rptbBuildPopup(bool hasData);
// Shows it at the client point of the view (or the page) for box n.
void rptbPopupMenu(HWND page, HWND view, POINT at, int16_t n);
// Runs a menu command on the current box; false when nothing ran. For
// Create Report, true when the edit was committed and the focus cleared:
// the caller then opens the report window.
bool rptbMenuCommand(HWND page, int16_t id);

// The current box's operation by id on the box (the commands of the
// command language come here too). ran: the operation ran; the result
// replaced the box's data.
enum RptbAction { kRptbGetAll, kRptbKeyBlank, kRptbKeyFilled, kRptbNewSearch, kRptbRefine, kRptbTextSearch,
                  kRptbDateSearch, kRptbTextFor, kRptbTextFor2, kRptbDateRange, kRptbNumberRange, kRptbRefineText };
bool rptbRunOnCurrent(HWND page, RptbAction action);
// The arguments of the actions that take them: texts (kRptbTextFor,
// kRptbTextFor2; kRptbRefineText: field then text), dates and their style
// (kRptbDateRange), bounds (kRptbNumberRange).
struct RptbArgs {
    const char* text;
    const char* second;
    DateRec from, to;
    int16_t style;
    double minimum, maximum;
};
bool rptbRunOnCurrentWith(HWND page, RptbAction action, const RptbArgs* args);
