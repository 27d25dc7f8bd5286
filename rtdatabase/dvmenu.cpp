// Enabling the DataView's menus as each popup opens; a popup is known by its
// first item's id, its items greyed by position.
#include <vector>
#include "formlogic/fldvaluetype.h"
#include "foundation/mnu.h"
#include "rtdatabase/dvint.h"

namespace {
// The enable flag of every position: the rule for each command id (a
// separator keeps 1; a submenu gets the rule of id -1).
template <class Rule>
void enableBy(HMENU menu, Rule rule)
{
    // GetMenuItemCount gives -1 for a bad handle; the test below stops that from becoming a huge
    // vector size.
    const int n = GetMenuItemCount(menu);
    if (n <= 0) return;
    std::vector<int16_t> flags(static_cast<size_t>(n), 1);
    for (int i = 0; i < n; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        // A skipped item keeps its slot in flags, so index i stays the menu position that
        // mnuEnableByPos works by.
        if (id == 0) continue;   // separator
        flags[static_cast<size_t>(i)] = rule(id == static_cast<UINT>(-1) ? -1 : static_cast<int>(id)) ? 1 : 0;
    }
    mnuEnableByPos(menu, flags.data(), static_cast<int16_t>(n));
}
}  // namespace

// The state is copied out under DvRef first; the switch then works on the copies. A popup whose
// first id has no case is left as it is.
void dvOnInitMenuPopup(HWND view, HMENU menu)
{
    bool hasDir, undo, cell, row, timeSel, numeric, descending, subset, fields, rows;
    {
        DvRef d(view);
        if (!d) return;
        hasDir = d->dir != nullptr;
        undo = d->undoData != nullptr;
        cell = d->selRow >= 0 && d->selColumn != -1;
        row = d->selRow >= 0;
        timeSel = d->selColumn == kDvTimeSel;
        descending = (d->sortFlags & 1) != 0;
        subset = (d->flags & (kDvFieldSubset | kDvRowSubset)) != 0;
        fields = (d->flags & kDvFieldSubset) != 0;
        rows = (d->flags & kDvRowSubset) != 0;
    }
    const int32_t sel = dvGetSelColumn(view);
    // The time and name columns have negative selection values, so they never reach the type
    // lookup and count as not numeric.
    numeric = sel >= 0 && fldIsNumericType(dvColumnType(view, sel));
    const bool dataView = dvIsDataView(view);
    switch (static_cast<int>(GetMenuItemID(menu, 0))) {
    case 101:
        if (dataView)
            enableBy(menu, [&](int id) {
                // Without a directory the listed ids and the submenus go grey, and the rest stay
                // usable.
                return hasDir || !(id == 110 || id == 102 || id == 103 || id == 3002 || id == -1 || id == 3006);
            });
        break;
    case 200:
        enableBy(menu, [&](int id) {
            if (!hasDir) return false;
            if (id == 200) return undo;
            if (id == 202) return cell;
            // These need a row but no column: with selRow 4 and selColumn -1 they are enabled
            // while 202 is grey.
            if (id == 3010 || id == 3015) return row;
            return true;
        });
        break;
    case 3016:
        mnuCheckItem(menu, 3017, !descending);
        mnuCheckItem(menu, 3018, descending);
        break;
    case 3111:
        mnuCheckItem(menu, 3111, !subset);
        mnuCheckItem(menu, 3112, fields);
        // A field subset alone unchecks 3111 but leaves 3117 grey, since that needs a row subset.
        EnableMenuItem(menu, 3117, MF_BYCOMMAND | ((rows && hasDir) ? MF_ENABLED : MF_GRAYED));
        break;
    case 202:
        // The query view's Edit menu.
        enableBy(menu, [&](int id) { return hasDir && (id != 202 || cell); });
        break;
    case 3013:
        enableBy(menu, [&](int id) {
            // 3127 is the one command here that works without a directory.
            if (!hasDir) return id == 3127;
            if (id == 3106) return numeric;
            if (id == 3013) return !timeSel;
            return true;
        });
        break;
    case 3125:
        if (dataView) enableBy(menu, [&](int id) { return id != 3101 || hasDir; });
        break;
    default: break;
    }
}
