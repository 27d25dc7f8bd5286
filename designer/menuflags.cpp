// The menu state's flags per popup position, from what the fillers read.
#include <algorithm>
#include "designer/menustate.h"
#include "model/objtypes.h"

namespace {
using Flags = std::vector<int16_t>;

bool inList(int t, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), t) != l.end(); }
// In these two modes the Edit, Attribute, Text and Field flags follow the selected object; in the
// other modes the last three popups are wholly grey.
bool selectModeOf(const MenuView& v) { return v.mode == 2 || v.mode == 5; }
bool isGroup(int t) { return t == kObtGroup || t == kObtChain; }
bool isChain(int t) { return t == kObtChain; }

// Every position greyed but the ones kept.
Flags only(size_t n, std::initializer_list<int> keep)
{
    // Positions outside the popup are dropped, so a keep list can't write past the flags.
    Flags f(n, 0);
    for (int p : keep)
        if (p >= 0 && p < static_cast<int>(n)) f[static_cast<size_t>(p)] = 1;
    return f;
}

// The bounds test lets menuFileFlags name fixed positions even when the popup has fewer items than
// that.
void set(Flags& f, std::initializer_list<int> positions, int16_t on)
{
    for (int p : positions)
        if (p >= 0 && p < static_cast<int>(f.size())) f[static_cast<size_t>(p)] = on;
}
}  // namespace

// The flags start at 1 and are only taken away, so Close and what follows it need a view while
// positions 0 and 1 stay on without one.
Flags menuFileFlags(const MenuView& v, int count)
{
    // Positions: 2 Close ... 6 Merge File, 7 Import, 8 Export, 12 Password,
    // 13 Page, 14 Print, then (with the custom output command at 15) Fax.
    Flags f(static_cast<size_t>(std::max(count, 0)), 1);
    // Items beyond the standard ones push Fax down by as many places: one extra item puts it at
    // 16. A shorter popup counts as no extra.
    const int extra = std::max(count - kMenuFilePositions, 0);
    const int print = 14, fax = 15 + extra;
    if (!v.view) {
        for (int i = 2; i <= 12; ++i) set(f, {i}, 0);
        set(f, {fax, print}, 0);
        set(f, {13}, 1);
    } else {
        set(f, {fax}, v.faxReady ? 1 : 0);
        if (v.minimised) set(f, {7, 8}, 0);
        if (v.baseShown) set(f, {13}, 0);
    }
    // This runs last because the custom command copies Print's final flag, which is 0 without a
    // view and 1 with one.
    if (extra > 0) set(f, {kMenuFileCustomPos}, f[static_cast<size_t>(print)]);
    return f;
}

// Without a view only position 0 is usable; a form with no pages keeps positions 0 and 1.
Flags menuPageFlags(const MenuView& v)
{
    Flags f(19, 0);
    if (!v.view) {
        f[0] = 1;
        return f;
    }
    std::fill(f.begin(), f.end(), 1);
    if (v.pageCount <= 0) {
        for (int i = 2; i < 19; ++i) f[static_cast<size_t>(i)] = 0;
        return f;
    }
    // The index counts from 0, so with 3 pages index 2 greys position 11 and index 0 greys
    // position 10. The base page has a negative index and matches neither test, so both stay on
    // there.
    if (v.pageCount == v.pageIndex + 1) f[11] = 0;
    if (v.pageIndex == 0) f[10] = 0;
    if (v.pageCount < 2) f[15] = 0;
    return f;
}

