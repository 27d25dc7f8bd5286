// The table's menu state: reads the edited or selected table and sets the
// popup by position, then checks and relabels.
#include "designer/tbmenuinit.h"
#include <vector>
#include "designer/mwtxmenu.h"
#include "editing/tbundoavail.h"
#include "foundation/mnu.h"
#include "tables/tbcellclip.h"
#include "tables/tbedit.h"
#include "tables/tbmenu.h"
#include "tables/tbrelabel.h"
#include "workspace/wsview.h"

namespace {
// Prepares a popup menu for the table being edited or selected in a view. tbMenuInit recognises
// the popup by the id of its first item, readState fills one TbMenuState from the edit session or
// the selected object, and a handler for that popup turns the state into enabled items, checks and
// labels. While a cell's text is being edited, the text editor's own menu set-up does the Text and
// Paragraph popups and forms the base for Edit.
const int kTableEditMode = 21;
// First items of the popups.
enum {
    kFirstEdit = 200, kFirstText = 460, kFirstPara = 464, kFirstField = 522, kFirstTable = 631, kFirstSwitch = 635,
    kFirstTabSeq = 665, kFirstFill = 673
};
const int kCmdUndo = 200, kCmdCut = 201, kCmdCopy = 202, kCmdPaste = 203, kCmdDelete = 205, kCmdInsert = 206,
          kCmdSelectAll = 215, kCmdFocus = 523, kCmdAcross = 665, kCmdDown = 666;

// The flags go by position, so the order of the vector must follow the order of the items in the
// popup.
void applyFlags(HMENU popup, const std::vector<int16_t>& f)
{
    mnuEnableByPos(popup, f.data(), static_cast<int16_t>(f.size()));
}

void enable(HMENU popup, int id, bool on)
{
    EnableMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

bool readState(HWND view, TbMenuState* s)
{
    if (!view) return false;
    // Edit mode alone is not enough: if no edit state can be read, the selected object is tried
    // instead. The undo and paste answers are filled in only on this path.
    if (wsGetMode(view) == kTableEditMode && tbMenuReadEdit(s)) {
        s->undo = tbUndoAvailable(view);
        s->paste = tbCanPasteCells(view);
        return true;
    }
    return tbMenuReadObj(wsGetSelObj(view), s);
}

void initEdit(HWND view, HMENU popup, const TbMenuState& s)
{
    if (s.cellEdited) {
        // The editor's own state first; the table's items then come on.
        menuInitTxEditPopup(view, popup);
        // The editor pastes text; cells on the clipboard go into the table.
        const bool editorPaste = !(GetMenuState(popup, kCmdPaste, MF_BYCOMMAND) & MF_GRAYED);
        tbRelabelDelete(popup, tbMenuDeleteDots(s));
        for (int id : {kCmdCut, kCmdCopy, kCmdDelete, kCmdInsert, kCmdSelectAll}) enable(popup, id, true);
        enable(popup, kCmdUndo, s.undo);
        // Either source is enough: text the editor accepts or cells the table accepts.
        enable(popup, kCmdPaste, editorPaste || s.paste);
        return;
    }
    const std::vector<int16_t> f = tbMenuEditFlags(s);
    applyFlags(popup, f);
    // Relabelled only when Delete ended up enabled by the flags just applied; an absent item reads
    // as grayed and is passed over.
    if (!(GetMenuState(popup, kCmdDelete, MF_BYCOMMAND) & MF_GRAYED)) tbRelabelDelete(popup, false);
}

void initText(HWND view, HMENU popup, const TbMenuState& s)
{
    if (s.cellEdited) return menuInitTxStyle(view, popup);
    applyFlags(popup, tbMenuTextFlags(s, GetMenuItemCount(popup)));
}

void initPara(HWND view, HMENU popup, const TbMenuState& s)
{
    if (s.cellEdited) return menuInitTxPara(view, popup);
    mnuEnableByPos(popup, nullptr, 0);
}

void initField(HMENU popup, const TbMenuState& s)
{
    const std::vector<int16_t> f = tbMenuFieldFlags(s);
    applyFlags(popup, f);
    // The check depends on the same flags that enabled the items, so they are computed once and
    // used for both.
    mnuCheckItem(popup, kCmdFocus, tbMenuFocusChecked(s, f));
}

void initTable(HMENU popup, const TbMenuState& s)
{
    applyFlags(popup, tbMenuTableFlags(s));
    // The label is touched only while editing a table that is not a report and whose join is on;
    // otherwise the item keeps its text.
    if (tbMenuJoinOn(s) && !s.report && s.editing) tbRelabelJoin(popup, s.oneJoin);
}

// The two items act as a pair: 1 checks Across, 0 checks Down, and another value clears both.
void initTabSeq(HMENU popup, const TbMenuState& s)
{
    mnuCheckItem(popup, kCmdAcross, s.tabSeq == 1);
    mnuCheckItem(popup, kCmdDown, s.tabSeq == 0);
}
}  // namespace

void tbMenuInit(HWND view, HMENU popup)
{
    // GetMenuItemCount gives -1 for a bad handle, so failure and an empty popup leave by the same
    // test.
    if (!popup || GetMenuItemCount(popup) <= 0) return;
    // A first item that opens a sub-menu has the id -1, which matches none of the cases below.
    const int first = static_cast<int>(GetMenuItemID(popup, 0));
    TbMenuState s;
    if (!readState(view, &s)) {
        // Without a table only Tab Sequence is still set, from the state as readState left it; the
        // other popups keep what they had.
        if (first == kFirstTabSeq) initTabSeq(popup, s);
        return;
    }
    switch (first) {
    case kFirstEdit:
        // Edit, Text and Paragraph need a table in editing; a table that is merely selected leaves
        // them to others. The remaining popups serve both situations.
        if (s.editing) initEdit(view, popup, s);
        return;
    case kFirstText:
        if (s.editing) initText(view, popup, s);
        return;
    case kFirstPara:
        if (s.editing) initPara(view, popup, s);
        return;
    case kFirstField: return initField(popup, s);
    case kFirstTable: return initTable(popup, s);
    case kFirstSwitch: return applyFlags(popup, tbMenuSwitchFlags(s));
    case kFirstFill: return applyFlags(popup, tbMenuFillFlags(s));
    case kFirstTabSeq: return initTabSeq(popup, s);
    default: return;
    }
}
