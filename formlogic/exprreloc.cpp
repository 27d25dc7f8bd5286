// Carrying an equation over with a copied table cell: the plain cell
// references of the text are listed by one evaluation run that reads
// nothing, then written again shifted by the distance of the copy.
#include "formlogic/expr.h"
#include "formlogic/exprrun.h"
#include "foundation/str.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Ref {
    int32_t column, row, position, length;
};

struct Reloc {
    bool ready = false;
    std::string text;
    int32_t srcColumn = 0, srcRow = 0, columnLimit = 0, rowLimit = 0;
    std::vector<Ref> refs;
} g_reloc;

bool noteCell(int32_t column, int32_t row, int32_t position, int32_t length)
{
    g_reloc.refs.push_back({column, row, position, length});
    return true;
}

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool exprRelocRefs(const char* text, int32_t srcColumn, int32_t srcRow, int32_t columnLimit,
                   int32_t rowLimit)
{
    exprRelocFree();
    g_reloc.text = text ? text : "";
    g_reloc.srcColumn = srcColumn;
    g_reloc.srcRow = srcRow;
    g_reloc.columnLimit = columnLimit;
    g_reloc.rowLimit = rowLimit;
    // The run keeps every position of the text: leading tabs become spaces
    // and trailing blanks are cut, so that only the tokens decide.
    std::string work = g_reloc.text;
    size_t end = work.size();
    while (end > 0 && isSpaceOrTab(work[end - 1])) --end;
    work.resize(end);
    for (size_t i = 0; i < work.size() && isSpaceOrTab(work[i]); ++i) work[i] = ' ';
    if (work.find_first_not_of(' ') == std::string::npos) {
        g_reloc.ready = true;
        return true;
    }
    const char* base = work.c_str();
    int rc = exprRunRelocation(base, exprStripPrefix(base), noteCell);
    if (rc != kExprNumber && rc != kExprTruth) {
        exprRelocFree();
        return false;
    }
    g_reloc.ready = true;
    return true;
}

bool exprRelocWrite(GmHandle* out, int32_t dstColumn, int32_t dstRow)
{
    if (!out) return false;
    *out = nullptr;
    if (!g_reloc.ready) return false;
    const int64_t dc = int64_t(dstColumn) - g_reloc.srcColumn;
    const int64_t dr = int64_t(dstRow) - g_reloc.srcRow;
    std::string result;
    size_t from = 0;
    for (const Ref& r : g_reloc.refs) {
        const int64_t column = r.column + dc, row = r.row + dr;
        if (column < 0 || column > g_reloc.columnLimit || row < 0 || row > g_reloc.rowLimit)
            return false;
        char letters[8];
        strColumnLetters(letters, static_cast<int32_t>(column + 1));
        char number[16];
        snprintf(number, sizeof number, "%lld", static_cast<long long>(row + 1));
        result.append(g_reloc.text, from, static_cast<size_t>(r.position) - from);
        result += letters;
        result += number;
        from = static_cast<size_t>(r.position + r.length);
    }
    result.append(g_reloc.text, from, std::string::npos);
    if (result.empty()) return true;
    *out = gmFromStr(result.c_str());
    return *out != nullptr;
}

void exprRelocFree()
{
    g_reloc.ready = false;
    g_reloc.text.clear();
    g_reloc.refs.clear();
    g_reloc.refs.shrink_to_fit();
}
