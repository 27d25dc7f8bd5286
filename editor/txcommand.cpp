// The editor's command map: which operation each command id of the open
// edit runs, and what is redrawn after it.
#include "editor/txcommand.h"
#include "editor/spcheck.h"
#include "editor/txbullet.h"
#include "editor/txcaret.h"
#include "editor/txclip.h"
#include "editor/txeditstate.h"
#include "editor/txfind.h"
#include "editor/txfmtcmds.h"
#include "editor/tximageins.h"
#include "editor/txlink.h"
#include "editor/txpopup.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txtabs.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/dt.h"
#include "foundation/dw.h"

namespace {
// What a command's operation reports.
enum Outcome { kNoChange, kChanged, kNotHandled, kDone };

// Each operation gets the raw window, id and lParam. Its answer decides what txOnCommand does
// next: kChanged scrolls to the caret and repaints, kNotHandled passes the command back to the
// host, and kNoChange and kDone end it with nothing more drawn.
typedef Outcome (*CmdFn)(HWND window, int id, LPARAM lp);

// Folds the int or bool answer of an editor call into an Outcome, so zero means that no scroll or
// repaint follows.
Outcome changed(int answer) { return answer ? kChanged : kNoChange; }
Outcome nothing(HWND, int, LPARAM) { return kNoChange; }

Outcome undo(HWND window, int, LPARAM)
{
    // With no step to take back the command is not handled, so txOnCommand answers 1 and the host
    // may act on it.
    if (!txCanUndo()) return kNotHandled;
    return changed(txUndo(window));
}

Outcome cmdCut(HWND window, int, LPARAM)
{
    if (!txHasSelection()) return kNotHandled;
    // The copy comes first because the delete removes the very text the selection covers.
    txCopy(window);
    txDeleteKey(window);
    return kChanged;
}

Outcome copy(HWND window, int, LPARAM)
{
    if (!txHasSelection()) return kNotHandled;
    txCopy(window);
    return kNoChange;
}

Outcome paste(HWND window, int, LPARAM) { return txPaste(window) ? kChanged : kNotHandled; }

Outcome del(HWND window, int, LPARAM)
{
    if (!txHasSelection()) return kNotHandled;
    txDeleteKey(window);
    return kChanged;
}

Outcome insertImage(HWND window, int, LPARAM) { return changed(txInsertImage(window)); }

Outcome selectAll(HWND window, int, LPARAM)
{
    // The old highlight is taken down before txSelectAll replaces the selection it was drawn for.
    txHideSel(window);
    txSelectAll(window);
    txAddDirtyRect(nullptr);
    RECT bounds;
    txGetSelBounds(window, &bounds);
    txAddDirtyRect(&bounds);
    // This operation draws for itself, so it reports kNoChange and txOnCommand adds no second
    // repaint. The dirty area is flushed here only when the scroll call answers zero.
    if (!txScrollToCaret(window)) txFlushDirty(window);
    return kNoChange;
}

Outcome hideSel(HWND window, int, LPARAM)
{
    txHideSel(window);
    return kNoChange;
}

Outcome find(HWND window, int id, LPARAM)
{
    // Two rows lead here: 230 opens the search and 233, the other one, goes on to the next match.
    if (id == 230) txFindOpen(window);
    else txFindNext(window);
    return kNoChange;
}

Outcome pasteBlock(HWND window, int, LPARAM lp) { return changed(txPasteText(window, reinterpret_cast<GmHandle>(lp))); }

Outcome stamp(HWND window, int id, LPARAM)
{
    // The rows for 237 and 2024 share this function and differ only in the chooser. A chooser that
    // yields no block leaves the text alone.
    GmHandle text = id == 237 ? dtChooseStampStyle(window) : dtChooseSqlStampStyle(window);
    if (!text) return kNoChange;
    return changed(txPasteText(window, text));
}

Outcome pasteString(HWND window, int, LPARAM lp)
{
    const char* s = reinterpret_cast<const char*>(lp);
    if (!s) return kNoChange;
    GmHandle block = gmFromStr(s);
    if (!block) return kNoChange;
    // Repaints here and returns kDone rather than kChanged, since kChanged would make txOnCommand
    // scroll to the caret and repaint once more.
    if (txPasteText(window, block)) txRepaintChanged(window);
    return kDone;
}

Outcome objColor(HWND window, int id, LPARAM) { return changed(txObjColorCmd(window, id)); }
Outcome swatch(HWND window, int, LPARAM) { return changed(txSwatchColorCmd(window)); }
Outcome colorBar(HWND window, int id, LPARAM) { return changed(txColorBarCmd(window, id)); }

// Alignment per command: horizontal, vertical (-1: not in that orientation).
Outcome align(HWND window, int id, LPARAM)
{
    // Both start at -1, and a case fills only the orientation it applies to. For example, 424 sets
    // h to 1 and leaves v at -1, so it centres nothing in a vertical edit: a is -1 and kNoChange
    // is returned. Id 422 sets v to 4 and does nothing in a horizontal edit, while 483 sets both
    // to 0x100 and works in either.
    int h = -1, v = -1;
    switch (id) {
    case 420: case 464: h = 0; break;
    case 421: case 466: h = 2; break;
    case 424: case 465: h = 1; break;
    case 422: v = 4; break;
    case 423: v = 0x10; break;
    case 426: v = 8; break;
    case 483: h = v = 0x100; break;
    default: break;
    }
    const int a = txIsVerticalEdit() ? v : h;
    return a < 0 ? kNoChange : changed(txSetParaAlign(window, a));
}

Outcome size(HWND window, int, LPARAM) { return changed(txSizeCmd(window)); }

Outcome style(HWND window, int id, LPARAM)
{
    // Id 459 is no toggle: it skips the menu lookup and is passed on with 1 each time.
    int on = 1;
    if (id != 459) {
        // A toggle: on when the frame's menu item is not checked yet.
        HWND frame = GetAncestor(window, GA_ROOT);
        HMENU bar = frame ? GetMenu(frame) : nullptr;
        // Without a frame or menu the state is 0, which counts as unchecked, so the style is
        // switched on.
        const UINT state = bar ? GetMenuState(bar, static_cast<UINT>(id), MF_BYCOMMAND) : 0;
        // GetMenuState answers -1 for an item the menu lacks. That value has every bit set,
        // MF_CHECKED included, so without the first test a missing item would read as checked and
        // switch the style off.
        on = state != static_cast<UINT>(-1) && (state & MF_CHECKED) ? 0 : 1;
    }
    return changed(txStyleCmd(window, id, on));
}

Outcome font(HWND window, int, LPARAM) { return changed(txFontCmd(window)); }

Outcome bullet(HWND window, int, LPARAM)
{
    // A bullet is inserted only at a bare caret in a rich edit; with a selection or in a plain
    // edit the command counts as handled but changes nothing.
    if (txIsPlainEdit() || txHasSelection()) return kNoChange;
    return changed(txInsertBullet(window));
}

Outcome lineSpacing(HWND window, int, LPARAM) { return changed(txLineSpacingCmd(window)); }
Outcome selectPara(HWND window, int, LPARAM) { return changed(txSelectParagraph(window)); }

Outcome cmdTrace(HWND window, int, LPARAM)
{
    if (!txGetTraceFlag()) {
        txSetTraceFlag(true);
        dwOpen(window, nullptr);
    } else {
        dwClose();
    }
    return kNoChange;
}

Outcome caseCmd(HWND window, int id, LPARAM) { return changed(txCaseCmd(window, id)); }

Outcome indent(HWND window, int, LPARAM)
{
    // Indenting is left to the window's own F7 handling. The keys are posted, so that runs only
    // after this command has returned.
    PostMessageA(window, WM_KEYDOWN, VK_F7, 0);
    // The lParam mimics a real key release: repeat count 1 in the low word, with bits 30 and 31
    // set for "was down" and "being released".
    PostMessageA(window, WM_KEYUP, VK_F7, 0xC0000001);
    return kNoChange;
}

Outcome tabSpacing(HWND window, int, LPARAM) { return changed(txTabSpacingDlg(window)); }

Outcome frameRect(HWND window, int, LPARAM lp)
{
    const RECT* r = reinterpret_cast<const RECT*>(lp);
    if (!r) return kNoChange;
    RECT old;
    txGetFrameRect(&old);
    const RECT next = *r;
    txSetFrameRect(&next);
    // Both rectangles are marked, the old one so that the area the frame leaves is redrawn and the
    // new one for the area it takes up. The flush follows here because kNoChange brings no repaint
    // from txOnCommand.
    txAddDirtyRect(&old);
    txAddDirtyRect(&next);
    txFlushDirty(window);
    return kNoChange;
}

Outcome clearText(HWND window, int, LPARAM)
{
    txClearText(window);
    return kChanged;
}

Outcome spellEnded(HWND window, int, LPARAM)
{
    // Posted rather than sent, so the window gets the message after this command has finished with
    // the edit.
    if (txSpellEnds()) PostMessageA(window, 1025, 0, 0);
    return kNoChange;
}

Outcome spellCheck(HWND window, int id, LPARAM lp)
{
    // 720 tells when the check is complete; 719 ends the edit afterwards and
    // tells only when its lParam asks.
    int show = 1;
    if (id == 719) {
        txSetSpellEnds(true);
        show = static_cast<int>(lp);
    }
    return changed(spCheckCmd(window, show));
}

Outcome dictionary(HWND window, int, LPARAM) { return changed(spChooseDictionary(window)); }
Outcome language(HWND window, int, LPARAM) { return changed(spChooseLanguage(window)); }

Outcome spellCancelled(HWND, int, LPARAM)
{
    txSetSpellCancelled(true);
    return kNoChange;
}

Outcome setSize(HWND window, int, LPARAM lp) { return changed(txSetSizeCmd(window, reinterpret_cast<const char*>(lp))); }
Outcome setFace(HWND window, int, LPARAM lp) { return changed(txSetFaceCmd(window, reinterpret_cast<const char*>(lp))); }

Outcome linkMenu(HWND window, int, LPARAM lp)
{
    // The words are read as signed because screen coordinates are negative left of or above the
    // primary monitor: 0xFFF6 becomes -10, not 65526. A packed point of 0,0 equals an lParam of 0
    // and so also opens at the mouse.
    POINT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    // A menu item sends no point: the popup opens at the mouse.
    if (lp == 0) GetCursorPos(&at);
    txLinkMenu(window, at);
    return kNoChange;
}

Outcome link(HWND window, int id, LPARAM) { return changed(txLinkCmd(window, id)); }
Outcome rulerH(HWND window, int, LPARAM) { return changed(txOnRulerH(window)); }
Outcome rulerV(HWND window, int, LPARAM) { return changed(txOnRulerV(window)); }
Outcome spacing(HWND window, int, LPARAM) { return changed(txSpacingCmd(window)); }
Outcome stubs(HWND window, int id, LPARAM) { return changed(txStubCmds(window, id)); }

// A row covers the ids from first to last, both included; a single id has the two equal.
struct CmdRow {
    int first, last;
    CmdFn run;
};
// The ranges do not overlap, so their order is free. An id between them, such as 425, finds no row
// and goes back to the host. Functions that serve several ids tell them apart themselves, so a new
// id for align also needs a case in its switch.
const CmdRow kCommands[] = {
    {21, 21, swatch},        {22, 25, colorBar},       {197, 197, nothing},     {200, 200, undo},
    {201, 201, cmdCut},         {202, 202, copy},         {203, 203, paste},       {205, 205, del},
    {206, 206, insertImage}, {236, 236, insertImage},  {215, 215, selectAll},   {229, 229, hideSel},
    {230, 230, find},        {233, 233, find},         {235, 235, pasteBlock},  {237, 237, stamp},
    {239, 239, pasteString}, {946, 946, pasteString},  {350, 352, objColor},    {420, 424, align},
    {426, 426, align},       {464, 466, align},        {483, 483, align},       {455, 455, size},
    {456, 457, style},       {459, 459, style},        {461, 463, style},       {468, 468, style},
    {477, 479, style},       {460, 460, font},         {476, 476, bullet},      {481, 481, lineSpacing},
    {484, 484, selectPara},  {486, 486, cmdTrace},        {487, 488, caseCmd},     {497, 497, caseCmd},
    {489, 489, indent},      {493, 493, tabSpacing},   {494, 494, frameRect},   {495, 495, clearText},
    {496, 496, nothing},     {718, 718, spellEnded},   {719, 720, spellCheck},  {727, 727, dictionary},
    {728, 728, language},    {736, 736, spellCancelled}, {961, 961, setSize},   {962, 962, setFace},
    {1136, 1136, linkMenu},  {1137, 1138, link},       {2024, 2024, stamp},     {2101, 2101, rulerH},
    {2102, 2102, rulerV},    {2210, 2210, spacing},    {2230, 2230, stubs},     {2232, 2235, stubs},
};

// The commands that keep the undo step: Undo itself, the frame's growth
// notices and the tool and mode notices that pass while typing.
bool keepsUndo(int id)
{
    // Of these ids only 200 has a row in kCommands. The others still go back to the host, but
    // without costing the user the undo step.
    switch (id) {
    case 200: case 216: case 702: case 910: case 914: case 921: case 2221: return true;
    default: return false;
    }
}

// These ids carry a pointer in lParam. One sent from another thread points
// into memory that thread may free or reuse before we read it, so such a
// send is ignored rather than trusted.
bool pointerFromOtherThread(int id)
{
    switch (id) {
    case 235: case 239: case 494: case 946: case 961: case 962:
        // A message posted, or sent from the window's own thread, has none of these flags set and
        // passes. The ids match the rows whose functions turn lParam into a pointer or handle, so
        // a new row of that kind needs its id here too.
        return (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_NOTIFY | ISMEX_CALLBACK)) != 0;
    default: return false;
    }
}
}  // namespace

