// Building, rebinding and reaching the input boxes of a page.
#include "fillin/ibbuild.h"
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibgroup.h"
#include "fillin/ibsetup.h"
#include "fillin/ibtable.h"
#include "fillin/ibvalue.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldrec.h"
#include "model/frm.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "tables/tbops.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// The limit drops a longer item whole instead of cutting it, so a shortened text cannot match some
// other object's name.
const size_t kTabItemMax = 32;

// The objects of a sibling chain and their members in walk order. The chain
// is followed by a loop, not by recursion, and members are entered at most
// 64 levels deep, as the model's own walks do: a long chain or a damaged
// deep tree cannot exhaust the stack.
void walkChain(GmHandle first, int depth, bool withButtons, std::vector<GmHandle>* out)
{
    // The chain is gathered first because it is needed twice: forwards to enter the members, then
    // backwards to emit the objects themselves.
    std::vector<GmHandle> chain;
    for (GmHandle s = first; s; s = obGetNextSibling(s)) chain.push_back(s);
    // Members at the depth limit or below are left out silently. The objects above them are still
    // listed.
    if (depth + 1 < kObMaxTreeDepth)
        for (GmHandle s : chain)
            if (GmHandle child = obGetFirstChild(s)) walkChain(child, depth + 1, withButtons, out);
    // Members of the whole chain come out before the chain's own objects, and those come last
    // first. For siblings A and B, where A has members a1 and a2, the result is a2, a1, B, A.
    for (size_t i = chain.size(); i-- > 0;)
        if (ibBoxesOf(chain[i], withButtons) > 0) out->push_back(chain[i]);
}

std::vector<GmHandle> collect(bool withButtons, GmHandle page)
{
    std::vector<GmHandle> out;
    // Without a page the loop does not run and the list stays empty, which callers treat as a page
    // that makes no boxes.
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) walkChain(h, 0, withButtons, &out);
    return out;
}

// Sets up one object's boxes from place at; answers how many were written.
int16_t initObject(HWND w, InputBoxRec* b, int16_t room, int16_t at, GmHandle obj, bool building)
{
    // Kinds that make one box write only this record. An answer of 0 leaves the caller's running
    // index where it was, so the next object is set up in the same record.
    InputBoxRec* box = &b[at];
    const int16_t type = obGetType(obj);
    PageRect rect;
    obGetRect(obj, &rect);
    const bool hidden = ibObjIsHidden(obj);
    switch (type) {
    case kObtEntry:
    case kObtListField:
        return ibInitEntryBox(w, box, at, obj, building) ? 1 : 0;
    case kObtEquationField:
        // As an entry field, but nobody types into it.
        if (!ibInitEntryBox(w, box, at, obj, building)) return 0;
        // This has to follow ibInitEntryBox, because ibInit rebuilds the flags from zero and sets
        // enterable from its argument.
        box->flags &= static_cast<uint16_t>(~kIbfTabStop);
        box->enterable = 0;
        return 1;
    case kObtButton:
        ibInit(box, obj, type, 100, 0, 0, 0, 0, 0, at, kIbNotInTable, kIbNotInTable, -1, hidden, true, true, true,
               &rect);
        return 1;
    case kObtCheckbox:
    case kObtRadioButton:
        ibInit(box, obj, type, 101, 0, 0, 0, 1, 0, at, kIbNotInTable, kIbNotInTable, -1, hidden, true, true, true,
               &rect);
        // The state is read from the object only when building. Rebinding and the button list need
        // just the object and its place, so they leave the value alone.
        if (building) ibReplaceValue(box, ibStateOfObject(obj));
        return 1;
    case kObtGroupBox: {
        PageRect title;
        ctlGroupTitleRect(obj, &title);
        // The box covers the title's rectangle rather than the whole group, and it is neither
        // enterable nor a tab stop.
        ibInit(box, obj, type, 101, 0, 0, 0, 0, 0, at, kIbNotInTable, kIbNotInTable, -1, hidden, false, false, true,
               &title);
        return 1;
    }
    case kObtCounter:
        if (!ibInitCounterBox(w, box, at, obj, building)) return 0;
        fisNoteCounter(w, obj);
        return 1;
    case kObtTable:
        // A table may write many boxes, so it gets the start of the array with its room and the
        // index to begin at, not a single record.
        return ibBuildTableBoxes(w, b, room, at, obj, building);
    case kObtReport:
        ibInit(box, obj, type, 0, 0, 0, 0, 0, 0, at, kIbNotInTable, kIbNotInTable, -1, hidden, false, false, true, &rect);
        // The hook runs after ibInit, so whatever it changes in the box is kept.
        fisHooks().rptbInitBox(w, box, at, obj, building);
        return 1;
    default:
        return 0;
    }
}

