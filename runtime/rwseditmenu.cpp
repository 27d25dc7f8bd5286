// The Edit and Text menus of the runtime frame while text is edited in place.
#include "runtime/rwseditmenu.h"
#include "editor/txeditstate.h"
#include "editor/txsel.h"
#include "editor/txundo.h"
#include "foundation/mnu.h"
#include "foundation/mwrec.h"
#include "richtext/txstate.h"

namespace {
// Sets the enabled items, check marks and one label of the Edit, Insert and Text menus from the
// state of the in-place editor. A single snapshot of that state is read first, and the fill
// functions work from it alone, so they need no live editor. Enabling goes by item position while
// checks and labels go by command id, so reordering a menu means changing the position constants
// too.
const int kInsertId = 206;
const int kInsertPositions = 11;
const int kPosSelectAll = 9, kPosInsertImage = 7;
const int kPosBullet = 15, kPosDateTime = 16, kPosTab = 17, kPosCase = 18, kPosSpell = 19;

void enableEditPos(HMENU m, int pos, bool on)
{
    EnableMenuItem(m, static_cast<UINT>(pos), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void check(HMENU m, int id, bool on) { CheckMenuItem(m, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

void relabel(HMENU m, int id, const char* text) { ModifyMenuA(m, id, MF_BYCOMMAND | MF_STRING, id, text); }
}  // namespace

RwsTxMenuState rwsReadTxMenuState()
{
    RwsTxMenuState s = {};
    s.canUndo = txCanUndo() != 0;
    s.hasSelection = txHasSelection() != 0;
    s.plainEdit = txIsPlainEdit();
    s.cellEdit = txIsCellEdit();
    s.clipboardText = IsClipboardFormatAvailable(CF_TEXT) != 0;
    TxFmtState st = {};
    // With a selection the format comes from the selected text, otherwise from the caret, so the
    // check marks describe what is selected or the insertion point.
    if (s.hasSelection) txGetSelFormat(&st);
    else txGetFmtState(&st, kTxFmtCaret);
    s.weight = st.font.lfWeight;
    s.italic = st.font.lfItalic != 0;
    s.underline = st.font.lfUnderline != 0;
    s.strikeout = st.font.lfStrikeOut != 0;
    s.subscript = st.subscript != 0;
    s.superscript = st.superscript != 0;
    s.inverse = st.inverse != 0;
    s.bkMode = st.bkMode;
    return s;
}

void rwsEditStatesOf(const RwsTxMenuState& s, int16_t flags[kRwsEditStates])
{
    // The index is the item's position in the menu. Slot 1 is constantly 0, and slots 2 and 3 both
    // need a selection.
    flags[0] = s.canUndo;
    flags[1] = 0;
    flags[2] = flags[3] = s.hasSelection;
    flags[4] = s.clipboardText;
}

void rwsEditMenuStates(HWND, HMENU menu, int16_t flags[kRwsEditStates])
{
    int16_t own[kRwsEditStates];
    // Either pointer may be null: without flags the states go to a local array, and without a menu
    // they are only computed.
    int16_t* out = flags ? flags : own;
    rwsEditStatesOf(rwsReadTxMenuState(), out);
    if (menu) mnuEnableByPos(menu, out, kRwsEditStates);
}

void rwsFillInsertMenu(HMENU menu, const RwsTxMenuState& s)
{
    if (!menu) return;
    // Zeroed because the shared states fill only the leading slots; positions not set below, such
    // as 8, stay 0.
    int16_t f[kInsertPositions] = {};
    rwsEditStatesOf(s, f);
    f[kPosSelectAll] = 1;
    if (!s.plainEdit) {
        relabel(menu, kInsertId, "&Insert Image...");
        f[kPosInsertImage] = 1;
    }
    mnuEnableByPos(menu, f, kInsertPositions);
}

void rwsSetInsertMenu(HWND, HMENU menu) { rwsFillInsertMenu(menu, rwsReadTxMenuState()); }

void rwsFillFormatMenu(HMENU menu, const RwsTxMenuState& s)
{
    if (!menu) return;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        bool on;
        // Plain editing leaves only positions 16 and 19 enabled. In other modes a selection turns
        // 15 off and 18 on, and a cell edit turns 17 off.
        if (s.plainEdit) on = i == kPosDateTime || i == kPosSpell;
        else if (i == kPosBullet) on = !s.hasSelection;
        else if (i == kPosCase) on = s.hasSelection;
        else if (i == kPosTab) on = !s.cellEdit;
        else on = true;
        enableEditPos(menu, i, on);
    }
    // Only an exact weight of 700 is checked; 600 leaves the item unchecked.
    check(menu, 463, s.weight == 700);
    check(menu, 461, s.italic);
    check(menu, 462, s.underline);
    check(menu, 468, s.strikeout);
    check(menu, 457, s.subscript);
    check(menu, 456, s.superscript);
    check(menu, 477, s.inverse);
    check(menu, 478, s.bkMode == 2);
}

void rwsInitFormatMenu(HWND, HMENU menu) { rwsFillFormatMenu(menu, rwsReadTxMenuState()); }

void rwsResetInsertMenu(HWND)
{
    HWND frame = mwGetFrame();
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    // Puts back the label that filling the insert menu changes; lookup by command id also searches
    // the bar's submenus.
    if (bar) relabel(bar, kInsertId, "&Insert");
}
