// Encoding DIBs as JPEG and TIFF through WIC into memory; the caller writes
// the bytes out (beside the target, then renamed into place).
#include "graphics/imglayer.h"
#include "graphics/imgwic.h"
#include "foundation/dib.h"
#include <wincodec.h>
#include <objidl.h>
#include <cstring>

namespace {
// Holds one COM interface and releases it at the end of the scope. It must not be copied, since
// both copies would release the same pointer.
template <class T>
struct WicRef {
    T* p = nullptr;
    ~WicRef()
    {
        if (p) p->Release();
    }
    // Gives a creating call the address to fill. A pointer already held would be overwritten
    // without a release, so use it on an empty holder.
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// The encoder's property bag takes the quality as 0.0 .. 1.0 and, where the
// encoder offers it, the chroma subsampling.
void setJpegOptions(IPropertyBag2* bag, int16_t format, int32_t factor)
{
    // Without a bag the encoder keeps its own defaults.
    if (!bag) return;
    PROPBAG2 opt = {};
    VARIANT v;
    VariantInit(&v);
    opt.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    v.vt = VT_R4;
    // The factor is held to 0..255 and 255 is the best quality: 128 gives about 0.5, and 300
    // counts as 255 and gives 1.0.
    v.fltVal = static_cast<float>(factor < 0 ? 0 : factor > 255 ? 255 : factor) / 255.0f;
    bag->Write(1, &opt, &v);
    opt.pstrName = const_cast<LPOLESTR>(L"JpegYCrCbSubsampling");
    v.vt = VT_UI1;
    // WIC offers no 4:1:1 choice, so kImgFmtJpeg411 is written as 4:2:0, which keeps the same
    // quarter of the colour samples.
    v.bVal = format == kImgFmtJpeg422 ? WICJpegYCrCbSubsampling422
             : format == kImgFmtJpeg411 ? WICJpegYCrCbSubsampling420
                                         : WICJpegYCrCbSubsampling444;
    bag->Write(1, &opt, &v);   // refused by encoders without the option: ignored
}
}  // namespace

// Converts any accepted DIB to 24-bit rows, top row first, in a new block the caller frees. The
// code in rc is set ahead of each check, so a plain return already carries its reason.
GmHandle imgTopDownRows24(GmHandle dib, int32_t* width, int32_t* height, int* rc)
{
    *rc = kImgBadParameter;
    if (dibTotalSizeOf(dib) <= 0) return nullptr;
    GmLock<unsigned char> src(dib);
    const BITMAPINFOHEADER* bh = reinterpret_cast<const BITMAPINFOHEADER*>(src.get());
    int32_t w = bh->biWidth, h = bh->biHeight < 0 ? -bh->biHeight : bh->biHeight;
    *rc = kImgBadSize;
    if (bh->biSize != kDibHeaderSize || w <= 0 || h <= 0 || w > kImgMaxSide || h > kImgMaxSide)
        return nullptr;
    // Rows are padded to a multiple of four bytes: five pixels take 15 bytes and are stored in 16.
    int32_t stride = dibRowStride(w, 24);
    *rc = kImgNoMemory;
    GmHandle rows = gmReAlloc(nullptr, stride * h);
    if (!rows) return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // The negative height makes the section top-down, the row order WritePixels expects; a
    // positive one would turn the encoded picture upside down.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP sec = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (sec) {
        // GDI turns any bit count and palette into the section's 24-bit rows.
        ok = SetDIBits(screen, sec, 0, static_cast<UINT>(h), dibBits(src.get()),
                       reinterpret_cast<const BITMAPINFO*>(src.get()), DIB_RGB_COLORS) == h;
        // GDI may still hold the drawing in its batch, so it is flushed before the section's
        // memory is read directly.
        GdiFlush();
        if (ok) {
            GmLock<unsigned char> r(rows);
            // The memory behind bits belongs to the section, so the rows are copied out before
            // DeleteObject.
            memcpy(r.get(), bits, static_cast<size_t>(stride) * h);
        }
        DeleteObject(sec);
    }
    ReleaseDC(nullptr, screen);
    if (!ok) {
        gmFree(rows);
        *rc = kImgBadParameter;
        return nullptr;
    }
    *width = w;
    *height = h;
    *rc = kImgOk;
    return rows;
}

