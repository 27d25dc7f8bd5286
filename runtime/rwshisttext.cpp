// The text of all field values of a form (the multiple-line text export of
// a record): one "name=value" line per box, a line per filled table row.
#include "runtime/rwshist.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibrec.h"
#include "fillin/valconv.h"
#include "model/objtypes.h"
#include "rtdatabase/dbtextout.h"
#include "workspace/wspage.h"

namespace {
// The value as text by the format; empty for no value or one that has no
// text form.
std::string valueText(GmHandle value, int32_t format)
{
    if (!value) return std::string();
    GmHandle text = valAsText(value, format);
    if (text) {
        std::string out;
        GmLock<char> t(text);
        const uint32_t held = gmSize(text);
        if (t && held > 6) out.assign(t.get() + 6, strnlen(t.get() + 6, held - 6));
        gmFree(text);
        return out;
    }
    char buf[128] = "";
    return valToText(buf, sizeof buf, value, format) > 0 ? std::string(buf) : std::string();
}

bool isCell(const InputBoxRec& b)
{
    return b.kind == kObtTable && b.column != kIbTableHead && b.column != kIbNotInTable;
}

std::string boxNameOf(const InputBoxRec& b) { return std::string(b.name, strnlen(b.name, sizeof b.name)); }

// The lines of the table whose head box is boxes[head]; the index of its
// last cell box into *last.
std::string tableText(const InputBoxRec* boxes, int16_t count, int16_t head, char quote, char sep, int16_t* last)
{
    int16_t end = static_cast<int16_t>(head + 1);
    while (end < count && isCell(boxes[end])) ++end;
    *last = static_cast<int16_t>(end - 1);
    int16_t maxRow = -1;
    for (int16_t i = static_cast<int16_t>(head + 1); i < end; ++i)
        if (boxes[i].row > maxRow) maxRow = boxes[i].row;
    const std::string name = boxNameOf(boxes[head]);
    std::string out;
    for (int16_t r = 0; r <= maxRow; ++r) {
        // The row's cells in column order, and whether any holds a value.
        std::vector<const InputBoxRec*> cells;
        bool filled = false;
        for (int16_t i = static_cast<int16_t>(head + 1); i < end; ++i) {
            if (boxes[i].row != r) continue;
            auto at = cells.begin();
            while (at != cells.end() && (*at)->column < boxes[i].column) ++at;
            cells.insert(at, &boxes[i]);
            filled = filled || !valueText(boxes[i].value, boxes[i].format).empty();
        }
        if (!filled) continue;
        char lead[64];
        snprintf(lead, sizeof lead, "%s(%d)=", name.c_str(), r + 1);
        out += lead;
        for (const InputBoxRec* c : cells) {
            out += quote;
            out += valueText(c->value, c->format);
            out += quote;
            out += sep;
        }
        out += "\r\n";
    }
    return out.empty() ? name + "=\r\n" : out;
}

std::string pageText(HWND page, int16_t p, char quote, char sep)
{
    int16_t count = 0;
    GmHandle list = fisGetPageBoxes(page, p, &count);
    GmLock<InputBoxRec> boxes(list);
    if (!boxes || count <= 0 || gmSize(list) < static_cast<uint32_t>(count) * sizeof(InputBoxRec))
        return std::string();
    std::string out;
    for (int16_t i = 0; i < count; ++i) {
        const InputBoxRec& b = boxes.get()[i];
        if (b.kind == kObtTable && b.column == kIbTableHead) {
            out += tableText(boxes.get(), count, i, quote, sep, &i);
        } else if (b.kind == kObtReport) {
            // The rows of a report table come with the report tables.
            out += boxNameOf(b) + "=\r\n";
        } else {
            out += boxNameOf(b) + "=" + valueText(b.value, b.format) + "\r\n";
        }
    }
    return out;
}
}  // namespace

GmHandle rwsPageDataText(HWND page)
{
    if (!page || !IsWindow(page) || !fisGetHandle(page)) return nullptr;
    ibCommitEdit(page);
    char quote = '"', sep = '\t';
    dbGetTextOutChars(&quote, &sep);
    // The boxes of every page hold their names, values and formats, so the
    // other pages need not be loaded for the walk.
    std::string text;
    const int pages = wsGetPageCount(page);
    for (int p = 0; p < pages; ++p) text += pageText(page, static_cast<int16_t>(p), quote, sep);
    return text.empty() ? nullptr : gmFromStr(text.c_str());
}