Flags menuEditFlags(const MenuView& v)
{
    // 0 Undo, 2 Cut, 3 Copy, 4 Paste, 6 Delete, 7 Insert, 9 Select All, 10 Clone.
    Flags f(11, 0);
    // This value stands in the modes that have no branch below, where Undo is the one command that
    // can be on.
    f[0] = v.canUndo ? 1 : 0;
    const bool sel = v.selType != 0;
    if (selectModeOf(v)) {
        std::fill(f.begin(), f.end(), 1);
        // The fill has just overwritten Undo, so it is set again.
        f[0] = v.canUndo ? 1 : 0;
        // Cut also needs an editable object; Copy, Delete and Clone need only a selection.
        f[2] = sel && v.selEditable;
        f[3] = sel;
        f[4] = v.canPaste;
        // Select All is for mode 2 alone and greys on an empty page.
        f[9] = v.mode == 2 && v.objCount > 0;
        f[7] = 0;
        f[6] = f[10] = sel;
    } else if (v.mode == 33) {
        std::fill(f.begin(), f.end(), 0);
    } else if (v.mode == 47 || v.mode == 48) {
        f[3] = 0;
        // Cut and Delete remove the brush tool's current stroke.
        f[2] = f[6] = v.mode == 47 && v.brushSegSelected;
    }
    return f;
}

Flags menuModifyFlags(const MenuView& v)
{
    // 0 Group, 1 Ungroup, 2 Composite, 4 Snap To Page, 5 Align Objects, 7 Go
    // To, 8 Order, 9 Flip, 10 Merge Lines, 11 Connect Lines, 12 Repeat Line,
    // 13 Convert to Curve, 14 Connect All Nodes, 15 Close End Nodes, 16 Size%.
    Flags f(17, 0);
    const int t = v.selType;
    switch (v.mode) {
    case 4: f[5] = v.multiCount > 1; break;
    case 40: f[9] = f[15] = 1; break;
    case 41:
    case 42: f[9] = 1; break;
    case 0:
    case 2:
        // Go To needs somewhere else to go: it greys when the only object is already selected, but
        // stays on for a single object that is not.
        f[7] = v.objCount > 0 && !(t && v.objCount == 1);
        f[8] = v.objCount >= 2;
        f[9] = t && v.plainGraphic && !inList(t, {39, 31, 52, 134, 135, 136, 137});
        if (t) {
            // A chain can't become a composite, nor can a selection with a form control anywhere
            // in its tree.
            f[2] = !v.hasFormCtl && !isChain(t);
            f[0] = isChain(t);
            // isGroup also accepts chains, so a chain has both Group and Ungroup on, and a plain
            // group only Ungroup.
            f[1] = f[5] = isGroup(t);
            f[4] = 1;
            f[10] = f[11] = v.linePair;
            f[12] = obIsLineType(static_cast<int16_t>(t)) || t == 15;
            f[13] = t >= 9 && t <= 12;
            // The node commands split by type: 15 gets Connect All Nodes, 14, 17 and 18 get Close
            // End Nodes, and 19 gets only the former.
            f[14] = t == 15 || t == 19;
            f[15] = t == 14 || t == 17 || t == 18;
            f[16] = 1;
        }
        break;
    default: break;
    }
    return f;
}

Flags menuAttributeFlags(const MenuView& v)
{
    // 0 Pattern, 1 Gradient, 3 Line, 4 Ends, 6 Bitmap, 7 Make Bitmap,
    // 9 Display, 10 Name, 11 Information.
    Flags f(12, 0);
    if (!selectModeOf(v)) return f;
    // All positions start on and the first matching type branch greys what does not apply; a type
    // in no branch keeps them all, subject to the object tests below.
    std::fill(f.begin(), f.end(), 1);
    f[11] = v.objCount > 0;
    f[7] = v.selType != 0;
    const int t = v.selType;
    // The only() calls below would switch Information on regardless, so its flag is kept here and
    // put back after them.
    const int16_t info = f[11];
    if (inList(t, {26, 39, 40, 41, 42, 43, 44, 45, 52, 54, 57, 58, 96, 116, 124, 134, 135, 136, 137, 138, 210,
                   297})) {
        set(f, {0, 1, 3, 4, 6}, 0);
    } else if (t == 31 || (t >= 2 && t <= 5) || t == 14 || t == 17 || t == 18) {
        set(f, {0, 1, 6}, 0);
    } else if (t == 12) {
        set(f, {0, 1, 4, 6}, 0);
    } else if (inList(t, {6, 7, 8, 9, 10, 11, 13, 15, 19, 35, 36, 402, 491, 492, 500})) {
        set(f, {4, 6}, 0);
    } else if (t == kObtBitmap || t == kObtImage) {
        f = only(f.size(), {6, 9, 10, 11});
        f[11] = info;
    } else if (t == kObtImageFile) {
        // A .dwg image offers Line where other image files offer Bitmap.
        f = v.dwgFile ? only(f.size(), {3, 7, 9, 10, 11}) : only(f.size(), {6, 7, 9, 10, 11});
        f[11] = info;
    } else if (isGroup(t)) {
        set(f, {0, 1, 6}, 0);
        // Areas and arcs in a group have a line to set but no ends, so Ends asks for a simple
        // line.
        f[3] = v.treeHasLine || v.treeHasArea || v.treeHasArc;
        f[4] = v.treeHasLine;
    }
    return f;
}

