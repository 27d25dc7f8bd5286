// Descriptors: loading pictures into them, the DIB exchange, freeing, and
// saving their pictures as files.
#include "foundation/flsafe.h"
#include "graphics/imglayer.h"
#include "graphics/imgwic.h"
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "foundation/flfile.h"
#include <cstdio>
#include <cstring>

namespace {
// Overwrites the whole descriptor without freeing anything, so a DIB it still holds must be
// released or handed on first. The size field is stamped again after the clearing.
void zero(ImgBitmapDesc* desc)
{
    memset(desc, 0, sizeof *desc);
    desc->size = sizeof *desc;
}

// Writes the bytes to a temporary file beside the target and renames it
// into place, so a failure leaves any old file as it was.
int writeBeside(const char* path, GmHandle bytes)
{
    char tmp[kFlPathMax + 8];
    snprintf(tmp, sizeof tmp, "%s.~qz", path);
    // snprintf has already cut the name to the buffer, so this test only has to refuse a path
    // whose temporary name would not fit kFlPathMax. It comes before flCreate, so a refused name
    // leaves nothing on disk.
    if (strlen(path) + 4 >= kFlPathMax) return kImgBadName;
    HANDLE f = flCreate(tmp, false);
    if (f == INVALID_HANDLE_VALUE) return kImgWriteFailed;
    uint32_t n = gmSize(bytes);
    bool ok;
    {
        GmLock<> p(bytes);
        ok = flWrite(f, p.get(), n) == n;
    }
    // Closed before the rename, because Windows does not normally rename a file that is still held
    // open.
    flClose(f);
    if (!ok || !flReplaceWith(tmp, path)) {
        DeleteFileA(tmp);
        return kImgWriteFailed;
    }
    return kImgOk;
}
}  // namespace

// On success the caller owns the block in out and frees it with gmFree; on every failure out stays
// null.
int imgReadFileBytes(const char* path, GmHandle* out)
{
    *out = nullptr;
    if (!path || !path[0] || strlen(path) >= kImgMaxPath) return kImgBadName;
    // The attributes are asked for first so that a missing file gets its own code, apart from one
    // that exists but cannot be opened, such as a directory.
    DWORD attr = GetFileAttributesA(path);
    if (attr == INVALID_FILE_ATTRIBUTES) {
        DWORD e = GetLastError();
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? kImgMissing : kImgCannotOpen;
    }
    if (attr & FILE_ATTRIBUTE_DIRECTORY) return kImgCannotOpen;
    // Other readers are let in, but the open fails while another program holds the file for
    // writing, so the size read next matches the bytes.
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return kImgCannotOpen;
    LARGE_INTEGER size = {};
    int rc = kImgOk;
    // An empty file counts as unknown content rather than damage. The upper limit also keeps the
    // size within the 32-bit cast made for gmReAlloc.
    if (!GetFileSizeEx(f, &size)) rc = kImgDamaged;
    else if (size.QuadPart == 0) rc = kImgUnknownContent;
    else if (size.QuadPart > 0x40000000) rc = kImgNoMemory;   // over 1 GB is never a picture here
    GmHandle block = nullptr;
    if (rc == kImgOk) {
        block = gmReAlloc(nullptr, static_cast<int32_t>(size.QuadPart));
        if (!block) rc = kImgNoMemory;
    }
    if (rc == kImgOk) {
        DWORD got = 0;
        GmLock<> p(block);
        // A read that succeeds but delivers fewer bytes than the size promised is treated as
        // damage, so no half-filled block reaches the decoder.
        if (!ReadFile(f, p.get(), static_cast<DWORD>(size.QuadPart), &got, nullptr) ||
            got != static_cast<DWORD>(size.QuadPart))
            rc = kImgDamaged;
    }
    CloseHandle(f);
    if (rc != kImgOk) {
        gmFree(block);
        return rc;
    }
    *out = block;
    return kImgOk;
}

// Decodes to a DIB and gives it to the descriptor. Until imgDibToDesc accepts the DIB it belongs
// to this function, which is why a refusal frees it here; afterwards imgDescFree releases it.
int imgLoadMemory(const void* bytes, uint32_t count, ImgBitmapDesc* desc)
{
    zero(desc);
    GmHandle dib = nullptr;
    int rc = imgDecodeBytes(bytes, count, &dib);
    if (rc != kImgOk) return rc;
    rc = imgDibToDesc(desc, dib);
    if (rc != kImgOk) gmFree(dib);
    return rc;
}

int imgLoadFile(const char* path, ImgBitmapDesc* desc)
{
    zero(desc);
    GmHandle bytes = nullptr;
    int rc = imgReadFileBytes(path, &bytes);
    if (rc != kImgOk) return rc;
    {
        // The inner scope ends the lock before the file's bytes are freed. They are needed just
        // for decoding and go whether or not it succeeded.
        GmLock<> p(bytes);
        rc = imgLoadMemory(p.get(), gmSize(bytes), desc);
    }
    gmFree(bytes);
    return rc;
}

