// Thin version: the frame's class registration and the single-instance
// hand-over senders, until the design frame's own land.
#include "designer/mwhandthin.h"
#include <cstring>
#include "foundation/gm.h"
#include "foundation/wnd.h"
#include "designer/app.h"

// Registers the frame's window class and passes files to a running frame as WM_COMMAND messages.
// The sending functions wait until the frame has handled the command, while mwPostOpenFile returns
// at once and therefore gives the frame its own copy of the path.
ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className, const char* menuName, WNDPROC proc)
{
    char small[64];
    // Three bytes stay free for "_S" and the terminator: at most 61 characters are copied, and a
    // longer class name is cut so that strcat still fits.
    strncpy(small, className, sizeof small - 3);
    small[sizeof small - 3] = 0;
    strcat(small, "_S");
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = 20;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, className);
    wc.hIconSm = static_cast<HICON>(LoadImageA(inst, small, IMAGE_ICON, 16, 16, 0));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>((appIsRuntime() ? COLOR_BTNFACE : COLOR_WINDOW) + 1);
    wc.lpszMenuName = menuName && menuName[0] ? menuName : className;
    wc.lpszClassName = className;
    return RegisterClassExA(&wc);
}

HWND mwFindRunning(const char* className)
{
    HWND w = FindWindowA(className, nullptr);
    if (w) wndActivateApp(w);
    return w;
}

int mwSendOpenAtom(HWND frame, ATOM atom)
{
    if (!frame || !atom) return 0;
    SendMessageA(frame, WM_COMMAND, 790, static_cast<LPARAM>(atom));
    return 1;
}

int mwSendOpenFile(HWND frame, const char* path)
{
    if (!frame || !path || !path[0]) return 0;
    SendMessageA(frame, WM_COMMAND, 136, reinterpret_cast<LPARAM>(path));
    return 1;
}

void mwPostOpenFile(HWND frame, const char* path)
{
    if (!frame || !path || !path[0]) return;
    GmHandle h = gmFromStr(path);
    // A posted block belongs to the receiver; if posting fails nobody will get it, so it is freed
    // here.
    if (h && !PostMessageA(frame, WM_COMMAND, 111, reinterpret_cast<LPARAM>(h))) gmFree(h);
}
