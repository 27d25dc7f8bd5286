// Button lists: grid sizes, item rectangles and hit tests, the state fields
// and the edits of the item array.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>
#include "workspace/bl.h"

// Lays out button lists and edits their state. The layout functions work from style, item size and
// client area alone, and hit tests walk the same rectangles that layout gives, so the two cannot
// disagree. The window functions reach the state block through one checked lookup and hold its
// lock only briefly; with a wrong window, reads give a default and edits do nothing. Changes to
// the number of items are made on a copy of the array, which then replaces the old block in one
// swap.
const char kBlClass[] = "qz_btnlist";

// The first style bit that matches wins: two columns, popup, row, else a single column. Rows round
// up: 5 items in two columns take 3 rows, and 10 in a popup take 8 columns and 2 rows.
// blItemRectIn tests the bits in the same order, and the two must stay in step.
void blGridSize(uint16_t style, int count, int* columns, int* rows)
{
    int c = 1, r = count;
    if (style & kBlStyleTwoCol) {
        c = 2;
        r = (count + 1) / 2;
    } else if (style & kBlStylePopup) {
        c = std::min(count, 8);
        r = (count + 7) / 8;
    } else if (style & kBlStyleHorz) {
        c = count;
        r = 1;
    }
    if (columns) *columns = c;
    if (rows) *rows = r;
}

// In two columns the pair is centred: a client 60 wide with items of 24 leaves a margin of 6, so
// item 3 starts at 30 in the second row. Popup cells lie one pixel apart: item 9 at 24 by 22
// starts at 25, 23. Those two cases share the lines at the end; the others set all four sides and
// return.
void blItemRectIn(uint16_t style, int32_t w, int32_t h, const RECT& client, int i, RECT* out)
{
    if (!out) return;
    *out = RECT{0, 0, 0, 0};
    if (i < 0) return;
    if (style & kBlStyleTwoCol) {
        int32_t margin = (client.right - client.left - 2 * w) / 2;
        out->left = margin + (i % 2) * w;
        out->top = client.top + 4 + (i / 2) * h;
    } else if (style & kBlStylePopup) {
        out->left = (i % 8) * (w + 1);
        out->top = (i / 8) * (h + 1);
    } else if (style & kBlStyleHorz) {
        // Centred, then clipped to the client. With 30 pixels of height an item of 24 runs from 3
        // to 27, while one of 40 starts at 0 and is cut at 30.
        out->top = std::max<int32_t>(0, (client.bottom - client.top - h + 1) / 2);
        out->bottom = std::min<int32_t>(out->top + h, client.bottom);
        out->left = i * w;
        out->right = out->left + w;
        return;
    } else {
        out->left = std::max<int32_t>(0, (client.right - client.left - w) / 2);
        out->right = std::min<int32_t>(out->left + w, client.right);
        out->top = 4 + i * h;
        out->bottom = out->top + h;
        return;
    }
    out->right = out->left + w;
    out->bottom = out->top + h;
}