void dropTabStops(GmHandle boxes, int16_t count)
{
    GmLock<InputBoxRec> b(boxes);
    // A failed lock ends the loop before the first box, so the array is then left as it was.
    for (int16_t i = 0; b && i < count; ++i) {
        b.get()[i].flags &= static_cast<uint16_t>(~kIbfTabStop);
        b.get()[i].enterable = 0;
    }
}

// "Data required": bit 2 of the field's option word.
bool dataRequired(GmHandle obj)
{
    // A field whose record or data cannot be reached counts as not required.
    GmLock<ObjRec> r(obj);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d && (d->entryOptions & 0x4);
}

bool sameText(const char* a, const std::string& b) { return _stricmp(a, b.c_str()) == 0; }
}  // namespace

// Writes the descriptive fields but leaves the value handle alone. A caller that wants a value
// stores it after this call, as initObject does for check boxes.
void ibInit(InputBoxRec* box, GmHandle obj, int16_t kind, int16_t dataType, int16_t inputMode, int16_t alignment,
            int16_t frameStyle, int32_t format, int32_t propMask, int16_t index, int16_t column, int16_t row,
            int16_t group, bool hidden, bool enterable, bool tabStop, bool singleLine, const PageRect* rect)
{
    if (!box) return;
    box->object = obj;
    char name[32] = "";
    if (obj) obGetName(obj, name);
    // The copy length is the size of the record's name, so that field must not grow beyond the
    // local 32-byte buffer. The zero forced into the last byte ends the name whatever was copied.
    memcpy(box->name, name, sizeof box->name);
    box->name[31] = 0;
    box->kind = kind;
    box->index = index;
    box->column = column;
    box->row = row;
    // Without a rectangle the one already in the record stays.
    if (rect) {
        box->rect[0] = rect->left;
        box->rect[1] = rect->top;
        box->rect[2] = rect->right;
        box->rect[3] = rect->bottom;
    }
    box->dataType = dataType;
    box->maxChars = -1;
    box->inputMode = inputMode;
    box->alignment = alignment;
    box->frameStyle = frameStyle;
    box->format = format;
    // Flags start from zero, so anything set before this call is lost. Adjustments such as
    // clearing the tab stop belong after it.
    uint16_t flags = 0;
    if (tabStop) flags |= kIbfTabStop;
    if (hidden) flags |= kIbfHidden;
    if (singleLine) flags |= kIbfSingleLine;
    if (obj && obIsNoPrint(obj)) flags |= kIbfNoPrint;
    if ((kind == kObtEntry || kind == kObtListField) && dataRequired(obj)) flags |= kIbfRequired;
    box->flags = flags;
    box->enterable = enterable ? 1 : 0;
    box->mark = 0;
    box->propMask = propMask;
    box->changed = 0;
    box->group = group;
}

int16_t ibBoxesOf(GmHandle obj, bool withButtons)
{
    switch (obGetType(obj)) {
    case kObtEntry: case kObtListField: case kObtCheckbox: case kObtReport: case kObtRadioButton:
    case kObtGroupBox: case kObtCounter: case kObtEquationField:
        return 1;
    case kObtButton: return withButtons ? 1 : 0;
    case kObtTable: {
        const int32_t n = tbInputBoxCount(obj);
        // The answer must fit 16 bits, so a cell count outside 1 to 32766 becomes 0. A table of
        // 40000 cells therefore makes no boxes at all and is left out of the walk, not cut short.
        return static_cast<int16_t>(n > 0 && n < 0x7FFF ? n : 0);
    }
    default: return 0;
    }
}

