// Mapping imported name/value records onto a form's fields.
#include "rtcommands/itxmap.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "foundation/msg.h"
#include "foundation/nv.h"
#include "formlogic/fdb.h"
#include "rtcommands/itxconf.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcdimage.h"

namespace {
// Trims spaces only, so tabs stay; a string of nothing but spaces becomes empty.
std::string trimmedBlanks(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool valueOf(const char* name, GmHandle table, int32_t count, std::string* out)
{
    int16_t status = -1;
    GmHandle v = nvGetValue(name, table, count, &status);
    if (!v) return false;
    GmLock<char> t(v);
    if (!t) return false;
    // The block size bounds the search for the NUL, so a value without one ends with its block.
    out->assign(t.get(), strnlen(t.get(), gmSize(v)));
    return true;
}

// Sets the named field; true when the template has it and it took the text.
bool setField(GmHandle* image, GmHandle formId, const char* name, const char* text)
{
    if (fdbFindField(formId, name, nullptr, nullptr) < 0) return false;
    // On failure the caller's image handle is left as it was and remains the one to use or free.
    GmHandle r = rcdSetNamedText(*image, formId, name, text);
    if (!r) return false;
    *image = r;
    return true;
}
}  // namespace

// With First=Ann and Last=Lee in the table, the expression First + " " + Last splits into three
// trimmed items and gives "Ann Lee".
bool itxExpression(const char* expression, GmHandle table, int32_t count, std::string* out)
{
    out->clear();
    if (!expression) return false;
    const std::string all = expression;
    size_t from = 0;
    for (;;) {
        const size_t plus = all.find('+', from);
        const std::string item = trimmedBlanks(all.substr(from, plus == std::string::npos ? std::string::npos
                                                                                          : plus - from));
        // This test must come before the general quoted case, which would turn the empty quotes
        // into an empty literal.
        if (item == "\"\"") {
            *out += "\r\n";
        } else if (!item.empty() && item[0] == '"') {
            // A lone quote is also unclosed, hence the size test. What was built before the broken
            // item is kept.
            if (item.size() < 2 || item.back() != '"') break;
            *out += item.substr(1, item.size() - 2);
        } else if (!item.empty()) {
            std::string v;
            // A source field that is missing from the table adds nothing, and the expression goes
            // on.
            if (valueOf(item.c_str(), table, count, &v)) *out += v;
        }
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return !out->empty();
}

// The caller owns the returned image. Inputs are only read, and each early way out after the image
// is made frees it first.
GmHandle itxMapFields(HWND owner, GmHandle table, int32_t count, GmHandle formId, GmHandle mapper,
                      int32_t mapperCount)
{
    if (!table || count <= 0) return nullptr;
    GmHandle image = rcdEmptyImage(formId);
    if (!image) return nullptr;
    int set = 0;
    // Without mapper entries the names in the table are taken as field names directly.
    if (mapper && mapperCount > 0) {
        if (nvHasIndexes(table, count)) {
            gmFree(image);
            msgError(owner, "fsp_HasTableData not implemented yet.  Contact the developer");
            return nullptr;
        }
        // The entries are copied so the mapper is not locked while fields are set and values
        // looked up.
        std::vector<MapperEntry> entries(mapperCount);
        {
            GmLock<MapperEntry> m(mapper);
            // The block must be large enough for the stated count before that many entries are
            // copied.
            if (!m || gmSize(mapper) < sizeof(MapperEntry) * mapperCount) {
                gmFree(image);
                return nullptr;
            }
            memcpy(entries.data(), m.get(), sizeof(MapperEntry) * mapperCount);
        }
        for (const MapperEntry& e : entries) {
            std::string value;
            bool have = false;
            // A source name takes precedence; the expression is evaluated only when the name is
            // empty.
            if (e.source[0]) {
                have = valueOf(e.source, table, count, &value);
            } else if (e.expression) {
                std::string expr;
                {
                    GmLock<char> t(e.expression);
                    if (t) expr.assign(t.get(), strnlen(t.get(), gmSize(e.expression)));
                }
                have = itxExpression(expr.c_str(), table, count, &value);
            }
            // A source value that is found but empty still counts as a value and is stored. An
            // expression that builds nothing does not.
            if (have && e.target[0] && setField(&image, formId, e.target, value.c_str())) ++set;
        }
    } else {
        std::vector<NameValueRec> rows(count);
        {
            GmLock<NameValueRec> p(table);
            if (!p) {
                gmFree(image);
                return nullptr;
            }
            memcpy(rows.data(), p.get(), sizeof(NameValueRec) * count);
        }
        for (const NameValueRec& r : rows) {
            std::string value;
            // Rows without a name or a value block have nothing to map.
            if (!r.name[0] || !r.value) continue;
            {
                GmLock<char> t(r.value);
                if (t) value.assign(t.get(), strnlen(t.get(), gmSize(r.value)));
            }
            // Unlike a mapped source, an empty value is skipped here and leaves the field as the
            // empty image has it.
            if (!value.empty() && setField(&image, formId, r.name, value.c_str())) ++set;
        }
    }
    // An image in which no field was set is dropped, so the caller can tell that nothing matched.
    if (!set) {
        gmFree(image);
        return nullptr;
    }
    return image;
}

GmHandle itxImportFile(HWND owner, const char* path, char delimiter, GmHandle formId, GmHandle mapper,
                       int32_t mapperCount, bool continuation)
{
    // Binary mode keeps the bytes as they are; itxReadLine removes the CR and LF itself.
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) return nullptr;
    GmHandle table = nullptr;
    int32_t count = 0;
    std::string line;
    // No start or end test applies, so the lines of the whole file build up one table.
    while (itxReadLine(f, &line)) {
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        int16_t status = 0;
        table = nvParseLine(table, &count, buf.data(), delimiter ? delimiter : '=', continuation, &status);
    }
    fclose(f);
    // An empty file leaves the table null, which itxMapFields answers with none.
    GmHandle image = itxMapFields(owner, table, count, formId, mapper, mapperCount);
    // The table must outlive the mapping, which reads its value blocks.
    nvFreeTable(table, count);
    return image;
}
