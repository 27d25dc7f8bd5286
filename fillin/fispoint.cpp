// Objects, group members, links and list buttons under a page point.
#include "fillin/fispoint.h"
#include <cstring>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "formlogic/btnobj.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "tables/tbops.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
#pragma pack(push, 1)
struct ListButton {
    int16_t box;
    int32_t rect[4];
};
#pragma pack(pop)
static_assert(sizeof(ListButton) == 18, "list button entry is 18 bytes");

const int16_t kGroupEntryTypes[] = {kObtButton, kObtText, kObtLabel, kObtSimpleField, kObtTable, kObtReport};

bool contains(GmHandle h, PagePoint p)
{
    PageRect r;
    obGetRect(h, &r);
    return rcContainsPt(&r, p);
}

bool shown(GmHandle h)
{
    if (obIsHidden(h)) return false;
    GmLock<ObjRec> r(h);
    return r && !lyrIsHidden(r->layer);
}

bool unfilledShape(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r && obIsClosedShape(r->type) && r->fillKind == 0;
}

// Depth first: the member, its children, then its next sibling.
GmHandle memberOfType(GmHandle first, int16_t type, PagePoint p)
{
    for (GmHandle m = first; m; m = obGetNextSibling(m)) {
        if (obGetType(m) == type && contains(m, p)) return m;
        if (GmHandle inner = memberOfType(obGetFirstChild(m), type, p)) return inner;
    }
    return nullptr;
}
}  // namespace

GmHandle fisGroupEntryAt(GmHandle group, PagePoint p)
{
    if (!group) return nullptr;
    for (int16_t type : kGroupEntryTypes)
        if (GmHandle m = memberOfType(obGetFirstChild(group), type, p)) return m;
    return nullptr;
}

GmHandle fisObjectAtPoint(HWND w, PagePoint p)
{
    GmHandle page = w ? wsGetCurPage(w) : nullptr;
    for (GmHandle h = page ? pgGetLastObj(page) : nullptr; h; h = obGetPrev(h)) {
        if (!shown(h) || !contains(h, p) || unfilledShape(h)) continue;
        if (obGetType(h) != kObtGroup) return h;
        GmHandle member = fisGroupEntryAt(h, p);
        return member ? member : h;
    }
    return nullptr;
}

GmHandle fisLinkAtPoint(HWND w, GmHandle obj, PagePoint p)
{
    if (!obj) return nullptr;
    switch (obGetType(obj)) {
    case kObtText: return txHitLink(w, obj, p);
    case kObtLabel: {
        GmHandle text = txFromSimple(obj);
        GmHandle link = text ? txHitLink(w, text, p) : nullptr;
        obFreeTree(text);
        return link;
    }
    case kObtTable: {
        int16_t column = 0, row = 0;
        if (!tbCellAtPoint(obj, p, &column, &row)) return nullptr;
        GmHandle text = tbCellTextObj(obj, column, row);
        GmHandle link = text ? txHitLink(w, text, p) : nullptr;
        obFreeTree(text);
        return link;
    }
    case kObtButton: return btnGetCommands(obj);
    default: return nullptr;
    }
}

int16_t fisListButtonAt(HWND w, PagePoint p)
{
    int16_t count = 0;
    GmHandle list = fisGetListButtons(w, &count);
    if (!list || count <= 0) return -1;
    int16_t held = static_cast<int16_t>(gmSize(list) / sizeof(ListButton));
    if (count > held) count = held;
    int16_t found = -1;
    for (int16_t i = 0; i < count && found < 0; ++i) {
        ListButton e;
        {
            GmLock<ListButton> b(list);
            if (!b) break;
            e = b.get()[i];
        }
        const PageRect r = {e.rect[0], e.rect[1], e.rect[2], e.rect[3]};
        if (!rcContainsPt(&r, p)) continue;
        const InputBoxRec* box = ibLockBox(w, e.box);
        const bool hidden = !box || ibIsHidden(box);
        if (box) ibUnlockList(w);
        if (!hidden) found = e.box;
    }
    return found;
}

bool ibNeedsListButton(HWND w, const InputBoxRec* box)
{
    if (!box) return false;
    if (box->listItems || (box->propMask & 0x0841) || box->dataType == 110) return true;
    const bool head = box->kind == kObtTable && box->column == kIbTableHead;
    if (box->kind == kObtTable && !head && box->cellDbList) return true;
    if (head || box->kind == kObtReport) return false;
    InputBoxRec copy = *box;
    return fisHooks().rwsCheckObjLink(w, &copy);
}

void fisBuildListButtons(HWND w)
{
    if (fisIsDisplayOnly(w)) {
        fisSetListButtons(w, nullptr, 0);
        return;
    }
    const int32_t width = fisHooks().ibListButtonWidth();
    const int16_t n = ibCount(w);
    std::vector<ListButton> entries;
    for (int16_t i = 0; i < n; ++i) {
        const InputBoxRec* b = ibLockBox(w, i);
        if (!b) break;
        const InputBoxRec box = *b;
        ibUnlockList(w);
        if (!ibNeedsListButton(w, &box)) continue;
        entries.push_back(ListButton{i, {box.rect[2] - width, box.rect[1], box.rect[2], box.rect[3]}});
    }
    GmHandle table = entries.empty()
                         ? nullptr
                         : gmFromBytes(entries.data(), static_cast<int32_t>(entries.size() * sizeof(ListButton)));
    fisSetListButtons(w, table, static_cast<int16_t>(table ? entries.size() : 0));
}
