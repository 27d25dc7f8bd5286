// The page view's text mode: opening it on a simple-text object, its mode
// procedure and commands, writing the text back and ending it.
#include "editor/txmode.h"
#include "editor/txime.h"
#include "editor/txcaret.h"
#include "editor/txcommand.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "editor/txkeys.h"
#include "editor/txanywnd.h"
#include "editor/txmodestate.h"
#include "editor/txredraw.h"
#include "editor/txundo.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "richtext/txtext.h"

namespace {
TxmState g_mode;

// Commands that leave both undo steps as they are.
bool modeKeepsUndo(int id)
{
    static const int kKeep[] = {200, 216, 702, 910, 914, 921};
    for (int k : kKeep)
        if (k == id) return true;
    return false;
}

// The extent limit of the edit: the height of the view's current page.
int32_t pageHeight(HWND view)
{
    GmHandle page = txHostCurPage(view);
    if (!page) return -1;
    PageRect r;
    obGetRect(page, &r);
    return r.bottom - r.top;
}

// Closes the edit and frees the temporary object; the mode's values go.
void closeMode(HWND view)
{
    GmHandle rich = g_mode.rich;
    if (txGetEditObj()) txEndEdit(view, 0);
    // The edit works on the temporary object in place, so the rebuilt
    // object is the same block.
    gmFree(rich);
    txmDropAttr();
    g_mode = TxmState{};
}
}  // namespace

TxmState& txmState() { return g_mode; }
GmHandle txmGetSimpleObj() { return g_mode.simple; }

int txBeginEdit(HWND view, GmHandle obj, int, int16_t endNotify)
{
    if (!view || !obj) return 0;
    GmHandle rich = txFromSimple(obj);
    if (!rich) return 0;
    if (!txStartEdit(view, rich, -1, pageHeight(view))) {
        gmFree(rich);
        return 0;
    }
    g_mode.view = view;
    g_mode.simple = obj;
    g_mode.rich = rich;
    if (!txHostEnterMode(view, kTxLabelMode, txmProc)) {
        // Not a view with modes: nothing would ever end the edit.
        closeMode(view);
        return 0;
    }
    if (endNotify) txSetEndNotify(endNotify);
    txInvalidateEdit(view, true);
    return 1;
}

int txBeginEditSimple(HWND view, GmHandle obj, int ignored) { return txBeginEdit(view, obj, ignored, 0); }

LRESULT CALLBACK txmProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SETFOCUS: txOnSetFocus(view); return 0;
    case WM_KILLFOCUS: txOnKillFocus(view); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: txOnKey(view, msg, wp, lp); return 0;
    case WM_COMMAND:
        if (txmCommand(view, LOWORD(wp), lp) == 0) return 0;
        break;
    case WM_MOUSEMOVE: txSetEditCursor(view, lp); break;
    case WM_LBUTTONDOWN:
        if (txOnLButtonDown(view, lp) == 0) return 0;
        break;
    case WM_LBUTTONDBLCLK:
    case kTxmMsgEnd: txmEndEdit(view); return 0;
    case kTxmMsgEntered: txHostTextModeEntered(view); return 0;
    case kTxmMsgCommit: txmCommit(view); return 0;
    case WM_DESTROY:
        // The view goes while the mode runs: the text is written back and
        // the temporary object freed, so that neither the typing is lost nor
        // an edit stays open on a window that no longer exists.
        if (g_mode.simple && g_mode.view == view) {
            txmCommit(view);
            closeMode(view);
        }
        break;
    default:
        // The input method sees what the mode does not take before the view.
        if (txImeProc(view, msg, wp, lp)) return 0;
        break;
    }
    return txHostCallBaseProc(view, msg, wp, lp);
}

int txmCommand(HWND view, int id, LPARAM lp)
{
    if (!modeKeepsUndo(id)) {
        txClearUndo();
        txHostClearViewUndo(view);
    }
    if (id >= kTxmCmdAlignFirst && id <= kTxmCmdAlignLast) {
        txmAlign(view, id);
        return 0;
    }
    switch (id) {
    case 200:
        if (txmHasAttr()) txmUndoAttr(view);
        // The page view's own undo never runs while its text is edited.
        txOnCommand(view, 200, lp);
        return 0;
    case kTxmCmdBorder: txmBorderDlg(view); return 0;
    case kTxmCmdAlignDlg: txmAlignDlg(view); return 0;
    case kTxmCmdGrow: txmGrowObj(view, reinterpret_cast<const RECT*>(lp)); return 0;
    default: return txOnCommand(view, id, lp);
    }
}

GmHandle txmCommit(HWND view)
{
    GmHandle simple = g_mode.simple;
    if (!simple) return nullptr;
    GmHandle rich = txBuildEditObj(view);
    int32_t len = 0;
    GmHandle text = rich ? txGetTextWithTabs(rich, &len) : nullptr;
    GmHandle out;
    {
        GmLock<char> t(text);
        out = txSetSimpleText(simple, t ? t.get() : "");
    }
    gmFree(text);
    // Without memory for the longer text the object keeps what it had.
    if (!out) out = simple;
    GmHandle laid = txRelayoutSimple(out);
    if (laid) out = laid;
    if (out != simple) {
        txHostRelinkObj(view, out);
        txHostSetSelObj(view, out);
        g_mode.simple = out;
    }
    return out;
}

void txmEndEdit(HWND view)
{
    if (!g_mode.simple || g_mode.view != view) return;
    GmHandle simple = txmCommit(view);
    const bool modified = txIsModified();
    const int16_t notify = txGetEndNotify();
    txInvalidateEdit(view, true);
    closeMode(view);
    txHostExitToBase(view);
    obInvalidate(view, simple);
    txHostSelectObj(view, simple);
    if (notify) txNotifyEditEnd(view, notify, simple, 0, 0, false, modified);
}
