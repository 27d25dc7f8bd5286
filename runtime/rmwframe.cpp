// The runtime frame's record and its creation and closing.
#include "runtime/rmwframe.h"
#include "rtcommands/itxrun.h"
#include "runtime/navpane.h"
#include "foundation/cfg.h"
#include "editor/spstart.h"
#include "editor/txfind.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include "foundation/app.h"
#include "shell/olbprog.h"
#include "shell/mwproc.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "shell/cofile.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "foundation/dt.h"
#include "graphics/grarrow.h"
#include "foundation/dw.h"
#include "foundation/fax.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "foundation/mru.h"
#include "runtime/rtdev.h"
#include "runtime/rtstart.h"
#include "runtime/rwsclip.h"
#include "rtdatabase/rptbsearch.h"
#include "fillin/ibimage.h"
#include "fillin/msgline.h"
#include "workspace/doc.h"
#include "workspace/pcal.h"
#include "workspace/wsfind.h"
#include "workspace/wspage.h"

namespace {
// Keeps the runtime frame's state in a memory record attached to the window, and starts and stops
// the services that live as long as the frame. The accessors go through read and change, which
// lock the record for one lambda; without a record, reads give a default and writes do nothing.
// rmwOnCreate makes the record first because later steps store into it, and rmwShutdown frees it
// last because earlier steps still read it. The record also owns the hand-over handles and the
// batch path, which are freed when replaced or when the record goes.
const int kMdiFirstChild = 0x7F00;
const char kCmdWindowText[] = "Command Window...";
const char kOpenInEditorText[] = "&Open Form in Editor...";

GmHandle frameRecordOf(HWND frame)
{
    // The font sits at offset 0 and the record at 4, which leaves room for four-byte handles only;
    // the size checks on RtFrameData hold the build to that.
    return frame && IsWindow(frame) ? reinterpret_cast<GmHandle>(GetWindowLongPtrA(frame, kRmwLongRecord))
                                    : nullptr;
}

// Runs f on the locked record, or not at all when there is none, so callers cannot learn from it
// whether the write happened.
template <typename F>
void change(HWND frame, F f)
{
    GmLock<RtFrameData> r(frameRecordOf(frame));
    if (r) f(r.get());
}

// Returns what f takes from the record, or none when the frame has no record; none also fixes the
// result type.
template <typename T, typename F>
T read(HWND frame, F f, T none)
{
    GmLock<RtFrameData> r(frameRecordOf(frame));
    return r ? f(r.get()) : none;
}

// A copy of the system's dialog font, which the frame owns and deletes.
HFONT newFrameFont()
{
    LOGFONTA lf = {};
    // On failure the frame simply has no font of its own, and rmwOnCreate measures with the device
    // context's current one.
    if (!GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf)) return nullptr;
    return CreateFontIndirectA(&lf);
}

void appendOnce(HMENU popup, int id, const char* text)
{
    if (!popup) return;
    // GetMenuState answers -1 for a command the menu lacks, so an item already present is not
    // added twice.
    if (GetMenuState(popup, static_cast<UINT>(id), MF_BYCOMMAND) != static_cast<UINT>(-1)) return;
    AppendMenuA(popup, MF_STRING, static_cast<UINT_PTR>(id), text);
}

void freeFieldMap(RmwFieldMap* map)
{
    // For this kind the block holds a file name, so the file is deleted before the name is lost.
    // The lock ends with the inner braces, before gmFree releases the block.
    if (map->kind == kRmwMapTempFile && map->data) {
        GmLock<char> name(map->data);
        if (name && name.get()[0]) DeleteFileA(name.get());
    }
    if (map->data) gmFree(map->data);
    // Zeroing the map makes a second call harmless: no file is deleted and no block freed twice.
    memset(map, 0, sizeof *map);
}
}  // namespace

bool rmwNewRecord(HWND frame)
{
    // A second call keeps the existing record and returns true; a null frame returns false.
    if (!frame || frameRecordOf(frame)) return frameRecordOf(frame) != nullptr;
    GmHandle h = gmReAlloc(nullptr, sizeof(RtFrameData));
    if (!h) return false;
    SetWindowLongPtrA(frame, kRmwLongRecord, reinterpret_cast<LONG_PTR>(h));
    return true;
}

void rmwFreeRecord(HWND frame)
{
    GmHandle h = frameRecordOf(frame);
    if (!h) return;
    // The handles inside the record must go first, since freeing the record loses the only place
    // they are kept.
    rmwClearHandOver(frame);
    change(frame, [](RtFrameData* r) {
        if (r->globalBatch) gmFree(r->globalBatch);
        r->globalBatch = nullptr;
    });
    // Freed outside change, so the record is no longer locked by it.
    gmFree(h);
    SetWindowLongPtrA(frame, kRmwLongRecord, 0);
}

