// The classic colour palette (class "qz_color2"): a gripper and one row of
// four buttons (foreground, frame, background, colour management); the
// palette itself is reached through the colour popup and the Palette Manager.
#include "workspace/clrwnd.h"
#include "workspace/bl.h"
#include "workspace/wsshared.h"
#include "foundation/msg.h"
#include <initializer_list>

// Runs the compact palette window: a drawn gripper on the left and a child button row filling the
// rest. Button commands arrive in classicOnCommand, which opens the colour popup or the Palette
// Manager and posts anything it does not handle to the parent. The handles g_classic and g_tools
// are shared by the whole file, so one such window is tracked at a time. clrCreateClassic sets
// them, and they are cleared again when the windows go away.
const char kClrClassicClass[] = "qz_color2";

namespace {
HWND g_classic = nullptr;
HWND g_tools = nullptr;

const ToolEntry kClassicTools[] = {
    blItemBuild(30, 0, kBlCommand, 1, "cr_fore", "Text / Foreground", 0),
    blItemBuild(32, 0, kBlCommand, 1, "cr_frame", "Frame / Line", 0),
    blItemBuild(31, 0, kBlCommand, 1, "cr_back", "Background / Fill", 0),
    blItemBuild(34, 0, kBlCommand, 1, "cr_mngr", "Color Management", 0),
};
const int kClassicToolCount = 4;
const int kGripWidth = 12;

// The client area without the gripper: a window 112 wide leaves 100 for the buttons.
RECT toolsRect(HWND w)
{
    RECT c;
    GetClientRect(w, &c);
    c.left += kGripWidth;
    return c;
}

void classicOnPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(w, &c);
    // With a client area starting at 0, the inset puts the two grooves at x = 2 and x = 9. Each is
    // a dark line with a white one to its right, so the last one, at 10, stays inside the 12
    // pixels of the gripper.
    InflateRect(&c, -2, -5);
    HPEN dark = CreatePen(PS_SOLID, 1, 0x408080);
    HGDIOBJ old = SelectObject(dc, dark);
    for (int x : {static_cast<int>(c.left), static_cast<int>(c.left + 7)}) {
        // The white pen is still selected from the pass before, so the dark one has to be chosen
        // again each time.
        SelectObject(dc, dark);
        MoveToEx(dc, x, c.top, nullptr);
        LineTo(dc, x, c.bottom);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        MoveToEx(dc, x + 1, c.top + 1, nullptr);
        LineTo(dc, x + 1, c.bottom);
    }
    SelectObject(dc, old);
    DeleteObject(dark);
    EndPaint(w, &ps);
}

// Buttons 30, 31 and 32 drop the colour popup below themselves.
void classicOnColourButton(HWND w, int command)
{
    RECT r;
    if (!g_tools || !blGetItemRect(g_tools, static_cast<int16_t>(command), &r)) return;
    POINT at = {r.left, r.bottom};
    ClientToScreen(w, &at);
    int16_t kind = command == 30 ? kClrSwatchFore : command == 31 ? kClrSwatchBack : kClrSwatchFrame;
    COLORREF c = kind == kClrSwatchFore ? clrGetFgColor() : kind == kClrSwatchBack ? clrGetBkColor() : clrGetFrameColor();
    // The popup writes its choice into c and gives 0 when nothing was chosen. The window may be
    // gone by then, so it is tested before the colour is stored.
    if (!clrPopupColor(w, &c, at) || !IsWindow(w)) return;
    if (kind == kClrSwatchFore) clrSetFgColor(c);
    else if (kind == kClrSwatchBack) clrSetBkColor(c);
    else clrSetFrameColor(c);
    // The parent gets an id 8 below the button's: 30 is posted as 22, 31 as 23 and 32 as 24, with
    // the colour in lParam.
    postToParent(w, command - 8, static_cast<LPARAM>(c));
}