// PtInRect leaves out the right and bottom edges, so touching cells never both match, and a point
// in the gap between popup cells gives -1. The entries are not looked at: disabled items and empty
// slots are hit as well, and the caller has to tell them apart.
int blHitTestIn(uint16_t style, int32_t w, int32_t h, const RECT& client, const ToolEntry* items,
                int count, POINT p)
{
    (void)items;
    for (int i = 0; i < count; ++i) {
        RECT r;
        blItemRectIn(style, w, h, client, i, &r);
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

// The entry is zeroed first, so a face cut to 15 characters or a tip cut to 31 still ends with a
// null, and altCommand and colour stay 0.
ToolEntry blItemBuild(int16_t command, int16_t objType, uint16_t flags, int16_t enabled,
                      const char* face, const char* tip, int32_t reserved)
{
    ToolEntry e = {};
    e.command = command;
    e.objType = objType;
    e.flags = flags;
    e.enabled = enabled;
    if (face) strncpy(e.face, face, sizeof e.face - 1);
    if (tip) strncpy(e.tip, tip, sizeof e.tip - 1);
    e.reserved = reserved;
    return e;
}

namespace {
// Extra bytes mean something else in another class, so the class name is checked before they are
// read as a handle. The size check keeps a lock on BlState within the block.
GmHandle listState(HWND list)
{
    if (!list || !IsWindow(list)) return nullptr;
    char name[32] = "";
    if (!GetClassNameA(list, name, sizeof name) || strcmp(name, kBlClass) != 0) return nullptr;
    GmHandle h = reinterpret_cast<GmHandle>(GetWindowLongA(list, kBlLongState));
    return h && gmSize(h) >= sizeof(BlState) ? h : nullptr;
}

// The function runs while the block is locked, so it should only copy a value out; a list without
// state gives none.
template <class T, class F>
T read(HWND list, T none, F&& f)
{
    GmLock<BlState> s(listState(list));
    return s ? f(s.get()) : none;
}

template <class F>
void edit(HWND list, F&& f)
{
    GmLock<BlState> s(listState(list));
    if (s) f(s.get());
}

// Returns a copy, so callers hold no lock and may replace the block afterwards. The count is
// limited to what the block holds: 132 bytes are 2 entries even if the count says 3.
std::vector<ToolEntry> itemsOf(HWND list)
{
    std::vector<ToolEntry> out;
    GmHandle h = blGetItems(list);
    int n = blGetCount(list);
    GmLock<ToolEntry> e(h);
    if (!e || n <= 0) return out;
    n = std::min<int>(n, static_cast<int>(gmSize(h) / sizeof(ToolEntry)));
    out.assign(e.get(), e.get() + n);
    return out;
}

// Replaces the items with a new block; 0 (nothing changed) when it cannot be
// made.
int replaceItems(HWND list, const std::vector<ToolEntry>& items)
{
    if (!listState(list)) return 0;
    GmHandle block = nullptr;
    // An empty list is stored as a null block with a count of 0, so there is no allocation that
    // could fail.
    if (!items.empty()) {
        block = gmReAlloc(nullptr, static_cast<uint32_t>(items.size() * sizeof(ToolEntry)));
        if (!block) return 0;
        GmLock<ToolEntry> e(block);
        memcpy(e.get(), items.data(), items.size() * sizeof(ToolEntry));
    }
    GmHandle old = nullptr;
    // Block, count and selection change under one lock, and the old block is freed only when the
    // state no longer points to it. A selection past the new end becomes -1, as with index 4 in a
    // list cut to 3.
    edit(list, [&](BlState* s) {
        old = s->items;
        s->items = block;
        s->count = static_cast<int16_t>(items.size());
        if (s->selected >= s->count) s->selected = -1;
    });
    gmFree(old);
    InvalidateRect(list, nullptr, TRUE);
    return 1;
}
}  // namespace

// The handle still belongs to the list: replaceItems frees it at the next edit, so it must not be
// kept.
GmHandle blGetItems(HWND list) { return read<GmHandle>(list, nullptr, [](BlState* s) { return s->items; }); }
int16_t blGetCount(HWND list) { return read<int16_t>(list, 0, [](BlState* s) { return s->count; }); }
int16_t blGetSel(HWND list) { return read<int16_t>(list, -1, [](BlState* s) { return s->selected; }); }
// Stores the index without a range check or a repaint; blSelectCmd does the repainting.
void blSetSel(HWND list, int16_t index) { edit(list, [&](BlState* s) { s->selected = index; }); }
int32_t blGetItemWidth(HWND list) { return read<int32_t>(list, 0, [](BlState* s) { return s->itemWidth; }); }
int32_t blGetItemHeight(HWND list) { return read<int32_t>(list, 0, [](BlState* s) { return s->itemHeight; }); }
void blSetItemSize(HWND list, int32_t w, int32_t h)
{
    edit(list, [&](BlState* s) {
        s->itemWidth = w;
        s->itemHeight = h;
    });
}
uint16_t blGetStyle(HWND list) { return read<uint16_t>(list, 0, [](BlState* s) { return s->style; }); }
// Changes the layout without a repaint, so the caller has to invalidate the list.
void blSetStyle(HWND list, uint16_t style) { edit(list, [&](BlState* s) { s->style = style; }); }
int16_t blGetOwnerArea(HWND list) { return read<int16_t>(list, 0, [](BlState* s) { return s->ownerArea; }); }
void blSetOwnerArea(HWND list, int16_t area) { edit(list, [&](BlState* s) { s->ownerArea = area; }); }
int16_t blGetRepeatInterval(HWND list)
{
    return read<int16_t>(list, 0, [](BlState* s) { return s->repeatInterval; });
}
void blSetRepeatInterval(HWND list, int16_t ms) { edit(list, [&](BlState* s) { s->repeatInterval = ms; }); }
bool blIsTwoColumn(HWND list) { return (blGetStyle(list) & kBlStyleTwoCol) != 0; }

// Command 0 is never found, so items without a command cannot be reached this way. Among
// duplicates the first one wins.
int blFindCmd(HWND list, int16_t command)
{
    if (!command) return -1;
    std::vector<ToolEntry> items = itemsOf(list);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].command == command) return static_cast<int>(i);
    return -1;
}

