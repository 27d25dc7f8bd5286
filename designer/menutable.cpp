// The Table popup and its sub-menus while no table is edited: greyed unless
// a table or report table is selected as an object. In table edit mode the
// table's own menu state (tbMenuInit) takes them.
#include "designer/menustate.h"
#include "foundation/mnu.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "designer/tbmenuinit.h"
#include "tables/tbops.h"
#include "workspace/wsview.h"

namespace {
const int kTableMenuEditMode = 21;
const int kFrameRounded = 3;
// Positions of the Table popup.
enum {
    kPosFrame = 0,
    kPosCorner = 1,
    kPosTabSeq = 2,
    kPosColWidth = 4,
    kPosRowHeight = 5,
    kPosDbInterface = 15,
    kPosDataCommit = 16,
    kTablePositions = 17
};
// First items of the Table popup and of its sub-menus.
enum {
    kFirstTableItem = 631,
    kFirstSwitchItem = 635,
    kFirstColWidthItem = 648,
    kFirstRowHeightItem = 649,
    kFirstTabSeqItem = 665,
    kFirstFillItem = 673,
    kFirstSetEntryItem = 677
};
const int kCmdSeqAcross = 665, kCmdSeqDown = 666;

bool tableSelected(const MenuView& v) { return v.selType == kObtTable || v.selType == kObtReport; }

void applyTableFlags(HMENU popup, const std::vector<int16_t>& f)
{
    mnuEnableByPos(popup, f.data(), static_cast<int16_t>(f.size()));
}

void greyAll(HMENU popup) { mnuEnableByPos(popup, nullptr, 0); }

void initTabSequence(const MenuView& v, HMENU popup)
{
    const bool table = v.view && v.selType == kObtTable;
    // Report tables have no tab sequence.
    if (table)
        mnuEnableAll(popup);
    else
        greyAll(popup);
    mnuCheckItem(popup, kCmdSeqAcross, table && v.tableTabSeq == 1);
    mnuCheckItem(popup, kCmdSeqDown, table && v.tableTabSeq == 0);
}
}  // namespace

void menuReadTable(GmHandle obj, MenuView& v)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return;
    v.tableFrame = a.head->frameStyle & 0xFF;
    v.tableTabSeq = a.head->tabSeq;
}

std::vector<int16_t> menuTableFlags(const MenuView& v)
{
    std::vector<int16_t> f(kTablePositions, 0);
    if (!v.view || !tableSelected(v)) return f;
    // Report tables have no tab sequence, no column widths of their own and
    // no data commit.
    f[kPosFrame] = f[kPosDbInterface] = 1;
    f[kPosCorner] = v.tableFrame == kFrameRounded;
    if (v.selType == kObtTable) f[kPosTabSeq] = f[kPosColWidth] = f[kPosRowHeight] = f[kPosDataCommit] = 1;
    return f;
}

bool menuIsTablePopup(int first)
{
    switch (first) {
    case kFirstTableItem:
    case kFirstSwitchItem:
    case kFirstColWidthItem:
    case kFirstRowHeightItem:
    case kFirstTabSeqItem:
    case kFirstFillItem:
    case kFirstSetEntryItem: return true;
    default: return false;
    }
}

void menuInitTable(HWND view, HMENU popup)
{
    if (!popup) return;
    const MenuView v = menuReadView(view);
    const int first = static_cast<int>(GetMenuItemID(popup, 0));
    if (v.view && v.mode == kTableMenuEditMode) {
        // What an earlier opening greyed comes back before the table's own
        // state is set; the sub-menus it leaves alone stay enabled.
        mnuEnableAll(popup);
        if (first == kFirstTableItem || first == kFirstSwitchItem || first == kFirstTabSeqItem ||
            first == kFirstFillItem)
            tbMenuInit(view, popup);
        return;
    }
    switch (first) {
    case kFirstTableItem: return applyTableFlags(popup, menuTableFlags(v));
    case kFirstTabSeqItem: return initTabSequence(v, popup);
    case kFirstColWidthItem:
    case kFirstRowHeightItem:
        if (v.view && v.selType == kObtTable) return mnuEnableAll(popup);
        return greyAll(popup);
    // Switch, Fill and Set Entry act on cells: only while a table is edited.
    default: return greyAll(popup);
    }
}
