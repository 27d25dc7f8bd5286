// Applying a field mapper to a record of another form.
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibinplace.h"
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/msg.h"
#include "foundation/valtext.h"
#include "model/qzfmap.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdtext.h"

namespace {
// Builds a new record of the page's form from a record of another form, guided by mapper entries.
// mapApply starts from an empty image and fills it field by field: a plain source is copied as a
// whole block, while an expression is first put together as text by mapExpression. The result
// reaches the form only after the loop, once at least one field was set. Owned frees the handles
// on the early returns as well as at the end.
class Owned {
public:
    explicit Owned(GmHandle h = nullptr) : h_(h) {}
    ~Owned() { gmFree(h_); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    GmHandle get() const { return h_; }
    GmHandle* out() { return &h_; }
private:
    GmHandle h_;
};

std::string trimCopy(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// The plain text of a kind-300 source field; false for another kind.
bool sourceText(GmHandle image, GmHandle formId, const char* name, std::string* out)
{
    FormDbFieldInfo info{};
    if (fdbLookupField(formId, name, &info) != 1) return false;
    GmLock<uint8_t> p(image);
    const uint8_t* f = p ? rcdGetFieldBlock(p.get(), gmSize(image), info.index) : nullptr;
    if (!f || qzfGet16(f + 4) != kValText) return false;
    // The first four bytes give the length of the whole block, head included, so n is the room
    // left for text. strnlen stops there when no NUL comes earlier.
    const int32_t n = qzfGet32(f) - kRcdBlockHead;
    out->append(reinterpret_cast<const char*>(f + kRcdBlockHead), strnlen(reinterpret_cast<const char*>(f + kRcdBlockHead), n));
    return true;
}

// The block of the source field in file layout when its type and the low
// word of its format agree with the target's.
bool sourceBlock(GmHandle image, GmHandle formId, const char* name, const FormDbFieldInfo& target,
                 std::vector<uint8_t>* out)
{
    FormDbFieldInfo info{};
    if (fdbLookupField(formId, name, &info) != 1 || info.typeLead != target.typeLead) return false;
    GmLock<uint8_t> p(image);
    const uint8_t* f = p ? rcdGetFieldBlock(p.get(), gmSize(image), info.index) : nullptr;
    if (!f) return false;
    out->assign(f, f + qzfGet32(f));
    return true;
}
}  // namespace

// Splits at each plus and appends the parts in order: a pair of quotes gives a line break, a
// quoted part its inner text, anything else the text of that source field. With Name holding Ann,
// Name+", "+Name gives "Ann, Ann". The first part that cannot be resolved ends the walk, and what
// was built before it is still the result.
GmHandle mapExpression(GmHandle image, GmHandle formId, const char* expression)
{
    if (!expression) return nullptr;
    std::string out;
    const std::string e(expression);
    size_t at = 0;
    for (;;) {
        const size_t plus = e.find('+', at);
        const std::string part = trimCopy(e.substr(at, plus == std::string::npos ? std::string::npos : plus - at));
        if (part == "\"\"") {
            out += "\r\n";
        } else if (!part.empty() && part[0] == '"') {
            // A lone quote would pass as its own closing quote, hence the length test.
            if (part.size() < 2 || part.back() != '"') break;
            out += part.substr(1, part.size() - 2);
        } else if (part.empty() || !sourceText(image, formId, part.c_str(), &out)) {
            break;
        }
        if (plus == std::string::npos) break;
        at = plus + 1;
    }
    if (out.empty()) return nullptr;
    return rcdValueFromText(kFdbTextType, out.c_str());
}

int32_t mapApply(HWND page, GmHandle image, GmHandle formId, GmHandle entries, int32_t count, bool freeImage,
                 bool focus)
{
    // Taken over before the first check, so the image is also freed on the early returns when
    // freeImage is set.
    Owned own(freeImage ? image : nullptr);
    if (!image || !formId || !entries || count <= 0) return 0;
    const int16_t box = focus ? fisCurBox(page) : -1;
    if (focus) ibEndTextEdit(page, 1);
    Owned form(rcdFormIdOf(page));
    Owned made(rcdEmptyImage(form.get()));
    if (!made.get()) return 0;
    std::vector<MapperEntry> list;
    {
        GmLock<MapperEntry> e(entries);
        // The count is cut to what the block holds: 144 bytes are two entries, so a count of 5
        // becomes 2.
        const int32_t held = static_cast<int32_t>(gmSize(entries) / sizeof(MapperEntry));
        const int32_t n = count < held ? count : held;
        if (e) list.assign(e.get(), e.get() + n);
    }
    int32_t set = 0;
    for (MapperEntry m : list) {
        // m is a copy, so ending its names here leaves the caller's entries alone.
        m.target[32] = m.source[32] = 0;
        FormDbFieldInfo target{};
        if (fdbLookupField(form.get(), m.target, &target) != 1) continue;
        std::vector<uint8_t> block;
        if (m.expression) {
            // An expression yields text, so targets of other types are skipped.
            if (!fldIsStringType(static_cast<int16_t>(target.typeLead & 0xFFFF))) continue;
            GmHandle text;
            {
                GmLock<char> x(m.expression);
                // mapExpression reads up to a NUL, so a block without one is passed over.
                if (!x || !memchr(x.get(), 0, gmSize(m.expression))) continue;
                text = mapExpression(image, formId, x.get());
            }
            if (!text) continue;
            {
                GmLock<uint8_t> t(text);
                block.assign(t.get(), t.get() + qzfGet32(t.get()));
            }
            gmFree(text);
        } else if (!sourceBlock(image, formId, m.source, target, &block)) {
            continue;
        }
        if (rcdReplaceField(made.out(), target.index, block.data(), static_cast<int32_t>(block.size())) == 1) ++set;
    }
    // A mapper that sets nothing leaves the form as it was.
    if (!set) {
        msgMessage(page, "Record fields do not match.  No data imported", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    rcdShowImported(page, made.get(), false);
    fisHooks().rptbRebuildViews(page);
    if (focus) rcdFocusAfterImport(page, box);
    return set;
}
