// A text file brought in as a plain-text object.
#include "editing/clipfmt.h"
#include "editing/edimpint.h"
#include "editing/edimport.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "richtext/txplain.h"

namespace {
// Reads a text file into one memory block, cleans it and has a text object made from it. The size
// is settled before the block is allocated: a missing or empty file is reported and refused, and
// one over the limit is cut once the user agrees. Each refusal yields null, and the cancelled flag
// marks the one the user chose.
const char kTooLongAsk[] = "Text file too long to import. If continued, text will be truncated";

// Closes the file on every way out.
class OpenText {
public:
    OpenText(const char* path, uint32_t* size) : h_(flOpenReadEx(path, size, true)) {}
    ~OpenText()
    {
        if (h_ != INVALID_HANDLE_VALUE) flClose(h_);
    }
    OpenText(const OpenText&) = delete;
    OpenText& operator=(const OpenText&) = delete;
    HANDLE get() const { return h_; }
private:
    HANDLE h_;
};
}  // namespace

GmHandle impReadText(HWND ws, const char* path, bool* cancelled)
{
    if (cancelled) *cancelled = false;
    if (!path || !path[0]) return nullptr;
    if (!flExists(path)) {
        flReportError(ws, path, kFlErrMissing);
        return nullptr;
    }
    uint32_t size = 0;
    OpenText file(path, &size);
    if (file.get() == INVALID_HANDLE_VALUE) return nullptr;
    if (size == 0) {
        flReportError(ws, path, kFlErrUnexpectedEnd);
        return nullptr;
    }
    if (size > kImpTextMax) {
        if (msgMessage(ws, kTooLongAsk, MB_ICONQUESTION | MB_OKCANCEL) != IDOK) {
            if (cancelled) *cancelled = true;
            return nullptr;
        }
        size = kImpTextMax;
    }
    // One byte more than the text, zero-filled: the text ends with its NUL.
    GmHandle block = gmReAlloc(nullptr, static_cast<int32_t>(size) + 1);
    if (!block) return nullptr;
    bool whole;
    {
        GmLock<char> p(block);
        // A short read counts as failure. The comparison uses the reduced size, so a file of
        // 5000000 bytes passes once 4000000 have arrived.
        whole = flRead(file.get(), p.get(), size) == size;
        if (whole) txSanitizePlain(p.get());
    }
    if (!whole) {
        gmFree(block);
        flReportError(ws, path, kFlErrUnexpectedEnd);
        return nullptr;
    }
    GmHandle obj = clipMakeTextObj(ws, block, kClipTextPlain);
    // Freed whether or not an object was made, so the object must not rely on this block.
    gmFree(block);
    return obj;
}
