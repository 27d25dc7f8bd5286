// Record import into the form: whole, field by field, or through a mapper.
#include "rtdatabase/rcdimport.h"
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/msg.h"
#include "model/objtypes.h"
#include "model/qzfmap.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/rcdxfer.h"
#include "store/olb.h"
#include "store/olbpick.h"

namespace {
// One entry of a form definition; its position in the list built by fieldsOf is the field number
// the image functions take.
struct FieldDef {
    int16_t type;
    int16_t block;
    std::string name;
};

// Flattens the definition into one list in walk order, so index n stands for field n of a record
// image. Each entry starts with its i16 type and has its zero-terminated name at offset 6; the
// strings are copied, so the list outlives the walk.
std::vector<FieldDef> fieldsOf(GmHandle formId)
{
    std::vector<FieldDef> out;
    FormDbIter it;
    for (const uint8_t* e = fdbIterStart(&it, formId); e; e = fdbIterNext(&it))
        out.push_back({qzfGet16(e), it.block, reinterpret_cast<const char*>(e + 6)});
    fdbIterEnd(&it);
    return out;
}

// Frees its block on every return path. Copying is deleted because two owners would free the same
// handle twice. out() lets a splice put a moved handle in place of the old one, so the block freed
// at the end is the current one.
class ImportOwned {
public:
    explicit ImportOwned(GmHandle h = nullptr) : h_(h) {}
    ~ImportOwned() { gmFree(h_); }
    ImportOwned(const ImportOwned&) = delete;
    ImportOwned& operator=(const ImportOwned&) = delete;
    GmHandle get() const { return h_; }
    GmHandle* out() { return &h_; }
    GmHandle release() { GmHandle h = h_; h_ = nullptr; return h; }
private:
    GmHandle h_;
};

// Kind of the value stored in field n, or -1 when the image cannot be locked, is damaged or has
// fewer fields.
int16_t valueKind(GmHandle image, int32_t n)
{
    GmLock<uint8_t> p(image);
    const uint8_t* f = p ? rcdGetFieldBlock(p.get(), gmSize(image), n) : nullptr;
    return f ? qzfGet16(f + 4) : -1;
}

// Kinds 1 to 90 count as objects except the two text kinds; 0 (an empty box), -1 (no field) and
// the numbers from 91 up do not.
bool holdsObject(int16_t kind)
{
    return kind > 0 && kind != kObtText && kind != kObtKnown90 && kind < 91;
}

// The fit runs one way: a source of kFdbTextType may fill any string target, but another string
// type does not fill a kFdbTextType target. Source types 28 to 30 are decided by the value
// actually stored, so without an image they match only an identical type.
bool typesFit(int16_t source, int16_t target, GmHandle image, int32_t n)
{
    if (source == target) return true;
    if (source == kFdbTextType && fldIsStringType(target)) return true;
    if (source >= 28 && source <= 30 && image) {
        const int16_t kind = valueKind(image, n);
        if (target == 10) return holdsObject(kind);
        if (target == 14) return kind == kObtText || kind == kObtKnown90;
    }
    return false;
}

// First source field, in field order, whose name matches without regard to case and whose type
// fits. A namesake of the wrong type is passed over and the search goes on. An unnamed target
// never matches, and two targets of the same name get the same source.
int32_t findIn(const std::vector<FieldDef>& source, int16_t type, const std::string& name, GmHandle image)
{
    if (name.empty()) return -1;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i].type == kFdbReportTable) continue;
        if (lstrcmpiA(source[i].name.c_str(), name.c_str()) == 0 &&
            typesFit(source[i].type, type, image, static_cast<int32_t>(i)))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void noMatch(HWND page) { msgMessage(page, "Record fields do not match.  No data imported", MB_OK | MB_ICONINFORMATION); }

void afterImport(HWND page, bool focus, int16_t box)
{
    fisHooks().rptbRebuildViews(page);
    if (focus) rcdFocusAfterImport(page, box);
}

int wholeImport(HWND page, GmHandle image, const char* name, bool focus)
{
    if (!rcdShowImported(page, image, focus)) return kRcdImportNone;
    fisSetRecordName(page, name ? name : "");
    return kRcdImportWhole;
}