int txOnCommand(HWND window, int id, LPARAM lp)
{
    // This test stands first, so an ignored send leaves the undo step as it was.
    if (pointerFromOtherThread(id)) return 1;
    // The step is dropped before the row is looked up and run. Undo, exempt here, still finds its
    // step, and a step recorded by the operation itself is not wiped afterwards. Ids without a row
    // drop it as well.
    if (!keepsUndo(id)) txClearUndo();
    const CmdRow* row = nullptr;
    for (const CmdRow& r : kCommands)
        if (id >= r.first && id <= r.last) {
            row = &r;
            break;
        }
    if (!row) return 1;
    const Outcome o = row->run(window, id, lp);
    if (o == kNotHandled) return 1;
    if (o == kChanged) {
        // Scrolling comes before the repaint, so the changed lines are drawn at their final place.
        txScrollToCaret(window);
        txRepaintChanged(window);
    }
    return 0;
}

void txLinkMenu(HWND window, POINT screen)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    // The item ids are the two that kCommands routes to link, so a choice sent as a command ends
    // up in txLinkCmd.
    AppendMenuA(menu, MF_STRING, 1137, "&File Link...");
    AppendMenuA(menu, MF_STRING, 1138, "&General Command...");
    txRunPopup(menu, window, screen);
    // The popup belongs to no window, so nothing else would destroy it.
    DestroyMenu(menu);
}
