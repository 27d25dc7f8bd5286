// The "Import Mapper" dialog: edit, load, save and install a field mapper.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/fldmap.h"
#include "workspace/wspage.h"

namespace {
// Runs a modal editor for the page's field mapper, with the edit control's text as the working
// copy. Opening fills it from the installed mapper; selecting a file or asking for a template
// replaces it. Saving writes the text itself, while OK parses it and installs the result in the
// fill-in state. Saving therefore does not load a mapper, and loading does not write a file.
enum {
    kIdFileName = 100, kIdClear = 101, kIdSelect = 102, kIdTemplate = 103, kIdEdit = 104,
    kIdSaveAs = 120, kIdSave = 121, kIdHelp = 199,
};
const char kFieldMapDlgFilter[] = "Text (*.txt)|*.txt|";

// Lives on the stack of mapDialog for as long as the modal dialog runs. An empty file name means
// that Save has to ask for one.
struct MapDlg {
    HWND page;
    char file[kFlPathMax];
};

std::string editText(HWND dlg)
{
    HWND edit = GetDlgItem(dlg, kIdEdit);
    const int n = GetWindowTextLengthA(edit);
    // One byte more than the text length, for the NUL that GetWindowTextA writes.
    std::vector<char> t(static_cast<size_t>(n) + 1, 0);
    GetWindowTextA(edit, t.data(), n + 1);
    return std::string(t.data());
}

// Takes over the text block and frees it, so callers can pass a freshly made one directly.
void setMapText(HWND dlg, GmHandle text)
{
    GmLock<char> t(text);
    SetDlgItemTextA(dlg, kIdEdit, t ? t.get() : "");
    gmFree(text);
}

// Counts the edit's mappings; false (after its message) when there is none.
bool countLines(HWND dlg, const std::string& text, const char* question)
{
    if (text.empty()) {
        msgMessage(dlg, "No mapper data to save", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    int32_t count = 0, bad = 0;
    GmHandle e = mapParseText(text.c_str(), text.size(), &count, &bad);
    // The text was parsed for the counts alone; what gets saved is the raw text, incomplete lines
    // included.
    mapFreeList(e, count);
    if (!count) {
        msgMessage(dlg, "No mapper to save", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    char msg[160];
    snprintf(msg, sizeof msg, "Found %d pairs of mappers,\r\n%d incomplete lines.\r\n%s", static_cast<int>(count),
             static_cast<int>(bad), question);
    return msgMessage(dlg, msg, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void writeTo(HWND dlg, MapDlg* d, const char* path, const std::string& text)
{
    if (flWriteStringFile(path, text.c_str(), true)) {
        // The name is taken on only after a successful write, so a failed Save As keeps the former
        // file as the target of Save.
        snprintf(d->file, sizeof d->file, "%s", path);
        SetDlgItemTextA(dlg, kIdFileName, d->file);
    } else {
        msgError(dlg, "Error writing mapper to file.");
    }
}

void saveAs(HWND dlg, MapDlg* d)
{
    const std::string text = editText(dlg);
    if (!countLines(dlg, text, "OK to save?")) return;
    char path[kFlPathMax];
    snprintf(path, sizeof path, "%s", d->file);
    char filter[sizeof kFieldMapDlgFilter];
    memcpy(filter, kFieldMapDlgFilter, sizeof kFieldMapDlgFilter);
    flFilterFromBars(filter);
    if (!flSaveDialog(dlg, "Save Mapper", path, "txt", filter)) return;
    writeTo(dlg, d, path, text);
}

void save(HWND dlg, MapDlg* d)
{
    if (!d->file[0]) return saveAs(dlg, d);
    if (!flExists(d->file)) return;
    const std::string text = editText(dlg);
    if (!countLines(dlg, text, "OK to save?")) return;
    writeTo(dlg, d, d->file, text);
}

void selectFile(HWND dlg, MapDlg* d)
{
    char path[kFlPathMax] = {0};
    wsGetFolder(d->page, path);
    char filter[sizeof kFieldMapDlgFilter];
    memcpy(filter, kFieldMapDlgFilter, sizeof kFieldMapDlgFilter);
    flFilterFromBars(filter);
    if (!flOpenDialog(dlg, "Select a Mapper File", path, "txt", filter)) return;
    snprintf(d->file, sizeof d->file, "%s", path);
    SetDlgItemTextA(dlg, kIdFileName, d->file);
    SetDlgItemTextA(dlg, kIdEdit, "");
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, true);
    if (h == INVALID_HANDLE_VALUE || !h) return;
    std::vector<char> text(size + 1u, 0);
    const uint32_t got = size ? flRead(h, text.data(), size) : 0;
    flClose(h);
    // The buffer has one spare byte for this end mark. A read count above the size is treated as a
    // failed read and gives an empty text.
    text[got <= size ? got : 0] = 0;
    SetDlgItemTextA(dlg, kIdEdit, text.data());
}

// Installs what the edit holds and answers whether the dialog may close. An empty text unloads the
// mapper after a question. A text of incomplete lines only, such as "abc", counts 0 pairs and 1
// incomplete line; confirming it also unloads the old mapper and installs none.
bool ok(HWND dlg, MapDlg* d)
{
    const std::string text = editText(dlg);
    int32_t count = 0, bad = 0;
    GmHandle entries = mapParseText(text.c_str(), text.size(), &count, &bad);
    if (!count && !bad) {
        if (msgMessage(dlg, "Mapper cleared.  OK to close the dialog?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        fisFreeMapper(d->page);
        return true;
    }
    char msg[160];
    snprintf(msg, sizeof msg, "Found %d pairs of mappers,\r\n%d incomplete lines.\r\nOK to load to the system?",
             static_cast<int>(count), static_cast<int>(bad));
    if (msgMessage(dlg, msg, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        // Refused entries were never handed to the fill-in state, so they are freed here.
        mapFreeList(entries, count);
        return false;
    }
    fisFreeMapper(d->page);
    if (entries) fisSetMapper(d->page, entries, count);
    return true;
}

INT_PTR CALLBACK mapProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer, as Windows sends some messages before that
    // one.
    MapDlg* d = reinterpret_cast<MapDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        d = reinterpret_cast<MapDlg*>(lp);
        int32_t count = 0;
        // These entries still belong to the fill-in state; mapToText makes a separate text, and
        // only that is freed.
        GmHandle entries = fisGetMapper(d->page, &count);
        setMapText(dlg, mapToText(entries, count));
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kIdClear:
            SetDlgItemTextA(dlg, kIdEdit, "");
            // Without a name, the next Save goes through Save As and cannot overwrite the file
            // selected before.
            d->file[0] = 0;
            SetDlgItemTextA(dlg, kIdFileName, "");
            return TRUE;
        case kIdSelect: selectFile(dlg, d); return TRUE;
        case kIdTemplate: setMapText(dlg, mapTemplate(d->page)); return TRUE;
        case kIdSaveAs: saveAs(dlg, d); return TRUE;
        case kIdSave: save(dlg, d); return TRUE;
        case kIdHelp: hlpShowKeyword(dlg, "Load Mapper Dialog"); return TRUE;
        case IDOK:
            // When the user declines, the dialog stays open with the text untouched.
            if (ok(dlg, d)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

bool mapDialog(HWND page)
{
    MapDlg d{page, {0}};
    return DialogBoxParamA(GetModuleHandleA(nullptr), "fldmpr_update", page, mapProc,
                           reinterpret_cast<LPARAM>(&d)) == IDOK;
}