// Works on a fresh image of the page and splices the matched source fields into it, so fields
// without a match keep their present values. The page itself is loaded once, at the end, and only
// if at least one splice succeeded.
int fieldImport(HWND page, GmHandle image, GmHandle sourceFormId, GmHandle formId)
{
    int32_t count = 0;
    ImportOwned table(rcdFieldTableOf(sourceFormId, formId, image, &count));
    ImportOwned current(rcdMakeImage(page));
    if (!table.get() || !current.get()) return kRcdImportNone;
    // The pairs are copied out so the table is not held locked through the splices.
    std::vector<RcdFieldPair> pairs(static_cast<size_t>(count));
    {
        GmLock<RcdFieldPair> t(table.get());
        memcpy(pairs.data(), t.get(), pairs.size() * sizeof(RcdFieldPair));
    }
    int32_t set = 0, target = 0;
    for (const RcdFieldPair& pair : pairs) {
        // Page markers are no fields and must not advance the target number; unmatched fields
        // must. With pairs page, 2, -1, page, 0, target 0 takes source 2, target 1 is left alone
        // and target 2 takes source 0.
        if (pair.source == kRcdPairPage) continue;
        const int32_t n = target++;
        if (pair.source < 0) continue;
        // The block is copied so that the lock on the source image ends before the splice.
        std::vector<uint8_t> block;
        {
            GmLock<uint8_t> p(image);
            const uint8_t* f = p ? rcdGetFieldBlock(p.get(), gmSize(image), pair.source) : nullptr;
            if (!f) continue;
            // A value of kind 557 is not carried over; the target field is emptied instead of
            // keeping its old value.
            if (qzfGet16(f + 4) == 557) block = {6, 0, 0, 0, 0, 0};
            else block.assign(f, f + qzfGet32(f));
        }
        if (rcdReplaceField(current.out(), n, block.data(), static_cast<int32_t>(block.size())) == 1) ++set;
    }
    if (!set || !rcdShowImported(page, current.get(), false)) return kRcdImportNone;
    return kRcdImportFields;
}
}  // namespace

int32_t rcdFindSourceField(GmHandle sourceFormId, int16_t dataType, const char* name, GmHandle image)
{
    return findIn(fieldsOf(sourceFormId), dataType, name ? name : "", image);
}

// Builds a new block, freed by the caller: for each page of the target form a marker pair, then
// one pair per target field in field order, with source -1 where nothing matches. A form without
// pages gives null and count 0. The image may be null; it only helps to judge source types 28 to
// 30.
GmHandle rcdFieldTableOf(GmHandle sourceFormId, GmHandle formId, GmHandle image, int32_t* count)
{
    if (count) *count = 0;
    const std::vector<FieldDef> source = fieldsOf(sourceFormId);
    const std::vector<FieldDef> target = fieldsOf(formId);
    // The page count comes from the head, not from the entries, so a page without fields still
    // gets its marker.
    const int16_t pages = [&] {
        const FormDbHead* h = fdbLockHead(formId);
        const int16_t n = h ? fdbBlockCount(h) : 0;
        if (h) gmUnlock(formId);
        return n;
    }();
    std::vector<RcdFieldPair> pairs;
    size_t i = 0;
    for (int16_t page = 0; page < pages; ++page) {
        pairs.push_back({0, kRcdPairPage});
        // i runs on across the pages, which relies on the entries being in ascending page order.
        while (i < target.size() && target[i].block == page) {
            const FieldDef& t = target[i];
            const int32_t s = findIn(source, t.type, t.name, image);
            pairs.push_back({t.type, static_cast<int16_t>(s)});
            ++i;
            if (s < 0) continue;
            // Table spreading: the unnamed cells after a matched head take
            // the unnamed source fields after its source, one for one.
            size_t cells = 0;
            while (i + cells < target.size() && target[i + cells].block == page && target[i + cells].name.empty())
                ++cells;
            if (!cells) continue;
            // The last source cell, s + cells, must exist: a head matched to source 4 with 3 cells
            // needs fields 5, 6 and 7, so at least 8 entries. Each must be unnamed and of exactly
            // the cell's type.
            bool fits = static_cast<size_t>(s) + cells < source.size();
            for (size_t k = 1; fits && k <= cells; ++k) {
                const FieldDef& c = source[static_cast<size_t>(s) + k];
                fits = c.name.empty() && c.type == target[i + k - 1].type;
            }
            // All or nothing: one cell that does not fit leaves the whole run at -1. i already
            // stands on the first cell, hence k - 1 for the target and s + k for the source.
            for (size_t k = 1; k <= cells; ++k)
                pairs.push_back({target[i + k - 1].type, static_cast<int16_t>(fits ? s + static_cast<int32_t>(k) : -1)});
            i += cells;
        }
    }
    if (pairs.empty()) return nullptr;
    if (count) *count = static_cast<int32_t>(pairs.size());
    return gmFromBytes(pairs.data(), static_cast<int32_t>(pairs.size() * sizeof(RcdFieldPair)));
}

