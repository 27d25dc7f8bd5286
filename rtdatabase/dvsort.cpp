// Sorting a DataView's rows by the selected column and rewriting the
// working directory in the new order.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fldvaluetype.h"
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdwindow.h"
#include "store/olb.h"

namespace {
// Sorts the view's rows by the selected column and rearranges the in-memory directory to match,
// leaving the file unwritten. dvSort takes a snapshot of the row slots and the directory, fills
// Keys from the directory or, through readKeys, from the records, and sorts the items. It gives
// the old directory to the undo step before dvApplyOrder changes the live one. dvReorderDir does
// the rearranging, after which the row list is simply 0, 1, 2 and so on.
enum { kSortProgressFrom = 200, kTimeTextMax = 32, kDateTextMax = 64 };

// A row's directory slot and its key: number for integer, float, time and date keys, the text
// range for text keys. The text is kept as an offset because Keys::texts may move in memory while
// it grows.
struct Item {
    int32_t slot;
    double number;
    uint32_t textAt, textLength;   // the folded text key in Keys::texts
};

// The rows' keys: the items and one run of text holding every text key,
// so that no row has a block or a string of its own.
struct Keys {
    std::vector<Item> items;
    std::string texts;
    unsigned char lower[256];
    Keys()
    {
        // One call folds every byte the way the system folds a text.
        char all[256];
        for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
        // Starts at byte 1, so the zero byte is left out and maps to itself.
        CharLowerBuffA(all + 1, 255);
        for (int i = 0; i < 256; ++i) lower[i] = static_cast<unsigned char>(all[i]);
    }
    void setText(Item& it, const char* text, size_t max)
    {
        // Reads at most max bytes, so text may be a fixed-size field without a terminator. With 10
        // bytes already stored, "Bob" gets textAt 10 and textLength 3, and "bob" is appended.
        const size_t n = strnlen(text, max);
        it.textAt = static_cast<uint32_t>(texts.size());
        it.textLength = static_cast<uint32_t>(n);
        for (size_t i = 0; i < n; ++i) texts.push_back(static_cast<char>(lower[static_cast<unsigned char>(text[i])]));
    }
};

// The rows' slots; empty when the list does not hold rowCount entries.
std::vector<int32_t> rowSlots(const DvInstance* d)
{
    std::vector<int32_t> out;
    if (d->rowCount <= 0 || gmSize(d->rows) < static_cast<uint32_t>(d->rowCount) * 4) return out;
    GmLock<int32_t> r(d->rows);
    out.assign(r.get(), r.get() + d->rowCount);
    return out;
}

// Keys read from every row's record, the file read in large pieces. False
// when the user cancelled.
bool readKeys(HWND view, const char* path, GmHandle dir, int kind, int32_t field, int16_t type, int32_t format,
              int16_t keyLength, Keys& keys)
{
    RcdWindow records;
    records.open(path);
    std::vector<Item>& items = keys.items;
    const int32_t n = static_cast<int32_t>(items.size());
    // Below 200 rows there is no progress window, and therefore no way to cancel.
    PrgWindow progress = n >= kSortProgressFrom ? prgOpen(view, "Sorting records...", 0, n, true) : nullptr;
    bool cancelled = false;
    // One buffer serves all kinds of key: it holds the longer of keyLength and 64 characters, plus
    // the terminator.
    const int32_t room = keyLength > static_cast<int32_t>(kDateTextMax) ? keyLength : static_cast<int32_t>(kDateTextMax);
    std::vector<char> text(static_cast<size_t>(room) + 1);
    GmLock<uint8_t> h(dir);
    const int32_t slots = olbHdrSlots(dir);
    for (int32_t i = 0; i < n && !cancelled; ++i) {
        Item& it = items[static_cast<size_t>(i)];
        // A slot out of range leaves the image null; the row then gets an empty text or, for
        // number columns, 0, and still takes part in the sort.
        const uint8_t* image = nullptr;
        uint32_t held = 0;
        if (h && it.slot >= 0 && it.slot < slots) {
            LibEntry e;
            memcpy(&e, h.get() + kOlbHeadSize + it.slot * kOlbEntrySize, sizeof e);
            records.record(e, &image, &held);
        }
        text[0] = 0;
        switch (kind) {
        case kDvKeyText:
            // A failed read may have left part of a text in the buffer, so it is emptied rather
            // than used as a key.
            if (image && !rcdFieldTextHeld(text.data(), image, held, field, keyLength)) text[0] = 0;
            keys.setText(it, text.data(), static_cast<size_t>(keyLength));
            break;
        case kDvKeyInt:
        case kDvKeyFloat: it.number = image ? rcdFieldNumberHeld(image, held, field) : 0; break;
        case kDvKeyTime:
            if (image && !rcdFieldTextHeld(text.data(), image, held, field, kTimeTextMax)) text[0] = 0;
            it.number = dvTimeKey(text.data(), type, format);
            break;
        case kDvKeyDate:
            if (image && !rcdFieldTextHeld(text.data(), image, held, field, kDateTextMax)) text[0] = 0;
            it.number = dvDateKey(text.data(), type, format);
            break;
        default: break;
        }
        if (progress) {
            prgSetPos(progress, i + 1);
            // Checked after each row, so cancelling takes effect before the next record is read.
            cancelled = prgCancelled(progress);
        }
    }
    if (progress) prgClose(progress);
    return !cancelled;
}

void sortItems(Keys& keys, bool byText, bool descending)
{
    std::vector<Item>& items = keys.items;
    if (byText) {
        const char* base = keys.texts.data();
        auto less = [base](const Item& a, const Item& b) {
            // Compares the common length byte by byte; when that is equal the shorter text comes
            // first, so "ann" sorts before "anna".
            const int c = memcmp(base + a.textAt, base + b.textAt, a.textLength < b.textLength ? a.textLength : b.textLength);
            return c < 0 || (c == 0 && a.textLength < b.textLength);
        };
        // Descending order swaps the arguments instead of reversing the result, so rows with equal
        // keys keep their present order in both directions. Sorting by one column and then another
        // thus keeps the first order within equal keys.
        std::stable_sort(items.begin(), items.end(),
                         [&](const Item& a, const Item& b) { return descending ? less(b, a) : less(a, b); });
    } else {
        std::stable_sort(items.begin(), items.end(), [descending](const Item& a, const Item& b) {
            return descending ? b.number < a.number : a.number < b.number;
        });
    }
}
}  // namespace

