// The runtime's record search.
#include "runtime/rmwsearch.h"
#include <cstdio>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/srhengine.h"
#include "rtdatabase/dv.h"
#include "store/olb.h"
#include "workspace/wsview.h"

namespace {
const char kFound[] =
    "Found %d records, displayed in the DataView window.\r\nYou can double-click the record number to import the record.";
const char kNotFound[] = "Did not find any records matching the criteria.";
const char kNoText[] = "Please enter text to search.";

// The form's database: the one attached, else the form's own beside it.
void formDbPath(HWND page, char* out)
{
    // An empty string tells the callers that the form has no database; rmwSearchOffered relies on
    // this.
    out[0] = 0;
    GmHandle lib = rcdGetFormDbDesc(page);
    if (lib) olbCopyPath(lib, out);
    olbFreeLib(lib);
}

int searchWithDialogText(HWND page)
{
    char path[kDbsPathMax], text[kDbsTextMax];
    bool matchCase = false, allWords = false;
    dbsGetInput(path, text, &matchCase, &allWords);
    if (!text[0]) {
        msgError(page, kNoText);
        return 0;
    }
    // Replaces the path read from the dialog: this command searches the form's own database and
    // takes only the text and the two switches from the input.
    formDbPath(page, path);
    const int32_t options = (matchCase ? kRmwSearchCase : 0) | (allWords ? kRmwSearchAllWords : 0);
    return rmwSearchShow(page, path, text, options) > 0 ? 1 : 0;
}

// Returns -1 without an argument, and 0 both for an empty text and for a search without hits.
int searchWithArgument(HWND page, LPARAM arg)
{
    const RmwSearchArg* a = reinterpret_cast<const RmwSearchArg*>(arg);
    if (!a) return -1;
    if (!a->text || !a->text[0]) return 0;
    char path[kFlPathMax];
    formDbPath(page, path);
    return rmwSearchShow(page, path, a->text, a->options) > 0 ? 1 : 0;
}

int openDialog(HWND page)
{
    char path[kFlPathMax];
    formDbPath(page, path);
    return dbsOpenSearchDlg(page, path) ? 1 : 0;
}
}  // namespace

int rmwSearchCmd(HWND page, int id, LPARAM arg)
{
    switch (id) {
    case 9080: return openDialog(page);
    case 9087: return searchWithDialogText(page);
    case 9088: return searchWithArgument(page, arg);
    default: return 1;   // 9078, 9079 and 9081 have nothing to do in this program
    }
}

int rmwSearchShow(HWND page, const char* path, const char* text, int32_t options)
{
    // Splits the option bits into the two switches: 3 asks for matching case and for every word, 0
    // for neither.
    return dbsSearchAndShow(page, path, text, (options & kRmwSearchCase) != 0, (options & kRmwSearchAllWords) != 0);
}

// Every search ends here, whether it comes from a page command or from the dialog's runner. The
// engine fills the list of found records and the hit count decides what is shown; the count is
// also the result.
int dbsSearchAndShow(HWND owner, const char* path, const char* text, bool matchCase, bool allWords)
{
    GmHandle found = nullptr;
    const int32_t hits = srhAllFields(path, nullptr, 0, text, matchCase, allWords, &found);
    if (hits <= 0) {
        // Without hits the list is freed here; with hits it is handed to the DataView together
        // with its count and not used here again.
        gmFree(found);
        msgMessage(owner, kNotFound, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The owner may also be a window that is not a page view; then the DataView is opened without
    // a page.
    HWND page = owner && wsIsPageView(owner) ? owner : nullptr;
    HWND dv = dvShowDb(owner, page, path);
    dvSetRows(dv, found, hits);
    char status[200];
    snprintf(status, sizeof status, kFound, static_cast<int>(hits));
    if (dbsrhGetDialog())
        dbsSetStatus(status);
    else
        msgMessage(owner, status, MB_OK | MB_ICONINFORMATION);
    return hits;
}

bool rmwSearchOffered(HWND page)
{
    char path[kFlPathMax];
    formDbPath(page, path);
    // Both tests are needed: the form may have no database, or name one whose file is gone.
    return path[0] && flExists(path);
}

// The empty path opens the dialog with no database chosen, owned by the frame.
int rmwSearchNoDoc(HWND frame) { return dbsOpenSearchDlg(frame, "") ? 1 : 0; }

// The dialog calls the search through this pointer, so it has to be installed before a search is
// started there; rmwInstallHooks does so.
void rmwInstallSearch() { dbsSetSearchRunner(dbsSearchAndShow); }
