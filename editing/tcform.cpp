// Typed commands on the whole form: "exportall" (every page as a picture
// in a folder the author picks), "stripallcmnds" (the runtime commands
// removed after a confirmation) and "debug00" (the view's scroll ranges).
// Each runs whether an object is selected or not.
#include "editing/tccmds.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "editing/edexport.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "graphics/xptpath.h"
#include "workspace/cmdfilews.h"
#include "workspace/dbar.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"

namespace {
const char kPicturePattern[] = "p*.bmp";

// The user's temporary folder, where the folder choice starts.
std::string tempFolder()
{
    char path[MAX_PATH + 1] = "";
    const DWORD n = GetTempPathA(sizeof path, path);
    if (!n || n > MAX_PATH) return std::string();
    return path;
}

// True when the folder holds files named like the pictures written.
bool holdsPictures(const char* folder)
{
    char pattern[kFlPathMax];
    if (strlen(folder) + sizeof kPicturePattern + 1 >= sizeof pattern) return false;
    flJoinPath(pattern, folder, kPicturePattern);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool file = false;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) file = true;
    } while (!file && FindNextFileA(h, &fd));
    FindClose(h);
    return file;
}
}  // namespace

int tcExportAll(HWND ws, GmHandle sel, const char* args)
{
    const std::string start = tempFolder();
    char folder[kFlPathMax] = "";
    if (!fdlgChooseFolder(ws, nullptr, start.c_str(), folder) || !folder[0]) return 0;
    if (holdsPictures(folder)) {
        char text[kFlPathMax + 160];
        snprintf(text, sizeof text,
                 "The folder %s already holds pictures named p*.bmp.  Do you want to replace them?", folder);
        if (msgMessage(ws, text, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    }
    // The writer makes a missing folder (and the folders above it) first.
    const int written = xptSavePages(ws, nullptr, 0, folder, kXptNameP | kXptNameIndex1, "bmp", kXptBmp, true);
    return written > 0 ? 1 : 0;
}

int tcStripAllCommands(HWND ws, GmHandle sel, const char* args)
{
    // The question, the removal and its notice are the command file
    // module's; a No is no failure.
    if (!wsGetCurPage(ws)) return 0;
    cmdStripAll(ws);
    return 1;
}

int tcDebugScroll(HWND ws, GmHandle sel, const char* args)
{
    int32_t lo = 0, hi = 0;
    wsGetVRange(ws, &lo, &hi);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    HWND bar = wsGetRightBar(ws);
    HWND scroll = bar ? GetDlgItem(bar, kRtoolScroll) : nullptr;
    if (!scroll || !GetScrollInfo(scroll, SB_CTL, &si)) si = SCROLLINFO{};
    char text[256];
    snprintf(text, sizeof text,
             "ScrollRange %d, %d\r\nScroll Info: min, max = %d, %d\r\nScroll Info: nPos = %d\r\n"
             "Scroll Info: nPage = %d\r\n",
             static_cast<int>(lo), static_cast<int>(hi), si.nMin, si.nMax, si.nPos, static_cast<int>(si.nPage));
    msgMessage(ws, text, MB_OK);
    return 1;
}
