// The folder chooser.
#include <windows.h>
#include <shlobj.h>
#include <cstring>
#include "foundation/appenv.h"

namespace {
// The data argument is the lParam of the BROWSEINFO, here the initial folder's text, so that text
// must stay valid until the browser closes.
int CALLBACK onBrowse(HWND w, UINT msg, LPARAM, LPARAM data)
{
    // The selection can only be made once the dialog exists; TRUE says that the data is a path
    // text and not an item list.
    if (msg == BFFM_INITIALIZED && data) SendMessageA(w, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

// The root folder as an item list of the desktop; null when it cannot be parsed.
LPITEMIDLIST rootItem(const char* root)
{
    // A null item makes the shell browse from the desktop, so a root that is empty or cannot be
    // parsed widens the choice instead of failing.
    if (!root || !root[0]) return nullptr;
    WCHAR wide[MAX_PATH];
    // The path is an ANSI text: converted with the ANSI code page.
    if (!MultiByteToWideChar(CP_ACP, 0, root, -1, wide, MAX_PATH)) return nullptr;
    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
    LPITEMIDLIST item = nullptr;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &item, nullptr))) item = nullptr;
    desktop->Release();
    return item;
}
FdlgFolderRunFn g_folderRunner = nullptr;
}  // namespace

FdlgFolderRunFn fdlgSetFolderRunner(FdlgFolderRunFn run)
{
    FdlgFolderRunFn old = g_folderRunner;
    g_folderRunner = run;
    return old;
}

bool fdlgChooseFolder(HWND owner, const char* root, const char* initial, char* out)
{
    if (g_folderRunner) return g_folderRunner(owner, root, initial, out);
    BROWSEINFOA bi = {};
    char display[MAX_PATH] = "";
    bi.hwndOwner = owner;
    bi.pidlRoot = rootItem(root);
    bi.pszDisplayName = display;
    bi.lpszTitle = "Choose a folder.";
    bi.lpfn = onBrowse;
    bi.lParam = reinterpret_cast<LPARAM>(initial);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
    bool ok = false;
    if (chosen) {
        // This fails for an item without a file system path, so such a choice counts as none.
        ok = SHGetPathFromIDListA(chosen, out) != FALSE;
        // The shell hands over ownership of the item list, as it does for the root item below.
        CoTaskMemFree(chosen);
    }
    if (bi.pidlRoot) CoTaskMemFree(const_cast<LPITEMIDLIST>(bi.pidlRoot));
    return ok;
}

bool flBrowseFolder(HWND owner, const char* initial, char* out)
{
    return fdlgChooseFolder(owner, nullptr, initial, out);
}
