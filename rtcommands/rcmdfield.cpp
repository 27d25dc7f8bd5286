// Resolving field references.
#include "rtcommands/rcmdfield.h"
#include <cstring>
#include <string>
#include "fillin/ibfind.h"
#include "rtcommands/rcmdargs.h"
#include "workspace/wsnames.h"
#include "workspace/wspage.h"

namespace {
// Turns the first word of a command argument into a box or drawn object. rcmdGetFieldRef cuts the
// word at blanks, commas or tabs, splits it into name and cell, and tries the current page, then
// the other pages, then drawn objects. rcmdFindFieldBox runs the same search but accepts boxes
// only.
const char* const kSeparators = " ,\t";
}

const char* rcmdGetFieldRef(HWND w, const char* arg, int16_t* page, InputBoxRec* box)
{
    if (page) *page = -1;
    InputBoxRec found;
    memset(&found, 0, sizeof found);
    found.index = -1;
    if (box) *box = found;
    if (!arg) return nullptr;
    const char* p = arg + strspn(arg, kSeparators);
    const size_t len = strcspn(p, kSeparators);
    const std::string word(p, len);
    const char* rest = p + len;
    rest += strspn(rest, kSeparators);
    if (!*rest) rest = nullptr;
    char name[kRcmdNameSize];
    int16_t column = -1, row = -1;
    if (word.empty() || !rcmdSplitFieldCell(word.c_str(), name, &column, &row)) return rest;
    const int16_t current = wsGetCurPageIndex(w);
    int16_t at = -1;
    if (ibFindBoxRec(w, name, column, row, &found) >= 0) {
        at = current;
    } else if (wsGetPageCount(w) > 1) {
        // The record is blanked again before each further search, so nothing a failed one left in
        // it can reach the caller.
        memset(&found, 0, sizeof found);
        found.index = -1;
        at = fisFindBoxRec(w, name, column, row, &found);
    }
    if (at < 0) {
        memset(&found, 0, sizeof found);
        found.index = -1;
        if (GmHandle obj = wsFindObjByName(w, name)) {
            found.object = obj;
            at = current;
        }
    }
    if (page) *page = at;
    if (box) *box = found;
    return rest;
}

bool rcmdFindFieldBox(HWND w, const char* ref, int16_t* page, int16_t* field)
{
    int16_t p = -1;
    InputBoxRec box;
    rcmdGetFieldRef(w, ref, &p, &box);
    // A drawn object sets the page but leaves the index at -1, so both are tested.
    const bool found = p >= 0 && box.index >= 0;
    if (page) *page = found ? p : -1;
    if (field) *field = found ? box.index : -1;
    return found;
}
