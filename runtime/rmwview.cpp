// The runtime's zoom popup and zoom commands, the table-cell popup and the
// label source command.
#include "runtime/rmwview.h"
#include "fillin/fisstate.h"
#include "fillin/ibquery.h"
#include "foundation/lbl.h"
#include "foundation/flfile.h"
#include "foundation/lsedit.h"
#include "foundation/map.h"
#include "model/envsetup.h"
#include "model/pgdraw.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
const MenuItemDef kZoomRows[kRmwZoomRows] = {
    {181, "400%"},       {182, "200%"},        {2251, "150%"},       {2250, "125%"},      {185, "100%"},
    {187, "80%"},        {183, "66%"},         {186, "50%"},         {184, "33%"},        {188, "25%"},
    {189, "&Fit"},       {176, "Fit &Width"},  {180, "&Drag Zoom"},  {179, "&Percent..."}, {866, "&Panoramic"},
};

const MenuItemDef kCellRows[3] = {{9270, "Switch Up"}, {9271, "Switch Down"}, {9150, "Clear"}};

RmwMenuRunFn g_run = nullptr;

int trackPopup(HMENU menu, HWND owner, POINT screen)
{
    if (g_run) return g_run(menu, owner, screen);
    return static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x,
                                           screen.y, 0, owner, nullptr));
}

// Runs the popup and hands the chosen command to the target; the menu is
// destroyed here.
int runPopup(HMENU menu, HWND owner, HWND target, POINT screen)
{
    if (!menu) return 0;
    const int id = trackPopup(menu, owner, screen);
    DestroyMenu(menu);
    // The command is posted: the popup's own loop has ended by the time it runs.
    if (id > 0 && IsWindow(target)) PostMessageA(target, WM_COMMAND, static_cast<WPARAM>(id), 0);
    return id > 0 ? 1 : 0;
}

// A form that sizes its document window to the page shows both bars or
// neither after a zoom; without bars the view goes back to its origin.
void refitSizedDocument(HWND view)
{
    GmHandle form = wsGetForm(view);
    GmHandle page = wsGetCurPage(view);
    RECT fit;
    int hBar = 1, vBar = 1;
    if (!docCalcFitRect(nullptr, form, page, &fit, &hBar, &vBar, wsGetZoomPercent(view))) return;
    const bool bars = hBar || vBar;
    docShowBars(view, 3, bars);
    if (HWND doc = wsGetDocWnd(view)) docLayout(doc);
    if (!bars) wsApplyViewOrigin(view);
}
}  // namespace

const MenuItemDef* rmwZoomPopupRows() { return kZoomRows; }

RmwMenuRunFn rmwSetMenuRunner(RmwMenuRunFn run)
{
    RmwMenuRunFn old = g_run;
    g_run = run;
    return old;
}

int rmwZoomPopup(HWND frame, POINT screen)
{
    if (!frame) return 0;
    return runPopup(mnuCreatePopup(kZoomRows, kRmwZoomRows), frame, frame, screen);
}

int rwsZoomCmd(HWND view, int id)
{
    if (!view || !IsWindow(view)) return 0;
    const int16_t code = static_cast<int16_t>(envCmdToZoom(id));
    const int16_t percent = dcZoomFromCode(code);
    if (percent == wsGetZoomPercent(view)) return 0;
    PageRect page = {0, 0, 0, 0};
    GmHandle p = wsGetCurPage(view);
    if (p) pgGetPageRect(p, &page);
    PageRect box = {0, 0, 0, 0};
    const int16_t cur = fisCurBox(view);
    const bool keep = cur >= 0 && ibGetRect(view, cur, &box);
    wsSetZoom(view, code, percent, p ? &page : nullptr, keep ? &box : nullptr, 0);
    if (!IsWindow(view)) return 0;
    refitSizedDocument(view);
    rulInvalidateAll(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int rwsCellPopup(HWND view, POINT client, bool up, bool down, bool clear)
{
    if (!view) return 0;
    HMENU menu = mnuCreatePopup(kCellRows, 3);
    if (!menu) return 0;
    const bool on[3] = {up, down, clear};
    for (int i = 0; i < 3; ++i)
        EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (on[i] ? MF_ENABLED : MF_GRAYED));
    POINT screen = client;
    ClientToScreen(view, &screen);
    return runPopup(menu, view, view, screen);
}

int rmwEditLabelSource(HWND frame)
{
    char path[kFlPathMax] = "";
    if (!lblSpecFile(path) || !path[0]) return 0;
    return lsEditLabelSource(frame, "Label Source", "Label Source", path);
}

void rmwEnableZoomBtns(bool) {}
