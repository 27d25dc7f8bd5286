// Narrowing what a DataView shows: rows to search hits, columns to chosen
// fields, and "All".
#include "rtdatabase/dvnarrow.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "foundation/dlgmulti.h"
#include "foundation/msg.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/fms.h"
#include "rtdatabase/srhengine.h"
#include "rtdatabase/srhoptions.h"
#include "rtdatabase/srhtextdlg.h"
#include "store/olb.h"

namespace {
const char kNoneFound[] = "Did not find any records matching the criteria.";

// Copies the row list out of the view, so callers can search and open dialogs without holding its
// lock. The result is empty when there is no list, the count is zero or the block is too small: 10
// rows need at least 40 bytes.
std::vector<int32_t> shownRows(HWND view)
{
    std::vector<int32_t> rows;
    int32_t count = 0;
    GmHandle h = dvGetRowOrder(view, &count);
    if (h && count > 0 && gmSize(h) >= static_cast<uint32_t>(count) * 4) {
        GmLock<int32_t> r(h);
        rows.assign(r.get(), r.get() + count);
    }
    return rows;
}

// Every slot in use of the view's directory copy, in slot order.
std::vector<int32_t> allRows(HWND view)
{
    std::vector<int32_t> rows;
    GmHandle dir = dvGetLibHdr(view);
    const int32_t slots = olbHdrSlots(dir);
    if (slots <= 0) return rows;
    GmLock<uint8_t> h(dir);
    // The entries follow the directory's head directly, so slot i is e[i] from here.
    const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
    for (int32_t i = 0; i < slots; ++i)
        if (olbEntryIsValid(&e[i])) rows.push_back(i);
    return rows;
}

// The hits become the rows, keeping the first visible row and the selection.
void storeRows(HWND view, GmHandle list, int32_t count)
{
    {
        // The function owns list from the start: it frees it when the view has no instance,
        // otherwise the old rows are freed and list takes their place. The inner scope ends the
        // reference before the scroll bars are worked out.
        DvRef d(view);
        if (!d) {
            gmFree(list);
            return;
        }
        gmFree(d->rows);
        d->rows = list;
        d->rowCount = count;
        d->flags |= kDvRowSubset;
        d->firstColumn = 0;
        // Positions are kept, not records. With 12 hits a first row of 40 goes back to 0 and a
        // selected row of 12 becomes -1, while a selected row of 5 stays 5, whichever record now
        // stands there.
        if (d->firstRow >= count) d->firstRow = 0;
        if (d->selRow >= count) d->selRow = -1;
        d->numberWidth = dvNumberWidthFor(view, d.get());
    }
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
}

std::string viewPath(HWND view)
{
    // Starts empty, so a lookup that writes nothing gives an empty path, which the searches treat
    // as no database.
    char path[MAX_PATH] = "";
    dvGetDbPath(view, path);
    return path;
}
}  // namespace

GmHandle dvCopyRows(HWND view, int32_t* count)
{
    const std::vector<int32_t> rows = shownRows(view);
    // The count is stored even when it is 0 and null is returned; callers that do not need it may
    // pass null.
    if (count) *count = static_cast<int32_t>(rows.size());
    return rows.empty() ? nullptr : gmFromBytes(rows.data(), static_cast<int32_t>(rows.size() * 4));
}

// Builds the form's full column list, then copies the columns named in names, in the order of
// names. A name given twice gives two columns: B, A, B shows B on both sides of A. The view is not
// touched until the new list is ready.
bool dvSetColumns(HWND view, const char* names, char delim)
{
    if (!names || !dvGetData(view)) return false;
    GmHandle formId = dvGetFormId(view);
    int32_t width = 0;
    {
        DvRef d(view);
        width = d->defaultWidth;
    }
    int32_t n = 0;
    GmHandle all = dvBuildColumns(nullptr, formId, &n, width);
    if (!all || n <= 0) {
        gmFree(all);
        return false;
    }
    std::vector<DvColumn> chosen;
    {
        GmLock<DvColumn> c(all);
        const char* p = names;
        while (*p) {
            // The last item has no delimiter after it and runs to the end of the text. With a
            // comma, "Date,,Amount" gives "Date", an empty item that is skipped, and "Amount".
            const char* end = strchr(p, delim);
            if (!end) end = p + strlen(p);
            const std::string item(p, end);
            for (int32_t i = 0; !item.empty() && i < n; ++i) {
                char name[32];
                // Names match without regard to case, and the first column with the name is taken.
                if (dvColumnName(formId, &c.get()[i], name) && _stricmp(name, item.c_str()) == 0) {
                    chosen.push_back(c.get()[i]);
                    break;
                }
            }
            p = *end ? end + 1 : end;
        }
    }
    gmFree(all);
    if (chosen.empty()) return false;
    GmHandle list = gmFromBytes(chosen.data(), static_cast<int32_t>(chosen.size() * sizeof(DvColumn)));
    if (!list) return false;
    // The list passes to the view here and is not freed afterwards, unlike the full list above.
    dvReplaceColumns(view, list, static_cast<int32_t>(chosen.size()));
    dvUpdateScrollBars(view);
    return true;
}

