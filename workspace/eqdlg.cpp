// "equation2": the equation editor with its operator and name lists, and
// the two callers that edit the equation entry of a tagged property list.
#include "workspace/eqdlg.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/dlg.h"
#include "foundation/flfile.h"
#include "foundation/ls.h"
#include "foundation/msg.h"
#include "formlogic/eqnorm.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldrec.h"
#include "model/tag.h"
#include "workspace/docframe.h"
#include "workspace/pgcmd.h"
#include "workspace/wsview.h"

// Runs the equation editor and stores its result in a tagged property list. eqEditDlg is the plain
// text editor; eqEditTaggedEquation takes the equation out of a list, has it edited and replaces
// or removes the entry; eqEditFieldEquation does this for the list inside a field record and then
// brings the record's length, list head and computed state into line. Text passes through as owned
// blocks, with none meaning no equation. Cancel, or a failure before the list is replaced, leaves
// the caller's list as it was.
const char kEqOperatorFile[] = "~qzeq.dat";
const char kEqOperatorSection[] = "equation";

namespace {
const char kListDelim = '\n';
enum { kTypeDataHead = 80, kTypeDataList = 100, kEquationTag = 4, kComputedType = 7 };

// Carries the call's arguments into the dialog and its result out. The text member changes its
// owner on the way: OK overwrites the borrowed handle with a new block without freeing the old
// one, which eqEditDlg does afterwards.
struct EqDlg {
    const char* caption;
    GmHandle text;     // in: the caller's (not owned); out: new or none
    int limit;
    HWND view;
};

void fillOperators(HWND dlg)
{
    char path[MAX_PATH];
    appJoinExeDir(path, kEqOperatorFile);
    // The operator file is optional; without it the list stays empty and the editor still works.
    if (!flExists(path)) return;
    GmHandle items = lsReadSection(dlg, path, kEqOperatorSection, kListDelim);
    lbFillFromList(dlg, kEqOperators, items, kListDelim);
    gmFree(items);
}

void fillNames(HWND dlg, HWND view)
{
    // Without a page view there is no form to collect names from, so the name list stays empty.
    if (!view) return;
    GmHandle names = wsCollectNames(view, kListDelim, kPgFilterNumericTable);
    lbFillFromList(dlg, kEqNames, names, kListDelim);
    gmFree(names);
}

void onEqInit(HWND dlg, EqDlg* d)
{
    if (d->caption && d->caption[0]) SetWindowTextA(dlg, d->caption);
    // A limit of -1 means none: the label and number are not filled in and typing is not limited.
    if (d->limit != -1) {
        SetDlgItemTextA(dlg, kEqLimitLabel, "Maximum characters allowed in equation:");
        dlgSetLong(dlg, kEqLimit, d->limit);
        dlgLimitText(dlg, kEqText, d->limit);
    }
    {
        // The lock yields null when there is no equation yet, and the editor then starts empty.
        GmLock<char> p(d->text);
        SetDlgItemTextA(dlg, kEqText, p ? p.get() : "");
    }
    fillOperators(dlg);
    fillNames(dlg, d->view);
    dlgFocusSelectAll(dlg, kEqText);
}

// Appends the selected row of a list, after prefix, to the text.
void insertFrom(HWND dlg, int16_t listId, const char* prefix)
{
    GmHandle item = lbGetSelTextItem(dlg, listId);
    if (!item) return;
    {
        GmLock<char> p(item);
        // An empty row adds nothing, not even the prefix, so no lone "#" ends up in the text.
        // Choosing a name TOTAL appends "#TOTAL".
        if (p && p.get()[0]) {
            if (prefix) dlgAppendText(dlg, kEqText, prefix);
            dlgAppendText(dlg, kEqText, p.get());
        }
    }
    gmFree(item);
    dlgFocusItem(dlg, kEqText);
}

// What OK does: nothing while the text is empty, else end the dialog; a
// text that could not be stored ends it as cancelled.
enum OkAction { kOkStay, kOkDone, kOkFailed };

OkAction onEqOk(HWND dlg, EqDlg* d)
{
    GmHandle typed = dlgGetTextHandle(dlg, kEqText, nullptr);
    // No block has two causes: an empty control, where the dialog stays open, or text that could
    // not be fetched, where it ends as cancelled.
    if (!typed) return GetWindowTextLengthA(GetDlgItem(dlg, kEqText)) > 0 ? kOkFailed : kOkStay;
    bool blank = true;
    {
        GmLock<char> p(typed);
        // Normalising gives a separate block, so the typed one is freed below either way. The scan
        // after it stops at the first character that is not blank.
        d->text = eqNormalize(p.get());
        for (const char* c = p.get(); c && *c && blank; ++c) blank = strchr(" \t\r\n", *c) != nullptr;
    }
    gmFree(typed);
    // Blanks alone normalise to no text; any other text that gives none
    // ran out of memory, and must not be taken for a removed equation.
    return d->text || blank ? kOkDone : kOkFailed;
}

INT_PTR CALLBACK eqProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    EqDlg* d = reinterpret_cast<EqDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // Stored before the controls are filled, since filling them can already send WM_COMMAND,
        // which needs this pointer.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        onEqInit(dlg, reinterpret_cast<EqDlg*>(lp));
        return FALSE;
    case WM_COMMAND:
        // Commands that arrive before WM_INITDIALOG has stored the pointer are ignored.
        if (!d) break;
        switch (LOWORD(wp)) {
        case IDOK:
            switch (onEqOk(dlg, d)) {
            case kOkDone: EndDialog(dlg, IDOK); break;
            case kOkFailed: EndDialog(dlg, IDCANCEL); break;
            case kOkStay: break;
            }
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kEqInsertOperator: insertFrom(dlg, kEqOperators, nullptr); return TRUE;
        case kEqInsertName: insertFrom(dlg, kEqNames, "#"); return TRUE;
        case kEqHelp: hlpShowKeyword(dlg, "Equation"); return TRUE;
        }
        break;
    }
    return FALSE;
}

