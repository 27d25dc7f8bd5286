// Thin version: the runtime's opening and closing of forms from the frame,
// until the forms module lands.
#include "runtime/rwsopenthin.h"
#include <cstring>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "workspace/doc.h"

namespace {
// Shared by all opens here: docOpen gets its address, so a value it stores there carries over to
// the next open.
int g_firstDoc = kDocFirstDone;
const char kRtViewClass[] = "vxkz_ws";

// Copies the block's text into out, cut to size - 1 characters. The result is terminated even on
// failure, so callers can rely on an empty string when this answers false; size must be at least
// 1.
bool textOf(GmHandle h, char* out, size_t size)
{
    out[0] = 0;
    GmLock<char> text(h);
    if (!text) return false;
    // The length is bounded by the block's size, since the text may fill the block without a
    // terminator.
    size_t n = strnlen(text.get(), gmSize(h));
    if (n >= size) n = size - 1;
    memcpy(out, text.get(), n);
    out[n] = 0;
    return out[0] != 0;
}
}  // namespace

HWND rwsOpenNew(HWND frame, const char* path, int16_t, int)
{
    if (!path || !path[0]) return nullptr;
    return docOpen(frame, kRtViewClass, path, nullptr, 0, &g_firstDoc, false, 0);
}

HWND rwsOpenCmd(HWND frame, GmHandle target)
{
    char path[kFlPathMax] = "";
    // The dialog runs only when the target gives no text; path is then empty and receives the
    // chosen name.
    if (!textOf(target, path, sizeof path) &&
        !flOpenDialog(frame, "Open", path, "qz", "Quillvane Form (*.qz)"))
        return nullptr;
    return rwsOpenNew(frame, path, 0, 0);
}

HWND rwsOpenNamedPageNew(HWND frame, GmHandle target)
{
    char path[kFlPathMax];
    if (!textOf(target, path, sizeof path)) return nullptr;
    // The first tab or comma ends the file part: "a.qz,Page 2" opens "a.qz". A text that starts
    // with a separator leaves an empty path, which rwsOpenNew turns down.
    char* cut = strpbrk(path, "\t,");
    if (cut) *cut = 0;
    return rwsOpenNew(frame, path, 0, 0);
}

HWND rwsGoToNew(HWND frame, GmHandle goTo, int entry)
{
    char path[kFlPathMax];
    if (!textOf(goTo, path, sizeof path)) return nullptr;
    return rwsOpenNew(frame, path, 0, entry);
}

int rcdQuerySave(HWND, LPARAM) { return 1; }
int rwsCloseFile(HWND, LPARAM) { return 1; }