bool rmwIsSetupState(HWND frame) { return read(frame, [](RtFrameData* r) { return r->runState == 1; }, false); }
bool rmwIsBusy(HWND frame) { return read(frame, [](RtFrameData* r) { return r->runState == 2; }, false); }
// Set-up and busy share one field, so setting one replaces the other, and a flag of 0 returns to
// normal from either state.
void rmwSetSetupState(HWND frame, int flag)
{
    change(frame, [&](RtFrameData* r) { r->runState = static_cast<int16_t>(flag ? kRmwStateSetup : 0); });
}
void rmwSetBusy(HWND frame, int flag)
{
    change(frame, [&](RtFrameData* r) { r->runState = static_cast<int16_t>(flag ? kRmwStateBusy : 0); });
}
int16_t rmwGetToolFlags(HWND frame) { return read(frame, [](RtFrameData* r) { return r->toolFlags; }, int16_t(0)); }
void rmwSetToolFlags(HWND frame, int16_t flags) { change(frame, [&](RtFrameData* r) { r->toolFlags = flags; }); }
void rmwSetToolFlag(HWND frame, int16_t bit, bool on)
{
    // Changes only the given bit: flags 0x3 with bit 0x2 off become 0x1.
    change(frame, [&](RtFrameData* r) { r->toolFlags = static_cast<int16_t>(on ? r->toolFlags | bit : r->toolFlags & ~bit); });
}
bool rmwHasToolFlag(HWND frame, int16_t bit) { return (rmwGetToolFlags(frame) & bit) != 0; }
HWND rmwGetToolBar(HWND frame) { return read(frame, [](RtFrameData* r) { return r->toolBar; }, HWND(nullptr)); }
HWND rmwGetMainToolBar() { return rmwGetToolBar(mwGetFrame()); }
HWND rmwGetMsgLine(HWND frame) { return read(frame, [](RtFrameData* r) { return r->msgLine; }, HWND(nullptr)); }
int rmwGetMsgLineHeight(HWND frame) { return read(frame, [](RtFrameData* r) { return int(r->msgLineHeight); }, 0); }
int rmwGetMainMsgLineHeight() { return rmwGetMsgLineHeight(mwGetFrame()); }
int rmwGetMainToolBarHeight()
{
    HWND bar = rmwGetMainToolBar();
    RECT r;
    // Measures the window itself, so a hidden tool bar still reports its height; 0 means there is
    // no bar.
    return bar && GetWindowRect(bar, &r) ? r.bottom - r.top : 0;
}
// One and a half lines plus 4, with the half rounded down: 16 gives 8 + 16 + 4 = 28, and 13 gives
// 6 + 13 + 4 = 23.
int rmwMsgLineHeightOf(int h) { return h / 2 + h + 4; }

void rmwSetGlobalBatch(HWND frame, const char* path)
{
    change(frame, [&](RtFrameData* r) {
        if (r->globalBatch) gmFree(r->globalBatch);
        // A null or empty path just clears the old one, and rmwGetGlobalBatch then returns false.
        r->globalBatch = path && path[0] ? gmFromStr(path) : nullptr;
    });
}

bool rmwGetGlobalBatch(HWND frame, char* out)
{
    // Emptied first, so the caller has a valid string even when the function returns false.
    if (out) out[0] = 0;
    GmHandle h = read(frame, [](RtFrameData* r) { return r->globalBatch; }, GmHandle(nullptr));
    GmLock<char> text(h);
    if (!text || !out) return false;
    strncpy(out, text.get(), MAX_PATH - 1);
    // strncpy adds no terminator when the path fills the space, so one is set here; a longer path
    // is cut to MAX_PATH - 1 characters.
    out[MAX_PATH - 1] = 0;
    return true;
}

// Nothing in this program stores a pending command.
int16_t rmwTakePendingCmd(HWND) { return 0; }

void rmwClearHandOver(HWND frame)
{
    change(frame, [](RtFrameData* r) {
        // Each handle is set to null after it is freed, so clearing an already empty hand-over
        // does nothing.
        for (GmHandle* h : {&r->formId, &r->fieldMapData, &r->recordImage, &r->fileName, &r->remainingText}) {
            if (*h) gmFree(*h);
            *h = nullptr;
        }
        freeFieldMap(&r->fieldMap);
    });
}

