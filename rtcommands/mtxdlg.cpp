// The text-merge set-up and run dialogs and the batch-file choice.
#include "rtcommands/mtxdlg.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "rtcommands/mtxconf.h"
#include "rtcommands/mtxmerge.h"
#include "workspace/doc.h"

namespace {
// Drives the modeless set-up and run dialogs for text merges, plus a modal box that asks for a
// batch file. Both merge dialogs share one state block: the window, the configuration it owns and
// the form window being filled. Set-up gathers its fields into the configuration before merging or
// saving, while the run dialog takes over just the data file and merges with the loaded settings.
// show starts the state and marks the frame busy; closeMergeDlg undoes both.
const char kMergeConfFilter[] = "Text Merge Configuration (*.mcf)|*.mcf|";
const char kMergeTextFilter[] = "Text (*.txt)|*.txt|";
const char kFormFilter[] = "Quillvane File (*.qz)|*.qz|";
// The order equals the kMtxBreak* values 0, 1 and 2, because the combo box index is stored
// directly as the break option.
const char* const kBreakTexts[] = {"Form feed", "Text line match", "Text line start"};

// One instance serves both dialogs. conf belongs to it, and its handle must be replaced after each
// string change; target may vanish when its window is closed, so it is read through liveTarget.
struct DlgState {
    HWND dlg = nullptr;
    HWND frame = nullptr;
    bool setup = false;
    GmHandle conf = nullptr;
    HWND target = nullptr;
};
DlgState g;

// The target can be closed behind the dialog's back, so a handle that is no longer a window is
// dropped before use.
HWND liveTarget()
{
    if (g.target && !IsWindow(g.target)) g.target = nullptr;
    return g.target;
}

std::string mergeItemText(HWND dlg, int id)
{
    char text[kFlPathMax] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

void selectField(HWND dlg, int id)
{
    HWND edit = GetDlgItem(dlg, id);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
}

// path works both ways: its text on entry is the starting name, and the chosen file comes back in
// it. It must hold kFlPathMax bytes.
bool chooseMergeFile(HWND dlg, bool save, const char* title, const char* ext, const char* bars, char* path)
{
    char filter[128];
    snprintf(filter, sizeof filter, "%s", bars);
    flFilterFromBars(filter);
    return save ? flSaveDialog(dlg, title, path, ext, filter) : flOpenDialog(dlg, title, path, ext, filter);
}

// Keeps the trailing separator so a name can be appended directly: "c:\m\a.mcf" gives "c:\m\". A
// bare name gives an empty folder.
std::string mergeFolderOf(const std::string& path)
{
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// A relative name taken beside the configuration file the dialog opened.
std::string besideConf(HWND dlg, const std::string& name)
{
    // The folder comes from the path field, not from the configuration: with "c:\m\a.mcf" there,
    // "form.qz" becomes "c:\m\form.qz". Without a folder, or with an absolute name, the name stays
    // as it is.
    const std::string folder = mergeFolderOf(mergeItemText(dlg, kMtxIdConfPath));
    if (name.empty() || folder.empty() || flIsAbsolutePath(name.c_str())) return name;
    return folder + name;
}

void closeTarget()
{
    if (HWND t = liveTarget()) mtxHost().closeDoc(t);
    g.target = nullptr;
}

void openForm(HWND dlg)
{
    const std::string form = besideConf(dlg, mergeItemText(dlg, kMtxIdForm));
    if (form.empty()) return;
    g.target = mtxOpenTargetWnd(g.frame, liveTarget(), gmFromStr(form.c_str()));
    SetFocus(dlg);
}

// Positions are kept at 1440 units to the inch, so 12240 is shown as 8.50.
void showInches(HWND dlg, int id, int32_t units)
{
    char text[32];
    snprintf(text, sizeof text, "%-6.2lf", units / 1440.0);
    SetDlgItemTextA(dlg, id, text);
}

bool readInches(HWND dlg, int id, int32_t* out)
{
    const std::string text = mergeItemText(dlg, id);
    const char* s = text.c_str();
    char* end = nullptr;
    // Blanks after the number are skipped, since showInches pads its text to six places. Other
    // trailing text is refused: "8.5" gives 12240, "8.5in" brings the message, and out is then
    // left unset.
    const double v = strtod(s, &end);
    while (end && *end == ' ') ++end;
    if (end == s || !end || *end) {
        msgError(dlg, "Please use number.");
        selectField(dlg, id);
        return false;
    }
    *out = static_cast<int32_t>(v * 1440);
    return true;
}

void clearMergeFields(HWND dlg)
{
    for (int id : {kMtxIdForm, kMtxIdData, kMtxIdPath, kMtxIdBreakText, kMtxIdLeft, kMtxIdTop, kMtxIdWidth})
        SetDlgItemTextA(dlg, id, "");
}

void fillMergeFields(HWND dlg)
{
    clearMergeFields(dlg);
    std::string s;
    if (mtxGetStr(g.conf, kMtxFormFile, &s)) SetDlgItemTextA(dlg, kMtxIdForm, s.c_str());
    if (mtxGetStr(g.conf, kMtxDataFile, &s)) SetDlgItemTextA(dlg, kMtxIdData, s.c_str());
    // The run dialog shows only the form and data names; the remaining fields are filled for
    // set-up alone.
    if (!g.setup) return;
    if (mtxGetStr(g.conf, kMtxSourceFolder, &s)) SetDlgItemTextA(dlg, kMtxIdPath, s.c_str());
    if (mtxGetStr(g.conf, kMtxBreakText, &s)) SetDlgItemTextA(dlg, kMtxIdBreakText, s.c_str());
    GmLock<MtxConf> c(g.conf);
    showInches(dlg, kMtxIdLeft, c->left);
    showInches(dlg, kMtxIdTop, c->top);
    showInches(dlg, kMtxIdWidth, c->width);
    SendDlgItemMessageA(dlg, kMtxIdBreakOption, CB_SETCURSEL, static_cast<WPARAM>(c->breakOption), 0);
}

void setFromField(HWND dlg, int id, uint32_t tag)
{
    // The call may move the block, so its answer replaces the handle. An empty field removes the
    // string.
    g.conf = mtxSetText(g.conf, tag, mergeItemText(dlg, id).c_str());
}

// The set-up dialog's fields into the configuration; false after a message.
bool collectMergeConf(HWND dlg)
{
    if (!g.conf) g.conf = mtxNewConf();
    if (!g.conf) return false;
    // The measures go into locals first, so a refused number or a missing form name leaves the
    // stored settings unchanged.
    int32_t left = 0, top = 0, width = 0;
    if (!readInches(dlg, kMtxIdLeft, &left) || !readInches(dlg, kMtxIdTop, &top) ||
        !readInches(dlg, kMtxIdWidth, &width))
        return false;
    if (mergeItemText(dlg, kMtxIdForm).empty()) {
        msgError(dlg, "Please enter a form file name.");
        selectField(dlg, kMtxIdForm);
        return false;
    }
    {
        // This lock must end with the inner block, because the string changes that follow may move
        // the memory it points into.
        GmLock<MtxConf> c(g.conf);
        c->left = left;
        c->top = top;
        c->width = width;
        const LRESULT sel = SendDlgItemMessageA(dlg, kMtxIdBreakOption, CB_GETCURSEL, 0, 0);
        // No selection is stored as 0, the form feed.
        c->breakOption = static_cast<int16_t>(sel == CB_ERR ? 0 : sel);
    }
    setFromField(dlg, kMtxIdBreakText, kMtxBreakText);
    setFromField(dlg, kMtxIdForm, kMtxFormFile);
    setFromField(dlg, kMtxIdData, kMtxDataFile);
    setFromField(dlg, kMtxIdPath, kMtxSourceFolder);
    return true;
}

// A line match without a text to match finds no break: said, and the
// merge goes on.
void warnEmptyBreak(HWND dlg)
{
    std::string text;
    int16_t option = 0;
    {
        GmLock<MtxConf> c(g.conf);
        option = c->breakOption;
    }
    if (option == kMtxBreakLineMatch && !mtxGetStr(g.conf, kMtxBreakText, &text))
        msgWarning(dlg, "Page Break Text is empty: the whole data file becomes one record.");
}

// Opens the target when needed and merges; names relative to the opened
// configuration file are taken beside it.
void merge(HWND dlg)
{
    // The merge runs on a duplicate, so that names completed with the configuration's folder never
    // get into g.conf, which would otherwise save them as full paths.
    GmHandle run = gmDup(g.conf);
    std::string form, data, folder;
    if (mtxGetStr(run, kMtxFormFile, &form)) run = mtxSetText(run, kMtxFormFile, besideConf(dlg, form).c_str());
    // With a source folder set, the data name is left as written; only without one is it taken
    // beside the configuration file.
    if (mtxGetStr(run, kMtxDataFile, &data) && !mtxGetStr(run, kMtxSourceFolder, &folder))
        run = mtxSetText(run, kMtxDataFile, besideConf(dlg, data).c_str());
    int16_t code = 0;
    g.target = mtxOpenTarget(g.frame, liveTarget(), dlg, run, false, true, &code);
    {
        GmLock<MtxConf> from(run);
        GmLock<MtxConf> to(g.conf);
        // The merge leaves its outcome in the duplicate, so the state word is carried back before
        // that is freed. Both locks close first.
        to->state = from->state;
    }
    gmFree(run);
    SetFocus(dlg);
}

// Writes only after the fields have been accepted; a refused field leaves the file untouched.
bool writeMergeConf(HWND dlg, const char* path) { return collectMergeConf(dlg) && mtxWriteConf(path, g.conf) == 1; }

void saveMergeConf(HWND dlg);
void saveMergeConfAs(HWND dlg)
{
    char path[kFlPathMax] = "";
    snprintf(path, sizeof path, "%s", mergeItemText(dlg, kMtxIdConfPath).c_str());
    SetDlgItemTextA(dlg, kMtxIdConfPath, "");
    if (!chooseMergeFile(dlg, true, "Save Configuration As", "mcf", kMergeConfFilter, path)) return;
    if (!flConfirmOverwrite(dlg, path)) return;
    if (writeMergeConf(dlg, path)) {
        // The new path becomes the current one only after the file has been written.
        SetDlgItemTextA(dlg, kMtxIdConfPath, path);
        return;
    }
    char text[kFlPathMax + 32];
    snprintf(text, sizeof text, "Failed saving to %s", path);
    msgError(dlg, text);
}

void saveMergeConf(HWND dlg)
{
    const std::string path = mergeItemText(dlg, kMtxIdConfPath);
    if (path.empty()) {
        saveMergeConfAs(dlg);
        return;
    }
    if (!writeMergeConf(dlg, path.c_str())) msgError(dlg, "Error saving the configuration file");
}

void openConf(HWND dlg)
{
    char path[kFlPathMax] = "";
    snprintf(path, sizeof path, "%s", mergeItemText(dlg, kMtxIdConfPath).c_str());
    if (!chooseMergeFile(dlg, false, "Open Configuration File", "mcf", kMergeConfFilter, path)) return;
    mtxDlgOpenConf(dlg, path);
}

void chooseMergeData(HWND dlg)
{
    char path[kFlPathMax] = "";
    if (!chooseMergeFile(dlg, false, "Select a Data File", "txt", kMergeTextFilter, path)) return;
    SetDlgItemTextA(dlg, kMtxIdData, path);
    // In the run dialog choosing a file starts the merge straight away; in set-up it only fills
    // the field.
    if (!g.setup) {
        g.conf = mtxSetText(g.conf, kMtxDataFile, path);
        merge(dlg);
    }
}

void chooseForm(HWND dlg)
{
    char path[kFlPathMax] = "";
    if (!chooseMergeFile(dlg, false, "Select a Form File", "qz", kFormFilter, path)) return;
    SetDlgItemTextA(dlg, kMtxIdForm, path);
    openForm(dlg);
}

void chooseFolder(HWND dlg)
{
    char path[kFlPathMax + 1] = "";
    snprintf(path, sizeof path, "%s", mergeItemText(dlg, kMtxIdPath).c_str());
    if (mtxHost().pickFolder(dlg, path)) SetDlgItemTextA(dlg, kMtxIdPath, path);
}

void chooseFont(HWND dlg, bool size)
{
    // The font is edited in place inside the locked block, so the next save or merge picks it up
    // without any field being read. Without a configuration nothing opens.
    GmLock<MtxConf> c(g.conf);
    if (!c) return;
    if (size) {
        // The size dialog gets a copy of the height, stored only when it is confirmed.
        int32_t height = c->font.lfHeight;
        if (fntSelectSize(dlg, c->font.lfFaceName, &height)) c->font.lfHeight = height;
        return;
    }
    int32_t changed = 0;
    fntChooseFont(dlg, &c->font, &changed);
}

void startOver(HWND dlg)
{
    SetDlgItemTextA(dlg, kMtxIdConfPath, "");
    clearMergeFields(dlg);
    closeTarget();
}

// The busy mark set by show is lifted here, and the state is reset last because closeTarget still
// needs the target handle.
void closeMergeDlg(HWND dlg)
{
    gmFree(g.conf);
    g.conf = nullptr;
    HWND frame = g.frame;
    DestroyWindow(dlg);
    closeTarget();
    mtxHost().setBusy(frame, false);
    g = DlgState();
}

void runMerge(HWND dlg)
{
    // Takes a data name typed by hand; the form name still comes from the loaded configuration,
    // not from its field.
    g.conf = mtxSetText(g.conf, kMtxDataFile, mergeItemText(dlg, kMtxIdData).c_str());
    merge(dlg);
}

bool mergeCommand(HWND dlg, int id)
{
    switch (id) {
    case kMtxIdOpen: openConf(dlg); return true;
    case kMtxIdNew: startOver(dlg); return true;
    case kMtxIdFormBrowse: chooseForm(dlg); return true;
    case kMtxIdDataBrowse: chooseMergeData(dlg); return true;
    case kMtxIdPathBrowse: chooseFolder(dlg); return true;
    case kMtxIdFont: chooseFont(dlg, false); return true;
    case kMtxIdFineSize: chooseFont(dlg, true); return true;
    case kMtxIdApply:
        if (!g.setup) runMerge(dlg);
        else if (collectMergeConf(dlg)) {
            warnEmptyBreak(dlg);
            merge(dlg);
        }
        return true;
    case kMtxIdSave: saveMergeConf(dlg); return true;
    case kMtxIdSaveAs: saveMergeConfAs(dlg); return true;
    case kMtxIdSaveForm:
        if (HWND t = liveTarget()) mtxSaveFormAs(t);
        return true;
    case kMtxIdPrint:
        if (HWND t = liveTarget()) SendMessageA(t, WM_COMMAND, 137, 0);
        return true;
    case kMtxIdFax:
        if (HWND t = liveTarget()) SendMessageA(t, WM_COMMAND, 114, 0);
        return true;
    case kMtxIdHelp: hlpShowKeyword(dlg, g.setup ? "Merge Text, Setup" : "Merge Text, Run"); return true;
    // Escape and the close box arrive as IDCANCEL, so they go through the same clean-up as the
    // Close button.
    case IDCANCEL:
    case kMtxIdClose: closeMergeDlg(dlg); return true;
    default: return false;
    }
}

INT_PTR CALLBACK mtxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND: return HIWORD(wp) == BN_CLICKED && mergeCommand(dlg, LOWORD(wp)) ? TRUE : FALSE;
    default: return FALSE;
    }
}

bool formsOpen(HWND frame)
{
    HWND client = mwGetMDIClient(frame);
    return client && mwCountDocs(client) > 0;
}

bool show(HWND frame, bool setup)
{
    // The state block serves one dialog, so a second request is refused while either kind is open.
    if (g.dlg && IsWindow(g.dlg)) return false;
    if (formsOpen(frame)) {
        msgError(frame, "Please close all the opened forms first, then reselect the command to setup text merge.");
        return false;
    }
    g = DlgState();
    g.frame = frame;
    g.setup = setup;
    g.conf = mtxNewConf();
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), setup ? "mtx_setup" : "mtx_execute", frame, mtxProc, 0);
    if (!dlg) {
        // Nothing but the configuration has been acquired yet; the frame is marked busy only once
        // the dialog exists.
        gmFree(g.conf);
        g = DlgState();
        return false;
    }
    g.dlg = dlg;
    mtxHost().setBusy(frame, true);
    wndAlignToWorkArea(dlg, 6);
    if (setup) {
        // The entries must be in the box before fillMergeFields selects one by index.
        for (const char* t : kBreakTexts) SendDlgItemMessageA(dlg, kMtxIdBreakOption, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        fillMergeFields(dlg);
    }
    ShowWindow(dlg, SW_SHOW);
    return true;
}