Flags menuTextFlags(const MenuView& v)
{
    // 0 Font, 1 Size, 2 Character Spacing, 4 Normal, 5 Italic, 6 Bold,
    // 7 Underline, 8 Strikeout, 15 Date and Time, 17 Case, 18 Spell, 19 Option.
    Flags f(20, 0);
    if (!selectModeOf(v)) return f;
    // Date and Time depends on the mode alone, not on what is selected.
    f[15] = 1;
    const int t = v.selType;
    // With nothing selected the style items 4 to 8 stay grey, though Font and Size work. Types 80,
    // 84 and 500 get their items only when the tree holds text.
    if (t == 0) {
        set(f, {0, 1, 18, 19}, 1);
    } else if (t == kObtText) {
        set(f, {0, 1, 2, 17, 18, 19, 4, 5, 6, 7, 8}, 1);
    } else if (inList(t, {43, 44, 57, 58, 138})) {
        set(f, {0, 1, 18, 4, 5, 6, 7, 8}, 1);
    } else if (inList(t, {41, 45, 54, 297, 134, 135, 136, 137})) {
        set(f, {0, 1, 18}, 1);
    } else if (inList(t, {42, 96, 116, 124, 210, kObtCalendar})) {
        // A calendar's Font and Size set its title and day fonts.
        set(f, {0, 1}, 1);
    } else if (inList(t, {80, 84, 500}) && v.treeHasText) {
        set(f, {0, 1, 18}, 1);
    }
    return f;
}

Flags menuFieldFlags(const MenuView& v)
{
    // 0 Align, 1 Border Style, 2 Edit Option, 3 Data Type, 4 Number,
    // 5 Equation, 6 Set Focus, 8 All Properties, 10 Change Corner,
    // 11 Single-Line Height; Set Line Count (12) is not managed.
    Flags f(12, 0);
    if (!v.view || !selectModeOf(v)) return f;
    std::fill(f.begin(), f.end(), 1);
    f[11] = f[10] = 0;
    // Of the branches below only type 124 leaves this flag as it is; the others clear Equation.
    f[5] = v.mode == 2;
    const int t = v.selType;
    // Only the low byte of the frame style is compared, and Change Corner needs it to be 3.
    const bool corner = (v.frameStyle & 0xFF) == 3;

    if (t == 0) {
        set(f, {8, 11, 10, 5}, 0);
    } else if (t == 41 || t == 42) {
        f[10] = corner;
        f[5] = 0;
        f[4] = v.numeric;
        f[11] = v.singleLine;
    } else if (t == 124) {
        f[6] = f[2] = 0;
        f[4] = v.numeric;
        f[10] = corner;
        f[11] = v.singleLine;
    } else if (t == kObtLabel || t == kObtNote) {
        f = only(f.size(), {0, 1});
        f[10] = corner;
    } else if (isGroup(t)) {
        set(f, {8, 10, 5}, 0);
        // An entry field in the group wins over a label or note: the group then keeps the field
        // items, whereas labels or notes alone cut it down to Align and Border Style.
        if (v.treeHasEntry)
            f[11] = 1;
        else if (v.treeHasLabelNote)
            f = only(f.size(), {0, 1});
    } else {
        std::fill(f.begin(), f.end(), 0);
    }
    // While the property sheet is open its items are greyed whatever the selection gave, so this
    // must come last. Change Corner and Single-Line Height are left alone.
    if (v.fieldSheetOpen) set(f, {8, 6, 5, 4, 3, 2, 1, 0}, 0);
    return f;
}

