// The design frame's creation body: its records, default font and metrics,
// the tool windows in their areas and the MDI client.
#include "designer/mwframe.h"
#include "designer/mwcmdline.h"
#include "editor/spstart.h"
#include "editor/txfind.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "designer/app.h"
#include "foundation/appenv.h"
#include "model/envsetup.h"
#include "shell/mwarea.h"
#include "foundation/mwfont.h"
#include "foundation/mwrec.h"
#include "designer/mwsteps.h"
#include "shell/mwtoolflags.h"
#include "designer/mwtoolpop.h"
#include "designer/sbar.h"
#include "editing/epprefs.h"
#include "foundation/cfg.h"
#include "foundation/bmp.h"
#include "foundation/dt.h"
#include "foundation/dw.h"
#include "foundation/fax.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "foundation/mru.h"
#include "graphics/grarrow.h"
#include "workspace/clr.h"
#include "workspace/tooltables.h"
#include "workspace/wsfind.h"

namespace {
// 920 is also the id under which mwcmdline.cpp sends a typed line (kMwCmdTypedLine). The edit's
// own notices therefore reach the frame under the same number and differ only by a nonzero high
// word; changing one value means changing both.
const int kMdiClientId = 3244, kMdiFirstChild = 2010, kCmdLineId = 920;

HFONT frameFont(HWND frame) { return reinterpret_cast<HFONT>(wndGetData(frame)); }

HWND listIn(HWND frame, int area, uint16_t style, const ToolEntry* items, int count, int size, bool show)
{
    RECT r;
    mwGetAreaRect(frame, area, &r);
    return blCreate(frame, frameFont(frame), static_cast<int16_t>(area), &r, style, items, count, size, size, show);
}

int fieldCharWidth(HWND frame)
{
    TEXTMETRICA tm = {};
    if (HDC dc = GetDC(frame)) {
        HGDIOBJ old = SelectObject(dc, frameFont(frame));
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(frame, dc);
    }
    // Without a device context tm stays zeroed and 8 pixels stand in, which makes the status field
    // 18 * 8 = 144 wide in createPalettes.
    return tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
}

// Without a device context a width of 1024 is assumed and the text metrics stay 0. The wide-screen
// mark set here decides in createPalettes between the full and the small standard bar: 800 counts
// as wide, 640 does not.
void readScreen(HWND frame)
{
    HDC dc = GetDC(frame);
    int horz = 1024;
    TEXTMETRICA tm = {};
    if (dc) {
        horz = GetDeviceCaps(dc, HORZRES);
        HGDIOBJ old = SelectObject(dc, frameFont(frame));
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(frame, dc);
    }
    mwSetWideScreen(frame, horz >= 800);
    mwSetMetrics(mwCalcMetrics(horz, tm.tmHeight, tm.tmExternalLeading, tm.tmAveCharWidth));
}

// The recent files have to be loaded before mruGetLatest can answer. The work folder becomes the
// folder of the latest file, or the home folder when there is none.
void readHomeFiles(HWND frame)
{
    char path[MAX_PATH];
    if (appHomePath(path, "~qzflist2.ini")) mruInit(frame, path, kMruFirstId, kMruCount, true);
    char latest[MAX_PATH + 1] = "";
    if (mruGetLatest(latest) && latest[0]) {
        if (char* slash = strrchr(latest, '\\')) *slash = 0;
        appSetWorkDir(latest);
    } else if (appGetHomeDir(path)) {
        appSetWorkDir(path);
    }
    dtInitNames(frame);
}

// Writes the new window handles only into the caller's copy of the frame data; mwOnCreateDesign
// must store that copy afterwards.
void createPalettes(HWND frame, FrameData* d)
{
    const bool wide = mwIsWideScreen(frame);
    if (d->toolFlags & kMwToolTop) {
        d->drawTools = listIn(frame, kMwAreaDrawTools, kStyleToolRow, kDrawTools, kDrawToolsCount, 22, true);
        RECT r;
        mwGetAreaRect(frame, kMwAreaColour, &r);
        clrCreateBar(frame, &r, nullptr, 0, 0, 0xFFFFFF, 0, 20, 21);
        clrSetHomeRect(&r);
    }
    RECT r;
    mwGetAreaRect(frame, kMwAreaStatus, &r);
    // Set before the bar is created, from the average character width of the frame's font.
    sbarSetFieldWidth(18 * fieldCharWidth(frame));
    d->status = sbarCreate(frame, frameFont(frame), &r);
    // The status bar and the standard bar are created whatever the flags say; the flags decide
    // only whether they are shown. SW_SHOWNA shows them without taking the activation.
    if (d->status && (d->toolFlags & kMwToolStatus)) ShowWindow(d->status, SW_SHOWNA);
    d->stdBar = wide ? listIn(frame, kMwAreaStdBar, kStyleToolRow, kStdTools, kStdToolsCount, 24, false)
                     : listIn(frame, kMwAreaStdBar, kStyleToolRow, kStdToolsSmall, kStdToolsSmallCount, 24, false);
    if (d->stdBar && (d->toolFlags & kMwToolStdBar)) ShowWindow(d->stdBar, SW_SHOWNA);
    d->editTools = listIn(frame, kMwAreaEditTools, kStyleToolColumn, kEditTools, kEditToolsCount, 24, true);
    // Registers this window as the tool box; mwForgetToolWnd takes the registration back when the
    // window goes.
    tboxSetWnd(d->editTools);
}

HWND createClient(HWND frame)
{
    HMENU menu = GetMenu(frame);
    const int n = menu ? GetMenuItemCount(menu) : 0;
    CLIENTCREATESTRUCT ccs = {};
    // The MDI client adds the open documents to this popup, the last but one of the menu bar:
    // index 6 of 8. A bar with fewer than two entries gets no such list.
    ccs.hWindowMenu = n >= 2 ? GetSubMenu(menu, n - 2) : nullptr;
    ccs.idFirstChild = kMdiFirstChild;
    RECT r;
    mwGetAreaRect(frame, kMwAreaDocs, &r);
    return CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                           WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE,
                           r.left, r.top, r.right - r.left, r.bottom - r.top, frame,
                           reinterpret_cast<HMENU>(kMdiClientId),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), &ccs);
}