// With no image to look into, source types 28 to 30 match only targets of the same type.
GmHandle rcdBuildFieldTable(HWND, GmHandle sourceFormId, GmHandle formId, int32_t* count)
{
    return rcdFieldTableOf(sourceFormId, formId, nullptr, count);
}

// Builds a new image in the target form's layout from the table alone. Unlike fieldImport it has
// no present values to fall back on, so unmatched or unreadable fields come out as empty blocks.
// One page with one unmatched field gives 6 + 6 + 6 = 18 bytes in total, with a page length of 12.
GmHandle rcdConvertImage(GmHandle table, int32_t count, GmHandle image)
{
    GmLock<RcdFieldPair> t(table);
    // The count must fit the table's real size, or the loop would read past its end.
    if (!t || count < 0 || static_cast<uint32_t>(count) > gmSize(table) / sizeof(RcdFieldPair)) return nullptr;
    GmLock<uint8_t> src(image);
    const uint32_t held = src ? gmSize(image) : 0;
    std::vector<uint8_t> out(6, 0);
    const int16_t imageKind = kRcdImage, pageKind = kRcdPageRecord;
    memcpy(&out[4], &imageKind, 2);
    // An offset, not a pointer, because the inserts may move the vector's bytes.
    size_t pageAt = 0;
    bool inPage = false;
    // A page's length is known only once its last field is in, so it is written when the next
    // marker or the end is reached. Before the first page there is nothing to close.
    auto closePage = [&] {
        if (!inPage) return;
        const int32_t n = static_cast<int32_t>(out.size() - pageAt);
        memcpy(&out[pageAt], &n, 4);
    };
    for (int32_t i = 0; i < count; ++i) {
        const RcdFieldPair& p = t.get()[i];
        if (p.source == kRcdPairPage) {
            closePage();
            pageAt = out.size();
            out.insert(out.end(), 6, 0);
            memcpy(&out[pageAt + 4], &pageKind, 2);
            inPage = true;
            continue;
        }
        const uint8_t* f = p.source >= 0 && src ? rcdGetFieldBlock(src.get(), held, p.source) : nullptr;
        if (f) out.insert(out.end(), f, f + qzfGet32(f));
        else out.insert(out.end(), {6, 0, 0, 0, 0, 0});
    }
    closePage();
    const int32_t total = static_cast<int32_t>(out.size());
    memcpy(&out[0], &total, 4);
    return gmFromBytes(out.data(), total);
}

// Ends an open text edit before the load replaces the values, and does so even when there is no
// image to load.
int rcdShowImported(HWND page, GmHandle image, bool focus)
{
    ibEndTextEdit(page, 1);
    if (!image || !rcdStore().loadImage(page, image)) return 0;
    InvalidateRect(page, nullptr, TRUE);
    if (focus) SetFocus(page);
    return 1;
}

// With freeImage the image is freed on every path, early returns included; formId stays the
// caller's. Equal layouts load the image as it is, while a different or absent definition goes
// field by field.
int rcdImportImage(HWND page, GmHandle image, GmHandle formId, const char* name, bool freeImage, bool focus)
{
    ImportOwned own(freeImage ? image : nullptr);
    ImportOwned formOwn(rcdFormIdOf(page));
    if (!image || !formOwn.get()) return kRcdImportNone;
    // The current box is noted before the edit ends and the values change, so that it can be
    // activated again afterwards.
    const int16_t box = focus ? fisCurBox(page) : -1;
    if (focus) ibEndTextEdit(page, 1);
    int result;
    // Focus is passed as false here because afterImport sets it, once the views are rebuilt.
    if (formId && dbCompareLayout(formOwn.get(), formId)) result = wholeImport(page, image, name, false);
    else result = fieldImport(page, image, formId, formOwn.get());
    if (result == kRcdImportNone) noMatch(page);
    else afterImport(page, focus, box);
    return result;
}

