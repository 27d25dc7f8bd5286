// The pick-list commands of list fields: loadlist gives a box a list
// source of its own for as long as the box lives, resetlist drops it, and
// editlist edits the list a field offers.
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/flogdlg.h"
#include "fillin/ibaccess.h"
#include "formlogic/fldrec.h"
#include "model/objtypes.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"
#include "workspace/wspage.h"

namespace {
// Gives boxes on the form a list source, takes it away again, or opens the list editor on them.
// Each command first turns its argument into a copied box record and a page, then checks that the
// box is of a kind that can carry a list, and then acts through the box's index. setOwnSource is
// the one place that changes the source held by a box, and it owns the block from the moment it is
// called. The copied record supplies kind, object and index; the change itself is made in the
// locked list.
std::string trimListText(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// An entry field whose flag "Select from list only" is set.
bool listOnlyEntry(const InputBoxRec& box)
{
    // Both locks here are scoped, so the object record is released on each return. The data
    // pointer is valid only while r lives and must not be kept.
    if (box.kind != kObtEntry || !box.object) return false;
    GmLock<ObjRec> r(box.object);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d && (d->linkOptions & kFloListOnly);
}

// A list field answers by its own flag, and other kinds are passed on to listOnlyEntry. A list
// field without an object also goes there and gets false, because its kind is not an entry.
bool listFieldWithFlag(const InputBoxRec& box)
{
    if (box.kind != kObtListField || !box.object) return listOnlyEntry(box);
    GmLock<ObjRec> r(box.object);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d && (d->linkOptions & kFloListOnly);
}

// Replaces the box's own list source (taken over; none clears it).
void setOwnSource(HWND w, int16_t page, int16_t index, GmHandle source)
{
    InputBoxRec* b = ibLockPageBox(w, page, index);
    if (!b) {
        // The source was handed over by the caller, so it has to be freed here too when the box
        // cannot be locked.
        gmFree(source);
        return;
    }
    // The old block is freed while the box is still locked, and the pointer is replaced before the
    // unlock, so no reader finds a freed source.
    gmFree(b->members);
    b->members = source;
    ibUnlockPageBoxes(w, page);
}
}  // namespace

// loadlist field file [section] | field, file, section | field file[section]
int16_t rcmdLoadList(const RcmdCall& c)
{
    const std::string arg = trimListText(c.arg ? c.arg : "");
    std::string field, file, section;
    if (!arg.empty() && arg.back() == ']') {
        const size_t open = arg.rfind('[');
        const size_t end = arg.find_first_of(" ,\t");
        // The first separator must stand before the bracket, since it ends the field name.
        // "city[new towns]" has its first blank inside the brackets and is refused, as is
        // "city[north]" with no separator.
        if (open == std::string::npos || end == std::string::npos || end > open) {
            rcmdArgError(c.page, kRcmdParamError, c.word);
            return kRcmdFailed;
        }
        // For "city, towns.txt [north]" end is 4 and open is 16: the field is "city", the middle
        // part trims to "towns.txt" and the section is "north".
        field = arg.substr(0, end);
        file = trimListText(arg.substr(end + 1, open - end - 1));
        while (!file.empty() && file[0] == ',') file = trimListText(file.substr(1));
        section = arg.substr(open + 1, arg.size() - open - 2);
    } else {
        std::string parts[3];
        int n = 0;
        std::string word;
        for (size_t i = 0; i <= arg.size(); ++i) {
            // A blank is supplied after the last character so that the last word is closed by the
            // same branch as the others.
            const char ch = i < arg.size() ? arg[i] : ' ';
            if (ch == ' ' || ch == ',' || ch == '\t') {
                // Words after the third are joined to the section with one blank: "city towns.txt
                // New York" gives the section "New York".
                if (!word.empty() && n < 3) parts[n++] = word;
                else if (!word.empty()) parts[2] += " " + word;
                word.clear();
            } else {
                word += ch;
            }
        }
        // Without brackets all three parts are required. The bracket form can leave the section
        // empty, as in "city towns.txt[]".
        if (n < 3) {
            rcmdArgError(c.page, kRcmdParamError, c.word);
            return kRcmdFailed;
        }
        field = parts[0];
        file = parts[1];
        section = parts[2];
    }
    int16_t page;
    InputBoxRec box;
    if (!rcmdFindBox(c.page, field.c_str(), c.word, &page, &box, nullptr)) return kRcmdFailed;
    if (file.empty() || !(box.kind == kObtListField || listOnlyEntry(box))) return kRcmdFailed;
    // An empty section is passed as null. The new source is built before the box is touched, so
    // the box keeps its present one when this fails.
    GmHandle source = fldJoinSource(file.c_str(), section.empty() ? nullptr : section.c_str());
    if (!source) return kRcmdFailed;
    setOwnSource(c.page, page, box.index, source);
    return kRcmdDone;
}

// Clearing is setOwnSource with a null source. The box must pass the same flag test as for
// editlist, whereas loadlist takes a list field whatever its flag.
int16_t rcmdResetList(const RcmdCall& c)
{
    int16_t page;
    InputBoxRec box;
    if (!rcmdFindBox(c.page, c.arg, c.word, &page, &box, nullptr)) return kRcmdFailed;
    if (!listFieldWithFlag(box)) return kRcmdFailed;
    setOwnSource(c.page, page, box.index, nullptr);
    return kRcmdDone;
}

int16_t rcmdEditList(const RcmdCall& c)
{
    // Starts as the current page so that the box with the focus, used when no name is given,
    // passes the page comparison below; rcmdFindBox can replace it with another page.
    int16_t page = wsGetCurPageIndex(c.page);
    InputBoxRec box = {};
    if (!trimListText(c.arg ? c.arg : "").empty()) {
        if (!rcmdFindBox(c.page, c.arg, c.word, &page, &box, nullptr)) return kRcmdFailed;
    } else {
        InputBoxRec* b = ibLockBox(c.page, fisCurBox(c.page));
        if (!b) {
            rcmdArgError(c.page, kRcmdFieldNotFound, c.word);
            return kRcmdFailed;
        }
        // The record is copied so that the list is unlocked again before the editor is opened.
        box = *b;
        ibUnlockList(c.page);
    }
    // The list editor works on the boxes of the page on screen.
    if (!listFieldWithFlag(box) || page != wsGetCurPageIndex(c.page) || !ibCanEditList(c.page, box.index)) {
        rcmdArgError(c.page, kRcmdParamError, c.word);
        return kRcmdFailed;
    }
    return ibEditList(c.page, box.index) ? kRcmdDone : kRcmdFailed;
}
