// Palette files, the default palette, the palette path and page palettes.
#include "workspace/palfile.h"
#include "foundation/flsafe.h"
#include "workspace/clr.h"
#include "foundation/flfile.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/pal.h"
#include "model/qzfhdr.h"
#include <cstdio>
#include <cstring>

// Moves colour lists between the colour window, palette files and page blocks. A list is a block
// of four-byte colours with a separate 16-bit count, and the functions that return one hand it to
// the caller, who frees it. Reading checks the header, takes one packet and checks its count
// against its length; writing goes through a temporary file. The remembered path is shared by the
// open and save commands and by the choice of the starting palette.
const COLORREF kPalDefault[kPalDefaultCount] = {
    0xFFFFFF, 0x000000, 0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0xC0FFFF, 0x80FFFF, 0x40FFFF, 0x00FFFF,
    0x00C0FF, 0x0080FF, 0x0040FF, 0x0000FF, 0x0000C0, 0x000080, 0x000040, 0xFFFFC0, 0xFFFF00, 0xFFC000,
    0xFF8000, 0xFF4000, 0xFF0000, 0xC00000, 0x800000, 0x400000, 0xFFE0FF, 0xFFC0FF, 0xFF80FF, 0xFF40FF,
    0xFF00FF, 0xFFC0C0, 0xFF8080, 0xFF00C0, 0xFF0080, 0xFF0040, 0x800080, 0x400080, 0x80FF80, 0x00FF80,
    0x00FF00, 0x00C000, 0x008000, 0x004000, 0x404000, 0x804000, 0xC04000, 0x808040, 0x408080, 0x008080,
};

// Pairs of label and pattern, each ended by a zero; the literal's own closing zero supplies the
// second one that ends the list.
const char kPalFilter[] = "Quillvane Palette (*.pal)\0*.pal\0(*.*)\0*.*\0";

namespace {
// Empty when no palette file is remembered; the extra byte holds the closing zero of a path of
// full length.
char g_path[kPalPathMax + 1] = "";

void readingError(const char* path)
{
    char text[kPalPathMax + 40];
    snprintf(text, sizeof text, "Reading error, %s", path ? path : "");
    msgError(nullptr, text);
}

// Writes the whole file to an open handle; false when any write fell short.
bool writeAll(HANDLE h, GmHandle colours, int16_t n)
{
    if (qzfWriteHdr(h, "PALETTE") != 40) return false;
    // The length counts itself and the count as well as the colours: 50 colours give 4 * 50 + 6 =
    // 206, and with the 40-byte header a file of 246 bytes.
    int32_t length = 4 * n + 6;
    if (flWrite(h, &length, 4) != 4 || flWrite(h, &n, 2) != 2) return false;
    if (!colours || n == 0) return true;
    GmLock<unsigned char> p(colours);
    return p && flWrite(h, p.get(), 4u * static_cast<uint32_t>(n)) == 4u * static_cast<uint32_t>(n);
}
}  // namespace

GmHandle palGetDefault(int16_t* n)
{
    if (n) *n = 0;
    GmHandle h = gmFromBytes(kPalDefault, sizeof kPalDefault);
    if (h && n) *n = kPalDefaultCount;
    return h;
}

int palWriteFile(const char* path, GmHandle colours, int16_t n, int confirm)
{
    // The block must hold at least 4 bytes for each of the n colours; a larger one is accepted and
    // its rest ignored.
    if (!path || !path[0] || n < 0 || (colours && gmSize(colours) < 4u * static_cast<uint32_t>(n))) return 0;
    if (flIsReadOnly(path)) {
        flReportError(nullptr, path, kFlErrReadOnly);
        return 0;
    }
    if (confirm && !flConfirmOverwrite(nullptr, path)) return 0;
    char temp[kFlPathMax];
    // The temporary file lies beside the target so that it can take its place without a copy to
    // another drive.
    if (!flTempFileBeside(temp, path)) {
        flReportError(nullptr, path, kFlErrCannotOpen);
        return 0;
    }
    HANDLE h = flCreate(temp, false);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return 0;
    }
    bool ok = writeAll(h, colours, n);
    // Closed before the replacement, since Windows does not readily rename a file that is still
    // open.
    flClose(h);
    if (ok && !flReplaceWith(temp, path)) ok = false;
    if (!ok) {
        // Reached when writing or replacing failed: the partial file is removed.
        flDelete(temp);
        flReportError(nullptr, path, kFlErrWrite);
        return 0;
    }
    return 1;
}

GmHandle palColorsFromPacket(const uint8_t* packet, int32_t length, int16_t* n, bool* bad)
{
    *n = 0;
    *bad = false;
    // Six bytes are the least a packet can have: four for the length and two for the count.
    if (!packet || length < 6) {
        *bad = true;
        return nullptr;
    }
    int16_t count;
    memcpy(&count, packet + 4, 2);
    // The count must fit the packet: nothing is read past its end.
    if (count < 0 || 4 * static_cast<int32_t>(count) > length - 6) {
        *bad = true;
        return nullptr;
    }
    // A palette without colours is valid: the result is null, but *bad stays false, which is how
    // callers tell it from a damaged packet.
    if (count == 0) return nullptr;
    GmHandle list = gmFromBytes(packet + 6, 4 * count);
    if (list) *n = count;
    return list;
}

