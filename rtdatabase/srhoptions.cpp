// The stored search choices and the searches run from the wizard.
#include "rtdatabase/srhoptions.h"
#include <cstring>
#include <vector>
#include <string>
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/flfile.h"
#include "rtdatabase/srhengine.h"
#include "rtdatabase/srhscan.h"
#include "rtdatabase/srhsheet.h"
#include "store/olb.h"

namespace {
SearchOptions g_options;
bool g_initialized = false;
// The wizard runs a message loop: a second search started from inside it
// is refused.
bool g_running = false;

void initOptions()
{
    if (g_initialized) return;
    g_options = srhDefaultOptions();
    g_initialized = true;
}

class RunningFlag {
public:
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
};
}  // namespace

SearchOptions srhDefaultOptions()
{
    SearchOptions o;
    memset(&o, 0, sizeof o);
    o.kind = 0;
    dtTodayRec(&o.first);
    o.last = o.first;
    o.usConvention = 1;
    o.matchCase = 0;
    o.textOrDate = 1;
    o.match = 0;
    o.sort = 1;
    return o;
}

SearchOptions srhGetOptions()
{
    initOptions();
    return g_options;
}

namespace {
// The named fields whose values a search can compare, line-feed separated.
std::string searchableFields(GmHandle formId)
{
    std::string out;
    int16_t count = 0;
    GmHandle list = fdbListNamedFields(formId, '\n', &count);
    if (!list) return out;
    std::string names;
    {
        GmLock<char> p(list);
        names.assign(p.get(), strnlen(p.get(), gmSize(list)));
    }
    gmFree(list);
    size_t at = 0;
    while (at < names.size()) {
        size_t end = names.find('\n', at);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(at, end - at);
        FormDbTypeInfo type = {0, 0};
        if (!name.empty() && fdbFindField(formId, name.c_str(), &type, nullptr) >= 0) {
            const int16_t t = static_cast<int16_t>(type.lead & 0xFFFF);
            if (fldIsStringType(t) || fldIsNumericType(t) || fldIsDateType(t)) out += name + '\n';
        }
        at = end + 1;
    }
    return out;
}

// Runs the chosen search; false when it could not run (no file, no field,
// not a record database). The searches leave the list untouched then, so a
// list that was given entries to search within would otherwise come back
// holding every one of them as a hit.
bool runSearch(const char* path, const SearchOptions& o, HitList* list)
{
    if (!path || !path[0] || !flExists(path)) return false;
    const GmHandle given = list->items;
    std::string text;
    if (o.text) {
        GmLock<char> p(o.text);
        if (p) text.assign(p.get(), strnlen(p.get(), gmSize(o.text)));
    }
    if (o.kind == 0) {
        srhRecordName(path, text.c_str(), o.matchCase != 0, o.match, o.sort, list);
    } else if (o.kind == 1) {
        srhRecordDate(path, &o.first, &o.last, o.sort, list);
    } else if (fldIsDateType(o.fieldType)) {
        srhFieldDates(path, o.field, fldDateStyle(o.fieldType), &o.first, &o.last, o.sort, list);
    } else if (fldIsStringType(o.fieldType)) {
        if (o.textOrDate < 0) srhTextFieldDates(path, o.field, o.usConvention == 1, &o.first, &o.last, o.sort, list);
        else srhFieldText(path, o.field, text.c_str(), o.matchCase != 0, o.match, o.sort, list);
    } else if (fldIsNumericType(o.fieldType)) {
        srhFieldNumbers(path, o.field, o.lower, o.upper, o.sort, list);
    } else {
        srhFieldText(path, o.field, text.c_str(), o.matchCase != 0, o.match, o.sort, list);
    }
    // A search that ran replaced the given hits by a block of its own (none
    // for no hits).
    return !given || list->items != given;
}
}  // namespace

int srhRunWithOptions(HWND owner, GmHandle lib, HitList* list)
{
    if (g_running || !lib || !list) return kSrhNotRun;
    RunningFlag running;
    initOptions();
    char path[kFlPathMax] = "";
    olbCopyPath(lib, path);
    GmHandle formId = olbGetIdBlock(lib);
    GmHandle ownId = nullptr;
    if (!formId || gmSize(formId) <= 4) formId = ownId = fdbRead(path);
    const std::string fields = searchableFields(formId);
    // The sheet edits a copy; only Finish stores it.
    const bool finished = srhShowSheet(owner, formId, fields.c_str(), '\n', &g_options);
    gmFree(ownId);
    if (!finished) return kSrhNotRun;
    if (!runSearch(path, g_options, list)) {
        dbhSetHits(list, nullptr, 0);
        return kSrhFailed;
    }
    return kSrhDone;
}

int srhInSetWithOptions(HWND owner, GmHandle lib, const int32_t* entries, int32_t count, GmHandle* out,
                        int32_t* outCount)
{
    if (out) *out = nullptr;
    if (outCount) *outCount = 0;
    HitList list = {0, 0, nullptr};
    if (entries && count > 0) {
        std::vector<HitItem> items;
        items.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) items.push_back(HitItem{entries[i], 0, 0});
        bool ok = true;
        dbhSetHits(&list, srhItemsBlock(items, &ok), count);
        if (!ok) return kSrhNotRun;
    }
    const int result = srhRunWithOptions(owner, lib, &list);
    const std::vector<int32_t> slots = result == kSrhDone ? srhSlotsOf(&list) : std::vector<int32_t>();
    dbhFreeHits(&list);
    if (!slots.empty()) {
        GmHandle block = gmFromBytes(slots.data(), static_cast<int32_t>(slots.size() * sizeof(int32_t)));
        if (block) {
            if (out) *out = block;
            else gmFree(block);
            if (outCount) *outCount = static_cast<int32_t>(slots.size());
        }
    }
    return result;
}
