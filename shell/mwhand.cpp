// Frame class and the hand-over between two starts of a program.
#include "shell/mwhand.h"
#include <cstring>
#include "foundation/app.h"
#include "foundation/gm.h"
#include "foundation/wnd.h"

namespace {
// A global atom holds at most 255 characters.
const size_t kAtomMax = 255;
}  // namespace

ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className, const char* menuName, WNDPROC proc)
{
    // The menu name may be null, but a missing class name or window procedure ends here with 0,
    // before anything is registered.
    if (!className || !proc) return 0;
    char small[96];
    // The suffix and its terminator take three bytes, so a class name of up to 93 characters fits
    // the 96-byte buffer; a longer one answers 0 before anything is copied.
    if (strlen(className) + 3 > sizeof small) return 0;
    strcpy(small, className);
    strcat(small, "_S");
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = 20;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(inst, className);
    wc.hIconSm = static_cast<HICON>(LoadImageA(inst, small, IMAGE_ICON, 16, 16, 0));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Windows reads a small number in this field as a system colour index plus one, hence the + 1.
    wc.hbrBackground = reinterpret_cast<HBRUSH>((appIsRuntime() ? COLOR_BTNFACE : COLOR_WINDOW) + 1);
    wc.lpszMenuName = menuName && menuName[0] ? menuName : className;
    wc.lpszClassName = className;
    return RegisterClassExA(&wc);
}

HWND mwFindRunning(const char* className)
{
    HWND w = className ? FindWindowA(className, nullptr) : nullptr;
    if (!w) return nullptr;
    if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
    wndActivateApp(w);
    return w;
}

int mwSendOpenAtom(HWND frame, ATOM atom)
{
    if (!frame || !atom) return 0;
    // The receiver's answer is dropped: the result 1 says that the message was sent, not that a
    // file was opened.
    SendMessageA(frame, WM_COMMAND, kMwCmdOpenAtom, atom);
    return 1;
}

int mwSendOpenFile(HWND frame, const char* path)
{
    if (!frame || !path || !path[0]) return 0;
    // Windows does not marshal a pointer carried by WM_COMMAND, so the frame must belong to the
    // calling process.
    SendMessageA(frame, WM_COMMAND, kMwCmdOpenPath, reinterpret_cast<LPARAM>(path));
    return 1;
}

int mwPostOpenFile(HWND frame, const char* path)
{
    if (!frame || !path || !path[0]) return 0;
    GmHandle block = gmFromStr(path);
    if (!block) return 0;
    // A posted message is read after this function has returned, so the path travels in a block of
    // its own. If the post fails nobody will receive the block, and it is freed here.
    if (!PostMessageA(frame, WM_COMMAND, kMwCmdOpenBlock, reinterpret_cast<LPARAM>(block))) {
        gmFree(block);
        return 0;
    }
    return 1;
}

int mwHandOver(HWND frame, const char* commandLine)
{
    if (!frame || !commandLine || !commandLine[0]) return 0;
    const size_t n = strlen(commandLine);
    if (n > kAtomMax) {
        // The length includes the terminator: a line of 300 characters sends 301 bytes.
        COPYDATASTRUCT cds = {kMwCopyOpen, static_cast<DWORD>(n + 1), const_cast<char*>(commandLine)};
        SendMessageA(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        return 1;
    }
    ATOM atom = GlobalAddAtomA(commandLine);
    if (!atom) return 0;
    if (mwSendOpenAtom(frame, atom)) return 1;
    GlobalDeleteAtom(atom);
    return 0;
}

bool mwReadCopyData(const COPYDATASTRUCT* cds, char* out, size_t size)
{
    if (!out || size == 0) return false;
    out[0] = 0;
    if (!cds || cds->dwData != kMwCopyOpen || !cds->lpData || cds->cbData == 0) return false;
    const char* text = static_cast<const char*>(cds->lpData);
    // The sender's text may lack a terminator, so the search for one stops at cbData. A text that
    // would need cutting is refused, and out then stays the empty string set above.
    const size_t n = strnlen(text, cds->cbData);
    if (n >= size) return false;
    memcpy(out, text, n);
    out[n] = 0;
    return true;
}