GmHandle palReadFile(const char* path, int16_t* n)
{
    if (n) *n = 0;
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, true);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    // The remaining byte count is kept as a signed 32-bit number, so larger files are refused
    // along with empty ones.
    if (size == 0 || size > 0x7FFFFFFF) {
        flClose(h);
        readingError(path);
        return nullptr;
    }
    int32_t left = static_cast<int32_t>(size);
    if (qzfCheckHdrMsg(h, &left, nullptr, "PALETTE", "") != kQzfHdrOk) {
        flClose(h);
        return nullptr;
    }
    GmHandle packet = flReadPacket(h, &left);
    flClose(h);
    if (!packet) {
        readingError(path);
        return nullptr;
    }
    int16_t count = 0;
    bool bad = false;
    GmHandle list;
    {
        GmLock<uint8_t> p(packet);
        int32_t length = 0;
        if (p && gmSize(packet) >= 4) memcpy(&length, p.get(), 4);
        // A stated length beyond the bytes actually read becomes 0, which palColorsFromPacket then
        // reports as bad.
        if (length < 0 || static_cast<uint32_t>(length) > gmSize(packet)) length = 0;
        list = palColorsFromPacket(p.get(), length, &count, &bad);
    }
    gmFree(packet);
    if (bad) readingError(path);
    if (n) *n = count;
    return list;
}

void palSetPath(const char* path)
{
    // Pass a buffer of your own, not palCurrentPath(), because the stored path is cleared before
    // the copy. A path over kPalPathMax characters leaves it empty instead of cut short.
    g_path[0] = 0;
    if (path && strlen(path) <= kPalPathMax) strcpy(g_path, path);
}

const char* palCurrentPath() { return g_path; }

int palSaveBarPalette(const char* path, int confirm)
{
    int16_t n = 0;
    GmHandle copy = clrCopyColors(&n);
    int rc = palWriteFile(path, copy, n, confirm);
    gmFree(copy);
    return rc;
}

int palOpenDialogRead(HWND owner, char* path, GmHandle* block, int16_t* n)
{
    *block = nullptr;
    *n = 0;
    // The pattern is a starting entry for the dialog when no path is known.
    if (!path[0]) strcpy(path, "*.pal");
    if (!flOpenDialog(owner, "Open Palette", path, "pal", kPalFilter) || !path[0]) return 0;
    *block = palReadFile(path, n);
    // A file with zero colours also gives 0 here, so opening one leaves the colour window as it
    // was.
    return *block ? 1 : 0;
}

int palOpenIntoBar(HWND owner)
{
    char path[kFlPathMax];
    strcpy(path, g_path);
    GmHandle block = nullptr;
    int16_t n = 0;
    int rc = palOpenDialogRead(owner, path, &block, &n);
    // The chosen path is remembered even if the file could not be read; the bare pattern left by a
    // cancelled dialog is not.
    if (strcmp(path, "*.pal") != 0) palSetPath(path);
    if (!rc) return 0;
    clrSetColors(block, n);
    gmFree(block);
    return 1;
}

int palSaveBarAs(HWND owner)
{
    char path[kFlPathMax];
    strcpy(path, g_path);
    if (!flSaveDialog(owner, "Save Palette", path, "pal", kPalFilter) || !path[0]) return 0;
    // The extension is added before the path is remembered, so the stored path names the file that
    // is written.
    flAddDefaultExt(path, "pal");
    palSetPath(path);
    return palSaveBarPalette(path, 1);
}

int palResetBar(HWND)
{
    int16_t n = 0;
    GmHandle list = palGetDefault(&n);
    if (!list) return 0;
    clrSetColors(list, n);
    gmFree(list);
    return 1;
}

GmHandle palLoadStartPalette(int16_t* n)
{
    *n = 0;
    GmHandle list = nullptr;
    // No path, a missing file, a failed read and a file without colours all end at the default
    // palette.
    if (g_path[0] && flExists(g_path)) list = palReadFile(g_path, n);
    if (list) return list;
    return palGetDefault(n);
}

int palSaveAtExit(const char* path) { return palSaveBarPalette(path, 0); }

GmHandle palBuildPagePalette(int32_t* length)
{
    if (length) *length = 0;
    int16_t n = 0;
    GmHandle colours = clrCopyColors(&n);
    if (!colours || n <= 0) {
        gmFree(colours);
        return nullptr;
    }
    // The stored length covers the head as well as the colours. The head has the length at 0, the
    // tag at 4 and the count at 8.
    int32_t total = 4 * n + kPagePalHead;
    GmHandle block = gmReAlloc(nullptr, total);
    if (block) {
        GmLock<uint8_t> p(block);
        GmLock<uint8_t> c(colours);
        int32_t tag = kPagePalTag;
        memcpy(p.get(), &total, 4);
        memcpy(p.get() + 4, &tag, 4);
        memcpy(p.get() + 8, &n, 2);
        memcpy(p.get() + kPagePalHead, c.get(), 4 * static_cast<size_t>(n));
        if (length) *length = total;
    }
    gmFree(colours);
    return block;
}

int palApplyPagePalette(GmHandle pagePalette)
{
    int n = palPageBlockCount(pagePalette);
    // A negative count marks a block that cannot be used, whereas 0 is a valid block and goes on
    // to set an empty list.
    if (n < 0) return 0;
    GmHandle list = nullptr;
    if (n > 0) {
        GmLock<uint8_t> p(pagePalette);
        list = gmFromBytes(p.get() + kPagePalHead, 4 * n);
        if (!list) return 0;
    }
    clrSetColors(list, static_cast<int16_t>(n));
    gmFree(list);
    return 1;
}
