// Local help pages: page names, the page of a keyword and opening a page.
#include "foundation/helppage.h"
#include <cstring>
#include <string>
#include "foundation/cfg.h"
#include "foundation/helpwnd.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"

// Turns a keyword into a page file beside the index page and opens it, either in a viewer program
// or in the built-in window. The file must exist for its name to be used; otherwise the caller
// chooses between the index page and failure. Opening reads the setting first, and only when that
// is empty does the page go to the help window.
bool hlpPageName(const char* keyword, char* out, size_t size)
{
    if (!keyword || !out || size == 0) return false;
    std::string name;
    bool dash = false;
    for (const char* p = keyword; *p; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            // The dash waits for the next letter or digit, so runs at either end leave none: " How
            // to?" becomes "how-to.htm".
            if (dash && !name.empty()) name += '-';
            name += c;
            dash = false;
        } else {
            dash = true;
        }
    }
    if (name.empty()) return false;
    name += ".htm";
    // An equal size fails too, since the NUL needs a byte.
    if (name.size() >= size) return false;
    memcpy(out, name.c_str(), name.size() + 1);
    return true;
}

bool hlpPageFor(const char* indexPage, const char* keyword, bool indexOnFail, char* out)
{
    if (!indexPage || !out || !indexPage[0]) return false;
    const size_t n = strlen(indexPage);
    if (n >= MAX_PATH) return false;
    const char* slash = strrchr(indexPage, '\\');
    // Counts the backslash; 0 when the index page has no folder, which leaves the bare name.
    const size_t folder = slash ? static_cast<size_t>(slash - indexPage) + 1 : 0;
    char name[MAX_PATH];
    if (hlpPageName(keyword, name, sizeof name) && folder + strlen(name) < MAX_PATH) {
        memcpy(out, indexPage, folder);
        strcpy(out + folder, name);
        const DWORD attributes = GetFileAttributesA(out);
        // A folder of that name doesn't count as a page. On failure out may still hold the name
        // tried here.
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    }
    if (!indexOnFail) return false;
    memcpy(out, indexPage, n + 1);
    return true;
}

bool hlpViewerCommand(const char* viewer, const char* page, char* out, size_t size)
{
    if (!viewer || !page || !out || size == 0) return false;
    std::string cmd;
    bool placed = false;
    for (const char* p = viewer; *p; ++p) {
        if (p[0] == '%' && p[1] == '1') {
            cmd += page;
            placed = true;
            ++p;
        } else {
            cmd += *p;
        }
    }
    // Only a page added at the end gets quotes; one put in for "%1" takes just those the setting
    // has around it.
    if (!placed) cmd = cmd + " \"" + page + "\"";
    if (cmd.size() >= size) return false;
    memcpy(out, cmd.c_str(), cmd.size() + 1);
    return true;
}

bool hlpOpenPage(HWND owner, const char* page)
{
    if (!page || !page[0]) return false;
    char viewer[kCfgMaxText] = "";
    if (cfgGetStr("HelpViewer", viewer) > 0) {
        char cmd[2 * MAX_PATH + kCfgMaxText];
        if (!hlpViewerCommand(viewer, page, cmd, sizeof cmd)) return false;
        return wndRunProgram(owner, cmd) != 0;
    }
    return hlpShowWindow(owner, page) != nullptr;
}
