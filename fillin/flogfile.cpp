// The form log's file: the common header "KZFORMLOG" "1.0", the form-log
// block, then the second block when there is one.
#include <cstdio>
#include <cstring>
#include "fillin/flog.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "model/qzfhdr.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Keeps a form's log block in a file beside the form, with the form's name and the extension .xlg.
// Writing brings the second-block flag up to date, asks before replacing a foreign file, and
// writes header, log block and optional second block to a temporary file that then takes the old
// one's place. Reading takes the parts in the same order, clears the stored handle field and
// checks the block before joining the second one to it. fisReadFormLog also drops a log whose
// title does not match the form.
const char kType[] = "KZFORMLOG";
const char kVersion[] = "1.0";

// The format must hold exactly one %s; a null path prints as empty text and an overlong message is
// cut.
void report(HWND w, const char* format, const char* path)
{
    char text[MAX_PATH + 96];
    snprintf(text, sizeof text, format, path ? path : "");
    msgError(w, text);
}

// Counting ':' as a separator turns "C:a.xlg" into "a.xlg". A path ending in a separator gives an
// empty name.
const char* nameOnly(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    return name;
}

// The block's bytes as the file keeps them: the handle field at 38 means
// nothing outside this process and is written as 0 (an earlier writer stored
// whatever the field held there).
bool writeBlock(HANDLE h, GmHandle block, bool isLog)
{
    const uint32_t size = gmSize(block);
    GmLock<unsigned char> p(block);
    if (!p || size < 4) return false;
    int32_t length;
    // The block's first four bytes hold its used length, which may be less than the memory held;
    // only that many bytes are written.
    memcpy(&length, p.get(), 4);
    if (length < 4 || static_cast<uint32_t>(length) > size) return false;
    if (!isLog) return flWrite(h, p.get(), static_cast<uint32_t>(length)) == static_cast<uint32_t>(length);
    // The handle is zeroed in a copy of the head, because clearing it in the block itself would
    // lose the live second block.
    unsigned char head[kFlogHead];
    memcpy(head, p.get(), kFlogHead);
    memset(head + kFlogSecondAt, 0, sizeof(GmHandle));
    const uint32_t rest = static_cast<uint32_t>(length - kFlogHead);
    return flWrite(h, head, kFlogHead) == static_cast<uint32_t>(kFlogHead) &&
           (rest == 0 || flWrite(h, p.get() + kFlogHead, rest) == rest);
}

// The existing file is a log, or empty, or the user lets it be replaced.
bool mayOverwrite(HWND w, const char* path)
{
    if (!flExists(path) || flGetSizeByName(path) == 0) return true;
    HANDLE h = flOpenReadQuiet(path);
    // Stays false when the file cannot be opened, so the user is asked in that case too.
    bool ours = false;
    if (h != INVALID_HANDLE_VALUE) {
        int32_t left = static_cast<int32_t>(flGetSize(h));
        ours = qzfCheckHdr(h, &left, nullptr, kType, "", false) == kQzfHdrOk;
        flClose(h);
    }
    if (ours) return true;
    char text[MAX_PATH + 64];
    snprintf(text, sizeof text, "%s is not a log file.  Select OK to overwrite", nameOnly(path));
    return msgBoxCaption(w, text, msgTitle(), MB_OKCANCEL | MB_ICONERROR) == IDOK;
}
}  // namespace

// The out buffer needs 261 bytes. It is emptied first, so it holds no old path after a failure.
bool fisLogPath(HWND w, char* out)
{
    if (out) out[0] = 0;
    char path[kFlPathMax];
    if (!out || !w || !wsGetState(w) || !wsGetFileName(w, path) || !path[0]) return false;
    char* dot = strrchr(path, '.');
    // A last dot followed by a separator belongs to a folder: "C:\v1.2\form" keeps its whole text
    // and becomes "C:\v1.2\form.xlg".
    if (dot && strpbrk(dot, "\\/")) dot = nullptr;
    if (dot) *dot = 0;
    // A stem of 256 characters plus ".xlg" makes 260 and just fits with its NUL; 257 is refused.
    if (strlen(path) + 4 > 260) return false;
    snprintf(out, 261, "%s.xlg", path);
    return true;
}