// The equation entry's text as a NUL-terminated block; none without one.
GmHandle equationOf(GmHandle block, int32_t listOffset, int16_t count)
{
    GmLock<unsigned char> p(block);
    if (!p || listOffset < 0 || gmSize(block) < static_cast<uint32_t>(listOffset)) return nullptr;
    const unsigned char* first = p.get() + listOffset;
    // Bytes left for the list: a block of 500 with the list at 300 leaves 200.
    const int32_t avail = static_cast<int32_t>(gmSize(block)) - listOffset;
    // The list is checked against the available bytes before the searches below walk it, as a bad
    // entry length could lead them outside the block.
    if (!tagListValid(first, avail, count, tagListBytes(first, count), tagListMask(first, count))) return nullptr;
    const unsigned char* data = tagFindData(first, count, kEquationTag);
    const int16_t n = tagFindLen(first, count, kEquationTag);
    if (!data || n <= 0) return nullptr;
    const void* nul = memchr(data, 0, static_cast<size_t>(n));
    // The text ends at the first NUL or, without one, at the entry's end. Five bytes "A+B", NUL,
    // "x" give length 3 and a block of 4; four bytes "A+B2" give length 4 and a block of 5.
    const int32_t length = nul ? static_cast<int32_t>(static_cast<const unsigned char*>(nul) - data) : n;
    GmHandle h = gmReAlloc(nullptr, length + 1);
    GmLock<char> t(h);
    if (!t) return nullptr;
    memcpy(t.get(), data, static_cast<size_t>(length));
    t.get()[length] = 0;
    return h;
}
}  // namespace

