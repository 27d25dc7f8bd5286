// The animated library control and its test dialog.
#include "workspace/aooc.h"
#include <cstdlib>
#include <cstring>
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "store/olb.h"

// Shows library entries in turn, driven by painting. Creating the window reads its text, opens the
// library and hangs a state block on the window's extra bytes; destroying it frees them again. The
// timer only invalidates the window: the paint draws the current entry, notes it in a window
// property and, unless halted, moves to the next. The calls that halt, continue, reset and restart
// work on that same block and do nothing to a window without one.
const char kAoocClass[] = "aooc";

namespace {
// Holds the entry drawn plus one, because GetPropA answers null for a property that is not there:
// 0 means none, 1 means entry 0.
const char kLastDrawnProp[] = "aoocLastDrawn";

GmHandle aoocState(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, kAoocLongState)); }

// The cursor is closed before the library it reads, and the block is freed only after its lock has
// ended. Clearing the window long makes later messages find a blank control.
void freeState(HWND w)
{
    GmHandle h = aoocState(w);
    if (!h) return;
    {
        GmLock<AoocState> s(h);
        if (s) {
            if (s->timer) KillTimer(w, static_cast<UINT_PTR>(s->timer));
            olbCloseCursor(nullptr, &s->directory);
            olbFreeLib(s->library);
        }
    }
    gmFree(h);
    SetWindowLongPtrA(w, kAoocLongState, 0);
}

void onAoocCreate(HWND w)
{
    char text[MAX_PATH + 32] = "";
    GetWindowTextA(w, text, sizeof text);
    std::string name;
    int32_t interval = kAoocDefaultInterval;
    aoocParseText(text, &name, &interval);
    const std::string path = aoocResolvePath(name);
    GmHandle lib = name.empty() ? nullptr
                                : olbNewLib(nullptr, kOlbKind, nullptr, "OLB",
                                            "Quillvane Object Lib (*.olb)\0*.olb\0", "olb", path.c_str());
    GmHandle cursor = lib && olbFileExists(lib) ? olbOpenCursor(nullptr, lib) : nullptr;
    const int32_t count = cursor ? olbCursorUsedCount(cursor) : 0;
    // State exists only for a library with at least one used entry, so drawing and stepping never
    // meet a count of 0. The test below covers the earlier failures too, and the window then stays
    // blank.
    GmHandle h = count > 0 ? gmReAlloc(nullptr, kAoocStateSize) : nullptr;
    GmLock<AoocState> s(h);
    if (!s) {
        olbCloseCursor(nullptr, &cursor);
        olbFreeLib(lib);
        gmFree(h);
        return;
    }
    s->size = kAoocStateSize;
    s->library = lib;
    s->directory = cursor;
    s->interval = interval;
    s->count = count;
    s->current = 0;
    // Starts still: entry 0 is painted, and stepping waits for aoocContinue or aoocRestart.
    s->halted = 1;
    s->timer = static_cast<int32_t>(SetTimer(w, reinterpret_cast<UINT_PTR>(w), static_cast<UINT>(interval), nullptr));
    SetWindowLongPtrA(w, kAoocLongState, reinterpret_cast<LONG_PTR>(h));
}

void step(HWND w)
{
    GmLock<AoocState> s(aoocState(w));
    if (s) s->current = aoocNextEntry(s->current, s->count);
}

// Draws entry n of the library fitted into the client area; false when its
// record cannot be read (nothing is drawn then).
bool drawEntry(HWND w, HDC dc, const AoocState& s, int32_t n)
{
    char name[64] = "";
    int status = 0;
    GmHandle record = olbCursorNthQuiet(s.directory, n, name, &status);
    GmHandle tree = record ? obUnpackTree(record) : nullptr;
    gmFree(record);
    if (!tree) return false;
    RECT c;
    GetClientRect(w, &c);
    dcPushMapping();
    dcSetZoomOnDC(dc, 100);
    obDrawInRect(dc, tree, &c, 1);
    dcPopMapping();
    obFreeTree(tree);
    return true;
}

// With 3 entries and current at 2, entry 2 is drawn, the property gets 3 and current wraps to 0.
// An unreadable entry stores 0 and is still stepped over. Any repaint steps, not just one from the
// timer. The halted flag is copied out so that step can take its own lock after this one ends.
void onAoocPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    int32_t drawn = -1;
    bool halted = true;
    {
        GmLock<AoocState> s(aoocState(w));
        if (s) {
            halted = s->halted != 0;
            if (drawEntry(w, dc, *s.get(), s->current)) drawn = s->current;
        }
    }
    SetPropA(w, kLastDrawnProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(drawn + 1)));
    EndPaint(w, &ps);
    if (!halted) step(w);
}

