// The DataView's export (command 3006): the wizard, then the writer over
// every record of the database or the rows the view shows.
#include <cstdio>
#include <string>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/gmtext.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtdatabase/dbxwizard.h"
#include "rtdatabase/dbxwrite.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvimport.h"

namespace {
// Exports a view's records to a text file chosen in a wizard and tells the user how it went.
// dvOutputRecords gathers the form's field names, proposes the database's folder, lets the wizard
// fill the options, and then writes either the rows shown or the whole database. The outcome ends
// in at most one message: a result of -1 without an error stays silent, errors and a missing file
// name come before the count, and a success offers to open the file.
void reportResult(HWND view, int32_t result, int error, const std::string& out)
{
    if (result == -1 && !error) return;
    if (error == kDbxErrIsDb) {
        char text[400];
        snprintf(text, sizeof text, "The export can not be written over the database\r\n%s", out.c_str());
        msgError(view, text);
        return;
    }
    if (error || out.empty()) {
        msgError(view, "Failed to export.");
        return;
    }
    if (result < 0) {
        msgError(view, "No records exported.");
        return;
    }
    char text[200];
    snprintf(text, sizeof text, "%d records successfully exported.\r\nOpen it with Windows Notepad now?",
             static_cast<int>(result));
    if (msgMessage(view, text, MB_YESNO | MB_ICONQUESTION) == IDYES) wndOpenInNotepad(view, out.c_str());
}
}  // namespace

int dvOutputRecords(HWND view)
{
    GmHandle formId = dvGetFormId(view);
    if (!dvGetData(view) || !formId) return 0;
    int16_t count = 0;
    GmHandle names = fdbListFields(formId, '\n', kFdbTyped, &count);
    // Copied into a string so that the handle can be freed before any of the returns below.
    const std::string all = gmStrText(names);
    gmFree(names);
    // A list holding nothing but separators, such as two line breaks, counts as having no names.
    if (!count || all.find_first_not_of('\n') == std::string::npos) {
        msgError(view, "No field names found for export.");
        return 0;
    }
    DbTextOptions o;
    dbxInitOptions(&o, all.c_str(), '\n');
    o.allFields = 1;
    char folder[kFlPathMax] = "";
    if (dvGetDbPath(view, folder)) {
        flDirOf(folder);
        if (folder[0] && flExists(folder)) {
            std::string proposal = folder;
            // The proposal is a folder only. Its closing backslash is what later tells that no
            // file name was added.
            if (proposal.back() != '\\') proposal += '\\';
            o.outFile = gmFromStr(proposal.c_str());
        }
    }
    // True only if neither the fields nor the rows of the view are narrowed.
    const bool unfiltered = !(dvGetFlags(view) & (kDvFieldSubset | kDvRowSubset));
    // The view may have closed while the wizard was open, so it is checked again. From
    // dbxInitOptions on, each way out calls dbxFreeOptions.
    if (!dbxWizard(view, &o, unfiltered) || !dvGetData(view)) {
        dbxFreeOptions(&o);
        return 0;
    }
    // Taken out as strings because the path is still needed for the report after the options are
    // freed.
    const std::string out = gmStrText(o.outFile);
    const std::string list = gmStrText(o.selList);
    int error = 0;
    int32_t result = 0;
    if (!out.empty() && out.back() != '\\' && out.back() != '/') {
        if (o.flags & kDbxShownRows) {
            int32_t rows = 0;
            GmHandle order = dvGetRowOrder(view, &rows);
            GmLock<int32_t> p(order);
            // The row order belongs to the view and is only locked here, for as long as the writer
            // runs. Without a lock the count is 0, so the writer is not told of rows behind a null
            // pointer.
            result = dbxWriteRows(view, out.c_str(), dvGetDb(view), dvGetLibHdr(view), list.c_str(), '\n', &o,
                                  p.get(), p ? rows : 0, &error);
        } else {
            result = dbxWriteAll(view, out.c_str(), dvGetDb(view), dvGetLibHdr(view), list.c_str(), '\n', &o,
                                 &error);
        }
    }
    dbxFreeOptions(&o);
    // A path still ending in a backslash had no writer run for it; passing an empty name makes the
    // report say that the export failed.
    const bool named = !out.empty() && out.back() != '\\';
    reportResult(view, result, error, named ? out : std::string());
    return result;
}
