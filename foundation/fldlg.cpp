// The common open and save dialogs: filter lists, the setup each dialog is
// given, and the browse buttons of file-name edits.
#include "foundation/fldlg.h"
#include "foundation/appenv.h"
#include "foundation/flpath.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Fills an OPENFILENAMEA for each kind of file dialog and runs it through g_run, a replaceable
// hook. The build functions set up an FlDialogSetup whose structure can point into its own folder,
// custom and title buffers, so it must stay alive and in place until the dialog returns. The
// caller's path buffer is input and output: it supplies the starting folder or pattern and
// receives the choice. The browse and block functions wrap these calls for edit controls and
// memory blocks.
BOOL realRun(bool save, OPENFILENAMEA* ofn)
{
    return save ? GetSaveFileNameA(ofn) : GetOpenFileNameA(ofn);
}

FlDialogRunFn g_run = realRun;

void clearSetup(FlDialogSetup* s, HWND owner, const char* title, char* path, const char* defExt,
                const char* filter)
{
    // The zeros also end the folder text that flBuildOpenDialog copies with strncpy.
    memset(s, 0, sizeof *s);
    OPENFILENAMEA& o = s->ofn;
    o.lStructSize = sizeof o;
    o.hwndOwner = owner;
    o.lpstrFilter = filter;
    o.lpstrFile = path;
    o.nMaxFile = kFlPathMax;
    o.lpstrTitle = title;
    o.lpstrDefExt = defExt && defExt[0] ? defExt : nullptr;
}

// Selects the filter entry of the pattern, or offers the pattern as the
// custom filter when the list lacks it.
void choosePattern(FlDialogSetup* s, const char* filter, const char* pattern)
{
    int index = flFilterIndex(filter, pattern);
    s->ofn.nFilterIndex = static_cast<DWORD>(index);
    if (index) return;
    size_t n = strlen(pattern);
    // The layout is the pattern in brackets, a zero, the pattern, two zeros. For *.abc, n = 5: the
    // copy starts at byte 8 and the last zero is byte 14, so 15 bytes are needed. A pattern too
    // long for the buffer gets no custom filter.
    if (2 * n + 5 > sizeof s->custom) return;
    snprintf(s->custom, sizeof s->custom, "(%s)", pattern);
    memcpy(s->custom + n + 3, pattern, n + 1);
    s->custom[2 * n + 4] = 0;
    s->ofn.lpstrCustomFilter = s->custom;
    s->ofn.nMaxCustFilter = sizeof s->custom;
}

void chooseDefaultExt(FlDialogSetup* s, const char* filter, const char* defExt)
{
    std::string pattern = std::string("*.") + (defExt ? defExt : "");
    // Unlike choosePattern this adds no custom filter: with index 0 the dialog starts on the
    // list's first entry.
    s->ofn.nFilterIndex = static_cast<DWORD>(flFilterIndex(filter, pattern.c_str()));
}

// Keeps a block's text inside the first kFlPathMax bytes the dialog may use.
char* pathIn(GmLock<char>& p)
{
    p.get()[kFlPathMax - 1] = 0;
    return p.get();
}
}  // namespace

char* flFilterFromBars(char* text)
{
    if (!text) return text;
    char* p = text;
    // The walk goes on past each new zero, because the test reads the next character; the result
    // is the text's original end, not its start.
    for (; *p; ++p)
        if (*p == '|') *p = 0;
    return p;
}

bool flExtPattern(char* out, const char* path)
{
    char ext[kFlPathMax] = "";
    flExtCopy(path, ext, kFlPathMax - 1);
    // The star comes on top of the longest extension the buffer holds, so out must have room for
    // kFlPathMax + 1 bytes.
    snprintf(out, kFlPathMax + 1, "*%s", ext);
    return true;
}

int flFilterIndex(const char* filter, const char* pattern)
{
    if (!filter || !pattern || !pattern[0]) return 0;
    int index = 1;
    for (const char* p = filter; *p; ++index) {
        const char* pat = p + strlen(p) + 1;
        // The whole pattern text has to match, ignoring case: *.bmp does not find an entry
        // *.bmp;*.dib. In a list of *.txt and *.*, the pattern *.* gives 2.
        if (_stricmp(pat, pattern) == 0) return index;
        if (!*pat) break;  // a description without its pattern ends the list
        p = pat + strlen(pat) + 1;
    }
    return 0;
}

void flBuildOpenDialog(FlDialogSetup* s, HWND owner, const char* title, char* path,
                       const char* defExt, const char* filter)
{
    clearSetup(s, owner, title, path, defExt, filter);
    if (path[0]) {
        strncpy(s->folder, path, kFlPathMax - 1);
        flDirOf(s->folder);
    }
    // The folder has to be taken before this. From here on the old file name is gone from the
    // caller's buffer, even when the user cancels.
    path[0] = 0;
    if (defExt && defExt[0] && strlen(defExt) <= 3) snprintf(path, kFlPathMax, "*.%s", defExt);
    if (!s->folder[0]) appGetHomeDir(s->folder);
    s->ofn.lpstrInitialDir = s->folder;
    s->ofn.nFilterIndex = 0;
    s->ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
}

