// The menu language: commands 1919 ... 1924 load the menu of a language,
// and the choice is kept for the next start.
#include "designer/mwframe.h"
#include <cstring>
#include "foundation/cfg.h"
#include "designer/mwpage.h"

namespace {
char g_className[64] = "qzedit";
}  // namespace

const char* mwMenuNameOf(int commandId, const char* className, int* langId)
{
    int id = 0;
    const char* name = nullptr;
    switch (commandId) {
    case 1919:
    case 1922: id = 1; name = className; break;
    case 1920: id = 2; name = "QZ_TAIWAN"; break;
    case 1921: id = 3; name = "QZ_CHINESE_SIMPLIFIED"; break;
    case 1923: id = 4; name = "QZ_JAPANESE"; break;
    case 1924: id = 5; name = "QZ_KOREAN"; break;
    default: break;
    }
    if (langId) *langId = name ? id : 0;
    return name;
}

int mwSetMenuLanguage(HWND frame, int commandId)
{
    if (!frame) return 0;
    GetClassNameA(frame, g_className, sizeof g_className);
    int id = 0;
    const char* name = mwMenuNameOf(commandId, g_className, &id);
    if (!name) return 0;
    HMENU menu = LoadMenuA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), name);
    if (!menu) return 0;
    HMENU old = GetMenu(frame);
    if (HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr)) {
        // The client carries a maximised document's system menu and buttons
        // and the window list over to the new menu and takes them out of the
        // old one; a plain SetMenu would leave them behind, and destroying
        // the old menu would destroy the document's system menu with it.
        const int n = GetMenuItemCount(menu);
        HMENU windows = n >= 2 ? GetSubMenu(menu, n - 2) : nullptr;
        SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu), reinterpret_cast<LPARAM>(windows));
        if (GetMenu(frame) != menu) {
            DestroyMenu(menu);
            return 0;
        }
    } else if (!SetMenu(frame, menu)) {
        DestroyMenu(menu);
        return 0;
    }
    if (old) DestroyMenu(old);
    DrawMenuBar(frame);
    cfgSetStr("MenuLanguage", name);
    cfgSetInt("MenuLanguage_id", id);
    return 1;
}

int mwGetMenuLanguage(char* out)
{
    char text[kCfgMaxText] = "";
    int n = cfgGetStr("MenuLanguage", text);
    if (out) strcpy(out, text);
    return n;
}

int mwGetMenuLangId() { return cfgGetInt("MenuLanguage_id"); }
