// The current page's object list.
#include "workspace/wsobj.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

// The list belongs to the current page, so the answer changes with a page switch.
GmHandle wsGetFirstObj(HWND view) { return pgGetFirstObj(wsGetCurPage(view)); }
GmHandle wsGetLastObj(HWND view) { return pgGetLastObj(wsGetCurPage(view)); }

void wsSetFirstObj(HWND view, GmHandle obj)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return;
    if (pgGetFirstObj(page) == obj) return;
    pgSetFirstObj(page, obj);
    wsSetModified(view);
}

// Does not call wsSetModified, unlike wsSetFirstObj. Without a current page the object stays
// unlinked and remains the caller's.
void wsAppendObj(HWND view, GmHandle obj)
{
    if (GmHandle page = wsGetCurPage(view)) pgAppendObj(page, obj);
}

int wsRemoveObj(HWND view, GmHandle obj)
{
    if (!obj) return 0;
    // Sent, not posted, so the view has finished with the object before it is unlinked.
    SendMessageA(view, WM_COMMAND, kWsCmdObjRemoved, reinterpret_cast<LPARAM>(obj));
    // The notice may have changed the page; look it up again.
    GmHandle page = wsGetCurPage(view);
    if (!page) return 0;
    GmHandle head = pgGetFirstObj(page);
    // An object of another page, or one the notice already took out, answers 0, and wsDeleteObj
    // then does not free it.
    if (!obInList(head, obj)) return 0;
    pgSetFirstObj(page, obListRemove(head, obj));
    // Cleared so the loose object does not keep pointing at its former neighbours.
    obSetPrev(obj, nullptr);
    obSetNext(obj, nullptr);
    return 1;
}

void wsDeleteObj(HWND view, GmHandle obj)
{
    if (wsRemoveObj(view, obj)) obFreeTree(obj);
}

void wsInsertObjAfter(HWND view, GmHandle after, GmHandle obj)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !obj) return;
    obSetPrev(obj, nullptr);
    obSetNext(obj, nullptr);
    if (after) {
        // Read before linking, because obLink(after, obj) replaces it: inserting B after A in the
        // list A, C gives A, B, C.
        GmHandle next = obGetNext(after);
        obLink(after, obj);
        if (next) obLink(obj, next);
        return;
    }
    GmHandle head = pgGetFirstObj(page);
    if (head) obLink(obj, head);
    pgSetFirstObj(page, obj);
}

// The new object goes in first because the old one marks its place; both then briefly stand in the
// list.
void wsReplaceObj(HWND view, GmHandle old, GmHandle obj)
{
    wsInsertObjAfter(view, old, obj);
    wsDeleteObj(view, old);
}

void wsFreeObjList(HWND view, GmHandle first)
{
    GmHandle page = wsGetCurPage(view);
    // Compared before the list is freed; the page's head is reset only when the freed part started
    // there.
    bool head = page && pgGetFirstObj(page) == first;
    // Ends the remaining list before first, so that no kept object points to a freed one.
    if (GmHandle prev = obGetPrev(first)) obSetNext(prev, nullptr);
    obFreeList(first);
    if (head) pgSetFirstObj(page, nullptr);
}

bool wsHasObj(HWND view, GmHandle obj) { return obInList(wsGetFirstObj(view), obj); }

GmHandle wsUnlinkGroup(HWND view, GmHandle group)
{
    GmHandle page = wsGetCurPage(view);
    if (!page || !group) return nullptr;
    // Noted before the group is dissolved, because the page's head must then move on to the first
    // member.
    bool wasHead = pgGetFirstObj(page) == group;
    GmHandle first = obUngroup(group);
    if (wasHead && first) pgSetFirstObj(page, first);
    return first;
}

GmHandle wsUngroupObj(HWND view, GmHandle group)
{
    GmHandle first = wsUnlinkGroup(view, group);
    if (wsGetCurPage(view) && group) wsSetModified(view);
    return first;
}

int wsGetPageProp(HWND view, int code, void* out)
{
    GmHandle page = wsGetCurPage(view);
    return page ? pgGetAttr(page, code, out) : 0;
}

int wsSetPageProp(HWND view, int code, const void* value)
{
    GmHandle page = wsGetCurPage(view);
    return page ? pgSetAttr(page, code, value) : 0;
}