// Maps a field type to the way its key is built and compared. A type not listed gives kDvKeyNone,
// on which dvSort stops without changing the order.
int dvSortKeyKind(int16_t type)
{
    switch (type) {
    case 3: case 14: case 31: return kDvKeyText;
    case 4: case 5: case 17: case 101: case 110: return kDvKeyInt;
    case 6: case 7: return kDvKeyFloat;
    case 8: case 61: return kDvKeyTime;
    case 9: case 15: case 16: case 18: case 19: case 60: return kDvKeyDate;
    default: return kDvKeyNone;
    }
}

double dvTimeKey(const char* text, int16_t type, int32_t format)
{
    // Type 61 carries its style in the low 16 bits of format; other types use style 1.
    const int16_t style = type == 61 ? static_cast<int16_t>(format & 0xFFFF) : 1;
    return dtTimeToMinutes(text, style);
}

double dvDateKey(const char* text, int16_t type, int32_t format)
{
    const int16_t style = type == 60 ? static_cast<int16_t>(format & 0xFFFF) : fldDateStyle(type);
    int16_t y = 0, m = 0, d = 0;
    // Empty and unreadable dates share the key 0, so they stay together in their present order.
    if (!text || !text[0] || !dtParseDateStyle(text, style, &y, &m, &d)) return 0;
    return dtKeyYmd(y, m, d);
}

// Puts the entries named by rows first, in that order, and the remaining slots after them. Returns
// false before anything is moved if a slot is out of range or listed twice. With five slots, rows
// {3, 1}, slot 0 valid, 2 deleted and 4 free, the result is 3, 1, 0, 2, 4.
bool dvReorderDir(GmHandle dir, const std::vector<int32_t>& rows)
{
    const int32_t slots = olbHdrSlots(dir);
    if (slots <= 0) return rows.empty();
    std::vector<char> taken(static_cast<size_t>(slots), 0);
    for (int32_t s : rows) {
        if (s < 0 || s >= slots || taken[static_cast<size_t>(s)]) return false;
        taken[static_cast<size_t>(s)] = 1;
    }
    GmLock<uint8_t> h(dir);
    LibEntry* e = reinterpret_cast<LibEntry*>(h.get() + kOlbHeadSize);
    std::vector<LibEntry> out;
    out.reserve(static_cast<size_t>(slots));
    for (int32_t s : rows) out.push_back(e[s]);
    // Valid slots not shown keep their old order after the rows, then the
    // deleted ones, then whatever is left (free slots).
    for (int pass = 0; pass < 3; ++pass)
        for (int32_t i = 0; i < slots; ++i) {
            if (taken[static_cast<size_t>(i)]) continue;
            const bool valid = olbEntryIsValid(&e[i]);
            const bool deleted = !valid && e[i].deleted;
            // The last pass accepts whatever remains, so each slot ends up in out exactly once and
            // the copy below fills the directory exactly.
            if ((pass == 0 && valid) || (pass == 1 && deleted) || pass == 2) {
                out.push_back(e[i]);
                taken[static_cast<size_t>(i)] = 1;
            }
        }
    memcpy(e, out.data(), out.size() * sizeof(LibEntry));
    return true;
}