bool ibCountObjects(bool withButtons, GmHandle page, int16_t* objects, int16_t* boxes)
{
    const std::vector<GmHandle> objs = collect(withButtons, page);
    int32_t n = 0;
    for (GmHandle h : objs) n += ibBoxesOf(h, withButtons);
    // The sum is kept in 32 bits and capped only here. ibBuildList instead refuses a page with
    // more than 32767 boxes, so a capped count does not promise an array.
    if (n > 0x7FFF) n = 0x7FFF;
    if (objects) *objects = static_cast<int16_t>(objs.size() > 0x7FFF ? 0x7FFF : objs.size());
    if (boxes) *boxes = static_cast<int16_t>(n);
    return !objs.empty();
}

int16_t ibCountPageBoxes(GmHandle page, bool legacy)
{
    int16_t boxes = 0;
    // The legacy flag serves as withButtons. The answer on failure can be ignored, since the count
    // is then 0 anyway.
    ibCountObjects(legacy, page, nullptr, &boxes);
    return boxes;
}

GmHandle ibCollectObjects(bool withButtons, GmHandle page, int16_t* count)
{
    if (count) *count = 0;
    std::vector<GmHandle> objs = collect(withButtons, page);
    if (objs.empty()) return nullptr;
    // Objects past 32767 are dropped, so that the count written below fits its type.
    if (objs.size() > 0x7FFF) objs.resize(0x7FFF);
    GmHandle h = gmFromBytes(objs.data(), static_cast<int32_t>(objs.size() * sizeof(GmHandle)));
    // The count is set only once the block exists, so a null block always goes with a count of 0.
    if (h && count) *count = static_cast<int16_t>(objs.size());
    return h;
}

void ibApplyTabOrder(GmHandle objects, int16_t count, const char* text, int32_t length)
{
    if (!objects || !text || length <= 0 || count <= 0) return;
    // A count larger than the block holds would make the copy below read past its end, so the
    // order is then left untouched.
    if (static_cast<uint32_t>(count) > gmSize(objects) / sizeof(GmHandle)) return;
    std::vector<std::string> items;
    std::string item;
    // The loop runs one step past the text and supplies a line feed there, so a last item without
    // its own line end is still taken.
    for (int32_t i = 0; i <= length; ++i) {
        const char c = i < length ? text[i] : '\n';
        if (c == 0 || c == '\n') {
            // Lines ending in carriage return and line feed work too. The carriage return is
            // removed before the length is checked.
            if (!item.empty() && item.back() == '\r') item.pop_back();
            if (!item.empty() && item.size() <= kTabItemMax) items.push_back(item);
            item.clear();
            // A zero byte ends the text even when the given length goes further. The item before
            // it has already been taken.
            if (c == 0) break;
            continue;
        }
        item += c;
    }
    if (items.empty()) return;
    GmLock<GmHandle> a(objects);
    std::vector<GmHandle> now(a.get(), a.get() + count), order;
    std::vector<bool> moved(now.size(), false);
    // With objects A, B, a, C and the text lines "C" and "a", C moves first, then both A and a
    // because case is ignored, and B follows: C, A, a, B.
    for (const std::string& it : items)
        for (size_t i = 0; i < now.size(); ++i) {
            if (moved[i]) continue;
            char name[32];
            obGetName(now[i], name);
            // An object without a name never matches and keeps its relative place among those left
            // over.
            if (name[0] && sameText(name, it)) {
                moved[i] = true;
                order.push_back(now[i]);
            }
        }
    for (size_t i = 0; i < now.size(); ++i)
        if (!moved[i]) order.push_back(now[i]);
    // Each object enters the new order exactly once, either moved or left over, so the copy fills
    // the same number of entries and loses no handle.
    memcpy(a.get(), order.data(), order.size() * sizeof(GmHandle));
}

