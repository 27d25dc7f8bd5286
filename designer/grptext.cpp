// The text inside a group or chain.
#include "designer/grptext.h"
#include "editing/selcur.h"
#include "editor/txanywnd.h"
#include "model/obdraw.h"
#include "model/obgroup.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
enum { kCmdEditCurrentText = 700 };

GmHandle firstTextLike(GmHandle group)
{
    for (GmHandle m = obGetFirstChild(group); m; m = obGetNextSibling(m)) {
        const int16_t t = obGetType(m);
        if (t == kObtText || t == kObtLabel) return m;
    }
    return nullptr;
}
}  // namespace

int grpEditText(HWND view, GmHandle sel)
{
    const int16_t type = obGetType(sel);
    if (type != kObtGroup && type != kObtChain) return 0;
    GmHandle text = firstTextLike(sel);
    if (!text || obGetType(text) != kObtText) return 0;
    if (type == kObtGroup) {
        wsSetMemberEdit(view, sel, text);
        selSetCurrent(view, sel);
        return txEditObject(view, text, kGrpCmdEndEditText, 0, 1) != 0 ? 1 : 0;
    }
    obInvalidate(view, sel);
    wsUngroupObj(view, sel);
    selSetCurrent(view, text);
    PostMessageA(view, WM_COMMAND, kCmdEditCurrentText, 0);
    return 1;
}

int grpPutMember(GmHandle group, GmHandle old, GmHandle next, GmHandle obj)
{
    // Handles are compared, never read: old may be gone.
    GmHandle prev = nullptr;
    GmHandle at = obGetFirstChild(group);
    bool found = false;
    for (int guard = 0; at && guard < 100000; ++guard) {
        if (at == old || at == next) {
            found = at == old;
            break;
        }
        prev = at;
        at = obGetNextSibling(at);
    }
    GmHandle after = found ? next : at;   // what follows the slot
    if (obj) {
        obSetParent(obj, group);
        obSetNextSibling(obj, after);
    }
    GmHandle first = obj ? obj : after;
    if (prev) obSetNextSibling(prev, first);
    else obSetFirstChild(group, first);
    int n = 0;
    for (GmHandle m = obGetFirstChild(group); m && n < 100000; m = obGetNextSibling(m)) ++n;
    return n;
}

int grpEndEditText(HWND view, LPARAM endRecord)
{
    TxEditEndRec end;
    const bool read = txTakeEditEndRec(reinterpret_cast<GmHandle>(endRecord), &end);
    GmHandle group = wsGetMemberEditGroup(view);
    GmHandle member = wsGetMemberEditObj(view);
    GmHandle parent = nullptr, next = nullptr;
    wsGetMemberEditPlace(view, &parent, &next);
    wsSetMemberEdit(view, nullptr, nullptr);
    if (!group || !wsHasObj(view, group) || obGetType(group) != kObtGroup) {
        selSelectObj(view, nullptr);
        return 0;
    }
    obInvalidate(view, group);
    GmHandle select = group;
    // The editor hands back the text as a rebuilt record and frees the one
    // it was given. Unlinking the old handle from the members (as a test of
    // the freed handle would) loses the edited text; the rebuilt record goes
    // into the old member's place instead, between the same neighbours.
    GmHandle rebuilt = read ? end.obj : member;
    int members = 0;
    if (rebuilt != member) {
        members = grpPutMember(group, member, next, rebuilt);
    } else {
        for (GmHandle m = obGetFirstChild(group); m && members < 100000; m = obGetNextSibling(m)) ++members;
    }
    if (members == 1) {
        GmHandle only = obGetFirstChild(group);
        obSetNextSibling(only, nullptr);
        obSetParent(only, nullptr);
        obSetFirstChild(group, nullptr);
        wsReplaceObj(view, group, only);
        select = only;
    } else {
        obGetGroupRect(nullptr, group);
    }
    if (read && end.modified) wsSetModified(view);
    obInvalidate(view, select);
    selSelectObj(view, select);
    return 1;
}