// Rearranges the live directory and replaces the row list. It can return false after the directory
// has already been rearranged, when the new list can't be allocated, so the caller must be ready
// to undo.
bool dvApplyOrder(HWND view, const std::vector<int32_t>& order)
{
    {
        DvRef d(view);
        if (!d || !d->dir || !dvReorderDir(d->dir, order)) return false;
        const int32_t n = static_cast<int32_t>(order.size());
        // Asks for at least one entry, so an empty order does not request a block of size zero.
        GmHandle rows = gmReAlloc(nullptr, static_cast<uint32_t>(n > 0 ? n : 1) * 4);
        if (!rows) return false;
        {
            GmLock<int32_t> r(rows);
            // The shown entries now occupy the first n slots, so row i is slot i.
            for (int32_t i = 0; i < n; ++i) r.get()[i] = i;
        }
        // The old list is freed once the new one is complete; a failed allocation leaves it in
        // place.
        gmFree(d->rows);
        d->rows = rows;
        d->rowCount = n;
    }
    dvSetModified(view);
    InvalidateRect(view, nullptr, TRUE);
    return true;
}

int dvSort(HWND view)
{
    int32_t column;
    Keys keys;
    std::vector<Item>& items = keys.items;
    GmHandle dir = nullptr;
    char path[MAX_PATH] = "";
    bool descending;
    int16_t keyLength;
    {
        DvRef d(view);
        if (!d || !d->dir) return 0;
        column = d->selColumn;
        if (column == kDvNoSel) {
            msgMessageId(view, 501, MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        for (int32_t s : rowSlots(d.get())) items.push_back({s, 0, 0, 0});
        // This duplicate serves twice: the keys are read from it, and it then becomes the undo
        // step.
        dir = gmDup(d->dir);
        olbCopyPath(d->db, path);
        descending = (d->sortFlags & 1) != 0;
        // A key length that isn't positive means 64 characters.
        keyLength = d->sortKeyLength > 0 ? d->sortKeyLength : 64;
    }
    if (!dir) return 0;
    OlbBlock keep(dir);
    int kind = kDvKeyNone;
    if (column == kDvTimeSel || column == kDvNameSel) {
        // Names and stored times are in the directory itself, so these two columns sort without
        // opening the file.
        GmLock<uint8_t> h(dir);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
        for (Item& it : items) {
            if (column == kDvTimeSel) it.number = e[it.slot].stored;
            else keys.setText(it, e[it.slot].name, 32);
        }
        kind = column == kDvTimeSel ? kDvKeyInt : kDvKeyText;
    } else {
        const int16_t type = dvColumnType(view, column);
        kind = dvSortKeyKind(type);
        // A column without a key changes nothing and leaves no undo step.
        if (kind == kDvKeyNone) {
            dvClearUndo(view);
            return 0;
        }
        if (!readKeys(view, path, dir, kind, dvColumnField(view, column), type, dvColumnFormat(view, column),
                      keyLength, keys))
            return 0;   // cancelled: the directory is as it was
    }
    // Must come before dvApplyOrder, which overwrites the live directory. release hands the
    // duplicate over, so keep no longer frees it.
    dvSaveUndo(view, keep.release(), 1);
    sortItems(keys, kind == kDvKeyText, descending);
    std::vector<int32_t> order;
    order.reserve(items.size());
    for (const Item& it : items) order.push_back(it.slot);
    if (!dvApplyOrder(view, order)) {
        // Restores the directory saved above, since the failure may have come after the entries
        // were moved.
        dvUndo(view);
        return 0;
    }
    return 1;
}

// Bit 0 of sortFlags set means descending, so passing true selects descending order. The rows stay
// as they are until dvSort next reads the flag.
void dvSetAscending(HWND view, bool descending)
{
    DvRef d(view);
    if (!d) return;
    if (descending) d->sortFlags |= 1;
    else d->sortFlags &= ~1;
}

bool dvIsAscending(HWND view)
{
    DvRef d(view);
    // A view without data reports false, the same answer as for descending order.
    return d && !(d->sortFlags & 1);
}