// Works on a fresh copy of the frame data because the toggles have just changed it. It also runs
// during mwOnCreateDesign, when the MDI client does not exist yet.
void relayoutSides(HWND frame)
{
    FrameData d;
    if (!mwGetFrameData(frame, &d)) return;
    RECT r;
    if (d.rightStrip) {
        mwGetAreaRect(frame, kMwAreaRightStrip, &r);
        MoveWindow(d.rightStrip, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    if (d.cmdLine) {
        mwGetAreaRect(frame, kMwAreaCmdLine, &r);
        MoveWindow(d.cmdLine, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    mwLayoutMDIClient(frame);
}
}  // namespace

// The order matters: the frame data must exist before anything is stored in it, the font before it
// is measured, and the tool windows are in place before the client. False, when the frame data or
// the client cannot be made, means the creation failed.
bool mwOnCreateDesign(HWND frame)
{
    mwSetFrame(frame);
    // The top and left tools are forced on whatever the settings say. Without an environment
    // record every flag is set, so all tools appear.
    const uint16_t flags =
        envGetEnvRec() ? static_cast<uint16_t>(envGetToolFlags() | kMwToolTop | kMwToolLeft) : 0xFFFF;
    if (!mwCreateFrameData(frame, flags)) return false;
    SetWindowLongPtrA(frame, kMwLongFont, reinterpret_cast<LONG_PTR>(mwCreateFont(frame, nullptr, 0)));
    readScreen(frame);
    dcInitMapping(frame);
    faxInit(frame);
    fntInit(frame);
    findResetState();
    txFindInit();
    arwSetDefaults();
    {
        char pen[kCfgMaxText] = "";
        epLoadPrefs(cfgGetStr(kEpPrefsKey, pen) > 0 ? pen : nullptr);
    }
    bmpInitTransparent(true);
    readHomeFiles(frame);
    spStartUp(frame);
    mwRestoreDialogPlaces();
    FrameData d;
    mwGetFrameData(frame, &d);
    createPalettes(frame, &d);
    // Stored before the toggles below, which read and write the record themselves. From here on
    // the local copy is out of date and serves only for its flags.
    mwPutFrameData(frame, d);
    if (d.toolFlags & kMwToolRight) {
        // The toggle creates the strip because none exists yet, and sets the flag again itself.
        // Clearing it first keeps the record in step with the missing window.
        mwSetToolShown(frame, kMwToolRight, false);
        mwToggleRightStrip(frame);
    }
    if (d.toolFlags & kMwToolCmdLine) {
        mwSetToolShown(frame, kMwToolCmdLine, false);
        mwToggleCommandLine(frame);
    }
    HWND client = createClient(frame);
    if (!client) return false;
    mwSetMDIClient(frame, client);
    mwOpenTraceWindow(frame);
    fntInitDlgFont(nullptr, 0);
    return true;
}

void mwToggleRightStrip(HWND frame)
{
    FrameData d;
    if (!mwGetFrameData(frame, &d)) return;
    // The window decides, not the flag: a handle whose window is already gone counts as no strip,
    // and a new one is created.
    if (d.rightStrip && IsWindow(d.rightStrip)) {
        HWND strip = d.rightStrip;
        d.rightStrip = nullptr;
        d.toolFlags = static_cast<uint16_t>(d.toolFlags & ~kMwToolRight);
        // The record is written before the window is destroyed. Destroying it can bring the frame
        // back into mwForgetToolWnd, and storing this older copy afterwards would undo that
        // change.
        mwPutFrameData(frame, d);
        DestroyWindow(strip);
    } else {
        d.toolFlags = static_cast<uint16_t>(d.toolFlags | kMwToolRight);
        mwPutFrameData(frame, d);
        HWND strip = listIn(frame, kMwAreaRightStrip, kStyleToolTwoCol, kArrangeTools, kArrangeToolsCount, 24, true);
        // Read again because the record may have changed while the window was being created; only
        // the handle is then added. If creation failed, null is stored and the flag stays set.
        mwGetFrameData(frame, &d);
        d.rightStrip = strip;
        mwPutFrameData(frame, d);
    }
    relayoutSides(frame);
}

void mwToggleCommandLine(HWND frame)
{
    FrameData d;
    if (!mwGetFrameData(frame, &d)) return;
    if (d.cmdLine && IsWindow(d.cmdLine)) {
        HWND line = d.cmdLine;
        d.cmdLine = nullptr;
        d.toolFlags = static_cast<uint16_t>(d.toolFlags & ~kMwToolCmdLine);
        // Same order as for the right strip: the handle leaves the record first, then the window
        // is destroyed.
        mwPutFrameData(frame, d);
        DestroyWindow(line);
    } else {
        d.toolFlags = static_cast<uint16_t>(d.toolFlags | kMwToolCmdLine);
        mwPutFrameData(frame, d);
        RECT r;
        mwGetAreaRect(frame, kMwAreaCmdLine, &r);
        HWND line = nullptr;
        // An empty area gets no edit window; the flag stays set and a null handle is stored.
        if (r.right > r.left && r.bottom > r.top)
            line = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                   r.left, r.top, r.right - r.left, r.bottom - r.top, frame,
                                   reinterpret_cast<HMENU>(kCmdLineId),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), nullptr);
        if (line) {
            SendMessageA(line, WM_SETFONT, reinterpret_cast<WPARAM>(frameFont(frame)), 0);
            mwSubclassCommandLine(line);
        }
        mwGetFrameData(frame, &d);
        d.cmdLine = line;
        mwPutFrameData(frame, d);
    }
    relayoutSides(frame);
}

void mwFocusCommandLine(HWND frame)
{
    if (HWND line = mwGetCommandLine(frame)) SetFocus(line);
}

// Reached through commands 914 and 970. The tool flags stay as they are, so losing a window does
// not change which tools count as switched on.
void mwForgetToolWnd(HWND frame, HWND window)
{
    if (!window) return;
    mwToolPopForget(window);
    FrameData d;
    if (!mwGetFrameData(frame, &d)) return;
    for (HWND* w : {&d.editTools, &d.drawTools, &d.stdBar, &d.status, &d.rightStrip, &d.cmdLine})
        if (*w == window) *w = nullptr;
    mwPutFrameData(frame, d);
    if (tboxGetWnd() == window) tboxSetWnd(nullptr);
}

void mwClearToolSel(HWND frame, int id)
{
    // These ids count as the tool box's own even when it has no button for them: 405 clears the
    // selection in the tool box, not in the More Objects window.
    static const int extra[] = {400, 401, 405, 406, 421, 422, 431, 432, 441, 442, 480, 481};
    HWND box = mwGetToolBox(frame);
    bool ours = box && blFindCmd(box, static_cast<int16_t>(id)) >= 0;
    for (int v : extra) ours = ours || v == id;
    if (ours) {
        if (box) blSetSel(box, -1);
    } else {
        mwClearMoreObjectsSel();
    }
}

void mwClearMoreObjectsSel()
{
    if (HWND more = mwGetMoreObjectsWnd()) blSetSel(more, -1);
}

namespace {
// A missing list is ignored, so buttons can be switched while their window does not exist.
void enableIn(HWND list, int id, bool on)
{
    if (list) blEnableCmd(list, static_cast<int16_t>(id), on);
}
}  // namespace

void mwEnableToolBoxBtn(int id, bool on) { enableIn(mwGetToolBox(nullptr), id, on); }

void mwEnableStdBar(bool on)
{
    if (HWND bar = mwGetStdBar(nullptr)) blEnableAll(bar, on);
}

void mwEnableStdBtn(int id, bool on) { enableIn(mwGetStdBar(nullptr), id, on); }

// Affects only the buttons of the standard bar; the Edit popup works out its own state each time
// it opens.
void mwEnableCutCopy(bool cut, bool copy)
{
    mwEnableStdBtn(201, cut);
    mwEnableStdBtn(202, copy);
}

void mwEnableCutCopyPaste(bool cut, bool copy, bool paste)
{
    mwEnableCutCopy(cut, copy);
    mwEnableStdBtn(203, paste);
}

void mwEnableUndoBtn(bool on) { mwEnableStdBtn(200, on); }

void mwEnableZoomBtns(bool on)
{
    mwEnableStdBtn(439, on);
    mwEnableStdBtn(2100, on);
}

void mwEnableCutCopyBtns(bool on) { mwEnableCutCopy(on, on); }
