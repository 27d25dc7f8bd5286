// The stored search choices and the searches run from the wizard.
#include "rtdatabase/srhoptions.h"
#include <cstring>
#include <vector>
#include "foundation/dtdlg.h"
#include "foundation/flfile.h"
#include "rtdatabase/srhengine.h"
#include "rtdatabase/srhscan.h"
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
    memset(&g_options, 0, sizeof g_options);
    g_options.kind = 0;
    dtTodayRec(&g_options.first);
    g_options.last = g_options.first;
    g_options.usConvention = 1;
    g_options.matchCase = 0;
    g_options.textOrDate = 1;
    g_options.match = 0;
    g_options.sort = 1;
    g_initialized = true;
}

GmHandle dupText(GmHandle text)
{
    if (!text) return nullptr;
    return gmFromBytes(GmLock<char>(text).get(), static_cast<int32_t>(gmSize(text)));
}

class RunningFlag {
public:
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
};
}  // namespace

SearchOptions srhGetOptions()
{
    initOptions();
    return g_options;
}

bool srhRunWithOptions(HWND owner, GmHandle lib, HitList* list)
{
    if (g_running || !lib || !list) return false;
    RunningFlag running;
    initOptions();
    char path[kFlPathMax] = "";
    olbCopyPath(lib, path);
    // The wizard edits copies; only Finish stores them.
    GmHandle text = dupText(g_options.text);
    int caseFlag = g_options.matchCase;
    int16_t sort = g_options.sort, match = g_options.match;
    DateRec first = g_options.first, last = g_options.last;
    int32_t format = g_options.usConvention;
    const int kind = srchOptions(owner, &text, &caseFlag, &sort, &match, &first, &last, &format);
    if (kind == 0) {
        gmFree(text);
        return false;
    }
    gmFree(g_options.text);
    g_options.text = text;
    g_options.matchCase = caseFlag;
    g_options.sort = sort;
    g_options.match = match;
    g_options.first = first;
    g_options.last = last;
    g_options.usConvention = format;
    g_options.kind = kind > 0 ? 0 : 1;
    g_options.textOrDate = kind > 0 ? 1 : -1;
    if (g_options.kind == 0) {
        std::vector<char> words;
        if (text) {
            GmLock<char> p(text);
            words.assign(p.get(), p.get() + strnlen(p.get(), gmSize(text)));
        }
        words.push_back(0);
        srhRecordName(path, words.data(), caseFlag != 0, match, sort, list);
    } else {
        srhRecordDate(path, &first, &last, sort, list);
    }
    return true;
}

bool srhInSetWithOptions(HWND owner, GmHandle lib, const int32_t* entries, int32_t count, GmHandle* out,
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
        if (!ok) return false;
    }
    const bool finished = srhRunWithOptions(owner, lib, &list);
    const std::vector<int32_t> slots = finished ? srhSlotsOf(&list) : std::vector<int32_t>();
    dbhFreeHits(&list);
    if (!slots.empty()) {
        GmHandle block = gmFromBytes(slots.data(), static_cast<int32_t>(slots.size() * sizeof(int32_t)));
        if (block) {
            if (out) *out = block;
            else gmFree(block);
            if (outCount) *outCount = static_cast<int32_t>(slots.size());
        }
    }
    return finished;
}