// The page may be gone by now, and box is -1 when none was noted; either way no box is activated.
void rcdFocusAfterImport(HWND page, int16_t box)
{
    if (!IsWindow(page)) return;
    SetFocus(page);
    if (box >= 0 && ibIsValid(page, box)) ibActivate(page, box, PagePoint{0, 0});
}

// Loads the image directly, with no layout comparison, message or view rebuild. It answers 1 or 0
// and frees nothing.
int rcdImportImage(HWND page, GmHandle image)
{
    return image && rcdShowImported(page, image, false) ? 1 : 0;
}

// A mapper with entries takes precedence over matching by layout or name; the record name is then
// not used. Either way freeImage is handed on, so the image is not to be freed again here.
int rcdImportWithMapper(HWND page, GmHandle image, GmHandle formId, const char* name, GmHandle entries,
                        int32_t count, bool freeImage, bool focus)
{
    if (entries && count > 0)
        return mapApply(page, image, formId, entries, count, freeImage, focus) > 0 ? kRcdImportFields
                                                                                     : kRcdImportNone;
    return rcdImportImage(page, image, formId, name, freeImage, focus);
}

int rcdImportXferMapped(HWND page, GmHandle xfer, bool focus)
{
    GmHandle formId = nullptr, image = nullptr;
    char name[32] = {0};
    if (!rcdReadXfer(xfer, &formId, nullptr, &image, name)) return kRcdImportNone;
    // The image is taken out of the packet because the import below frees it; left in, it would be
    // freed again with the packet. The definition stays in the packet.
    rcdXferSetImage(xfer, nullptr);
    int32_t count = 0;
    GmHandle entries = fisGetMapper(page, &count);
    return rcdImportWithMapper(page, image, formId, name, entries, count, true, focus);
}

// Tells beforehand whether an import would replace the whole record: only without mapper entries
// and with equal layouts. It changes neither page nor packet.
bool rcdXferReplacesRecord(HWND page, GmHandle xfer)
{
    GmHandle formId = nullptr;
    if (!rcdReadXfer(xfer, &formId, nullptr, nullptr, nullptr) || !formId) return false;
    int32_t count = 0;
    if (fisGetMapper(page, &count) && count > 0) return false;
    ImportOwned own(rcdFormIdOf(page));
    return own.get() && dbCompareLayout(own.get(), formId);
}

// Leaves the packet to the caller, unlike rcdImportXfer, which frees it on both of its paths.
int rcdImportXferPacket(HWND page, GmHandle xfer) { return rcdImportXferMapped(page, xfer, false); }

int rcdImportXfer(HWND page, LPARAM arg)
{
    GmHandle xfer = reinterpret_cast<GmHandle>(arg);
    if (fisIsViewMode(page)) {
        // A form browsed in view mode takes no record from a view.
        msgMessage(page, "Import not allowed in view-record mode", MB_OK | MB_ICONINFORMATION);
        rcdFreeXfer(xfer);
        return kRcdImportNone;
    }
    // Focus is taken only when the page's top-level window is already the active one, so an import
    // does not pull the user out of another window.
    const int result = rcdImportXferMapped(page, xfer, GetActiveWindow() == GetAncestor(page, GA_ROOT));
    rcdFreeXfer(xfer);
    return result;
}

int rcdImportPicked(HWND page, const char* path, GmHandle entries, int32_t count)
{
    ImportOwned formId(path ? fdbRead(path) : nullptr);
    if (!formId.get()) return kRcdImportNone;
    // The descriptor gets its own duplicate of the definition, as formId is still needed for the
    // import after the pick.
    ImportOwned desc(rcdNewDbDesc(page, gmDup(formId.get()), path, dbCompareLayout));
    if (!desc.get()) return kRcdImportNone;
    char name[32] = {0};
    GmHandle image = olbPickObj(page, "Select a Record to import", desc.get(), name);
    // No record picked ends the import without a message.
    if (!image) return kRcdImportNone;
    const bool focus = GetActiveWindow() == GetAncestor(page, GA_ROOT);
    return rcdImportWithMapper(page, image, formId.get(), nullptr, entries, count, true, focus);
}
