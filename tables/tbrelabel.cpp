// Item texts of the table menus that change with the selection.
#include "tables/tbrelabel.h"
#include "foundation/cfg.h"

namespace {
// Sets the texts of the Join and Delete menu items, reading the menu language setting on each
// call. The chosen UTF-8 text goes to one helper that converts it and replaces the item's text in
// place.
const int kLangTaiwan = 2;

void relabel(HMENU menu, UINT id, const char* utf8)
{
    wchar_t text[64];
    if (!menu || !MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, 64)) return;
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1)) return;
    // ModifyMenuW sets the item's state along with its text, so the grey, disabled and check bits
    // read before are passed back in.
    ModifyMenuW(menu, id, MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), id, text);
}
}  // namespace

const char* tbJoinLabel(bool joined, int language)
{
    if (language == kLangTaiwan) return joined ? "\xE5\x88\x86\xE9\x96\x8B" : "\xE9\x80\xA3\xE7\xB5\x90";
    return joined ? "&Unjoin" : "&Join";
}

void tbRelabelJoin(HMENU menu, bool joined)
{
    relabel(menu, kTbCmdJoin, tbJoinLabel(joined, cfgGetInt("MenuLanguage_id")));
}

void tbRelabelDelete(HMENU menu, bool withDots)
{
    const bool zh = cfgGetInt("MenuLanguage_id") == kLangTaiwan;
    const char* text = zh ? (withDots ? "\xE5\x88\xAA\xE9\x99\xA4..." : "\xE5\x88\xAA\xE9\x99\xA4")
                          : (withDots ? "&Delete..." : "&Delete");
    relabel(menu, kTbCmdDelete, text);
}
