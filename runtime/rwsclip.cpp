// The runtime's private clipboard formats: the object clipboard's two and
// the field-value format of its own; field values copied, and pictures and
// objects pasted into picture fields. Everything read from the clipboard may
// come from another process: its lengths are checked against the block that
// holds them.
#include "runtime/rwsclip.h"
#include <cstdio>
#include <cstring>
#include "editing/clipfmt.h"
#include "editing/pictconv.h"
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"
#include "foundation/mwrec.h"
#include "foundation/valtext.h"
#include "foundation/wnd.h"
#include "model/obpack.h"

namespace {
UINT g_valueFormat = 0;

enum : int16_t { kValPackedObjects = 88, kValStoredBlock = 1025, kValNoCopy = 140 };

// The value's length word when it is sound: at least the head and inside the
// block; 0 otherwise.
int32_t soundLength(GmHandle value)
{
    const uint32_t held = gmSize(value);
    if (held < static_cast<uint32_t>(kValHeadSize)) return 0;
    GmLock<uint8_t> p(value);
    if (!p) return 0;
    int32_t length = 0;
    memcpy(&length, p.get(), sizeof length);
    return length >= kValHeadSize && static_cast<uint32_t>(length) <= held ? length : 0;
}

int16_t kindOf(GmHandle value)
{
    GmLock<uint8_t> p(value);
    int16_t kind = 0;
    if (p) memcpy(&kind, p.get() + 4, sizeof kind);
    return kind;
}

// A movable global block of the bytes for SetClipboardData.
HGLOBAL globalOf(const void* bytes, size_t n)
{
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
    if (!g) return nullptr;
    void* p = GlobalLock(g);
    if (!p) {
        GlobalFree(g);
        return nullptr;
    }
    if (n) memcpy(p, bytes, n);
    GlobalUnlock(g);
    return g;
}

// Opens and empties the clipboard, gives it the one format and closes it; 1
// when the clipboard took the block.
int putOnly(HWND w, UINT format, const void* bytes, size_t n)
{
    if (!format) return 0;
    HGLOBAL g = globalOf(bytes, n);
    if (!g) return 0;
    if (!wndOpenClipboard(w)) {
        GlobalFree(g);
        return 0;
    }
    EmptyClipboard();
    const bool taken = SetClipboardData(format, g) != nullptr;
    CloseClipboard();
    if (!taken) GlobalFree(g);
    return taken ? 1 : 0;
}

int putText(HWND w, const char* text) { return putOnly(w, CF_TEXT, text, strlen(text) + 1); }

// Packed objects go as {int32 length, packed root}: the tagged block without
// its kind word.
int putPacked(HWND w, GmHandle value, int32_t length)
{
    const int32_t packed = length - kValHeadSize;
    if (packed <= 0) return 0;
    GmHandle out = gmFromBytes(nullptr, packed + 4);
    if (!out) return 0;
    {
        GmLock<uint8_t> src(value);
        GmLock<uint8_t> dst(out);
        const int32_t total = packed + 4;
        memcpy(dst.get(), &total, 4);
        memcpy(dst.get() + 4, src.get() + kValHeadSize, static_cast<size_t>(packed));
    }
    int done;
    {
        GmLock<uint8_t> p(out);
        done = putOnly(w, clipObjFormat(), p.get(), static_cast<size_t>(packed) + 4);
    }
    gmFree(out);
    return done;
}

int putWhole(HWND w, GmHandle value, int32_t length)
{
    GmLock<uint8_t> p(value);
    return p ? putOnly(w, g_valueFormat, p.get(), static_cast<size_t>(length)) : 0;
}
}  // namespace

void rwsRegClipFormats(const char* objectFormat)
{
    clipInit(objectFormat);
    g_valueFormat = RegisterClipboardFormatA("KZLumo");
}

UINT rwsClipObjFormat() { return clipObjFormat(); }
UINT rwsClipTextFormat() { return clipTextFormat(); }
UINT rwsClipValueFormat() { return g_valueFormat; }

// Our formats name data of this run: the next run could not read them back.
void rwsClipCleanup(HWND w) { clipEmptyOwn(w); }

