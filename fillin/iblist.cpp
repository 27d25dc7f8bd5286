// The list button and list sources.
#include "fillin/iblist.h"
#include <cstring>
#include <string>
#include "fillin/fiserror.h"
#include "fillin/fishooks.h"
#include "fillin/fispend_defer.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibchoose.h"
#include "fillin/ibdraw.h"
#include "fillin/ibimage.h"
#include "fillin/ibnumber.h"
#include "fillin/ibtablink.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "formlogic/fldrec.h"
#include "foundation/lsedit.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "graphics/grstar.h"
#include "model/objtypes.h"
#include "richtext/txformat.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// One of the bits 0x800, 0x40 and 0x1 in a box's mask is enough to count as a list source.
enum : int32_t { kListSourceBits = 0x0841 };
enum { kOpenObjectLibrary = 152, kRatingStars = 5 };

// What the choosers need to know of a box, copied out so that the box array is not locked while a
// dialog runs.
struct Facts {
    int16_t kind = 0;
    int16_t column = kIbNotInTable;
    int16_t dataType = 0;
    int32_t mask = 0;
    bool linked = false;
    bool keyList = false;
    bool items = false;
    int32_t colours[3] = {0, 0, 0};
};

// Leaves *f untouched when the box cannot be locked. Only the colours of the box's format are
// kept; fmt is just a place for the rest.
bool listFactsOf(HWND w, int16_t n, Facts* f)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    f->kind = b->kind;
    f->column = b->column;
    f->dataType = b->dataType;
    f->mask = b->propMask;
    f->linked = b->linkedDbPath != nullptr;
    f->keyList = b->keyList != nullptr;
    f->items = b->listItems != nullptr;
    TxFormat fmt;
    ibBoxFormat(b, &fmt, f->colours);
    ibUnlockList(w);
    return true;
}

std::string listTextOf(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string();
}

void info(HWND w, const char* text) { msgMessage(w, text, MB_OK | MB_ICONINFORMATION); }

// Ends the open edit and leaves the current box for box n; false when the
// press ends here (*done: it ended with success).
bool moveTo(HWND w, int16_t n, bool* done)
{
    *done = false;
    const int16_t current = fisCurBox(w);
    // A press on the current box's own button neither ends its edit nor runs its leave checks.
    if (n == current) return true;
    if (!ibEndTextEdit(w, 0)) {
        info(w, "Please revise your edit entry before selecting the list-button again.");
        return false;
    }
    // The cases are ibLeave's results. At -1 (kIbStay) the old box becomes current again and its
    // error is shown. At 2 (kIbWindowChanged) the page or form has changed, so n may no longer
    // mean the pressed box: no chooser runs, yet the press counts as done. The other results make
    // box n current, even when the exit commands moved the focus themselves.
    switch (ibLeave(w, current)) {
    case -1:
        if (current >= 0) ibSetCurrent(w, current);
        fisShowLastError(w);
        return false;
    case 2:
        *done = true;
        return false;
    default:
        ibSetCurrent(w, n);
        return true;
    }
}
}  // namespace

bool ibListButton(HWND w, int16_t n)
{
    if (!ibIsValid(w, n)) return false;
    bool done = false;
    // When moveTo stops the press, done holds the answer: true only after a change of page or
    // form.
    if (!moveTo(w, n, &done)) return done;
    Facts f;
    if (!listFactsOf(w, n, &f)) return false;
    // The order of the tests decides which chooser wins: a rating comes before a link, a link
    // before the table lists, and those before the box's own list. A linked box does not fall
    // through to its own list, even when it has no keys.
    if (f.dataType == 110) return ibPickRating(w, n);
    if (f.linked) {
        if (!f.keyList) {
            info(w, "No items for selection.");
            return false;
        }
        InputBoxRec* b = ibLockBox(w, n);
        if (!b) return false;
        InputBoxRec copy = *b;
        ibUnlockList(w);
        // The picker runs a dialog: it works on a copy, never on the
        // locked array.
        return fisHooks().rwsPickLinkedRecord(w, &copy);
    }
    const bool cell = f.kind == kObtTable && f.column != kIbTableHead;
    if (cell) {
        int16_t count = 0;
        GmHandle boxes = fisGetCurBoxes(w, &count);
        bool key = false, columnList = false;
        {
            // The inner block ends the lock before a table chooser runs. A key cell takes
            // precedence over a column list, and n is held against the count before it indexes the
            // array.
            GmLock<InputBoxRec> b(boxes);
            key = b && ibIsKeyCell(b.get(), ibHeldCount(boxes, count), n);
            columnList = b && !key && n < ibHeldCount(boxes, count) && ibHasColumnList(&b.get()[n]);
        }
        if (key) return ibTableKeyList(w, n);
        if (columnList) return ibTableColumnList(w, n) != 0;
    }
    // Without a source bit or items the press ends here, so a picture box gets its file chooser
    // from the button only with one of them; ibEnterKey calls ibPickFile without this test.
    if (!(f.mask & kListSourceBits) && !f.items) return false;
    if (f.kind == kObtEntry || f.kind == kObtListField) return ibChooseFromList(w, n) != 0;
    if (cell) return false;
    return ibPickFile(w, n);
}