void rmwSetHandOver(HWND frame, GmHandle formId, GmHandle fieldMapData, GmHandle recordImage,
                    GmHandle fileName, const RmwFieldMap* map, GmHandle remainingText)
{
    // Frees what the record held before, so the handles passed in must not be ones obtained from
    // rmwGetHandOver.
    rmwClearHandOver(frame);
    change(frame, [&](RtFrameData* r) {
        r->formId = formId;
        r->fieldMapData = fieldMapData;
        r->recordImage = recordImage;
        r->fileName = fileName;
        r->remainingText = remainingText;
        // The structure is copied but its data handle is not duplicated, so the record owns that
        // block from here on.
        if (map) r->fieldMap = *map;
        else memset(&r->fieldMap, 0, sizeof r->fieldMap);
    });
}

// The handles stay the record's property: callers must not free them, and they last only until the
// next set or clear. Null out pointers are skipped.
GmHandle rmwGetHandOver(HWND frame, GmHandle* formId, GmHandle* fieldMapData, GmHandle* recordImage,
                        GmHandle* fileName, RmwFieldMap* map)
{
    // Zeroed so that a frame without a record yields null handles and an empty field map.
    RtFrameData copy = {};
    change(frame, [&](RtFrameData* r) { copy = *r; });
    if (formId) *formId = copy.formId;
    if (fieldMapData) *fieldMapData = copy.fieldMapData;
    if (recordImage) *recordImage = copy.recordImage;
    if (fileName) *fileName = copy.fileName;
    if (map) *map = copy.fieldMap;
    return copy.remainingText;
}

void rmwSetHandOverFile(HWND frame, GmHandle fileName)
{
    change(frame, [&](RtFrameData* r) {
        // Passing the handle already held must not free it, as it is stored again on the next
        // line. The rest of the hand-over stays as it was.
        if (r->fileName && r->fileName != fileName) gmFree(r->fileName);
        r->fileName = fileName;
    });
}

GmHandle rmwGetHandOverFile(HWND frame) { return read(frame, [](RtFrameData* r) { return r->fileName; }, GmHandle(nullptr)); }

int rmwOnCreate(HWND frame)
{
    if (!frame) return 0;
    // Comes before everything else because the tool flags and message-line height below are stored
    // in the record; failure fails the creation.
    if (!rmwNewRecord(frame)) return 0;
    HFONT font = newFrameFont();
    SetWindowLongPtrA(frame, kRmwLongFont, reinterpret_cast<LONG_PTR>(font));

    // Tool-window flags: the set-up's, with the customisation file's say.
    int noMenu1 = 0, noMenu2 = 0, toolBar = 0, msgLine = 0;
    const bool custom = coGetOptions(&noMenu1, &noMenu2, &toolBar, &msgLine);
    uint16_t flags = envGetToolFlags();
    if (custom) {
        flags = static_cast<uint16_t>(toolBar ? flags | kRmwFlagToolBar : flags & ~kRmwFlagToolBar);
        flags = static_cast<uint16_t>(msgLine ? flags | kRmwFlagMsgLine : flags & ~kRmwFlagMsgLine);
    }
    envSetToolFlags(flags);
    rmwSetToolFlags(frame, static_cast<int16_t>(flags));
    if (custom && !noMenu1 && !noMenu2) {
        HMENU menu = GetMenu(frame);
        if (menu) {
            // The menu is taken off the window before it is destroyed, so the frame never refers
            // to a dead handle.
            SetMenu(frame, nullptr);
            DestroyMenu(menu);
        }
    }

    // Read afresh because the menu may just have been removed; the count is then 0 and nothing is
    // appended.
    HMENU bar = GetMenu(frame);
    int popups = bar ? GetMenuItemCount(bar) : 0;
    char designer[MAX_PATH];
    rtFindDesigner(1, designer);
    if (popups > 0 && designer[0]) appendOnce(GetSubMenu(bar, popups - 1), 9103, kOpenInEditorText);
    // Positions count from the right end: with six popups the editor item goes into popup 5, this
    // one into popup 3, and the window list later into popup 4.
    if (rtIsDevMode() && popups >= 4) appendOnce(GetSubMenu(bar, popups - 3), 9430, kCmdWindowText);

    faxInit(frame);
    // The arrow heads of lines drawn on pages take the program's defaults.
    arwSetDefaults();
    fntInit(frame);
    pcalLoadFromConfig();
    itxLoadSavedRect();
    fntInitDlgFont(nullptr, 0);
    txFindInit();
    findResetState();
    ibInitImageName();
    srand(static_cast<unsigned>(time(nullptr)));
    dtInitNames(frame);
    {
        char listFile[MAX_PATH];
        if (appHomePath(listFile, "~kzflist2.ini")) mruInit(frame, listFile, kMruFirstId, kMruCount, true);
        char latest[MAX_PATH] = "";
        if (mruGetLatest(latest) && latest[0]) {
            // Cuts the file name off, so "C:\\forms\\a.frm" makes "C:\\forms" the working
            // directory. Without a latest file the home directory is used.
            char* slash = strrchr(latest, '\\');
            if (slash) *slash = 0;
            appSetWorkDir(latest);
        } else {
            char home[MAX_PATH] = "";
            if (appGetHomeDir(home)) appSetWorkDir(home);
        }
    }

    // Screen and frame font: the message line's height.
    HDC dc = GetDC(frame);
    int lineHeight = 16;
    if (dc) {
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        TEXTMETRICA tm = {};
        if (GetTextMetricsA(dc, &tm)) lineHeight = tm.tmHeight + tm.tmExternalLeading;
        // The old font goes back before the device context is released, since the frame's font
        // must not stay selected in it.
        if (old) SelectObject(dc, old);
        ReleaseDC(frame, dc);
    }
    change(frame, [&](RtFrameData* r) { r->msgLineHeight = rmwMsgLineHeightOf(lineHeight); });

    spStartUp(frame);
    HWND tools = rmwCreateToolBar(frame);
    // The tool bar is created even when its flag is off and merely hidden, so it can be shown
    // later without being built again.
    if (tools && !(flags & kRmwFlagToolBar)) ShowWindow(tools, SW_HIDE);
    // The MDI client does not exist yet, so no relayout is asked for.
    if (flags & kRmwFlagMsgLine) rmwShowStatus(frame, false);

    // The MDI client with the window list two before the end of the menu bar.
    CLIENTCREATESTRUCT ccs = {};
    bar = GetMenu(frame);
    popups = bar ? GetMenuItemCount(bar) : 0;
    ccs.hWindowMenu = popups >= 2 ? GetSubMenu(bar, popups - 2) : nullptr;
    // Windows numbers the document entries of the window list upward from this id, so the frame's
    // own commands must stay out of that range.
    ccs.idFirstChild = kMdiFirstChild;
    // Created with no size; it becomes usable only once a layout gives it a rectangle.
    CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                    WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 0, 0, frame,
                    nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), &ccs);
    return 1;
}

