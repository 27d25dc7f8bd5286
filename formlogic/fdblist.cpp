// Lists of the fields of a form database definition and lookups by name and
// by running index.
#include "formlogic/fdbwalk.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/dlist.h"
#include <cstring>
#include <string>

namespace {
// kFdbAll lets even unnamed entries through; the other filters drop those first and then look at
// the type. kFdbNamed needs no further test and ends in the default case.
bool passes(int16_t filter, const char* name, int16_t type)
{
    if (filter == kFdbAll) return true;
    if (!name[0]) return false;
    switch (filter) {
    case kFdbTyped: return type != 0;
    case kFdbValues: return fldIsValueType(type);
    case kFdbText: return type == kFdbTextType;
    default: return true;
    }
}

bool sameName(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

// Clearing the whole record first matters because callers store it as raw bytes, and any padding
// would otherwise carry stack contents. The walk must stand on a loaded entry.
void fillInfo(FormDbFieldInfo* out, const FormDbIter& it)
{
    memset(out, 0, sizeof *out);
    fdbCopyName(out->name, fdbWalkName(&it));
    out->index = static_cast<int16_t>(it.running);
    out->block = it.block;
    out->inBlock = it.inBlock;
    const FormDbTypeInfo t = fdbWalkTypeInfo(&it);
    out->typeLead = t.lead;
    out->typeTail = t.tail;
}

// Positions a walk on the entry of a running index; false when there is
// none.
bool seek(const FdbAccess& a, FormDbIter* it, int32_t index)
{
    if (index < 0 || index >= kFdbIndexLimit) return false;
    // Running indexes start at 0 and rise by one per entry across all blocks, so this is a linear
    // search from the front.
    for (bool more = a.start(it); more; more = fdbWalkNext(it))
        if (it->running == index) return true;
    return false;
}

// The first named entry of that name, in running order.
bool find(const FdbAccess& a, FormDbIter* it, const char* name)
{
    // An empty name is refused here and unnamed entries are skipped below, so the two never match
    // each other.
    if (!name || !name[0]) return false;
    for (bool more = a.start(it); more; more = fdbWalkNext(it)) {
        const char* n = fdbWalkName(it);
        if (n[0] && sameName(n, name)) return true;
    }
    return false;
}

void setCount(int16_t* count, int32_t n)
{
    if (count) *count = static_cast<int16_t>(n);
}
}  // namespace

// The caller owns the list. It is null with a count of 0 when no entry passes or the definition is
// not sound, because the walk then never starts.
GmHandle fdbListFields(GmHandle formId, char delim, int16_t filter, int16_t* count)
{
    setCount(count, 0);
    FdbAccess a(formId);
    GmHandle list = nullptr;
    int32_t n = 0;
    FormDbIter it;
    for (bool more = a.start(&it); more; more = fdbWalkNext(&it)) {
        const char* name = fdbWalkName(&it);
        if (!passes(filter, name, fdbWalkType(&it))) continue;
        // An unnamed entry, possible only under kFdbAll, adds a bare delimiter and is counted like
        // the others.
        list = name[0] ? dlAppend(list, delim, name) : dlAppendDelim(list, delim);
        ++n;
    }
    setCount(count, n);
    return list;
}

GmHandle fdbListNamedFields(GmHandle formId, char delim, int16_t* count)
{
    return fdbListFields(formId, delim, kFdbNamed, count);
}

GmHandle fdbListAllFields(GmHandle formId, char delim, int16_t* count)
{
    return fdbListFields(formId, delim, kFdbAll, count);
}

// Builds an array of fixed slots of kFdbNameSlot bytes, one per named entry. Slot numbers count
// named entries only, so they drift from running indexes once an unnamed entry has been skipped.
GmHandle fdbNamedFieldArray(GmHandle formId, int16_t* count)
{
    setCount(count, 0);
    FdbAccess a(formId);
    GmHandle slots = nullptr;
    int32_t n = 0;
    FormDbIter it;
    for (bool more = a.start(&it); more; more = fdbWalkNext(&it)) {
        const char* name = fdbWalkName(&it);
        if (!name[0]) continue;
        char slot[kFdbNameSlot] = {};
        fdbCopyName(slot, name);
        GmHandle grown = gmPutElem(slots, n, slot, kFdbNameSlot);
        // If the array cannot grow, the slots stored so far are returned with their matching
        // count.
        if (!grown) break;
        slots = grown;
        ++n;
    }
    setCount(count, n);
    return slots;
}

// The offset is counted from the start of the definition; -1 stands for an index out of range as
// well as for an unsound definition.
int32_t fdbEntryOffset(GmHandle formId, int32_t index)
{
    FdbAccess a(formId);
    FormDbIter it;
    return seek(a, &it, index) ? static_cast<int32_t>(it.entry) : -1;
}

// Each output is optional and stays untouched when the result is false.
bool fdbGetEntryAt(GmHandle formId, int32_t index, FormDbTypeInfo* type, int16_t* block,
                   int16_t* inBlock, int32_t* offset)
{
    FdbAccess a(formId);
    FormDbIter it;
    if (!seek(a, &it, index)) return false;
    if (type) *type = fdbWalkTypeInfo(&it);
    if (block) *block = it.block;
    if (inBlock) *inBlock = it.inBlock;
    if (offset) *offset = static_cast<int32_t>(it.entry);
    return true;
}

// A name buffer needs 32 bytes, since fdbCopyName pads it to that size even for a short name.
bool fdbGetFieldAt(GmHandle formId, int32_t index, FormDbTypeInfo* type, char* name)
{
    FdbAccess a(formId);
    FormDbIter it;
    if (!seek(a, &it, index)) return false;
    if (type) *type = fdbWalkTypeInfo(&it);
    if (name) fdbCopyName(name, fdbWalkName(&it));
    return true;
}

// Three results: -1 for a missing or empty name, 0 for a name not found, 1 for a hit. Compare with
// 1, since -1 also counts as true; out is written only on a hit.
int fdbLookupField(GmHandle formId, const char* name, FormDbFieldInfo* out)
{
    if (!name || !name[0]) return -1;
    FdbAccess a(formId);
    FormDbIter it;
    if (!find(a, &it, name)) return 0;
    if (out) fillInfo(out, it);
    return 1;
}

// Returns the running index, so 0 is a hit on the first entry and -1 means not found, unlike the
// results of fdbLookupField.
int16_t fdbFindField(GmHandle formId, const char* name, FormDbTypeInfo* type, int16_t* block)
{
    FdbAccess a(formId);
    FormDbIter it;
    if (!find(a, &it, name)) return -1;
    if (type) *type = fdbWalkTypeInfo(&it);
    if (block) *block = it.block;
    return static_cast<int16_t>(it.running);
}

// Without out this is a plain existence test. With it, a miss leaves the record zeroed rather than
// untouched.
bool fdbFieldInfo(GmHandle formId, const char* name, FormDbShortField* out)
{
    FdbAccess a(formId);
    FormDbIter it;
    const bool found = find(a, &it, name);
    if (!out) return found;
    memset(out, 0, sizeof *out);
    if (!found) return false;
    fdbCopyName(out->name, fdbWalkName(&it));
    out->index = static_cast<int16_t>(it.running);
    const FormDbTypeInfo t = fdbWalkTypeInfo(&it);
    out->typeLead = t.lead;
    out->typeTail = t.tail;
    return true;
}

// Walks one bare block, without the definition's head, as a run of a single block starting at
// offset 0. The result counts from 0 within that block. The bytes are checked as the walk goes, so
// damage behind the match does not hide it.
int16_t fdbFindInBlock(const uint8_t* block, int32_t bytes, const char* name, FormDbTypeInfo* type)
{
    if (!block || bytes < kFdbBlockHeadSize || !name || !name[0]) return -1;
    FormDbIter it;
    for (bool more = fdbWalkStart(&it, block, 0, static_cast<uint32_t>(bytes), 1); more;
         more = fdbWalkNext(&it)) {
        const char* n = fdbWalkName(&it);
        if (n[0] && sameName(n, name)) {
            if (type) *type = fdbWalkTypeInfo(&it);
            return it.inBlock;
        }
    }
    return -1;
}

// With blocks of 3, 0 and 2 entries, block 2 gives 3: the walk passes entries 0 to 2 and stops at
// the first one of block 2. Block 1 also gives 3, the index its first entry would have. An empty
// last block gives the total number of entries.
int16_t fdbBlockFirstIndex(GmHandle formId, int16_t blockIndex)
{
    FdbAccess a(formId);
    if (!a.ok() || blockIndex < 0 || blockIndex >= a.blocks()) return -1;
    // Counts the entries of the blocks before it, empty blocks included.
    FormDbIter it;
    int32_t first = 0;
    for (bool more = a.start(&it); more; more = fdbWalkNext(&it)) {
        if (it.block >= blockIndex) break;
        first = it.running + 1;
    }
    return first >= kFdbIndexLimit ? -1 : static_cast<int16_t>(first);
}

// Names are separated by any run of blanks and commas: "Name, Zip" yields "Name" from 0 to 4 and
// "Zip" from 6 to 9. An unknown name sets error to -1 but does not end the parse, so the array may
// hold the known fields beside an error.
GmHandle fdbParseFieldList(GmHandle formId, const char* text, int16_t* count, int16_t* error)
{
    setCount(count, 0);
    if (error) *error = 0;
    GmHandle out = nullptr;
    int32_t n = 0;
    const std::string all = text ? text : "";
    size_t at = 0;
    while (at < all.size()) {
        at = all.find_first_not_of(" ,", at);
        if (at == std::string::npos) break;
        size_t end = all.find_first_of(" ,", at);
        if (end == std::string::npos) end = all.size();
        const size_t take = end - at < size_t(kFdbNameMax) ? end - at : size_t(kFdbNameMax);
        const std::string name = all.substr(at, take);
        // Continues at the end of the whole word, not of the cut name, so the rest of an overlong
        // word is not taken for another field.
        at = end;
        FormDbFieldInfo info;
        if (fdbLookupField(formId, name.c_str(), &info) != 1) {
            if (error) *error = -1;
            continue;
        }
        GmHandle grown = gmPutElem(out, n, &info, sizeof info);
        if (!grown) break;
        out = grown;
        ++n;
    }
    setCount(count, n);
    return out;
}

// Unlike fdbParseFieldList this splits on one delimiter, so names may contain blanks, and it drops
// unknown names without reporting them. Empty items are dropped too, so record numbers need not
// match positions in the list.
GmHandle fdbMapFieldList(GmHandle formId, const char* list, char delim, int16_t* count)
{
    setCount(count, 0);
    GmHandle out = nullptr;
    int32_t n = 0;
    const std::string all = list ? list : "";
    size_t at = 0;
    while (at <= all.size()) {
        size_t end = all.find(delim, at);
        if (end == std::string::npos) end = all.size();
        const std::string name = all.substr(at, end - at);
        // Stepping past the delimiter also ends the loop: after the last item at becomes size + 1.
        at = end + 1;
        FormDbShortField rec;
        if (name.empty() || !fdbFieldInfo(formId, name.c_str(), &rec)) continue;
        GmHandle grown = gmPutElem(out, n, &rec, sizeof rec);
        if (!grown) break;
        out = grown;
        ++n;
    }
    setCount(count, n);
    return out;
}

// Collects named entries with a nonzero type other than kFdbReportTable. The records keep their
// running index, which can be larger than their place in the array.
GmHandle fdbValueFieldArray(GmHandle formId, int16_t* count)
{
    setCount(count, 0);
    FdbAccess a(formId);
    GmHandle out = nullptr;
    int32_t n = 0;
    FormDbIter it;
    for (bool more = a.start(&it); more; more = fdbWalkNext(&it)) {
        const int16_t type = fdbWalkType(&it);
        if (!fdbWalkName(&it)[0] || type == 0 || type == kFdbReportTable) continue;
        FormDbFieldInfo info;
        fillInfo(&info, it);
        GmHandle grown = gmPutElem(out, n, &info, sizeof info);
        if (!grown) break;
        out = grown;
        ++n;
    }
    setCount(count, n);
    return out;
}
