// The text-import set-up dialog.
#include "rtcommands/itxsetup.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtcommands/itxconf.h"

namespace {
// Runs a modal editor for text import configurations. One Setup lives on the stack of
// itxShowSetupDlg, is reached through the dialog's DWLP_USER slot, and owns the configuration
// block being edited. Opening a file moves data from the block into the controls (fillFields);
// saving moves it back (collect) and then writes the block out. In between, the controls hold the
// current values and the block may be stale. The changed flag decides whether closing asks about
// saving, and filling keeps the dialog's own text updates from setting it.
const char kSetupConfFilter[] = "Text File Import Configuration (*.icf)|*.icf|";
const char kSetupTextFilter[] = "Text (*.txt)|*.txt|";
struct Choice {
    const char* text;
    int32_t value;
};
// The value beside each text is what goes into the configuration; list positions are not stored.
// Start and end share these tests, but their option lists differ: 1 and 2 for the start, 1 and 3
// for the end.
const Choice kTests[] = {{"Blank line", kItxTestBlank}, {"Form feed", kItxTestFormFeed},
                         {"Text line match", kItxTestLineMatch}, {"Text line starts with", kItxTestLineStarts}};
const Choice kStartOptions[] = {{"After the matched line", 1}, {"Include the matched line", 2}};
const Choice kEndOptions[] = {{"After the matched line", 1}, {"Matched line not included", 3}};

struct Setup {
    GmHandle conf = nullptr;
    bool changed = false;
    // True while code, not the user, writes the controls. It is a plain flag and not a count, so a
    // helper that clears it also clears it for its caller.
    bool filling = false;
};

Setup* stateOf(HWND dlg) { return reinterpret_cast<Setup*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

// Reads at most kFlPathMax - 1 characters; longer text is cut. An empty control gives an empty
// string, for which [0] is still valid and yields 0.
std::string setupItemText(HWND dlg, int id)
{
    char text[kFlPathMax] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

template <size_t N>
void fillList(HWND dlg, int id, const Choice (&choices)[N])
{
    for (const Choice& c : choices) {
        // CB_ADDSTRING returns the place the text got, which in a sorted list need not be the last
        // one, so the value is attached at that index.
        const LRESULT at = SendDlgItemMessageA(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.text));
        SendDlgItemMessageA(dlg, id, CB_SETITEMDATA, static_cast<WPARAM>(at), c.value);
    }
}

// Finds the entry by its attached value. The selection is dropped first, so a value that is not in
// the list leaves the box blank: 2 in the end option list, which holds 1 and 3, selects nothing.
void selectValue(HWND dlg, int id, int32_t value)
{
    const LRESULT n = SendDlgItemMessageA(dlg, id, CB_GETCOUNT, 0, 0);
    SendDlgItemMessageA(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (LRESULT i = 0; i < n; ++i)
        if (SendDlgItemMessageA(dlg, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == value)
            SendDlgItemMessageA(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// The reverse of selectValue. A box without a selection gives 0, so a blank choice is stored as 0.
int32_t selectedValue(HWND dlg, int id)
{
    const LRESULT at = SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? 0 : static_cast<int32_t>(SendDlgItemMessageA(dlg, id, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

bool chooseFile(HWND dlg, bool save, const char* title, const char* ext, const char* bars, char* path)
{
    char filter[128];
    // flFilterFromBars works on the buffer it is given, so the constant filter is copied first.
    // The copy holds 127 characters at most; a longer filter would be cut.
    snprintf(filter, sizeof filter, "%s", bars);
    flFilterFromBars(filter);
    return save ? flSaveDialog(dlg, title, path, ext, filter) : flOpenDialog(dlg, title, path, ext, filter);
}

void setPath(HWND dlg, Setup* s, const char* path)
{
    s->filling = true;
    // An edit control sends EN_CHANGE before SetDlgItemTextA returns, so command has run by the
    // time filling is reset.
    SetDlgItemTextA(dlg, kItxSetPath, path);   // its change sets the caption
    s->filling = false;
}

// Blanks the tests, options and three texts, but leaves the delimiter and the configuration block
// alone. After "New" the old block therefore stays until collect overwrites these fields in it.
void clearFields(HWND dlg, Setup* s)
{
    s->filling = true;
    for (int id : {kItxSetStartTest, kItxSetStartOption, kItxSetEndTest, kItxSetEndOption})
        SendDlgItemMessageA(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    for (int id : {kItxSetStartText, kItxSetEndText, kItxSetMapper}) SetDlgItemTextA(dlg, id, "");
    s->filling = false;
}

void fillFields(HWND dlg, Setup* s)
{
    clearFields(dlg, s);
    // clearFields has just reset the flag, so it is raised again; without this the texts set below
    // would count as edits by the user.
    s->filling = true;
    std::string text;
    if (itxGetStr(s->conf, kItxMapperFile, &text)) SetDlgItemTextA(dlg, kItxSetMapper, text.c_str());
    if (itxGetStr(s->conf, kItxStartText, &text)) SetDlgItemTextA(dlg, kItxSetStartText, text.c_str());
    if (itxGetStr(s->conf, kItxEndText, &text)) SetDlgItemTextA(dlg, kItxSetEndText, text.c_str());
    GmLock<ItxConf> c(s->conf);
    selectValue(dlg, kItxSetStartTest, c->startTest);
    selectValue(dlg, kItxSetStartOption, c->startOption);
    selectValue(dlg, kItxSetEndTest, c->endTest);
    selectValue(dlg, kItxSetEndOption, c->endOption);
    // A configuration without a delimiter (0) is shown with "=", and the next collect then stores
    // "=" in it.
    const char delimiter[2] = {c->delimiter ? c->delimiter : '=', 0};
    SetDlgItemTextA(dlg, kItxSetDelimiter, delimiter);
    s->filling = false;
}

// Copies the controls into the block, creating one if there is none. The numbers and the delimiter
// are written under a lock whose scope ends before the texts are set.
void collect(HWND dlg, Setup* s)
{
    if (!s->conf) s->conf = itxNewConf();
    if (!s->conf) return;
    {
        GmLock<ItxConf> c(s->conf);
        c->startTest = selectedValue(dlg, kItxSetStartTest);
        c->startOption = selectedValue(dlg, kItxSetStartOption);
        c->endTest = selectedValue(dlg, kItxSetEndTest);
        c->endOption = selectedValue(dlg, kItxSetEndOption);
        c->delimiter = setupItemText(dlg, kItxSetDelimiter)[0];
    }
    for (auto f : {std::make_pair(kItxSetStartText, kItxStartText), std::make_pair(kItxSetEndText, kItxEndText),
                   std::make_pair(kItxSetMapper, kItxMapperFile)})
        s->conf = itxSetText(s->conf, f.second, setupItemText(dlg, f.first).substr(0, 255).c_str());
}

// Collects first, so the file gets what the controls show now. Any result of itxWriteConfFile
// other than 1 counts as failure.
bool write(HWND dlg, Setup* s, const char* path)
{
    collect(dlg, s);
    return itxWriteConfFile(path, s->conf) == 1;
}

void saveAs(HWND dlg, Setup* s)
{
    char path[kFlPathMax] = "";
    snprintf(path, sizeof path, "%s", setupItemText(dlg, kItxSetPath).c_str());
    setPath(dlg, s, "");
    if (!chooseFile(dlg, true, "Save Configuration As", "icf", kSetupConfFilter, path)) return;
    if (!flConfirmOverwrite(dlg, path)) return;
    if (write(dlg, s, path)) {
        // The path box and the caption take the new name after the write has succeeded, and the
        // changed flag is cleared at the same point.
        setPath(dlg, s, path);
        s->changed = false;
        return;
    }
    char text[kFlPathMax + 32];
    snprintf(text, sizeof text, "Failed saving to %s", path);
    msgError(dlg, text);
}

void save(HWND dlg, Setup* s)
{
    const std::string path = setupItemText(dlg, kItxSetPath);
    // A configuration that has no path yet goes through "Save As" to get one.
    if (path.empty()) {
        saveAs(dlg, s);
        return;
    }
    if (write(dlg, s, path.c_str()))
        s->changed = false;
    else
        msgError(dlg, "Error saving the configuration file");
}

void open(HWND dlg, Setup* s)
{
    char path[kFlPathMax] = "";
    if (!chooseFile(dlg, false, "Open Configuration File", "icf", kSetupConfFilter, path)) return;
    setPath(dlg, s, path);
    // The old block is released here, after the file choice, so cancelling the choice keeps the
    // current configuration. A file that cannot be read is replaced by a new configuration.
    gmFree(s->conf);
    s->conf = itxReadConf(dlg, path);
    if (!s->conf) s->conf = itxNewConf();
    fillFields(dlg, s);
    // Cleared last, because the controls now match what was loaded.
    s->changed = false;
}

void showSample(HWND dlg)
{
    char path[kFlPathMax] = "";
    if (!chooseFile(dlg, false, "Select a Data File", "txt", kSetupTextFilter, path)) return;
    SetDlgItemTextA(dlg, kItxSetSamplePath, path);
    GmHandle text = flLoadFile(path, true);
    std::string shown;
    if (text) {
        GmLock<char> t(text);
        // The loaded block may have no NUL at its end, so the scan is bounded by the block's size;
        // text after a NUL is not shown.
        shown.assign(t.get(), strnlen(t.get(), gmSize(text)));
    }
    gmFree(text);
    SetDlgItemTextA(dlg, kItxSetSample, shown.c_str());
}

void close(HWND dlg, Setup* s)
{
    // OK saves and Cancel discards; the dialog ends after both answers.
    if (s->changed && msgMessage(dlg, "Content has been changed.  Save it?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        save(dlg, s);
    gmFree(s->conf);
    // itxShowSetupDlg frees the handle again after the dialog returns, so it must be null by then.
    s->conf = nullptr;
    EndDialog(dlg, 0);
}

bool command(HWND dlg, Setup* s, int id, int code)
{
    switch (id) {
    case kItxSetStartTest:
    case kItxSetStartOption:
    case kItxSetEndTest:
    case kItxSetEndOption:
        // Needs no test of filling: a combo box does not send CBN_SELCHANGE when its selection is
        // set by CB_SETCURSEL.
        if (code == CBN_SELCHANGE) s->changed = true;
        return true;
    case kItxSetStartText:
    case kItxSetEndText:
    case kItxSetMapper:
        if (code == EN_CHANGE && !s->filling) s->changed = true;
        return true;
    case kItxSetPath:
        if (code == EN_CHANGE) {
            char caption[kFlPathMax + 40];
            // The fixed words take 27 characters and the path at most kFlPathMax - 1, so the
            // caption fits in kFlPathMax + 40.
            snprintf(caption, sizeof caption, "Text Import Configuration: %s", setupItemText(dlg, kItxSetPath).c_str());
            SetWindowTextA(dlg, caption);
        }
        return true;
    default: break;
    }
    // From here on the ids are buttons. Esc also arrives here as IDCANCEL, since its notification
    // code is 0, the same as BN_CLICKED.
    if (code != BN_CLICKED) return false;
    switch (id) {
    case kItxSetNew:
        setPath(dlg, s, "");
        clearFields(dlg, s);
        s->changed = false;
        return true;
    case kItxSetOpen: open(dlg, s); return true;
    case kItxSetSave: save(dlg, s); return true;
    case kItxSetSaveAs: saveAs(dlg, s); return true;
    case kItxSetMapperBrowse: {
        char path[kFlPathMax] = "";
        if (chooseFile(dlg, false, "Select a Mapper File", "txt", kSetupTextFilter, path)) {
            SetDlgItemTextA(dlg, kItxSetMapper, path);
            s->changed = true;
        }
        return true;
    }
    case kItxSetEditMapper: {
        const std::string mapper = setupItemText(dlg, kItxSetMapper);
        if (mapper.empty())
            msgError(dlg, "No mapper file selected");
        else
            wndOpenInNotepad(dlg, mapper.c_str());
        return true;
    }
    case kItxSetSampleBrowse: showSample(dlg); return true;
    case kItxSetHelp: hlpShowKeyword(dlg, "Import Text File, Confiture"); return true;
    case IDCANCEL: close(dlg, s); return true;
    default: return false;
    }
}

INT_PTR CALLBACK setupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Setup* s = reinterpret_cast<Setup*>(lp);
        // Stored before the controls are touched, because setting their text sends WM_COMMAND
        // straight back to this procedure, which needs the state. Messages that come earlier find
        // null and are left unhandled.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        s->filling = true;
        fillList(dlg, kItxSetStartTest, kTests);
        fillList(dlg, kItxSetEndTest, kTests);
        fillList(dlg, kItxSetStartOption, kStartOptions);
        fillList(dlg, kItxSetEndOption, kEndOptions);
        // One character is the limit because collect keeps just the first one.
        SendDlgItemMessageA(dlg, kItxSetDelimiter, EM_LIMITTEXT, 1, 0);
        SetDlgItemTextA(dlg, kItxSetDelimiter, "=");
        s->filling = false;
        setPath(dlg, s, "");
        s->changed = false;
        return TRUE;
    }
    case WM_COMMAND: {
        Setup* s = stateOf(dlg);
        return s && command(dlg, s, LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
    }
    default: return FALSE;
    }
}
}  // namespace

bool itxShowSetupDlg(HWND owner)
{
    Setup s;
    s.conf = itxNewConf();
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "itx_setup", owner, setupProc, reinterpret_cast<LPARAM>(&s));
    // Frees the block when the dialog could not be created and close never ran. DialogBoxParamA
    // gives -1 in that case, while close ends the dialog with 0.
    gmFree(s.conf);
    return r != -1;
}