GmHandle ibBuildList(HWND w, bool withButtons, bool building, GmHandle page, int16_t* count)
{
    if (count) *count = 0;
    int16_t n = 0;
    GmHandle objs = ibCollectObjects(withButtons, page, &n);
    if (!objs) return nullptr;
    // Sorting by position must come before the tab order, because objects the tab order does not
    // name keep the order they have at that point.
    obSortByPosition(objs, n);
    if (GmHandle order = pgGetTabOrder(page)) {
        {
            // The inner scope releases the lock before the tab-order block, which is owned here,
            // is freed.
            GmLock<char> t(order);
            ibApplyTabOrder(objs, n, t.get(), static_cast<int32_t>(gmSize(order)));
        }
        gmFree(order);
    }
    // Up to 32767 objects of at most 32766 boxes each give about 1.07 billion, which still fits 32
    // bits, so the range check below sees the true sum.
    int32_t total = 0;
    {
        GmLock<GmHandle> a(objs);
        for (int16_t i = 0; i < n; ++i) total += ibBoxesOf(a.get()[i], withButtons);
    }
    if (total <= 0 || total > 0x7FFF) {
        gmFree(objs);
        return nullptr;
    }
    // The array is sized for the expected total. Objects whose setup fails leave unused records at
    // the end, and the count handed out is the number really made.
    GmHandle boxes = gmReAlloc(nullptr, total * static_cast<int32_t>(sizeof(InputBoxRec)));
    if (!boxes) {
        gmFree(objs);
        return nullptr;
    }
    int16_t made = 0;
    {
        GmLock<GmHandle> a(objs);
        std::vector<GmHandle> list(a.get(), a.get() + n);
        for (GmHandle obj : list) {
            // Setting a box up may run a hook; the array is locked for each
            // object only.
            GmLock<InputBoxRec> b(boxes);
            // The number made so far is also the index of the next free record, so the boxes lie
            // without gaps.
            made = static_cast<int16_t>(made + initObject(w, b.get(), static_cast<int16_t>(total), made, obj, building));
            if (made >= total) break;
        }
    }
    gmFree(objs);
    if (made <= 0) {
        ibFreeList(boxes, static_cast<int16_t>(total));
        return nullptr;
    }
    // A group that could not take its members would leave the boxes in
    // another order than a full build: no array then.
    if (!ibBuildGroups(boxes, made)) {
        ibFreeList(boxes, made);
        return nullptr;
    }
    if (fisIsDisplayOnly(w)) dropTabStops(boxes, made);
    // This comes last. Box indexes held from before this call may not be the final ones.
    ReorderIBs(boxes, made);
    if (count) *count = made;
    return boxes;
}

GmHandle ibBuildPageList(HWND w, GmHandle page, int16_t* count)
{
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    // Without a window state or a form the page is treated as a newer form, and buttons make no
    // boxes.
    return ibBuildList(w, form && frmIsLegacy(form), true, page, count);
}

bool ibRebindObjects(HWND w, GmHandle page, GmHandle boxes, int16_t count)
{
    const int16_t held = ibHeldCount(boxes, count);
    if (held <= 0) return true;
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    int16_t n = 0;
    // A throwaway array is built without values, only to learn which object belongs to each box.
    // It is freed again below.
    GmHandle fresh = ibBuildList(w, form && frmIsLegacy(form), false, page, &n);
    if (!fresh) return false;
    // A different number of boxes, say 5 made and 4 held, skips both loops, so nothing is touched.
    bool same = n == held;
    {
        GmLock<InputBoxRec> f(fresh);
        GmLock<InputBoxRec> b(boxes);
        // The objects move over only when the boxes are the same boxes, in
        // the same places: kind, column and row box by box.
        for (int16_t i = 0; same && i < n; ++i) {
            const InputBoxRec& x = f.get()[i];
            const InputBoxRec& y = b.get()[i];
            same = x.kind == y.kind && x.column == y.column && x.row == y.row;
        }
        // This second pass starts only after every box has matched, so a mismatch late in the
        // array cannot leave some boxes bound to new objects and others to old ones.
        for (int16_t i = 0; same && i < n; ++i) b.get()[i].object = f.get()[i].object;
    }
    ibFreeList(fresh, n);
    return same;
}