bool fisWriteLog(HWND w, const char* path, GmHandle block)
{
    if (!path || !*path || !flogHeadOk(block)) return false;
    if (flExists(path) && flIsReadOnly(path)) return false;
    {
        GmLock<unsigned char> p(block);
        uint32_t flags;
        memcpy(&flags, p.get() + kFlogFlagsAt, 4);
        // The flag is made to agree with the presence of a second block before writeBlock copies
        // the head.
        flags = flogGetSecond(block) ? (flags | kFlogSecondFollows) : (flags & ~kFlogSecondFollows);
        memcpy(p.get() + kFlogFlagsAt, &flags, 4);
    }
    if (!mayOverwrite(w, path)) return false;
    // Written beside the old file and renamed into place: a failed write
    // leaves the old log whole.
    char temp[kFlPathMax];
    if (!flTempFileBeside(temp, path)) return false;
    HANDLE h = flCreate(temp, false);
    if (h == INVALID_HANDLE_VALUE) {
        flDelete(temp);
        return false;
    }
    bool ok = qzfWriteHdrAs(h, kType, kVersion) == 40 && writeBlock(h, block, true);
    if (ok) {
        GmHandle second = flogGetSecond(block);
        if (second) ok = writeBlock(h, second, false);
    }
    // Closed before the rename or delete, which an open handle can block on Windows.
    flClose(h);
    if (ok) ok = flReplaceWith(temp, path);
    if (!ok) flDelete(temp);
    return ok;
}

bool fisSaveLog(HWND w, GmHandle block)
{
    char path[261];
    return fisLogPath(w, path) && fisWriteLog(w, path, block);
}

bool fisReadLog(HWND w, const char* path, GmHandle* out)
{
    if (out) *out = nullptr;
    if (!path || !*path || !out) return false;
    HANDLE h = flOpenReadQuiet(path);
    // A file that cannot be opened, like an empty one below, gives false without a message.
    if (h == INVALID_HANDLE_VALUE) return false;
    int32_t left = static_cast<int32_t>(flGetSize(h));
    if (left <= 0) {
        flClose(h);
        return false;
    }
    if (qzfCheckHdr(h, &left, nullptr, kType, "", false) != kQzfHdrOk) {
        flClose(h);
        report(w, "Failed in reading the log file:\r\n %s", path);
        return false;
    }
    GmHandle block = flReadPacketEx(h, &left, false);
    // The remaining byte count is carried from call to call; a second block is read only when
    // bytes are left after the first.
    GmHandle second = block && left > 0 ? flReadPacketEx(h, &left, false) : nullptr;
    flClose(h);
    if (block && gmSize(block) >= static_cast<uint32_t>(kFlogHead)) {
        // The handle field is this process's own.
        GmLock<unsigned char> p(block);
        memset(p.get() + kFlogSecondAt, 0, sizeof(GmHandle));
    }
    // Also handles a first block that could not be read. The second block is not attached yet, so
    // the two are freed separately.
    if (!flogCheck(block)) {
        gmFree(block);
        gmFree(second);
        msgError(w, "Log file error.  Corrected by the program.");
        return false;
    }
    if (second) flogSetSecond(block, second);
    *out = block;
    return true;
}

GmHandle fisReadFormLog(HWND w)
{
    char path[261];
    GmHandle block = nullptr;
    if (!fisLogPath(w, path) || !fisReadLog(w, path, &block)) return nullptr;
    char title[MAX_PATH + 1] = "";
    wsGetFileTitle(w, title);
    // A log with another title is freed and treated as no log, so its settings do not reach this
    // form.
    if (!flogTitleMatches(block, title)) {
        flogFree(block);
        return nullptr;
    }
    return block;
}
