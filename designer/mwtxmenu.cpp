// Menu fillers of the in-place text editor.
#include "designer/mwtxmenu.h"
#include <cstdint>
#include <initializer_list>
#include "designer/mwframe.h"
#include "foundation/mwrec.h"
#include "foundation/mnu.h"
#include "editor/txanywnd.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"

namespace {
// Enables, checks and relabels the items of three text menus from one snapshot of the editor. Each
// menuInit function calls menuReadTxState and hands the result to the matching filler, so the
// fillers depend on the MenuTxState alone. A filler builds an array of enable flags indexed by
// menu position, while check marks and labels go by command id. The arrays must therefore follow
// the item order of the menus, separators included.
const int kInsertId = 206;
// "&Insert Image..." in Traditional Chinese (Big5).
const char kInsertImageBig5[] = "\xB4\xA1\xA4\x4A\xB9\xCF\xA4\xF9";

// MF_BYCOMMAND also finds the item inside submenus, which lets menuSetInsertLabel pass the whole
// menu bar.
void relabelTextItem(HMENU menu, int id, const char* text)
{
    ModifyMenuA(menu, id, MF_BYCOMMAND | MF_STRING, id, text);
}

void checkTextItem(HMENU menu, int id, bool on)
{
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}
}  // namespace

void menuFillTxEditPopup(HMENU popup, const MenuTxState& s)
{
    // Undo, -, Cut, Copy, Paste, -, Delete, Insert, -, Select All, Clone.
    int16_t f[11] = {};
    f[0] = s.canUndo;
    f[2] = f[3] = f[6] = s.hasSelection;
    f[4] = s.clipboardText;
    f[9] = 1;
    // Position 7 is Insert, which plain text editing greys; the relabelling below is skipped in
    // that case too.
    f[7] = !s.plainEdit;
    f[10] = 0;
    mnuEnableByPos(popup, f, 11);
    if (!s.plainEdit) relabelTextItem(popup, kInsertId, s.langId == 2 ? kInsertImageBig5 : "&Insert Image...");
}

void menuFillTxStyle(HMENU popup, const MenuTxState& s)
{
    // Font, Size, Character Spacing, -, Normal, Italic, Bold, Underline,
    // Strikeout, Superscript, Subscript, Opaque, Inverse, -, Bullet, Date
    // and Time, Tab, Case, Spell, Option, (Inverse of the resource's 21st).
    int16_t f[21] = {};
    // Foreign editing leaves all 21 flags at 0, so the whole popup is greyed, though the check
    // marks below are still set.
    if (!s.foreignEdit) {
        if (s.plainEdit) {
            f[15] = 1;   // Date and Time
            f[18] = 1;   // Spell
        } else {
            for (int16_t& v : f) v = 1;
            // The exceptions must follow the loop that sets every flag to 1. Bullet and Case are
            // opposites: with text selected f[14] is 0 and f[17] is 1.
            f[19] = 0;   // the Option popup
            f[14] = !s.hasSelection;
            f[17] = s.hasSelection;
            f[16] = !s.cellEdit;
        }
    }
    mnuEnableByPos(popup, f, 21);
    checkTextItem(popup, 463, s.fmt.weight == 700);
    checkTextItem(popup, 461, s.fmt.italic != 0);
    checkTextItem(popup, 462, s.fmt.underline != 0);
    checkTextItem(popup, 468, s.fmt.strikeout != 0);
    checkTextItem(popup, 457, s.fmt.subscript != 0);
    checkTextItem(popup, 456, s.fmt.superscript != 0);
    checkTextItem(popup, 477, s.fmt.inverse != 0);
    checkTextItem(popup, 478, s.fmt.bkMode == 2);
}

void menuFillTxPara(HMENU popup, const MenuTxState& s)
{
    // Left, Center, Right, Justify, -, Line Spacing, Indent, -, Select.
    int16_t f[9] = {};
    if (!s.plainEdit) {
        for (int16_t& v : f) v = 1;
        if (s.cellEdit) f[5] = 0;
    }
    mnuEnableByPos(popup, f, 9);
    int on = 464;
    // The mask drops unrelated bits before the compare: 0x12 becomes 2 and checks item 466. Mixed
    // values such as 3 or 0x101 match no case and count as left.
    switch (s.fmt.align & 0x103) {
    case 1: on = 465; break;
    case 2: on = 466; break;
    case 0x100: on = 483; break;
    default: on = 464; break;
    }
    for (int id : {464, 465, 466, 483}) checkTextItem(popup, id, id == on);
}

MenuTxFmt menuTxFmtOf(const TxFmtState& st)
{
    MenuTxFmt f = {};
    f.weight = st.font.lfWeight;
    f.italic = st.font.lfItalic;
    f.underline = st.font.lfUnderline;
    f.strikeout = st.font.lfStrikeOut;
    f.subscript = st.subscript;
    f.superscript = st.superscript;
    f.inverse = st.inverse;
    f.bkMode = st.bkMode;
    f.align = st.align;
    return f;
}

MenuTxState menuReadTxState()
{
    MenuTxState s = {};
    s.canUndo = txCanUndo();
    s.hasSelection = txHasSelection();
    s.plainEdit = txIsPlainEdit();
    s.cellEdit = txIsCellEdit();
    s.foreignEdit = txIsForeignEdit();
    s.clipboardText = IsClipboardFormatAvailable(CF_TEXT) != 0;
    TxFmtState st;
    txGetFmtState(&st, kTxFmtCaret);
    s.fmt = menuTxFmtOf(st);
    s.langId = mwGetMenuLangId();
    return s;
}

void menuInitTxEditPopup(HWND, HMENU popup) { menuFillTxEditPopup(popup, menuReadTxState()); }
void menuInitTxStyle(HWND, HMENU popup) { menuFillTxStyle(popup, menuReadTxState()); }
void menuInitTxPara(HWND, HMENU popup) { menuFillTxPara(popup, menuReadTxState()); }

void menuSetInsertLabel()
{
    HWND frame = mwGetFrame();
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    if (bar) relabelTextItem(bar, kInsertId, "&Insert");
}