bool dvSelectFields(HWND view)
{
    if (!dvGetData(view)) return false;
    GmHandle formId = dvGetFormId(view);
    int16_t count = 0;
    GmHandle offered = fdbListNamedFields(formId, '\n', &count);
    if (!offered || count <= 0) {
        gmFree(offered);
        return false;
    }
    std::string current;
    // Only a view already narrowed to some fields has names to mark in the dialog; otherwise
    // chosen goes in as null.
    if (dvGetFlags(view) & kDvFieldSubset) {
        DvRef d(view);
        GmLock<DvColumn> c(d->columns);
        for (int32_t i = 0; c && i < d->columnCount; ++i) {
            char name[32];
            if (dvColumnName(formId, &c.get()[i], name)) current += std::string(name) + '\n';
        }
    }
    GmHandle chosen = current.empty() ? nullptr : gmFromStr(current.c_str());
    // The length is limited by the block's size, so text that fills the block without a terminator
    // is not read past its end. The same is done for the dialog's answer below.
    const std::string list(GmLock<char>(offered).get(), strnlen(GmLock<char>(offered).get(), gmSize(offered)));
    gmFree(offered);
    // chosen works both ways: the current names go in and the user's choice comes back in the same
    // handle, which is freed below whatever the answer was.
    const bool ok = dlgMultiSelect(view, "Select Fields", list.c_str(), '\n', 0, &chosen);
    bool changed = false;
    if (ok && chosen) {
        std::string names(GmLock<char>(chosen).get(), strnlen(GmLock<char>(chosen).get(), gmSize(chosen)));
        changed = dvSetColumns(view, names.c_str(), '\n');
    }
    gmFree(chosen);
    return changed;
}

bool dvShowAll(HWND view)
{
    if (!dvGetData(view)) return false;
    // The flags are read once before the resets, so both tests use the state the view had on
    // entry.
    const uint16_t flags = dvGetFlags(view);
    if (!(flags & (kDvFieldSubset | kDvRowSubset))) return false;
    if (flags & kDvFieldSubset) dvResetColumns(view);
    if (flags & kDvRowSubset) dvResetRows(view);
    {
        DvRef d(view);
        d->flags &= ~(kDvFieldSubset | kDvRowSubset);
        d->firstColumn = 0;
    }
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
    return true;
}

// A window without an instance gives false, so false alone does not mean that something is
// narrowed.
bool dvIsUnfiltered(HWND view)
{
    return dvGetData(view) && !(dvGetFlags(view) & (kDvFieldSubset | kDvRowSubset));
}

bool dvAdvancedSearch(HWND view)
{
    GmHandle lib = dvGetDb(view);
    if (!lib) return false;
    // Only the shown rows are searched, so each further search narrows the previous result;
    // dvQuickSearch and dvDataMatchSearch start from the whole database again.
    const std::vector<int32_t> rows = shownRows(view);
    if (rows.empty()) return false;
    GmHandle out = nullptr;
    int32_t n = 0;
    const int result = srhInSetWithOptions(view, lib, rows.data(), static_cast<int32_t>(rows.size()), &out, &n);
    // A search that was not run ends without a message; only a failed or an empty one is reported.
    if (result == kSrhNotRun) return false;
    if (result == kSrhFailed) {
        // What is shown stays: a search that could not read the file found
        // nothing, not every row.
        char text[MAX_PATH + 64];
        snprintf(text, sizeof text, "Can not search the database:\r\n%s", viewPath(view).c_str());
        msgError(view, text);
        return false;
    }
    if (n <= 0 || !out) {
        gmFree(out);
        msgMessage(view, kNoneFound, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // storeRows takes out over, so it is not freed here.
    storeRows(view, out, n);
    return true;
}

bool dvQuickSearch(HWND view)
{
    if (!dvGetData(view)) return false;
    const std::string path = viewPath(view);
    if (path.empty()) return false;
    GmHandle text = nullptr;
    // The dialog starts with case ignored and all words required.
    int caseFlag = 0, allWords = 1;
    if (!srhTextDialog(view, &text, &caseFlag, &allWords)) {
        gmFree(text);
        return false;
    }
    std::string words;
    if (text) words.assign(GmLock<char>(text).get(), strnlen(GmLock<char>(text).get(), gmSize(text)));
    gmFree(text);
    GmHandle found = nullptr;
    const int32_t n = srhAllFields(path.c_str(), nullptr, 0, words.c_str(), caseFlag != 0, allWords != 0, &found);
    // A negative result is handled like no hits: the list is freed, the user is told and the shown
    // rows stay.
    if (n <= 0 || !found) {
        gmFree(found);
        msgMessage(view, kNoneFound, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    dvSetRows(view, found, n);
    return true;
}

bool dvDataMatchSearch(HWND view)
{
    if (!dvGetData(view)) return false;
    const std::string path = viewPath(view);
    if (path.empty()) return false;
    int32_t count = 0;
    FieldCriterion* criteria = fmsDialog(view, path.c_str(), &count, nullptr);
    if (!criteria) return false;
    GmHandle found = nullptr;
    const int32_t n = fmsSearchIn(view, path.c_str(), criteria, count, &found, kFmsProgressFrom);
    // The criteria are needed only for the search, so they are freed before the result is looked
    // at and no return below has to do it.
    fmsFreeCriteria(criteria, count);
    if (n <= 0 || !found) {
        gmFree(found);
        msgMessage(view, kNoneFound, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    dvSetRows(view, found, n);
    return true;
}

bool dvSearchFieldValue(HWND view, const char* field, const char* value)
{
    // An empty field name is refused, but an empty value is let through to the search.
    if (!dvGetData(view) || !field || !*field || !value) return false;
    const std::string path = viewPath(view);
    // Starts from the slots in use rather than the shown rows, so an earlier narrowing does not
    // limit the hits.
    const std::vector<int32_t> rows = allRows(view);
    if (path.empty() || rows.empty()) return false;
    GmHandle out = nullptr;
    int32_t n = 0;
    srhInSetFieldText(view, path.c_str(), rows.data(), static_cast<int32_t>(rows.size()), field, value, false, 3, 1,
                      &out, &n);
    if (n <= 0 || !out) {
        gmFree(out);
        return false;
    }
    storeRows(view, out, n);
    return true;
}
