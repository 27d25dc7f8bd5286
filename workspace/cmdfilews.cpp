// Command files of the form of a page view, on top of the form-logic reader
// and writer.
#include "workspace/cmdfilews.h"
#include "workspace/ws.h"
#include "workspace/wsview.h"
#include "formlogic/cmdfile.h"
#include "formlogic/fdo.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/pgs.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Ties the form shown in a page view to a command file whose path is derived from the form's own
// file name. Writing collects the whole text through page callbacks, asks before replacing a file,
// then stores it in one call. Reading loads the bytes and passes them to the parser with the
// form's bare file name and page count. The last functions keep a text index of object names in
// the form record. Walks over the pages unload what they loaded, except the page the view is on.
const char kFilter[] = "Quillvane Command File(*.qzc)\0*.qzc\0";

// Context of the two callbacks below. cmdFileDescribe gets only its address, so it has to stay
// alive for the whole call.
struct PageWalk {
    GmHandle ws;
    int16_t current;
};

GmHandle pageAt(void* ctx, int i)
{
    PageWalk* w = static_cast<PageWalk*>(ctx);
    return wsGetPage(w->ws, static_cast<int16_t>(i));
}

// Unloads a page after use, unless it is the one the view had open when the walk began.
void pageDone(void* ctx, int i, GmHandle)
{
    PageWalk* w = static_cast<PageWalk*>(ctx);
    if (i != w->current) frmUnloadPage(w->ws, i);
}

// A form whose name comes back empty counts as a failure, so callers never build a path from
// nothing. The buffer needs kFlPathMax bytes.
bool formFile(HWND view, char* out)
{
    GmHandle form = wsGetForm(view);
    return form && frmGetFileName(form, out) && out[0];
}

std::string fileNameOf(const char* path)
{
    const char* slash = strrchr(path, '\\');
    // Both separators are accepted and the later one wins: "C:\a/b.x" gives "b.x". A path without
    // a separator is returned whole.
    const char* fwd = strrchr(path, '/');
    if (fwd > slash) slash = fwd;
    return slash ? slash + 1 : path;
}

GmHandle sectionsOf(HWND view, const char* bytes, int32_t n, int16_t* count)
{
    char path[kFlPathMax];
    if (!formFile(view, path)) return nullptr;
    return cmdFileParse(bytes, n, fileNameOf(path).c_str(), frmGetPageCount(wsGetForm(view)), count);
}
}  // namespace

bool cmdFilePath(HWND view, char* out)
{
    char path[kFlPathMax];
    if (!out || !formFile(view, path)) return false;
    std::string p = path;
    const size_t slash = p.find_last_of("\\/");
    const size_t dot = p.find_last_of('.');
    // A dot counts as the start of an extension only after the last separator. "C:\my.forms\order"
    // therefore becomes "C:\my.forms\order.qzc" and is not cut at "my".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.resize(dot);
    p += ".qzc";
    // Equality is refused too, since the terminator needs a byte. The caller's buffer is untouched
    // on every failure.
    if (p.size() >= static_cast<size_t>(kFlPathMax)) return false;
    strcpy(out, p.c_str());
    return true;
}