bool eqEditDlg(HWND owner, const char* caption, GmHandle* text, int limit)
{
    if (!text) return false;
    // The names come from the owner when it is a page view itself, else from the active document's
    // page view.
    EqDlg d = {caption, *text, limit, wsIsPageView(owner) ? owner : mwGetActiveWs()};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "equation2", owner, eqProc,
                                      reinterpret_cast<LPARAM>(&d));
    if (r != IDOK) return false;
    // The old block is freed only after OK, so on Cancel the caller still owns a valid *text.
    // After OK *text may be none, which means the equation was blanked out.
    gmFree(*text);
    *text = d.text;
    return true;
}

bool eqEditTaggedEquation(HWND owner, GmHandle* block, int32_t listOffset, int16_t* count,
                          int16_t* bytes, uint32_t* flags)
{
    if (!block || !count || !bytes || !flags || listOffset < 0) return false;
    // kEquationTag serves both as the tag number in the list and as the bit in flags that says the
    // entry exists. Without the bit the list is not searched.
    GmHandle text = (*flags & kEquationTag) ? equationOf(*block, listOffset, *count) : nullptr;
    if (!eqEditDlg(owner, "Enter Equation", &text, kEqMaxChars)) {
        gmFree(text);
        return false;
    }
    int16_t n = 0;
    {
        GmLock<char> t(text);
        // The stored length counts the NUL: "A+B" gives 4. With no text n stays 0, which below
        // means removal and clears the flag bit.
        if (t) n = static_cast<int16_t>(strlen(t.get()) + 1);
    }
    // The replacement works on copies of the counters, so a failure leaves the caller's count and
    // bytes matching the old list.
    int16_t newCount = *count, newBytes = *bytes;
    GmHandle r;
    {
        GmLock<char> t(text);
        r = tagReplace(*block, listOffset, &newCount, &newBytes, t.get(), n, kEquationTag);
    }
    gmFree(text);
    // A stand-alone list that lost its only entry is no block at all; any
    // other empty answer is a failed growth, with the list unchanged.
    const bool emptied = !r && n == 0 && listOffset == 0 && newCount == 0;
    if (!r && !emptied) return false;
    *block = r;
    *count = newCount;
    *bytes = newBytes;
    *flags = n ? (*flags | kEquationTag) : (*flags & ~static_cast<uint32_t>(kEquationTag));
    return true;
}

bool eqEditFieldEquation(HWND owner, GmHandle field, int32_t typeDataOffset)
{
    if (!field || typeDataOffset < 0) return false;
    const uint32_t size = gmSize(field);
    // The list head lies 80 bytes into the type data and the list itself at 100. With
    // typeDataOffset 200 these are 280 and 300, so the block needs at least 300 bytes.
    if (size < static_cast<uint32_t>(typeDataOffset) + kTypeDataList) return false;
    TagListHead head;
    int32_t length;
    {
        GmLock<unsigned char> p(field);
        if (!p) return false;
        memcpy(&head, p.get() + typeDataOffset + kTypeDataHead, sizeof head);
        memcpy(&length, p.get(), 4);
    }
    // Kept because the edit overwrites head.bytes, and the record length must change by the
    // difference.
    const int16_t oldBytes = head.bytes;
    GmHandle h = field;
    if (!eqEditTaggedEquation(owner, &h, typeDataOffset + kTypeDataList, &head.count, &head.bytes, &head.mask))
        return false;
    {
        GmLock<unsigned char> p(h);
        if (!p) return false;
        // The int32 at the start of the record is its length. A list growing from 20 to 28 bytes
        // adds 8; a removed entry makes the difference negative.
        length += head.bytes - oldBytes;
        memcpy(p.get(), &length, 4);
        memcpy(p.get() + typeDataOffset + kTypeDataHead, &head, sizeof head);
        EntryFieldData* d = reinterpret_cast<EntryFieldData*>(p.get() + typeDataOffset);
        // Runs after the new head is written back, and is told whether an equation is now present,
        // so removing one is passed on as well.
        fldInitComputed(d, (head.mask & kEquationTag) != 0);
    }
    // Called once the lock above is released, with the length and list head already up to date.
    fldCalcSizeOf(h);
    return true;
}