void blItemRect(HWND list, int index, RECT* out)
{
    RECT client = {0, 0, 0, 0};
    if (list) GetClientRect(list, &client);
    blItemRectIn(blGetStyle(list), blGetItemWidth(list), blGetItemHeight(list), client, index, out);
}

int blGetItemRect(HWND list, int16_t command, RECT* out)
{
    int i = blFindCmd(list, command);
    if (i < 0) return 0;
    blItemRect(list, i, out);
    return 1;
}

int blHitTest(HWND list, int x, int y)
{
    RECT client = {0, 0, 0, 0};
    if (!listState(list)) return -1;
    GetClientRect(list, &client);
    return blHitTestIn(blGetStyle(list), blGetItemWidth(list), blGetItemHeight(list), client, nullptr,
                       blGetCount(list), POINT{x, y});
}

int blCopyItem(HWND list, int index, ToolEntry* out)
{
    std::vector<ToolEntry> items = itemsOf(list);
    if (!out || index < 0 || index >= static_cast<int>(items.size())) return 0;
    *out = items[index];
    return 1;
}

void blInvalidateItem(HWND list, int index)
{
    if (index < 0 || !listState(list)) return;
    RECT r;
    blItemRect(list, index, &r);
    // The extra pixel on each side also covers the gap between popup cells.
    InflateRect(&r, 1, 1);
    InvalidateRect(list, &r, TRUE);
}

// An unknown command gives -1, which blInvalidateItem ignores.
void blInvalidateCmd(HWND list, int16_t command) { blInvalidateItem(list, blFindCmd(list, command)); }

void blInvalidateFrom(HWND list, int index)
{
    int n = blGetCount(list);
    RECT all = {0, 0, 0, 0};
    for (int i = std::max(index, 0); i < n; ++i) {
        RECT r;
        blItemRect(list, i, &r);
        // UnionRect ignores an empty rectangle, so the first item replaces the empty start.
        UnionRect(&all, &all, &r);
    }
    InvalidateRect(list, &all, TRUE);
}

void blSelectCmd(HWND list, int16_t command)
{
    if (!listState(list)) return;
    // The old item is invalidated while its index is still stored. An unknown command gives -1
    // below, which leaves nothing selected.
    blInvalidateItem(list, blGetSel(list));
    int i = blFindCmd(list, command);
    blSetSel(list, static_cast<int16_t>(i));
    blInvalidateItem(list, i);
}

void blClearSel(HWND list)
{
    int sel = blGetSel(list);
    if (sel < 0) return;
    // The highlight is an inversion: inverting again takes it away.
    RECT r;
    blItemRect(list, sel, &r);
    // Has to be the same area that the highlight inverted, or a border of inverted pixels would
    // remain.
    InflateRect(&r, -1, -1);
    if (HDC dc = GetDC(list)) {
        InvertRect(dc, &r);
        ReleaseDC(list, dc);
    }
    blSetSel(list, -1);
}

