// The spell-check driver over the text editor's check of an open edit.
#include "editing/edspell.h"
#include <string>
#include <vector>
#include "editing/edcmds.h"
#include "editing/selcur.h"
#include "editor/spcheck.h"
#include "editor/txanywnd.h"
#include "editor/txeditstate.h"
#include "editor/txmode.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "workspace/wsobj.h"

namespace {
// The check that checkPage runs for each object. It is never null, since edSetSpellObjFn turns
// null into the real one.
EdSpellObjFn g_checkObj = edSpellCheckObj;

bool isCheckable(int16_t t) { return t == kObtText || t == kObtLabel; }
bool isTable(int16_t t) { return t == kObtTable || t == kObtReport; }
bool spellIsGroupLike(int16_t t) { return t == kObtGroup || t == kObtChain; }

// Tables, texts, labels and kind-51 blocks inside a group or chain.
int skippedIn(GmHandle group)
{
    int n = 0;
    obWalkTree(obGetFirstChild(group), false, [&](GmHandle s) {
        const int16_t t = obGetType(s);
        if (isTable(t) || isCheckable(t) || t == kObtSimpleField) ++n;
        return false;
    });
    return n;
}

// The end of the edit the check posted is delivered now, so that the edit
// is closed before the next one opens.
void deliverEnd(HWND ws)
{
    MSG m;
    while (PeekMessageA(&m, ws, kTxMsgEndEdit, kTxMsgEndEdit, PM_REMOVE)) DispatchMessageA(&m);
}

// The note on skipped objects is added to either outcome. A page with nothing but tables therefore
// reads as completed with the note, not as having nothing to check.
void showOutcome(HWND ws, bool checked, bool cancelled, int skipped)
{
    if (!checked && !skipped) {
        msgMessage(ws, "There's nothing to check.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string text = cancelled ? "Spell check cancelled." : "Spell check completed.";
    if (skipped) text += "\r\nNote that table and text inside group objects were not checked.";
    msgMessage(ws, text.c_str(), MB_OK | MB_ICONINFORMATION);
}

// Returns 1 once a single check has run, even if the user then cancelled; the cancel is reported
// only through *cancelled.
int checkPage(HWND ws, bool report, bool* cancelled)
{
    // The handles are taken first: an edit may move its own object.
    std::vector<GmHandle> todo;
    int skipped = 0;
    for (GmHandle h = wsGetFirstObj(ws); h; h = obGetNext(h)) {
        const int16_t t = obGetType(h);
        if (isCheckable(t)) todo.push_back(h);
        else if (isTable(t)) ++skipped;
        else if (spellIsGroupLike(t)) skipped += skippedIn(h);
    }
    bool checked = false, stop = false;
    for (GmHandle h : todo) {
        // An earlier edit may have removed an object whose handle was collected, so each is looked
        // up again before use.
        if (!wsHasObj(ws, h)) continue;
        selSelectObj(ws, h);
        bool c = false;
        if (g_checkObj(ws, h, &c)) checked = true;
        // A cancel ends the whole round, not just this object.
        if (c) {
            stop = true;
            break;
        }
    }
    if (cancelled) *cancelled = stop;
    if (report) showOutcome(ws, checked, stop, skipped);
    return checked ? 1 : 0;
}
}  // namespace

// Here cancelled must not be null, unlike in edSpellCheckCmd.
int edSpellCheckObj(HWND ws, GmHandle obj, bool* cancelled)
{
    *cancelled = false;
    const bool open = obGetType(obj) == kObtText ? edEditText(ws, obj) : txBeginEdit(ws, obj, 0, 0) != 0;
    if (!open) return 0;
    // Sent, not posted, so the check is over and its cancel state can be read on the next line.
    // The zero lParam asks for no report, as checkPage shows a single outcome for the page.
    SendMessageA(ws, WM_COMMAND, kSpCmdCheckEnd, 0);
    *cancelled = txSpellCancelled();
    deliverEnd(ws);
    return 1;
}

EdSpellObjFn edSetSpellObjFn(EdSpellObjFn fn)
{
    EdSpellObjFn old = g_checkObj;
    g_checkObj = fn ? fn : edSpellCheckObj;
    return old;
}

int edSpellCheckCmd(HWND ws, GmHandle obj, bool report, bool* cancelled)
{
    if (cancelled) *cancelled = false;
    if (!obj) return checkPage(ws, report, cancelled);
    const int16_t t = obGetType(obj);
    if (t == kObtText) {
        // Both are posted and keep their order, so the edit opens before the check arrives. This
        // branch returns 1 before the check has run, and *cancelled stays false whatever the user
        // does later.
        PostMessageA(ws, WM_COMMAND, kEdCmdEditText, 0);
        PostMessageA(ws, WM_COMMAND, kSpCmdCheckEnd, report ? 1 : 0);
        return 1;
    }
    if (t == kObtLabel) {
        if (!txBeginEdit(ws, obj, 0, 0)) return 0;
        // A label is checked within this call, so the cancel state is already known on return.
        SendMessageA(ws, WM_COMMAND, kSpCmdCheckEnd, report ? 1 : 0);
        if (cancelled) *cancelled = txSpellCancelled();
        return 1;
    }
    msgBeep();
    msgMessage(ws, "Spell check command works on text or label object only.", MB_OK | MB_ICONINFORMATION);
    return 0;
}