// Checks a DIB before the descriptor takes it. The refusals here leave the DIB with the caller,
// who must free it.
int imgDibToDesc(ImgBitmapDesc* desc, GmHandle dib)
{
    if (!desc) return kImgBadParameter;
    zero(desc);
    if (!dib) return kImgBadParameter;
    int32_t total = dibTotalSizeOf(dib);
    if (total <= 0) return kImgBadParameter;
    {
        GmLock<BITMAPINFOHEADER> h(dib);
        // A negative height marks rows stored top to bottom, so the row count is its magnitude:
        // -200 means 200 rows.
        int32_t rows = h->biHeight < 0 ? -h->biHeight : h->biHeight;
        if (h->biSize != kDibHeaderSize || h->biCompression != BI_RGB || h->biWidth <= 0 ||
            rows <= 0)
            return kImgBadParameter;
        // Each side is checked alone and then the area, multiplied in 64 bits so that two large
        // sides cannot wrap round to a small product.
        if (h->biWidth > kImgMaxSide || rows > kImgMaxSide ||
            static_cast<int64_t>(h->biWidth) * rows > kImgMaxPixels)
            return kImgBadSize;
    }
    return imgDescFromDib(desc, dib) ? kImgOk : kImgBadParameter;
}

GmHandle imgDescToDibConsume(ImgBitmapDesc* desc)
{
    if (!desc || !desc->dib) return nullptr;
    GmHandle dib = desc->dib;
    // Emptying the descriptor hands the DIB to the caller; a later imgDescFree would otherwise
    // free it a second time.
    zero(desc);
    return dib;
}

GmHandle imgDescToDibCopy(const ImgBitmapDesc* desc)
{
    if (!desc || !desc->dib) return nullptr;
    return gmDup(desc->dib);
}

void imgDescFree(ImgBitmapDesc* desc)
{
    if (!desc) return;
    gmFree(desc->dib);
    // Clearing after the free leaves no stale handle behind for a second call.
    zero(desc);
}

// Builds the complete file image in memory and leaves it in out for the caller to free. The factor
// matters for the JPEG formats alone.
int imgEncode(const ImgBitmapDesc* desc, int16_t format, int32_t factor, GmHandle* out)
{
    *out = nullptr;
    if (!desc || !desc->dib) return kImgBadParameter;
    switch (format) {
    case kImgFmtPcx: return pcxEncode(desc->dib, out);
    case kImgFmtTif:
    case kImgFmtPng:
    case kImgFmtJpeg444:
    case kImgFmtJpeg422:
    case kImgFmtJpeg411: return imgWicEncode(desc->dib, format, factor, out);
    case kImgFmtBmp: {
        int32_t total = dibTotalSizeOf(desc->dib);
        if (total <= 0) return kImgBadParameter;
        GmHandle file = gmReAlloc(nullptr, total + kBmpFileHeaderSize);
        if (!file) return kImgNoMemory;
        GmLock<unsigned char> f(file), d(desc->dib);
        uint32_t fileSize = static_cast<uint32_t>(total) + kBmpFileHeaderSize;
        // The offset from the start of the file to the pixels. Without a colour table it is 40 + 0
        // + 14 = 54; a table pushes the pixels back by its own size.
        uint32_t pixels = kDibHeaderSize + dibColorTableBytes(d.get()) + kBmpFileHeaderSize;
        // Zeroing the header first also sets the two reserved fields between the file size at byte
        // 2 and the pixel offset at byte 10.
        memset(f.get(), 0, kBmpFileHeaderSize);
        f.get()[0] = 'B';
        f.get()[1] = 'M';
        memcpy(f.get() + 2, &fileSize, 4);
        memcpy(f.get() + 10, &pixels, 4);
        // A packed DIB has the same layout as a BMP file after its file header, so one copy moves
        // header, colour table and pixels.
        memcpy(f.get() + kBmpFileHeaderSize, d.get(), static_cast<size_t>(total));
        *out = file;
        return kImgOk;
    }
    default: return kImgNotSupported;
    }
}

int imgSaveFile(const char* path, const ImgBitmapDesc* desc, int16_t format, int32_t factor)
{
    if (!path || !path[0] || strlen(path) >= kImgMaxPath) return kImgBadName;
    if (!desc || !desc->dib) return kImgBadParameter;
    if (format == kImgFmtBmp) {
        // The foundation's writer, on a name beside the target.
        char tmp[kFlPathMax + 8];
        snprintf(tmp, sizeof tmp, "%s.~qz", path);
        if (!bmpWriteFile(tmp, desc->dib)) return kImgWriteFailed;
        if (!flReplaceWith(tmp, path)) {
            DeleteFileA(tmp);
            return kImgWriteFailed;
        }
        return kImgOk;
    }
    GmHandle bytes = nullptr;
    // Encoding finishes before any file is created, so a format or picture that is refused leaves
    // the disk untouched.
    int rc = imgEncode(desc, format, factor, &bytes);
    if (rc != kImgOk) return rc;
    rc = writeBeside(path, bytes);
    gmFree(bytes);
    return rc;
}
