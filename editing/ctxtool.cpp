// The popups of the tool buttons, opened by frame commands at the screen
// point the button sends.
#include "editing/ctxmenu.h"
#include "foundation/mnu.h"
#include "foundation/wnd.h"
#include "workspace/docframe.h"
#include "workspace/doc.h"

namespace {
// Opens the popup that belongs to a tool button's command. ctxToolPopup settles the screen point
// and the active view, then passes the id to a helper that builds a menu from a table, loads the
// utility menu or borrows a popup from the frame's menu. The helpers answer 1 once a popup was
// shown, whether or not an item was picked.
enum { kUtilScale = 0, kUtilFill = 1, kUtilLayer = 2, kUtilScroll = 3 };
enum { kCtxToolPageFirst = 601, kNewPageFirst = 612 };

// The item counts of these three tables are written out in ctxToolPopup (2, 5 and 4) and must
// change with them.
const MenuItemDef kRotateItems[] = {{213, "Use &Mouse"}, {214, "Use &Dialog..."}};
const MenuItemDef kDisplayItems[] = {
    {416, "&Shadow"}, {417, "&Transparent"}, {419, "&Lock"}, {740, "&Hide"}, {418, "&No Print"}};
const MenuItemDef kFieldItems[] = {
    {319, "Entry Field"}, {1391, "Equation Field"}, {1392, "List Field"}, {1902, "Help..."}};

struct BitmapRow {
    int16_t tool;
    MenuBitmapDef items[3];
};
const BitmapRow kBitmapRows[] = {
    {333, {{1362, "arrowr", nullptr}, {1363, "arrowr1", nullptr}, {1364, "arrowr2", nullptr}}},
    {334, {{1367, "arrowd", nullptr}, {1368, "arrowd1", nullptr}, {1369, "arrowd2", nullptr}}},
    {339, {{1372, "crossh", nullptr}, {1373, "crossh1", nullptr}, {1374, "crossh2", nullptr}}},
    {1377, {{1378, "triang0", nullptr}, {1379, "triang1", nullptr}, {338, "triangr", nullptr}}},
    {307, {{1380, "rrect", nullptr}, {1381, "rrect1", nullptr}, {1382, "rrect2", nullptr}}},
};

void ctxToolTrack(HMENU popup, HWND owner, POINT at)
{
    mnuTrackPopup(popup, owner, at, TPM_LEFTALIGN | TPM_LEFTBUTTON);
}

int tableItems(HWND frame, POINT at, const MenuItemDef* table, int16_t count)
{
    HMENU popup = mnuCreatePopup(table, count);
    if (!popup) return 0;
    ctxToolTrack(popup, frame, at);
    DestroyMenu(popup);
    return 1;
}

int bitmapItems(HWND frame, POINT at, const BitmapRow& row)
{
    // The table is const, so creating and freeing the bitmaps work on a local copy.
    MenuBitmapDef items[3];
    for (int i = 0; i < 3; ++i) items[i] = row.items[i];
    HMENU popup = mnuCreateBitmapPopup(frame, items, 3);
    if (!popup) return 0;
    ctxToolTrack(popup, frame, at);
    DestroyMenu(popup);
    // Destroying a menu doesn't free its item bitmaps, so they go separately, after the menu that
    // shows them.
    mnuFreeBitmaps(items, 3);
    return 1;
}

int utilPopup(HWND frame, HWND view, POINT at, int position)
{
    HMENU menu = ctxUtilMenu();
    HMENU popup = menu ? GetSubMenu(menu, position) : nullptr;
    if (popup) {
        // The menu is freshly loaded each time, so its enabling and check must be set before every
        // tracking.
        if (position == kUtilFill) ctxFillPopupInit(view, popup);
        ctxToolTrack(popup, frame, at);
    }
    if (menu) DestroyMenu(menu);
    // popup is only compared with null here; its menu is already destroyed.
    return popup ? 1 : 0;
}

int newPagePopup(HWND frame, POINT at)
{
    // Two steps: the Page popup holding command 601, then within it the one holding 612. Both
    // belong to the frame's menu and are not destroyed.
    HMENU page = mnuFindSubMenu(frame ? GetMenu(frame) : nullptr, kCtxToolPageFirst);
    HMENU popup = mnuFindSubMenu(page, kNewPageFirst);
    if (!popup) return 0;
    ctxToolTrack(popup, frame, at);
    return 1;
}
}  // namespace

int ctxToolPopup(HWND frame, int id, LPARAM lp)
{
    POINT at;
    // A zero lp means no point was sent, so the cursor's position is used.
    if (lp) ptFromLParam(lp, &at);
    else GetCursorPos(&at);
    // New page and scroll come before the view check, so they also open with no active view or a
    // minimized one.
    if (id == 1200) return newPagePopup(frame, at);
    if (id == 1225) return utilPopup(frame, mwGetActiveWs(), at, kUtilScroll);
    HWND view = mwGetActiveWs();
    if (!view || wsIsDocIconic(view)) return 0;
    switch (id) {
    case 191: return utilPopup(frame, view, at, kUtilScale);
    case 450: return utilPopup(frame, view, at, kUtilLayer);
    case 530: return utilPopup(frame, view, at, kUtilFill);
    case 599:
        ctxPagePopup(view, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)), false);
        return 1;
    case 217: return tableItems(frame, at, kRotateItems, 2);
    case 744: return tableItems(frame, at, kDisplayItems, 5);
    case 1390: return tableItems(frame, at, kFieldItems, 4);
    default: break;
    }
    // For example, id 339 finds the third row and shows its crossh bitmaps; an id in no row
    // answers 0.
    for (const BitmapRow& row : kBitmapRows)
        if (row.tool == id) return bitmapItems(frame, at, row);
    return 0;
}