bool ibPickRating(HWND w, int16_t n)
{
    Facts f;
    if (!listFactsOf(w, n, &f)) return false;
    int16_t choice = 1;
    if (starChooseRating(w, kRatingStars, &choice, f.colours) != IDOK) return false;
    // The repaint and the modified mark depend on ibSetNumber answering 1, but a confirmed dialog
    // answers true either way.
    if (ibSetNumber(w, n, choice) == 1) {
        ibInvalidate(w, n);
        wsSetModified(w);
    }
    return true;
}

bool ibPickFile(HWND w, int16_t n)
{
    Facts f;
    if (!listFactsOf(w, n, &f)) return false;
    bool chosen = false;
    switch (f.dataType) {
    case 10:
        // Fill-in cannot see the object library's windows: it offers to
        // open one.
        if (msgMessage(w, "Want to open an Object Libray Window for selecting an object?",
                       MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            if (HWND frame = mwGetFrame()) SendMessageA(frame, WM_COMMAND, kOpenObjectLibrary, 0);
        }
        // False even when the library was opened, since the box has received no object yet.
        return false;
    case 11: chosen = ibChooseImage(w, n); break;
    case 12: chosen = ibChooseImageFile(w, n); break;
    case 23: chosen = ibChooseTextFile(w, n); break;
    default: return false;
    }
    return chosen;
}

bool ibEnterKey(HWND w, int16_t n)
{
    Facts f;
    if (!listFactsOf(w, n, &f)) return false;
    switch (f.dataType) {
    case 10:
    case 11:
    case 12:
    case 23: return ibPickFile(w, n);
    case 110: return ibPickRating(w, n);
    default: return false;
    }
}

GmHandle ibGetListSource(HWND w, const char* source, GmHandle* second)
{
    if (second) *second = nullptr;
    if (!source || !source[0]) return nullptr;
    // The form's own folder, cut at its last backslash, is what a list name without a folder is
    // resolved against.
    char folder[MAX_PATH] = "";
    if (wsGetFileName(w, folder)) {
        char* slash = strrchr(folder, '\\');
        if (slash) *slash = 0;
        else folder[0] = 0;
    }
    // The split works on a copy, so the caller's source keeps its text.
    std::string text = source;
    GmHandle file = nullptr, rest = nullptr;
    if (!fldSplitSource(folder, &text[0], &file, &rest)) return nullptr;
    std::string section = listTextOf(rest);
    gmFree(rest);
    const char* blanks = " \t\r\n";
    // Trims the blanks first, so that the brackets stand at the ends: " [Colours] " becomes
    // "[Colours]" and then "Colours". A section of blanks alone becomes empty, and *second stays
    // null.
    const size_t a = section.find_first_not_of(blanks);
    section = a == std::string::npos ? std::string() : section.substr(a, section.find_last_not_of(blanks) - a + 1);
    if (!section.empty() && section.front() == '[') section.erase(0, 1);
    if (!section.empty() && section.back() == ']') section.pop_back();
    if (second && !section.empty()) *second = gmFromStr(section.c_str());
    return file;
}

GmHandle ibListDialog(HWND w, const char* caption, const char* source, bool sorted, int option,
                      const char* text, int secondOption)
{
    GmHandle section = nullptr;
    GmHandle file = ibGetListSource(w, source, &section);
    if (!file) return nullptr;
    // Both blocks are copied into strings and freed before the dialog opens; a null section reads
    // as an empty text. The block that the dialog returns passes to the caller.
    const std::string path = listTextOf(file), part = listTextOf(section);
    gmFree(file);
    gmFree(section);
    return lsPickItem(w, caption, path.c_str(), part.c_str(), sorted, option != 0, text, secondOption != 0,
                      "Edit List Items");
}

bool ibSelectFromList(HWND w, const char* source, int16_t n)
{
    GmHandle chosen = ibListDialog(w, "Select an item", source, true, 0, nullptr, 1);
    const std::string item = listTextOf(chosen);
    gmFree(chosen);
    // The first "::" parts text from command: in "Print::PRINT 2" cut is 5 and the command starts
    // at 7. "Print::" has nothing after the mark and answers false, as does a cancelled dialog,
    // whose item is empty.
    const size_t cut = item.find("::");
    if (cut == std::string::npos || cut + 2 >= item.size()) return false;
    return ibPostScript(w, ibDeferScript(n, item.c_str() + cut + 2));
}