void rwsPasteFormats(UINT out[kRwsPasteFormatCount])
{
    const UINT list[kRwsPasteFormatCount] = {clipObjFormat(), clipTextFormat(), CF_TEXT, CF_ENHMETAFILE,
                                             CF_METAFILEPICT, CF_BITMAP,        CF_DIB,  g_valueFormat};
    memcpy(out, list, sizeof list);
}

UINT rwsFirstPasteFormat()
{
    UINT list[kRwsPasteFormatCount];
    rwsPasteFormats(list);
    for (UINT f : list)
        if (f && IsClipboardFormatAvailable(f)) return f;
    return 0;
}

int rwsClipHasData(HWND) { return rwsFirstPasteFormat() != 0 ? 1 : 0; }

GmHandle rwsTextOfValue(GmHandle value)
{
    // The length word is the stored record's: it is trusted only when it
    // covers the head, lies inside the block and a NUL ends the text before
    // it, so that a damaged record never reads past its block.
    const int32_t length = soundLength(value);
    if (length < kValHeadSize) return nullptr;
    const int32_t n = length - kValHeadSize;
    GmLock<uint8_t> p(value);
    if (!p || n <= 0 || !memchr(p.get() + kValHeadSize, 0, static_cast<size_t>(n))) return nullptr;
    return gmFromBytes(p.get() + kValHeadSize, n);
}

int rwsCopyFieldValue(HWND w, GmHandle value, int32_t format)
{
    const int32_t length = soundLength(value);
    if (!length) return 0;
    char text[kFmtTextMax] = "";
    switch (kindOf(value)) {
    case kValShort:
    case kValState:
        if (length < kValHeadSize + 2) return 0;
        snprintf(text, sizeof text, "%d", valGetShort(value));
        return putText(w, text);
    case kValLong:
        if (length < kValHeadSize + 4) return 0;
        snprintf(text, sizeof text, "%ld", static_cast<long>(valGetLong(value)));
        return putText(w, text);
    case kValFloat:
    case kValDouble:
        ibFormatNumber(value, format, text);
        return putText(w, text);
    case kValText: {
        GmHandle t = rwsTextOfValue(value);
        if (!t) return 0;
        int done;
        {
            GmLock<char> p(t);
            done = putText(w, p.get());
        }
        gmFree(t);
        return done;
    }
    case kValPackedObjects: return putPacked(w, value, length);
    case kValStoredBlock: return putWhole(w, value, length);
    case kValNoCopy: return 0;
    default: return clipCopyObj(w, value) ? 1 : 0;
    }
}

namespace {
// The object format's block unpacked through the object clipboard's checks.
GmHandle unpackFromClipboard(UINT format)
{
    HANDLE data = GetClipboardData(format);
    const void* p = data ? GlobalLock(data) : nullptr;
    if (!p) return nullptr;
    const SIZE_T held = GlobalSize(data);
    GmHandle tree = held > 0 && held < 0x7FFFFFFF ? obUnpackTreeBytes(p, static_cast<uint32_t>(held)) : nullptr;
    GlobalUnlock(data);
    return tree;
}
}  // namespace

GmHandle rwsPasteFieldValue(HWND w)
{
    const UINT format = rwsFirstPasteFormat();
    if (!format || (format != clipObjFormat() && format != CF_BITMAP && format != CF_DIB)) return nullptr;
    if (!wndOpenClipboard(w)) return nullptr;
    GmHandle made = nullptr;
    if (format == clipObjFormat()) {
        made = unpackFromClipboard(format);
    } else {
        // A device-independent bitmap another process put there is read
        // only through its size checks: the bitmap the system would make of
        // it is not asked for, so that a damaged header is never trusted.
        const UINT take = IsClipboardFormatAvailable(CF_DIB) ? CF_DIB : CF_BITMAP;
        made = bmpFromClipboard(w, PagePoint{0, 0}, take, 1);
    }
    CloseClipboard();
    return made;
}

int rwsCanPasteFieldValue(HWND)
{
    const UINT format = rwsFirstPasteFormat();
    return format && (format == clipObjFormat() || format == CF_BITMAP || format == CF_DIB) ? 1 : 0;
}

LRESULT rmwOnDrawClipboard(HWND frame, WPARAM wp, LPARAM lp)
{
    HWND next = frame ? mwGetNextViewer(frame) : nullptr;
    if (next && IsWindow(next)) SendMessageA(next, WM_DRAWCLIPBOARD, wp, lp);
    return 0;
}
