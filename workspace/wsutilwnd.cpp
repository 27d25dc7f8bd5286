// The page view's drag-zoom window class.
#include "workspace/wsutilwnd.h"

// Registers the window class with the procedure the caller supplies; without one it registers
// nothing, and a class that already exists counts as success.
const char kWsUtilClass[] = "qz_util";

bool wsRegisterUtilClass(HINSTANCE inst, WNDPROC proc)
{
    if (!proc) return false;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = kWsUtilExtra;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kWsUtilClass;
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