Flags menuGoToFlags(const MenuView& v)
{
    // The order is first, last, previous, next. One unselected object gives 1, 1, 0, 0; once it is
    // selected all four are 0.
    return {static_cast<int16_t>(v.firstIsOther), static_cast<int16_t>(v.lastIsOther),
            static_cast<int16_t>(v.selType && v.selHasPrev), static_cast<int16_t>(v.selType && v.selHasNext)};
}

Flags menuOrderFlags(const MenuView& v)
{
    Flags f(6, 0);
    f[5] = v.objCount >= 2;
    if (f[5] && v.selType) {
        // The first two commands need an object before the selection and the next two one after
        // it: the middle one of three gives 1, 1, 1, 1, 0, 1.
        f[0] = f[1] = !v.selIsFirst;
        f[2] = f[3] = !v.selIsLast;
    }
    return f;
}

Flags menuTextOptionFlags(const MenuView& v)
{
    const int16_t text = v.selType == kObtText;
    return {1, 1, text, text};
}

Flags menuGradientFlags(const MenuView& v)
{
    // selType is the type of a composite's attached object, so the composite itself has to be
    // ruled out separately.
    return {1, static_cast<int16_t>(v.selType && !v.composite && v.fillKind == 3 && v.mode == 2)};
}

Flags menuParagraphFlags(const MenuView& v)
{
    // 6 Indent and 8 Select stay grey.
    Flags f(9, 0);
    if (v.mode == 2 || (v.mode == 5 && v.selType == kObtText)) {
        // Mode 5 gets here only with text selected; this turns away other objects in mode 2, where
        // no selection is also accepted.
        if (v.selType && v.selType != kObtText) return f;
        std::fill(f.begin(), f.end(), 1);
        f[6] = f[8] = 0;
    }
    return f;
}

// Only position 2 needs a selection; the others can also act on the page's own flags.
Flags menuDisplayFlags(const MenuView& v) { return {1, 1, static_cast<int16_t>(v.selType != 0), 1, 1}; }

// Each command stands for one bit, so flags of 0x18 check 416 and 417 and nothing else.
bool menuDisplayChecked(uint32_t flags, int id)
{
    switch (id) {
    case 416: return flags & 0x8;
    case 417: return flags & 0x10;
    case 419: return flags & 0x80;
    case 740: return flags & 0x20;
    case 418: return flags & 0x4;
    default: return false;
    }
}

Flags menuPasswordFlags(const MenuView& v) { return {1, static_cast<int16_t>(v.hasPassword)}; }

Flags menuBitmapFlags(const MenuView& v)
{
    Flags f(19, 0);
    // An image file loses positions 4 to 15 and keeps 0 to 3 and 16 to 18; any other selection
    // leaves position 2 alone.
    if (v.selType == kObtBitmap || v.selType == kObtImageFile) {
        std::fill(f.begin(), f.end(), 1);
        if (v.selType == kObtImageFile)
            for (int i = 4; i <= 15; ++i) f[static_cast<size_t>(i)] = 0;
    } else {
        f[2] = 1;
    }
    return f;
}

Flags menuNameFlags(const MenuView& v) { return {static_cast<int16_t>(v.selType != 0), 1}; }

Flags menuMakeBitmapFlags(const MenuView& v)
{
    const int16_t on = v.selType != 0;
    return {on, on, on};
}

const char* menuOrientationLabel(bool vertical, int langId)
{
    // The label names the change on offer, so vertical text reads as converting to horizontal.
    // relabel decodes these strings as UTF-8, so they must be stored that way.
    if (langId == 2) return vertical ? "水平輸入" : "垂直輸入";
    return vertical ? "&Convert to Horizontal" : "&Convert to Vertical";
}

int menuAlignCmd(int code)
{
    switch (code) {
    case 1: return 465;
    case 2: return 466;
    case 256: return 483;
    // Any other code, 0 included, falls to 464, so menuCheckAlign always has an item to check.
    default: return 464;
    }
}
