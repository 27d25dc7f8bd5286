// Building and comparing form database definitions.
#include "rtdatabase/rcdformid.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/fmap.h"
#include "fillin/ibaccess.h"
#include "formlogic/fdb.h"
#include "foundation/sel.h"
#include "model/objtypes.h"
#include "model/qzfmap.h"
#include "model/pfile.h"
#include "store/olb.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// One buffer serves the whole process: a later comparison or xrcSetReportText overwrites what
// xrcReportText answered, so the text must be used or copied before the next report.
char g_report[512];

// The title field of a head, as far as its first NUL inside the 14 bytes.
std::string titleOf(const uint8_t* head)
{
    const char* t = reinterpret_cast<const char*>(head + kFormHdrTitle);
    return std::string(t, strnlen(t, kFormHdrTitleSize - 1));
}

// Taken by value because CharUpperBuffA changes the characters in place. Lengths are compared
// first, and empty strings skip the calls since they have no characters to convert.
bool sameNoCase(std::string a, std::string b)
{
    if (a.size() != b.size()) return false;
    if (!a.empty()) {
        CharUpperBuffA(&a[0], static_cast<DWORD>(a.size()));
        CharUpperBuffA(&b[0], static_cast<DWORD>(b.size()));
    }
    return a == b;
}

// A definition's bytes when it has a sound head and blocks; else empty.
std::string soundBytes(GmHandle formId)
{
    const uint32_t held = gmSize(formId);
    // 70 bytes are the 4-byte length plus the 66-byte head. The stored length, not the size of the
    // memory block, decides how many bytes count, so slack behind the definition does not enter a
    // comparison.
    if (held < 70) return std::string();
    GmLock<uint8_t> p(formId);
    if (!p) return std::string();
    const uint32_t total = static_cast<uint32_t>(qzfGet32(p.get()));
    if (total < 70 || total > held || !fdbIsSound(p.get(), total)) return std::string();
    return std::string(reinterpret_cast<const char*>(p.get()), total);
}
}  // namespace

int32_t rcdFormIdSize(GmHandle table, int16_t pages) { return 70 + fmapSizeAll(table, pages); }

GmHandle rcdBuildFormId(HWND w)
{
    GmHandle table = fisGetPageTable(w);
    const int16_t pages = fisTableCount(table);
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    if (!table || pages <= 0 || !form) return nullptr;
    // The header record packed as a page file holds it: update time at +6,
    // file title at +10, page count at +36.
    GmHandle packed = qzfFormToFile(form);
    if (!packed) return nullptr;
    const int32_t total = rcdFormIdSize(table, pages);
    GmHandle id = total >= 70 ? gmReAlloc(nullptr, total) : nullptr;
    if (id) {
        GmLock<unsigned char> p(id);
        GmLock<unsigned char> h(packed);
        const uint32_t have = gmSize(packed);
        // At most 66 bytes go in, filling +4 to +69, so packed offsets shift by 4: the page count
        // at +36 lands at +40. The length at +0 is written separately.
        memcpy(p.get() + 4, h.get(), have < 66 ? have : 66);
        const uint32_t size = static_cast<uint32_t>(total);
        memcpy(p.get(), &size, 4);
        FormDbHead head;
        memcpy(&head, p.get(), sizeof head);
        head.recordType = kObtFormHeader;
        head.blockCount = pages;
        memcpy(p.get(), &head, sizeof head);
        int32_t at = sizeof(FormDbHead);
        for (int16_t n = 0; n < pages; ++n) {
            const int32_t wrote = fmapWrite(p.get() + at, total - at, table, n);
            if (wrote <= 0) break;
            at += wrote;
        }
    }
    gmFree(packed);
    return id;
}

const char* xrcReportText() { return g_report; }

void xrcSetReportText(const char* text) { snprintf(g_report, sizeof g_report, "%s", text ? text : ""); }

// Checks title, then page count, then update time, and answers the first difference. A blank title
// in the other head passes whatever the current title is, but a blank current title against a
// named one gives 6001.
int xrcCompareFormHdr(const uint8_t* current, const uint8_t* other)
{
    if (!current || !other) return kRcdCompatible;
    const std::string mine = titleOf(current), theirs = titleOf(other);
    if (!theirs.empty() && !sameNoCase(mine, theirs)) {
        snprintf(g_report, sizeof g_report, "The database is for %s, not for the current form.", theirs.c_str());
        return kRcdOtherTitle;
    }
    if (qzfGet16(current + kFormHdrPages) != qzfGet16(other + kFormHdrPages)) return kRcdOtherPages;
    if (qzfGet32(current + kFormHdrTime) != qzfGet32(other + kFormHdrTime)) return kRcdOtherTime;
    return kRcdCompatible;
}

