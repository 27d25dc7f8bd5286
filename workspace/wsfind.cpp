// Find in form pages.
#include "workspace/wsfind.h"
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fldquery.h"
#include "foundation/finddlg.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/nm.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "richtext/txcode.h"
#include "richtext/txtext.h"
#include "tables/tbcell.h"
#include "workspace/ws.h"

namespace {
// Searches a form's pages for a text and keeps the last hit in one shared state, so a later call
// can go on behind it. findInDoc walks the pages and lists each page's objects once; findInObjects
// takes them in order, giving tables to findInTable and other kinds to findInObject, which both
// end in searchFrom. The object list belongs to the state, and a page loaded for the search is
// unloaded again when the search leaves it, unless it has become the current one. The
// findInObject, findInTable and findInRichText helpers neither read nor change the state.
FindState g_find;
// Whether the page the state holds was loaded by the search itself, so that
// only such pages are unloaded again.
bool g_loadedBySearch = false;

// Leaves both fields holding freed handles, so a call must be followed by findResetState before
// the state is used again.
void freeHeld()
{
    gmFree(g_find.objects);
    gmFree(g_find.extra);
}

// Searches a text from an offset inside it.
int searchFrom(const std::string& s, int32_t offset, const char* text, int32_t caseFlag, int32_t* start,
               int32_t* end)
{
    if (offset < 0) offset = 0;
    // An offset equal to the length is allowed and searches the empty rest; one beyond it would
    // start outside the string.
    if (static_cast<size_t>(offset) > s.size()) return 0;
    int32_t a = 0, b = 0;
    if (!findInRichText(s.c_str() + offset, text, caseFlag, &a, &b)) return 0;
    // The match is relative to the shifted start: with offset 10, a hit at 3 in the rest is
    // reported as 13.
    if (start) *start = a + offset;
    if (end) *end = b + offset;
    return 1;
}

// The text of a locked record: the pointer's text up to its NUL, never past
// the block.
std::string boundedText(GmHandle h, const char* p)
{
    const char* base = static_cast<const char*>(gmLock(h));
    std::string s;
    if (base && p >= base) {
        // Bytes from p to the end of the block: with p 30 bytes into a 40-byte block, at most 10
        // are read even when no NUL follows.
        size_t room = gmSize(h) - static_cast<size_t>(p - base);
        s.assign(p, strnlen(p, room));
    }
    if (base) gmUnlock(h);
    return s;
}

std::string takeLocked(GmHandle h, const char* p)
{
    if (!p) return std::string();
    std::string s = boundedText(h, p);
    // boundedText has balanced its own lock; this unlock is for the one that came with p, so the
    // text must be copied before it.
    gmUnlock(h);
    return s;
}

// Kinds is a bit mask: 3 lets types 40 and 41 through. Types not listed stay out even with -1,
// which sets every bit.
bool kindSearched(int16_t type, int16_t kinds)
{
    switch (type) {
    case 40: return (kinds & kFindKindText) != 0;
    case 41: return (kinds & kFindKindEntry) != 0;
    case 51: return (kinds & kFindKind51) != 0;
    case 43: return (kinds & kFindKindButton) != 0;
    case 45: return (kinds & kFindKindTable) != 0;
    default: return false;
    }
}

std::vector<GmHandle> objectsOf(GmHandle page)
{
    std::vector<GmHandle> list;
    obWalkPageObjects(pgGetFirstObj(page), [&](GmHandle h) {
        list.push_back(h);
        return false;
    });
    return list;
}

// Searches the objects of the state from its object index; true on a hit.
bool findInObjects(const char* text)
{
    GmLock<GmHandle> arr(g_find.objects);
    if (!arr) return false;
    int16_t first = g_find.objectIndex < 0 ? 0 : g_find.objectIndex;
    for (int16_t i = first; i < g_find.objectCount; ++i) {
        GmHandle obj = arr.get()[i];
        int16_t type = obGetType(obj);
        if (!kindSearched(type, g_find.kinds)) continue;
        // Only the object of the last hit is resumed behind its match; later ones start at offset
        // 0. On a newly listed page the index is -1, so nothing is resumed.
        bool same = i == g_find.objectIndex && i >= 0;
        int32_t offset = same ? g_find.end : 0;
        int32_t start = 0, end = 0;
        int hit;
        if (type == 45) {
            int16_t col = same ? g_find.tableColumn : -1, row = same ? g_find.tableRow : -1;
            hit = findInTable(obj, &col, &row, offset, text, g_find.caseFlag, &start, &end);
            if (hit) {
                g_find.tableColumn = col;
                g_find.tableRow = row;
            }
        } else {
            hit = findInObject(obj, -1, -1, offset, text, g_find.caseFlag, &start, &end);
        }
        if (hit) {
            g_find.objectIndex = i;
            g_find.object = obj;
            g_find.start = start;
            g_find.end = end;
            return true;
        }
    }
    return false;
}

// Forgets the page and the hit but leaves kinds, case flag and mode alone. The unload must come
// before the page index is cleared, as it needs that index.
void dropPage(GmHandle ws)
{
    gmFree(g_find.objects);
    g_find.objects = nullptr;
    g_find.objectCount = 0;
    g_find.objectIndex = -1;
    g_find.tableColumn = g_find.tableRow = -1;
    g_find.object = nullptr;
    g_find.start = g_find.end = 0;
    // The view may have moved to this page since the search loaded it, so the current page is
    // kept.
    if (g_loadedBySearch && g_find.pageIndex >= 0 && g_find.pageIndex != wsGetCurPageIndex(ws))
        frmUnloadPage(ws, g_find.pageIndex);
    g_loadedBySearch = false;
    g_find.page = nullptr;
    g_find.pageIndex = -1;
}

GmHandle arrayOf(const std::vector<GmHandle>& list)
{
    // An empty list and a failed allocation both give null, which findInDoc turns into a count of
    // 0, so the page counts as having no match.
    if (list.empty()) return nullptr;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(list.size() * sizeof(GmHandle)));
    if (!h) return nullptr;
    GmLock<GmHandle> p(h);
    memcpy(p.get(), list.data(), list.size() * sizeof(GmHandle));
    return h;
}
}  // namespace