namespace {
// Answers 1 when the item exists, even if it already had that value; the comparison only avoids a
// needless repaint. The lock ends before the item is invalidated, since that reads the state
// again.
int setEnabled(HWND list, int index, bool enable)
{
    int changed = 0;
    {
        GmHandle h = blGetItems(list);
        GmLock<ToolEntry> e(h);
        if (!e || index < 0 || index >= blGetCount(list)) return 0;
        int16_t v = enable ? 1 : 0;
        if (e.get()[index].enabled != v) {
            e.get()[index].enabled = v;
            changed = 1;
        }
    }
    if (changed) blInvalidateItem(list, index);
    return 1;
}
}  // namespace

int blEnableCmd(HWND list, int16_t command, bool enable)
{
    int i = blFindCmd(list, command);
    if (i < 0) return 0;
    return setEnabled(list, i, enable);
}

void blEnableCmds(HWND list, bool enable, ...)
{
    va_list args;
    va_start(args, enable);
    // Short arguments are promoted to int in a variable list, so they are read as int and cast
    // back. Commands not in the list are passed over.
    for (int cmd = va_arg(args, int); cmd != -1; cmd = va_arg(args, int))
        blEnableCmd(list, static_cast<int16_t>(cmd), enable);
    va_end(args);
}

// Goes by index and not by command, so duplicates and items with command 0 are reached too.
void blEnableAll(HWND list, bool enable)
{
    int n = blGetCount(list);
    for (int i = 0; i < n; ++i) setEnabled(list, i, enable);
}

void blSetItemColor(HWND list, int16_t command, COLORREF colour)
{
    int i = blFindCmd(list, command);
    if (i < 0) return;
    bool changed = false;
    {
        GmHandle h = blGetItems(list);
        GmLock<ToolEntry> e(h);
        if (!e) return;
        ToolEntry& item = e.get()[i];
        // A missing flag counts as a change, so setting colour 0 on an item that had no colour yet
        // still repaints it.
        changed = item.colour != static_cast<int32_t>(colour) || !(item.flags & kBlColour);
        item.colour = static_cast<int32_t>(colour);
        item.flags |= kBlColour;
    }
    if (changed) blInvalidateItem(list, i);
}

// If the command is already there, the answer is 1 and the existing item keeps its face, tip and
// flags. Items with command 0 are never found, so several can be added.
int blAddItem(HWND list, const ToolEntry* item)
{
    if (!item || !listState(list)) return 0;
    if (blFindCmd(list, item->command) >= 0) return 1;
    std::vector<ToolEntry> items = itemsOf(list);
    items.push_back(*item);
    return replaceItems(list, items);
}

int blAddItemParts(HWND list, int16_t command, int16_t objType, uint16_t flags, int16_t enabled,
                   const char* face, const char* tip, int32_t reserved)
{
    ToolEntry e = blItemBuild(command, objType, flags, enabled, face, tip, reserved);
    return blAddItem(list, &e);
}

// Adds without looking for duplicates, unlike blAddItem; a lookup by command then finds the
// earlier item.
int blAppendItems(HWND list, const ToolEntry* add, int n)
{
    if (!add || n <= 0 || !listState(list)) return 0;
    std::vector<ToolEntry> items = itemsOf(list);
    items.insert(items.end(), add, add + n);
    return replaceItems(list, items);
}

int blRemoveItem(HWND list, int16_t command)
{
    int i = blFindCmd(list, command);
    if (i < 0) return 0;
    std::vector<ToolEntry> items = itemsOf(list);
    items.erase(items.begin() + i);
    return replaceItems(list, items);
}

// An n at or above the count keeps all items but still rebuilds the block and repaints; 0 empties
// the list.
int blTruncate(HWND list, int n)
{
    std::vector<ToolEntry> items = itemsOf(list);
    if (n < 0 || !listState(list)) return 0;
    if (n < static_cast<int>(items.size())) items.resize(n);
    return replaceItems(list, items);
}