void flBuildSaveDialog(FlDialogSetup* s, HWND owner, const char* title, char* path,
                       const char* defExt, const char* filter)
{
    clearSetup(s, owner, title, path, defExt, filter);
    if (path[0] && flIsDirPath(path)) {
        flIsValidDirSpec(path);  // opens the dialog in that folder
        path[0] = 0;
    } else if (path[0]) {
        char pattern[kFlPathMax + 1];
        flExtPattern(pattern, path);
        choosePattern(s, filter, pattern);
    }
    // Not an else: the folder branch has just emptied path and needs the default filter too.
    if (!path[0]) chooseDefaultExt(s, filter, defExt);
    // File-must-exist is applied by the platform to open dialogs only.
    s->ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
}

void flBuildSaveDialogInDir(FlDialogSetup* s, HWND owner, const char* title, char* path,
                            const char* defExt, const char* filter)
{
    clearSetup(s, owner, title, path, defExt, filter);
    if (path[0]) {
        flSplitDirName(path, s->folder, path);
        s->ofn.lpstrInitialDir = s->folder;
        char pattern[kFlPathMax + 1];
        flExtPattern(pattern, path);
        choosePattern(s, filter, pattern);
    } else {
        chooseDefaultExt(s, filter, defExt);
    }
    s->ofn.lpstrFileTitle = s->fileTitle;
    s->ofn.nMaxFileTitle = kFlPathMax;
    s->ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
}

FlDialogRunFn flSetDialogRunner(FlDialogRunFn run)
{
    FlDialogRunFn old = g_run;
    // Null brings the real dialogs back, so g_run can be called without a test.
    g_run = run ? run : realRun;
    return old;
}

bool flOpenDialog(HWND owner, const char* title, char* path, const char* defExt,
                  const char* filter)
{
    FlDialogSetup s;
    flBuildOpenDialog(&s, owner, title, path, defExt, filter);
    return g_run(false, &s.ofn) != 0;
}

bool flOpenDialogBlock(HWND owner, const char* title, GmHandle* block, const char* defExt,
                       const char* filter)
{
    if (!block) return false;
    // Sized to what clearSetup reports in nMaxFile, whatever the block held before.
    GmHandle h = gmReAlloc(*block, kFlPathMax);
    if (!h) return false;
    *block = h;
    bool chosen;
    {
        // The lock ends with this scope, before the block may be freed.
        GmLock<char> p(h);
        chosen = flOpenDialog(owner, title, pathIn(p), defExt, filter) && p.get()[0];
    }
    if (!chosen) {
        gmFree(h);
        *block = nullptr;
    }
    return chosen;
}

bool flOpenTextDialog(HWND owner, const char* title, char* path)
{
    // The literal's own terminator is the second zero that ends the list.
    static const char kFilter[] = "Text (*.txt)\0*.txt\0";
    return flOpenDialog(owner, title, path, "txt", kFilter);
}

bool flSaveDialog(HWND owner, const char* title, char* path, const char* defExt,
                  const char* filter)
{
    FlDialogSetup s;
    flBuildSaveDialog(&s, owner, title, path, defExt, filter);
    return g_run(true, &s.ofn) != 0;
}

bool flSaveDialogInDir(HWND owner, const char* title, char* path, const char* defExt,
                       const char* filter)
{
    FlDialogSetup s;
    flBuildSaveDialogInDir(&s, owner, title, path, defExt, filter);
    return g_run(true, &s.ofn) != 0;
}

bool dlgBrowseFileDef(HWND dlg, const char* title, const char* defFolder, const char* defExt,
                      const char* filter, int editId, bool open)
{
    char path[kFlPathMax] = "";
    GetDlgItemTextA(dlg, editId, path, sizeof path);
    if (!path[0] && defFolder) {
        char pattern[8];
        // The pattern stands in for a file name, so the builders get a path with the default
        // folder in front. At most three characters of the extension keep it to 6 of the 8 bytes.
        snprintf(pattern, sizeof pattern, "*.%.3s", defExt ? defExt : "");
        flJoinPath(path, defFolder, pattern);
    }
    bool chosen = open ? flOpenDialog(dlg, title, path, defExt, filter)
                       : flSaveDialog(dlg, title, path, defExt, filter);
    if (chosen) SetDlgItemTextA(dlg, editId, path);
    return chosen;
}

bool dlgBrowseFile(HWND dlg, const char* title, const char* defExt, const char* filter,
                   int editId, bool open)
{
    return dlgBrowseFileDef(dlg, title, nullptr, defExt, filter, editId, open);
}

BOOL flRunDialog(bool save, OPENFILENAMEA* ofn)
{
    // Structures filled by the caller take the same hook, so a replaced runner sees them too.
    return ofn ? g_run(save, ofn) : FALSE;
}