void classicOnCommand(HWND w, WPARAM wp, LPARAM lp)
{
    int id = LOWORD(wp);
    switch (id) {
    case 30:
    case 31:
    case 32: classicOnColourButton(w, id); return;
    case 34:
    case kClrCmdEdit: clrPaletteManager(GetParent(w)); return;
    case kClrCmdHelp: hlpShowKeyword(w, "Color Palette"); return;
    case kBlCmdDestroying:
    case kBlCmdDestroyed:
        // Forgets the button row as soon as it reports its end, so that later layout or colour
        // calls do not use a dead handle. The first notice clears it whatever lParam holds, the
        // second only if lParam names this row.
        if (reinterpret_cast<HWND>(lp) == g_tools || id == kBlCmdDestroying) g_tools = nullptr;
        return;
    default: postToParent(w, id, lp); return;
    }
}

void classicOnRButton(HWND w, LPARAM lp)
{
    POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    ClientToScreen(w, &p);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, MF_STRING, kClrCmdSwitch, "&Classic Style");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, kClrCmdHelp, "&Help...");
    int cmd = clrRunMenu(menu, w, p);
    DestroyMenu(menu);
    if (!IsWindow(w) || cmd <= 0) return;
    if (cmd == kClrCmdHelp) hlpShowKeyword(w, "Color Palette");
    else postToParent(w, cmd, 0);
}

// As in the bar window, creation and destruction are handled before the test for state, because
// the block does not exist outside that span.
LRESULT CALLBACK classicWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(gmReAlloc(nullptr, sizeof(ClrBarState))));
        return 0;
    case WM_DESTROY:
        clrWndFreeState(w);
        // Only the tracked window clears the globals; the end of another window of this class
        // leaves them alone.
        if (w == g_classic) {
            g_classic = nullptr;
            g_tools = nullptr;
        }
        return 0;
    default: break;
    }
    if (!clrStateOf(w)) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: classicOnPaint(w); return 0;
    case WM_SIZE: clrClassicLayout(w); return 0;
    case WM_COMMAND: classicOnCommand(w, wp, lp); return 0;
    case WM_RBUTTONDOWN: classicOnRButton(w, lp); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
}  // namespace

ATOM clrRegisterClassic(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = classicWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClrClassicClass;
    ATOM a = RegisterClassA(&wc);
    return a ? a : static_cast<ATOM>(GetClassInfoA(inst, kClrClassicClass, &wc));
}

// Also called for WM_SIZE messages sent during creation, when the globals are not yet set; those
// are ignored, and clrCreateClassic gives the row its first rectangle itself.
void clrClassicLayout(HWND w)
{
    if (w != g_classic || !g_tools) return;
    RECT r = toolsRect(w);
    MoveWindow(g_tools, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

HWND clrCreateClassic(HWND parent, const RECT* rect, GmHandle colours, int16_t n, COLORREF foreground,
                      COLORREF background, COLORREF frame, int16_t idPalette, int16_t idColour)
{
    HWND w = clrCreateStateWnd(kClrClassicClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, parent,
                               rect);
    if (!w) return nullptr;
    // Set before the rest of the setup so that clrIsClassicWnd already recognises the window in
    // the calls that follow.
    g_classic = w;
    clrWndInitState(w, colours, n, foreground, background, frame, idPalette, idColour);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(parent, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null when the parent uses the system font, so the stock dialog font stands
    // in.
    if (!font) font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    RECT r = toolsRect(w);
    g_tools = blCreate(w, font, 25, &r, kBlStyleFlat | kBlStyleHorz, kClassicTools, kClassicToolCount, 22, 22, true);
    // These calls come after g_tools is set, because clrClassicShowColor can reach the buttons
    // only through that handle.
    clrSetFgColor(foreground);
    clrSetBkColor(background);
    clrSetFrameColor(frame);
    return w;
}

HWND clrGetClassicWnd() { return g_classic && IsWindow(g_classic) ? g_classic : nullptr; }
// Tests w first: with no classic window, clrGetClassicWnd gives null, and a null w would otherwise
// count as a match.
bool clrIsClassicWnd(HWND w) { return w && w == clrGetClassicWnd(); }
HWND clrGetClassicTools() { return clrGetClassicWnd() ? g_tools : nullptr; }
int clrGetClassicToolCount() { return kClassicToolCount; }

void clrClassicShowColor(int16_t command, COLORREF c)
{
    if (HWND tools = clrGetClassicTools()) blSetItemColor(tools, command, c);
}