bool cmdFileWrite(HWND view, const char* path)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(view);
    if (!ws || !form || !path || !path[0]) return false;
    // The current index is taken before the walk, because pageDone compares each page with it.
    PageWalk walk = {ws, wsGetCurPageIndex(ws)};
    CmdFileForm desc;
    if (!cmdFileDescribe(form, pageAt, pageDone, &walk, &desc)) return false;
    int objects = 0;
    const std::string text = cmdFileFormat(desc, &objects);
    // Everything is collected before the file is touched: a form without
    // object commands leaves an existing file as it was.
    if (objects == 0) {
        msgBox(view, "No button, check box or field commands to write.", nullptr, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (flExists(path)) {
        char question[kFlPathMax + 64];
        snprintf(question, sizeof question, "File:\r\n%s\r\nexist, overwrite?", path);
        if (msgBox(view, question, nullptr, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
    }
    // The old file survives any failure.
    return flWriteBytesSafe(view, path, text.data(), static_cast<uint32_t>(text.size()));
}

bool cmdFileSaveAs(HWND view)
{
    char path[kFlPathMax] = "";
    // The result is not needed: on failure the path stays empty and the dialog opens without a
    // suggested name.
    cmdFilePath(view, path);
    if (!flSaveDialog(view, "Save All Commmands to:", path, "qzc", kFilter) || !path[0]) return false;
    return cmdFileWrite(view, path);
}

bool cmdFileEdit(HWND view)
{
    char path[kFlPathMax];
    if (!cmdFilePath(view, path)) return false;
    // Only a missing file is written first. An existing one is opened as it stands, without the
    // overwrite question.
    if (!flExists(path) && !cmdFileWrite(view, path)) return false;
    return wndOpenInNotepad(view, path) != 0;
}

bool cmdFileExists(HWND view)
{
    char path[kFlPathMax];
    return cmdFilePath(view, path) && flExists(path);
}

bool cmdFileCheckHeader(HWND view, HANDLE file)
{
    char path[kFlPathMax];
    if (!formFile(view, path) || file == INVALID_HANDLE_VALUE || !file) return false;
    char line[kCmfLineMax + 2] = "";
    // The buffer is one byte longer than the largest read, which leaves room for the terminator.
    // The read moves the caller's file position, and the handle stays open.
    const uint32_t n = flRead(file, line, kCmfLineMax + 1);
    line[n] = 0;
    char* end = strpbrk(line, "\r\n");
    if (end) *end = 0;
    return cmdFileHeaderNames(line, fileNameOf(path).c_str());
}

GmHandle cmdFileRead(HWND view, const char* path, int16_t* count)
{
    // Reset before any check, so that early returns leave a count of 0.
    if (count) *count = 0;
    if (!path || !flExists(path)) return nullptr;
    GmHandle bytes = flLoadFile(path, false);
    if (!bytes) return nullptr;
    // The block may be allocated larger than the file: only the file's bytes count.
    const uint32_t n = std::min(gmSize(bytes), flGetSizeByName(path));
    GmHandle out;
    {
        // The inner block ends the lock before the bytes are freed.
        GmLock<char> p(bytes);
        out = sectionsOf(view, p.get(), static_cast<int32_t>(n), count);
    }
    gmFree(bytes);
    return out;
}

GmHandle cmdFileReadForm(HWND view, int16_t* count)
{
    if (count) *count = 0;
    char path[kFlPathMax];
    if (!cmdFilePath(view, path)) return nullptr;
    return cmdFileRead(view, path, count);
}

bool cmdStripAll(HWND view)
{
    GmHandle ws = wsGetState(view);
    GmHandle page = wsGetCurPage(ws);
    if (!ws || !page) return false;
    if (msgBox(view,
               "Are you sure you want to remove all the runtime commands of the form and of the current page and "
               "its objects (once done, it can not be undone)?",
               nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    GmHandle form = wsGetForm(view);
    fdoSetAfterNewRcdCmds(form, nullptr);
    fdoSetBeforeSaveRcdCmds(form, nullptr);
    pgSetRes(page, kPgResEntryCmds, nullptr, 0);
    pgSetRes(page, kPgResExitCmds, nullptr, 0);
    // Only objects of the current page are stripped, while the two form-level command sets above
    // belong to the whole form.
    cmdStripObjects(pgGetFirstObj(page));
    wsSetModified(view);
    msgBox(view, "Runtime commands stripped", nullptr, MB_OK | MB_ICONINFORMATION);
    return true;
}

GmHandle frmBuildObjIndex(HWND view)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(view);
    if (!ws || !form) return nullptr;
    // The old index goes first, so a build that fails later leaves the form with no index instead
    // of an outdated one.
    frmFreeObjIndex(view);
    const int n = frmGetPageCount(form);
    const int16_t current = wsGetCurPageIndex(ws);
    std::string lines;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        GmHandle page = wsGetPage(ws, static_cast<int16_t>(i));
        if (!page) continue;
        // Bounds the walk to 99999 objects a page, so a list that loops back on itself still ends.
        int budget = 100000;
        for (GmHandle h = pgGetFirstObj(page); h && --budget > 0; h = obGetNext(h)) {
            char name[32];
            obGetName(h, name);
            if (!name[0]) continue;
            char line[64];
            // The page number is zero-based and padded to five places: "Total" on the third page
            // gives "Total", a tab and "    2".
            snprintf(line, sizeof line, "%s\t%5d\n", name, i);
            lines += line;
            ++count;
        }
        if (i != current) frmUnloadPage(ws, i);
    }
    // The line count is stored as an int16, so a larger index is refused, as is an empty one.
    if (count == 0 || count > 32767) return nullptr;
    // int32 total size, int16 kind 203, int16 line count, the lines, NUL.
    const int32_t total = static_cast<int32_t>(8 + lines.size() + 1);
    GmHandle index = gmReAlloc(nullptr, total);
    if (!index) return nullptr;
    {
        GmLock<unsigned char> p(index);
        const int16_t kind = 203, lineCount = static_cast<int16_t>(count);
        memcpy(p.get(), &total, 4);
        memcpy(p.get() + 4, &kind, 2);
        memcpy(p.get() + 6, &lineCount, 2);
        memcpy(p.get() + 8, lines.c_str(), lines.size() + 1);
    }
    GmLock<FormRec> f(form);
    if (!f) {
        // Without the record nothing would own the new block.
        gmFree(index);
        return nullptr;
    }
    // The form record owns the index from here on; the returned handle is the same block and goes
    // invalid at the next frmFreeObjIndex.
    f->nameIndex = index;
    return index;
}

void frmFreeObjIndex(HWND view)
{
    GmHandle form = wsGetForm(view);
    GmLock<FormRec> f(form);
    if (!f) return;
    gmFree(f->nameIndex);
    f->nameIndex = nullptr;
}

bool frmFindInObjIndex(GmHandle index, const char* name, char* out)
{
    if (!index || !name || !out) return false;
    GmLock<char> p(index);
    const uint32_t size = gmSize(index);
    // Nine bytes is the least that holds the 8-byte header and a terminator.
    if (!p || size < 9) return false;
    // The scan for the terminator is bounded by the block size, so it cannot run past the end.
    std::string text(p.get() + 8, strnlen(p.get() + 8, size - 8));
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(i, end - i);
        const size_t tab = line.find('\t');
        // The whole name up to the tab has to match, so "Tot" does not find "Total". The copied
        // line keeps its page number but not the newline.
        if (tab != std::string::npos && _stricmp(line.substr(0, tab).c_str(), name) == 0) {
            snprintf(out, 256, "%s", line.c_str());
            return true;
        }
        i = end + 1;
    }
    return false;
}
