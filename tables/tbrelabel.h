// Item texts of the table menus that change with the selection, in the menu
// language (the setting "MenuLanguage_id"; 2 is Traditional Chinese).
#pragma once
#include <windows.h>

enum { kTbCmdJoin = 671, kTbCmdDelete = 205 };

// The text of the Join item (UTF-8): "&Unjoin" for a selection that is
// exactly one joined range, else "&Join".
const char* tbJoinLabel(bool joined, int language);
// Relabels item 671 of the menu by the menu language, keeping its grey and
// check state; nothing when the menu has no such item.
void tbRelabelJoin(HMENU menu, bool joined);
// Relabels item 205 "&Delete..." (with dots) or "&Delete" by the menu
// language, keeping its grey and check state.
void tbRelabelDelete(HMENU menu, bool withDots);
