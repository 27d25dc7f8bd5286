// Help by keyword and by the Help menu commands, through HTML Help.
#include "foundation/msg.h"

namespace {
GmHandle g_file = nullptr;
bool g_html = false;

typedef HWND(WINAPI* HtmlHelpProc)(HWND, LPCSTR, UINT, DWORD_PTR);

// The viewer lives in hhctrl.ocx; it is found through its registered class
// and loaded on first use, falling back to the system folder.
HtmlHelpProc loadHtmlHelp()
{
    static HtmlHelpProc proc = nullptr;
    static bool tried = false;
    if (tried) return proc;
    tried = true;
    char path[MAX_PATH] = "";
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT,
                      "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD size = sizeof path, type = 0;
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(path), &size) !=
                ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            path[0] = 0;
        path[sizeof path - 1] = 0;
        RegCloseKey(key);
    }
    if (!path[0]) {
        UINT n = GetSystemDirectoryA(path, MAX_PATH - 12);
        if (n == 0 || n >= MAX_PATH - 12) return nullptr;
        lstrcatA(path, "\\hhctrl.ocx");
    }
    HMODULE lib = LoadLibraryA(path);
    if (lib) proc = reinterpret_cast<HtmlHelpProc>(GetProcAddress(lib, "HtmlHelpA"));
    return proc;
}

HWND realViewer(HWND caller, const char* file, unsigned command, uintptr_t data)
{
    HtmlHelpProc proc = loadHtmlHelp();
    return proc ? proc(caller, file, command, data) : nullptr;
}

HelpViewerFn g_viewer = realViewer;
}  // namespace

HelpViewerFn hlpSetViewer(HelpViewerFn viewer)
{
    HelpViewerFn old = g_viewer;
    g_viewer = viewer ? viewer : realViewer;
    return old;
}

void hlpUseHtmlHelp() { g_html = true; }

void hlpSetFile(const char* path)
{
    gmFree(g_file);
    g_file = gmFromStr(path);
}

void hlpFreeFile()
{
    gmFree(g_file);
    g_file = nullptr;
}

const char* hlpFile()
{
    // The block never moves (stable handles), and the module keeps it
    // unlocked between calls; the pointer is valid until the next set/free.
    if (!g_file) return nullptr;
    const char* p = static_cast<const char*>(gmLock(g_file));
    gmUnlock(g_file);
    return p;
}

void hlpShowKeyword(HWND owner, const char* keyword)
{
    const char* file = hlpFile();
    if (!file || !g_html) return;
    HelpKeywordLink link = {};
    link.size = sizeof link;
    link.keywords = keyword;
    link.indexOnFail = 1;
    g_viewer(owner, file, kHelpKeywordLookup, reinterpret_cast<uintptr_t>(&link));
}

void hlpCommand(HWND owner, int commandId)
{
    const char* file = hlpFile();
    if (!file || !g_html) return;
    switch (commandId) {
    case 800: g_viewer(owner, file, kHelpDisplayTopic, 0); break;
    case 802: hlpShowKeyword(owner, "How to"); break;
    case 804: hlpShowKeyword(owner, "Glossary"); break;
    case 807: hlpShowKeyword(owner, "Menu"); break;
    default: break;
    }
}
