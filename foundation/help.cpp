// Help by keyword and by the Help menu commands, through HTML Help or the
// local help pages.
#include "foundation/msg.h"
#include <cstring>
#include <string>
#include "foundation/helppage.h"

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

bool isCompiledHelp(const char* file)
{
    const size_t n = strlen(file);
    return n >= 4 && _stricmp(file + n - 4, ".chm") == 0;
}

// A compiled help file goes to HTML Help; any other help file is the index
// page of local pages (foundation/helppage.h): the topic is that page, a
// keyword its own page (the first of a list parted by ';').
HWND realViewer(HWND caller, const char* file, unsigned command, uintptr_t data)
{
    if (!file) return nullptr;
    if (isCompiledHelp(file)) {
        HtmlHelpProc proc = loadHtmlHelp();
        return proc ? proc(caller, file, command, data) : nullptr;
    }
    char page[MAX_PATH] = "";
    if (command == kHelpDisplayTopic) {
        if (strlen(file) >= sizeof page) return nullptr;
        strcpy(page, file);
    } else if (command == kHelpKeywordLookup && data) {
        const HelpKeywordLink* link = reinterpret_cast<const HelpKeywordLink*>(data);
        std::string keyword = link->keywords ? link->keywords : "";
        keyword = keyword.substr(0, keyword.find(';'));
        if (!hlpPageFor(file, keyword.c_str(), link->indexOnFail != 0, page)) return nullptr;
    } else {
        return nullptr;
    }
    hlpOpenPage(caller, page);
    return nullptr;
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
    case 808: hlpShowKeyword(owner, "Using Help"); break;
    default: break;
    }
}