// Frees nothing: held handles are simply overwritten, so they must be released first. Kinds goes
// back to -1 too, which is why findInDoc saves it around the call.
void findResetState()
{
    memset(&g_find, 0, sizeof g_find);
    g_find.length = sizeof g_find;
    g_find.kinds = -1;
    g_find.mode = 1;
    g_find.reset = 1;
    g_find.objectIndex = -1;
    g_find.tableColumn = g_find.tableRow = -1;
    g_find.pageIndex = -1;
    g_loadedBySearch = false;
}

void findFreeState()
{
    freeHeld();
    findResetState();
    findFreeDlgState();
}

void findSetKinds(int16_t kinds) { g_find.kinds = kinds; }

void findGetState(FindState* out)
{
    // The copy carries the state's own handles, which the next search may free; the receiver does
    // not own them.
    if (out) *out = g_find;
}

int findInRichText(const char* rich, const char* text, int32_t caseFlag, int32_t* start, int32_t* end)
{
    if (!rich || !text) return 0;
    return caseFlag ? txstrstr(rich, text, start, end) : txstristr(rich, text, start, end);
}

int findInObject(GmHandle obj, int16_t column, int16_t row, int32_t offset, const char* text,
                 int32_t caseFlag, int32_t* start, int32_t* end)
{
    std::string s;
    switch (obGetType(obj)) {
    case 40: s = takeLocked(obj, txLockText(obj)); break;
    case 41: case 51: s = takeLocked(obj, fldGetTag2Text(obj)); break;
    case 43: s = takeLocked(obj, btnGetTag2Text(obj)); break;
    case 45: {
        // The start cell is copied, so a caller of this function learns the match offsets but not
        // the cell of the hit.
        int16_t c = column, r = row;
        return findInTable(obj, &c, &r, offset, text, caseFlag, start, end);
    }
    default: {
        // A text value block: {int32 length, int16 300, text}.
        GmLock<unsigned char> p(obj);
        size_t n = gmSize(obj);
        int16_t type = 0;
        // Six bytes of length and type plus at least one of text are needed before the type may be
        // read.
        if (!p || n < 7) return 0;
        memcpy(&type, p.get() + 4, 2);
        if (type != 300) return 0;
        const char* t = reinterpret_cast<const char*>(p.get() + 6);
        s.assign(t, strnlen(t, n - 6));
        break;
    }
    }
    if (s.empty()) return 0;
    return searchFrom(s, offset, text, caseFlag, start, end);
}

