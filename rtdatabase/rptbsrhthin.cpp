// Thin version: report-table searches answer "not run"; the sort by one field is the least that Get All needs.
#include "rtdatabase/rptbsrhthin.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "fillin/valnum.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptblabelhook.h"

namespace {
// Copied bytewise because rows and values are packed by their own lengths, so a length word need
// not start at an aligned address.
uint32_t u32At(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

struct Key {
    const uint8_t* row;
    const uint8_t* value;
};

// Numbers come before values that are not numbers and compare by size; the rest compare as text
// with case ignored. A value without ended text counts as empty text, so such values tie.
int compareValues(const uint8_t* a, const uint8_t* b)
{
    double x = 0, y = 0;
    const bool na = a && valGetDoubleLocked(a, u32At(a), &x) != 0;
    const bool nb = b && valGetDoubleLocked(b, u32At(b), &y) != 0;
    if (na && nb) return x < y ? -1 : (x > y ? 1 : 0);
    if (na != nb) return na ? -1 : 1;
    auto textOf = [](const uint8_t* v) -> const char* {
        int16_t kind = 0;
        if (v) memcpy(&kind, v + 4, 2);
        if (kind != 300 || u32At(v) <= kRptbValueHead) return "";
        const char* s = reinterpret_cast<const char*>(v + kRptbValueHead);
        return memchr(s, 0, u32At(v) - kRptbValueHead) ? s : "";
    };
    return lstrcmpiA(textOf(a), textOf(b));
}
}  // namespace

bool rptbHasField(GmHandle data, const char* name) { return rptbFindField(data, name, nullptr) >= 0; }

// Answers -4 when the name is no field, and 0 after sorting or when there are no rows.
int rptbSortByField(GmHandle data, const char* name, bool ascending, bool, bool)
{
    const int32_t column = rptbFindField(data, name, nullptr);
    if (column < 0) return -4;
    GmLock<uint8_t> p(data);
    const uint8_t* first = rptbFirstRow(p.get(), gmSize(data));
    if (!first) return 0;
    std::vector<Key> keys;
    for (const uint8_t* row = first; row; row = rptbNextRow(p.get(), row))
        keys.push_back({row, rptbRowValue(row, column)});
    // Both tests are strict, so equal values keep their order in either direction.
    std::stable_sort(keys.begin(), keys.end(), [ascending](const Key& a, const Key& b) {
        const int c = compareValues(a.value, b.value);
        return ascending ? c < 0 : c > 0;
    });
    // The keys point into the block, so all rows are gathered here before the first is
    // overwritten. Their total length does not change, so they fit back exactly.
    std::vector<uint8_t> rows;
    for (const Key& k : keys) rows.insert(rows.end(), k.row, k.row + u32At(k.row));
    memcpy(const_cast<uint8_t*>(first), rows.data(), rows.size());
    return 0;
}

// False here leaves *result unwritten, so a caller must not read it.
bool rptbKeySearch(HWND, GmHandle, const char*, GmHandle*) { return false; }
bool rptbRefineSearch(HWND, GmHandle, GmHandle, GmHandle*) { return false; }
bool rptbAskSort(HWND, GmHandle, GmHandle) { return false; }
bool rptbGraph(HWND, GmHandle, GmHandle) { return false; }
// This one can do real work: once rptbSetLabelPrinter has installed a printer, its answer is
// passed on.
bool rptbPrintLabels(HWND page, GmHandle, GmHandle data) { return rptbCallLabelPrinter(page, data); }
bool rptbTextSearch(HWND, GmHandle, const char*, GmHandle*) { return false; }
bool rptbDateSearch(HWND, GmHandle, const char*, GmHandle*) { return false; }
int rptbSubtotals(GmHandle, const char*, GmHandle*) { return -1; }