bool fisBuildButtonList(HWND w)
{
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    if (!form || frmIsLegacy(form)) {
        // Here buttons are boxes already, or there is no form, so any existing list is cleared.
        fisSetButtonList(w, nullptr, 0);
        return false;
    }
    int16_t n = 0;
    // Buttons are included, but building is off: only object, column and row are read from this
    // array.
    GmHandle all = ibBuildList(w, true, false, wsGetCurPage(w), &n);
    GmHandle list = n > 0 ? gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(FisButtonEntry))) : nullptr;
    if (list) {
        int16_t count = 0;
        GmHandle boxes = fisGetCurBoxes(w, &count);
        GmLock<InputBoxRec> a(all);
        GmLock<InputBoxRec> b(boxes);
        GmLock<FisButtonEntry> e(list);
        for (int16_t i = 0; i < n; ++i) {
            const InputBoxRec& x = a.get()[i];
            FisButtonEntry& out = e.get()[i];
            out.object = x.object;
            out.column = x.column;
            out.row = x.row;
            out.box = -1;
            for (int16_t k = 0; b && k < count; ++k) {
                const InputBoxRec& y = b.get()[k];
                // The object alone is not enough: column and row tell apart the cells of one table
                // that carry the same object.
                if (y.object == x.object && y.column == x.column && y.row == x.row) {
                    out.box = k;
                    break;
                }
            }
        }
    }
    ibFreeList(all, n);
    fisSetButtonList(w, list, list ? n : 0);
    // The focus is an index into the list, so a value from the former list would point at the
    // wrong entry.
    fisSetButtonFocus(w, -1);
    return list != nullptr;
}

GmHandle ibGetPageValue(HWND w, int16_t p, int16_t n)
{
    const InputBoxRec* b = ibLockPageBox(w, p, n);
    if (!b) return nullptr;
    // The handle still belongs to the box after the unlock, so the caller must not free it.
    GmHandle v = b->value;
    ibUnlockPageBoxes(w, p);
    return v;
}

int16_t ibSetPageValue(HWND w, int16_t p, int16_t n, GmHandle value)
{
    InputBoxRec* b = ibLockPageBox(w, p, n);
    if (!b) {
        // The value is taken over even when there is no box, so the caller must not use or free it
        // after either answer.
        gmFree(value);
        return 2;
    }
    const int16_t r = ibStoreValue(b, value);
    ibUnlockPageBoxes(w, p);
    return r;
}

int16_t ibFindCellField(HWND w, int16_t p, int16_t fieldBase, int16_t firstField, int16_t column, int16_t row)
{
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, p, &count);
    GmLock<InputBoxRec> b(boxes);
    if (!b) return -1;
    // Field numbers are box indexes shifted by the base. With base 100, first field 104 is box 4,
    // and a cell found at box 9 is answered as field 109.
    const int32_t head = static_cast<int32_t>(firstField) - fieldBase;
    if (head < 0 || head >= count) return -1;
    const int16_t at = ibFindCellFrom(b.get(), count, static_cast<int16_t>(head), column, row);
    return at >= 0 ? static_cast<int16_t>(at + fieldBase) : -1;
}

bool ibTableCellCount(int16_t count, GmHandle boxes, int16_t n, int16_t* cells)
{
    if (cells) *cells = 0;
    const int16_t held = ibHeldCount(boxes, count);
    if (n < 0 || n >= held) return false;
    GmLock<InputBoxRec> b(boxes);
    if (!b || b.get()[n].kind != kObtTable) return false;
    int16_t k = 0;
    for (int16_t i = static_cast<int16_t>(n + 1); i < held; ++i) {
        const InputBoxRec& x = b.get()[i];
        // A head box ends the count as well as another kind does; otherwise two tables in a row
        // would count as one. With a head at 3, cells at 4 to 9 and a new head at 10, the answer
        // is 6.
        if (x.kind != kObtTable || (x.column == kIbTableHead && x.row == kIbTableHead)) break;
        ++k;
    }
    if (cells) *cells = k;
    return true;
}

GmHandle fisGetPageRefs(HWND w, int16_t n, int16_t* count)
{
    if (count) *count = 0;
    GmHandle table = fisGetPageTable(w);
    // A missing table needs no check of its own, since its entry count is 0 and every page number
    // then fails here.
    if (n < 0 || n >= fisTableCount(table)) return nullptr;
    GmLock<PageBoxEntry> e(table);
    if (!e) return nullptr;
    // Without a list the count is reported as 0, whatever the entry's own counter says.
    if (count) *count = e.get()[n].refs ? e.get()[n].refCount : 0;
    return e.get()[n].refs;
}