int findInTable(GmHandle table, int16_t* column, int16_t* row, int32_t offset, const char* text,
                int32_t caseFlag, int32_t* start, int32_t* end)
{
    TbCell first;
    // Serves only as a check that the table has a first cell; the cell itself is not used.
    if (!tbGetCell(table, 0, 0, &first)) return 0;
    int16_t columns = 0, rows = 0;
    {
        GmLock<ObjRec> r(table);
        if (!r) return 0;
        // The name lies between the header and the table data, so the place of the counts shifts
        // with its length.
        const unsigned char* data = reinterpret_cast<const unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
        memcpy(&columns, data + 6, 2);
        memcpy(&rows, data + 8, 2);
    }
    bool fromCell = column && row && *column >= 0 && *row >= 0;
    int16_t c0 = fromCell ? *column : 0, r0 = fromCell ? *row : 0;
    for (int16_t rr = r0; rr < rows; ++rr)
        for (int16_t cc = rr == r0 ? c0 : 0; cc < columns; ++cc) {
            GmHandle cell = tbGetCellText(table, cc, rr);
            if (!cell) continue;
            std::string s;
            {
                GmLock<char> p(cell);
                s.assign(p.get(), strnlen(p.get(), gmSize(cell)));
            }
            gmFree(cell);
            bool firstCell = fromCell && rr == r0 && cc == c0;
            // The offset belongs to the previous hit's text, so it applies to the start cell
            // alone. On a miss column and row keep their values.
            if (searchFrom(s, firstCell ? offset : 0, text, caseFlag, start, end)) {
                if (column) *column = cc;
                if (row) *row = rr;
                return 1;
            }
        }
    return 0;
}

bool findInDoc(GmHandle ws, const char* text, int32_t caseFlag, int16_t mode)
{
    // Returns before the state is touched, so an empty text does not lose the last hit.
    if (!text || !*text) return true;
    int16_t from = 0;
    if (mode == 2 && g_find.pageIndex >= 0) {
        from = g_find.pageIndex;
    } else {
        if (g_find.pageIndex >= 0) dropPage(ws);
        freeHeld();
        int16_t kinds = g_find.kinds;
        findResetState();
        g_find.kinds = kinds;
    }
    g_find.caseFlag = caseFlag;
    g_find.mode = mode;
    g_find.reset = 0;
    int16_t count = wsGetPageCount(ws);
    for (int16_t i = from; i < count; ++i) {
        // When going on from a hit, the held page still has its object list and index; listing it
        // again would restart the page.
        if (g_find.pageIndex != i) {
            if (g_find.pageIndex >= 0) dropPage(ws);
            // Must be asked before wsGetPage, which may load the page; afterwards it could not be
            // told who brought it in.
            bool wasLoaded = pgdGetPage(frmGetPgd(wsGetForm(ws)), i) != nullptr;
            GmHandle page = wsGetPage(ws, i);
            if (!page) continue;   // the store has reported it
            g_find.pageIndex = i;
            g_find.page = page;
            g_loadedBySearch = !wasLoaded;
            std::vector<GmHandle> list = objectsOf(page);
            // The count is an int16_t; a larger one could turn negative, and the loop in
            // findInObjects would then skip the page.
            if (list.size() > 32767) list.resize(32767);
            g_find.objects = arrayOf(list);
            g_find.objectCount = g_find.objects ? static_cast<int16_t>(list.size()) : 0;
            g_find.objectIndex = -1;
        }
        if (findInObjects(text)) return true;
    }
    // After a miss no page is held, so even a following mode 2 search starts again at page 0.
    if (g_find.pageIndex >= 0) dropPage(ws);
    int16_t kinds = g_find.kinds;
    findResetState();
    g_find.kinds = kinds;
    return false;
}