// The batch-file choice.
INT_PTR CALLBACK askProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // The caller's buffer address is kept in the dialog's user slot, so it is null until
    // WM_INITDIALOG has stored it. The buffer must already hold a terminated string, because its
    // text is shown first.
    char* path = reinterpret_cast<char*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SetDlgItemTextA(dlg, 100, reinterpret_cast<char*>(lp));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 101: {
            char chosen[kFlPathMax] = "";
            GetDlgItemTextA(dlg, 100, chosen, sizeof chosen);
            if (chooseMergeFile(dlg, false, "Select a Text Merge Batch File", "xbt",
                                "Text Merge Batch File (*.xbt)|*.xbt|", chosen))
                SetDlgItemTextA(dlg, 100, chosen);
            return TRUE;
        }
        case IDOK: {
            char chosen[kFlPathMax] = "";
            // At most 260 characters and a terminator are read, so the copy below needs 261 bytes
            // in the caller's buffer. Cancel leaves that buffer untouched.
            GetDlgItemTextA(dlg, 100, chosen, 261);
            if (!chosen[0]) {
                msgError(dlg, "Please select a batch file.");
                return TRUE;
            }
            strcpy(path, chosen);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case kMtxIdHelp: hlpShowKeyword(dlg, "Merge-text, run batch file"); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

bool mtxShowSetupDlg(HWND frame) { return show(frame, true); }
bool mtxShowRunDlg(HWND frame) { return show(frame, false); }
HWND mtxGetDlg() { return g.dlg && IsWindow(g.dlg) ? g.dlg : nullptr; }
HWND mtxDlgTarget() { return liveTarget(); }

bool mtxDlgOpenConf(HWND dlg, const char* path)
{
    // The path goes into its field before anything is opened, because besideConf looks there for
    // the folder of relative names.
    SetDlgItemTextA(dlg, kMtxIdConfPath, path);
    GmHandle conf = mtxReadConf(dlg, path);
    if (!conf) return false;
    // The old configuration is released only after the new one has been read, so a failed read
    // keeps the loaded settings.
    gmFree(g.conf);
    g.conf = conf;
    fillMergeFields(dlg);
    std::string form, data;
    const bool hasForm = mtxGetStr(conf, kMtxFormFile, &form);
    // The run dialog merges at once when a data file is named. Set-up, or a configuration without
    // data, merely opens the form.
    if (!g.setup && mtxGetStr(conf, kMtxDataFile, &data))
        merge(dlg);
    else if (hasForm)
        openForm(dlg);
    SetFocus(dlg);
    return true;
}

bool mtxAskBatchFile(HWND frame, char* path)
{
    // Only OK ends with 1; Cancel gives 0 and a dialog that cannot be created gives -1, both
    // answered as false.
    return DialogBoxParamA(GetModuleHandleA(nullptr), "mtx_selbatfn", frame, askProc, reinterpret_cast<LPARAM>(path)) == 1;
}