// WM_PRINTCLIENT: the face colour and the entry the control shows now,
// without stepping.
void onAoocPrintClient(HWND w, HDC dc)
{
    RECT c;
    GetClientRect(w, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
    // While running, current has moved on since the last paint, so the entry on screen is taken
    // from the property.
    const int32_t shown = aoocLastDrawn(w);
    GmLock<AoocState> s(aoocState(w));
    if (s && shown >= 0) drawEntry(w, dc, *s.get(), shown);
}

void notifyClicked(HWND w)
{
    SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED), reinterpret_cast<LPARAM>(w));
}

LRESULT CALLBACK aoocProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: onAoocCreate(w); return 0;
    case WM_TIMER:
        if (wp == reinterpret_cast<UINT_PTR>(w)) InvalidateRect(w, nullptr, FALSE);
        return 0;
    case WM_PAINT: onAoocPaint(w); return 0;
    case WM_PRINTCLIENT: onAoocPrintClient(w, reinterpret_cast<HDC>(wp)); return 0;
    case WM_LBUTTONUP: notifyClicked(w); return 0;
    case WM_KEYUP:
        if (wp == VK_SPACE && GetFocus() == w) notifyClicked(w);
        return 0;
    case WM_COMMAND: return 0;
    case WM_DESTROY: freeState(w); return 0;
    // Properties have to be removed before the window is gone, and this is the last message it
    // gets.
    case WM_NCDESTROY: RemovePropA(w, kLastDrawnProp); break;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

INT_PTR CALLBACK testProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg != WM_COMMAND) return FALSE;
    HWND c = GetDlgItem(dlg, kAoocTestControl);
    switch (LOWORD(wp)) {
    case kAoocTestHalt: aoocHalt(c); return TRUE;
    case kAoocTestReset: aoocReset(c); return TRUE;
    case kAoocTestContinue: aoocContinue(c); return TRUE;
    case kAoocTestRestart: aoocRestart(c); return TRUE;
    case IDOK:
    case IDCANCEL: EndDialog(dlg, LOWORD(wp)); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

// "a.olb::250" gives "a.olb" and 250. Without digits after the marker atoi gives 0, and SetTimer
// raises so short a time to its own minimum.
void aoocParseText(const char* text, std::string* library, int32_t* interval)
{
    const std::string t = text ? text : "";
    const size_t at = t.find("::");
    if (library) *library = at == std::string::npos ? t : t.substr(0, at);
    if (interval) *interval = at == std::string::npos ? kAoocDefaultInterval : atoi(t.c_str() + at + 2);
}

// Any slash or colon means the caller chose the place, and the name is returned unchanged, so a
// relative folder still depends on the current directory.
std::string aoocResolvePath(const std::string& name)
{
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return name;
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir = exe;
    const size_t slash = dir.find_last_of("\\/");
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    return dir + name;
}

int32_t aoocNextEntry(int32_t current, int32_t count) { return current + 1 >= count ? 0 : current + 1; }

bool aoocRegister(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(inst, kAoocClass, &wc)) return true;
    wc.lpfnWndProc = aoocProc;
    wc.cbWndExtra = 8;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kAoocClass;
    return RegisterClassA(&wc) != 0;
}

// The timer goes on repainting. A paint while running has already moved current on, so the next
// repaint shows one more entry and then stays there.
void aoocHalt(HWND c)
{
    GmLock<AoocState> s(aoocState(c));
    if (s) s->halted = 1;
}

// Steps at once, so the next repaint shows the entry after the halted one. The inner block ends
// the lock before step takes its own.
void aoocContinue(HWND c)
{
    {
        GmLock<AoocState> s(aoocState(c));
        if (!s) return;
        s->halted = 0;
    }
    step(c);
}

void aoocReset(HWND c)
{
    {
        GmLock<AoocState> s(aoocState(c));
        if (!s) return;
        s->halted = 1;
        s->current = 0;
    }
    InvalidateRect(c, nullptr, TRUE);
}

// Sets current to 0 without a step or a repaint of its own: entry 0 appears at the next timer
// tick, whereas aoocReset invalidates at once.
void aoocRestart(HWND c)
{
    GmLock<AoocState> s(aoocState(c));
    if (!s) return;
    s->halted = 0;
    s->current = 0;
}

AoocState* aoocLock(HWND c)
{
    GmHandle h = aoocState(c);
    return h ? static_cast<AoocState*>(gmLock(h)) : nullptr;
}

void aoocUnlock(HWND c) { gmUnlock(aoocState(c)); }

int32_t aoocLastDrawn(HWND c)
{
    return static_cast<int32_t>(reinterpret_cast<INT_PTR>(GetPropA(c, kLastDrawnProp))) - 1;
}

// The class must be registered before the dialog is made, or its control cannot be created.
int aoocTestDialog(HWND owner)
{
    aoocRegister(GetModuleHandleA(nullptr));
    return static_cast<int>(DialogBoxParamA(GetModuleHandleA(nullptr), "aooctest", owner, testProc, 0));
}