int imgWicEncode(GmHandle dib, int16_t format, int32_t factor, GmHandle* out)
{
    *out = nullptr;
    IWICImagingFactory* f = imgWicFactory();
    if (!f) return kImgNotSupported;
    int32_t w = 0, h = 0, stride = 0;
    int rc = kImgOk;
    GmHandle rows = imgTopDownRows24(dib, &w, &h, &rc);
    if (!rows) return rc;
    stride = dibRowStride(w, 24);
    unsigned char* rp = static_cast<unsigned char*>(gmLock(rows));
    IStream* stream = nullptr;
    // TRUE makes the stream own its memory: the last Release frees it, so the result has to be
    // copied out before that.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
        gmUnlock(rows);
        gmFree(rows);
        return kImgNoMemory;
    }
    const bool jpeg = format == kImgFmtJpeg444 || format == kImgFmtJpeg422 || format == kImgFmtJpeg411;
    {
        // The inner scope releases bag, frame and encoder before the stream is measured and copied
        // below.
        WicRef<IWICBitmapEncoder> enc;
        WicRef<IWICBitmapFrameEncode> frame;
        WicRef<IPropertyBag2> bag;
        WICPixelFormatGUID pf = GUID_WICPixelFormat24bppBGR;
        const GUID& container = jpeg ? GUID_ContainerFormatJpeg
                                : format == kImgFmtPng ? GUID_ContainerFormatPng
                                                       : GUID_ContainerFormatTiff;
        // The chain stops at the first failure, so enc and frame are not used unless the call that
        // fills them succeeded.
        if (FAILED(f->CreateEncoder(container, nullptr,
                                    enc.out())) ||
            FAILED(enc->Initialize(stream, WICBitmapEncoderNoCache)) ||
            FAILED(enc->CreateNewFrame(frame.out(), bag.out()))) {
            rc = kImgWriteFailed;
        } else {
            // The options must be in the bag before the frame is initialized with it; written
            // later they would have no effect.
            if (jpeg) setJpegOptions(bag.p, format, factor);
            // WIC requires this order, with the frame committed before the encoder. SetPixelFormat
            // may put the nearest format it supports into pf, and the rows are plain BGR, so any
            // substitute counts as failure.
            if (FAILED(frame->Initialize(bag.p)) ||
                FAILED(frame->SetSize(static_cast<UINT>(w), static_cast<UINT>(h))) ||
                FAILED(frame->SetPixelFormat(&pf)) || pf != GUID_WICPixelFormat24bppBGR ||
                FAILED(frame->WritePixels(static_cast<UINT>(h), static_cast<UINT>(stride),
                                          static_cast<UINT>(stride * h), rp)) ||
                FAILED(frame->Commit()) || FAILED(enc->Commit()))
                rc = kImgWriteFailed;
        }
    }
    gmUnlock(rows);
        gmFree(rows);
    if (rc == kImgOk) {
        STATSTG st = {};
        HGLOBAL g = nullptr;
        // The length comes from the stream, because the global block behind it can be larger than
        // what was written. The limit keeps the cast to 32 bits exact.
        if (FAILED(stream->Stat(&st, STATFLAG_NONAME)) || FAILED(GetHGlobalFromStream(stream, &g)) ||
            st.cbSize.QuadPart > 0x7FFFFFFF) {
            rc = kImgWriteFailed;
        } else {
            void* p = GlobalLock(g);
            *out = p ? gmFromBytes(p, static_cast<int32_t>(st.cbSize.QuadPart)) : nullptr;
            if (p) GlobalUnlock(g);
            if (!*out) rc = kImgNoMemory;
        }
    }
    stream->Release();
    return rc;
}