int dbCompareFormId(GmHandle current, GmHandle other)
{
    if (!current || !other) return kRcdCompatible;
    // A definition without a head, or a damaged one, never fits.
    const std::string a = soundBytes(current), b = soundBytes(other);
    if (a.empty() || b.empty()) return kRcdNoHead;
    const uint8_t* pa = reinterpret_cast<const uint8_t*>(a.data());
    const uint8_t* pb = reinterpret_cast<const uint8_t*>(b.data());
    const int code = xrcCompareFormHdr(pa + 4, pb + 4);
    if (code == kRcdOtherTime) {
        // Equal total sizes are required first, so a form whose field blocks changed in length
        // keeps 6003; with equal sizes fmapCompare decides over the bytes after the 70-byte head.
        if (a.size() == b.size() && fmapCompare(pa + 70, pb + 70, static_cast<int32_t>(a.size() - 70)))
            return kRcdCompatible;
        return code;
    }
    if (code == kRcdOtherTitle) {
        const int16_t na = qzfGet16(pa + 40), nb = qzfGet16(pb + 40);
        if (na > 0 && nb > 0 && a.size() >= 74 && b.size() >= 74) {
            // Both definitions need at least one page and 74 bytes, so that the first block's
            // length at +70 can be read. The report text written for 6001 stays in the buffer even
            // when the code is forgiven here.
            const int32_t la = qzfGet32(pa + 70), lb = qzfGet32(pb + 70);
            if (la == lb && la >= 40 && memcmp(pa + 70, pb + 70, static_cast<size_t>(la)) == 0) return kRcdCompatible;
        }
    }
    return code;
}

// Turns the answer around: 0 becomes 1, and 6001 to 6004 become 0. A missing definition therefore
// counts as a match.
int dbCompareLayout(GmHandle current, GmHandle other) { return dbCompareFormId(current, other) == 0 ? 1 : 0; }

int dbDescCompatible(GmHandle a, GmHandle b, int (*compare)(GmHandle, GmHandle))
{
    if (!a || !b) return 0;
    char ta[12], va[8], tb[12], vb[8];
    olbGetTypeVersion(a, ta, va);
    olbGetTypeVersion(b, tb, vb);
    if (!sameNoCase(std::string(ta, strnlen(ta, 12)), std::string(tb, strnlen(tb, 12)))) return 0;
    auto hasId = [](GmHandle lib) {
        GmHandle id = olbGetIdBlock(lib);
        // An identification block whose length is 4 or less counts as absent, the same as no block
        // at all.
        return id && gmPrefixSize(id) > 4;
    };
    const bool ia = hasId(a), ib = hasId(b);
    if (!ia && !ib) return 1;
    if (ia != ib) return 0;
    GmHandle ida = olbGetIdBlock(a), idb = olbGetIdBlock(b);
    // The order of the arguments matters to dbCompareLayout: a's block is the current one and b's
    // the other, and a blank title is excused on b's side.
    if (compare) return compare(ida, idb) ? 1 : 0;
    const int32_t na = gmPrefixSize(ida), nb = gmPrefixSize(idb);
    if (na != nb || static_cast<uint32_t>(na) > gmSize(ida) || static_cast<uint32_t>(nb) > gmSize(idb)) return 0;
    GmLock<uint8_t> x(ida), y(idb);
    return memcmp(x.get(), y.get(), static_cast<size_t>(na)) == 0 ? 1 : 0;
}

int32_t fdbFieldCount(GmHandle formId)
{
    FormDbIter it;
    int32_t n = 0;
    for (const uint8_t* e = fdbIterStart(&it, formId); e; e = fdbIterNext(&it)) ++n;
    fdbIterEnd(&it);
    return n;
}

GmHandle fdbTypeArray(GmHandle formId)
{
    // The definition is walked twice, once to size the array and once to fill it: three fields
    // give 12 bytes, the third entry at +8. The test k < n keeps the second walk inside the array.
    const int32_t n = fdbFieldCount(formId);
    if (n <= 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, 4 * n);
    if (!out) return nullptr;
    GmLock<uint8_t> o(out);
    FormDbIter it;
    int32_t k = 0;
    for (const uint8_t* e = fdbIterStart(&it, formId); e && k < n; e = fdbIterNext(&it), ++k)
        memcpy(o.get() + 4 * k, e, 4);
    fdbIterEnd(&it);
    return out;
}

bool fdbFormTitle(GmHandle formId, char* buffer)
{
    if (!buffer) return false;
    buffer[0] = 0;
    const FormDbHead* head = fdbLockHead(formId);
    if (!head) return false;
    snprintf(buffer, kFormHdrTitleSize, "%.13s", head->formName);
    gmUnlock(formId);
    return buffer[0] != 0;
}

bool fdbPickField(HWND owner, GmHandle formId, char* buffer)
{
    int16_t count = 0;
    GmHandle list = fdbListNamedFields(formId, '\n', &count);
    // With no named fields, or when the user chooses none, the answer is false and the buffer
    // keeps what it held.
    if (!list || !count) {
        gmFree(list);
        return false;
    }
    GmHandle chosen = lbxSelect(owner, "Select a Field", list, '\n');
    gmFree(list);
    if (!chosen) return false;
    {
        GmLock<char> t(chosen);
        snprintf(buffer, 32, "%.31s", t ? t.get() : "");
    }
    gmFree(chosen);
    return buffer[0] != 0;
}