int rmwShutdown(HWND frame)
{
    olbCloseRuntimeManager(frame);
    char pane[kCfgMaxText];
    // The pane's state is read and the set-up saved while the frame's windows still exist.
    navPaneStateText(pane, sizeof pane);
    cfgSetStr("nav_ctrl", pane);
    // The set-up file with the placement and the tool-window flags.
    char setup[MAX_PATH];
    if (appHomePath(setup, "~kzsetup")) envSaveSetup(frame, setup);
    spShutDown();
    pcalStoreToConfig();
    itxStoreSavedRect();
    rwsClipCleanup(frame);
    HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrA(frame, kRmwLongFont));
    // Cleared before the font is deleted, so the frame no longer offers a handle that is about to
    // die.
    SetWindowLongPtrA(frame, kRmwLongFont, 0);
    HWND line = rmwGetMsgLine(frame);
    // The message line goes before the font, because a window must not outlive a font it may draw
    // with.
    if (line) DestroyWindow(line);
    if (font) DeleteObject(font);
    hlpFreeFile();
    dtFreeNames();
    mruTerm();
    fntFreeDlgFont();
    findFreeState();
    txFindReset();
    ibFreeImageName();
    // The report-table searches keep their last text for the whole run.
    rptbResetSearchSettings();
    if (rmwCmdWin()) DestroyWindow(rmwCmdWin());
    // Last, since rmwGetMsgLine above still needs the record. This also deletes a temporary
    // field-map file that is still held.
    rmwFreeRecord(frame);
    return 1;
}

HWND rmwActivateHandOverDoc(HWND frame)
{
    char wanted[kFlPathMax] = "";
    {
        GmLock<char> name(rmwGetHandOverFile(frame));
        if (!name) return nullptr;
        // The name is copied so that its lock can end before the search sends messages; the zeroed
        // buffer keeps it terminated.
        strncpy(wanted, name.get(), sizeof wanted - 1);
    }
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    if (!client || !wanted[0]) return nullptr;
    // Children come in Z order from the top, so if two documents show the same file the upper one
    // is activated.
    for (HWND doc = GetWindow(client, GW_CHILD); doc; doc = GetWindow(doc, GW_HWNDNEXT)) {
        HWND view = docGetView(doc);
        char path[kFlPathMax] = "";
        // Compares the text without regard to case, so a short and a long spelling of the same
        // path do not match.
        if (view && wsGetFileName(view, path) && _stricmp(path, wanted) == 0) {
            SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(doc), 0);
            return doc;
        }
    }
    return nullptr;
}
