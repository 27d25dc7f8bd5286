// Decoding picture bytes into packed DIBs. The content decides the format,
// never the file name. Sizes are read from the format's own header where we
// know it (BMP, PNG, GIF, PCX), and from the decoder otherwise, and checked
// before any pixel buffer is made.
//
// WIC is started once, on the thread that first asks (the UI thread): COM
// in a single-threaded apartment, one imaging factory kept for the program.
#include "graphics/imglayer.h"
#include "graphics/imgwic.h"
#include "foundation/dib.h"
#include <wincodec.h>
#include <cstring>

namespace {
IWICImagingFactory* g_factory = nullptr;
// Set by the first attempt whatever its outcome, so a failed start of WIC is not repeated on every
// picture.
bool g_tried = false;

// Releases its interface at scope end, which covers the many early returns of imgDecodeBytes. Fill
// it only once, since out() does not release what is held, and do not copy it, since each copy
// would release the same reference.
template <class T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr()
    {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// The top byte is widened to unsigned first, because shifting a byte of 0x80 or more by 24 would
// overflow a signed int. Reading byte by byte also works at unaligned offsets.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Formats the program lists but does not decode: recognised by their marks.
bool isListedUndecoded(const unsigned char* p, uint32_t n)
{
    if (n >= 4 && (memcmp(p, "%!PS", 4) == 0 || le32(p) == 0xC6D3D0C5u)) return true;  // EPS
    if (n >= 4 && le32(p) == 0x3ADE68B1u) return true;                                  // DCX
    if (n >= 8 && memcmp(p, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) return true;   // FPX
    if (n >= 2055 && memcmp(p + 2048, "PCD_IPI", 7) == 0) return true;                  // PCD
    // Input of 6 to 8 bytes is compared only over the bytes it has, so the comparison does not
    // read past the end.
    if (n >= 6 && (memcmp(p, "srcdocid:", n < 9 ? n : 9) == 0 || memcmp(p, "rtype:", 6) == 0))
        return true;                                                                    // CAL
    if (n >= 16 && p[0] == 0 && p[1] == 1 && p[2] == 0 && (p[3] == 8 || p[3] == 9) && p[4] == 0 &&
        p[5] >= 1 && p[5] <= 24)
        return true;                                                                    // GEM
    return false;
}

// The whole 128-byte header must be present before any of its bytes count.
bool isPcx(const unsigned char* p, uint32_t n) { return n >= 128 && p[0] == 10 && p[2] == 1 && p[1] <= 5; }

// The size a header announces, when we read that format's header.
bool headerSize(const unsigned char* p, uint32_t n, int64_t* w, int64_t* h)
{
    if (n >= 26 && p[0] == 'B' && p[1] == 'M') {
        // A header size of 12 marks the old core header with 16-bit sides; other sizes are read as
        // 32-bit signed sides.
        uint32_t hs = le32(p + 14);
        if (hs == 12) {
            *w = le16(p + 18);
            *h = le16(p + 20);
        } else {
            *w = static_cast<int32_t>(le32(p + 18));
            // A negative height means rows stored top-down. It is widened before the sign changes,
            // because the lowest 32-bit value has no positive counterpart.
            int32_t hh = static_cast<int32_t>(le32(p + 22));
            *h = hh < 0 ? -static_cast<int64_t>(hh) : hh;
        }
        return true;
    }
    if (n >= 24 && memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0 && memcmp(p + 12, "IHDR", 4) == 0) {
        *w = be32(p + 16);
        *h = be32(p + 20);
        return true;
    }
    if (n >= 10 && memcmp(p, "GIF8", 4) == 0) {
        *w = le16(p + 6);
        *h = le16(p + 8);
        return true;
    }
    return false;
}

bool sizeAllowed(int64_t w, int64_t h)
{
    // Both sides are bounded before they are multiplied, so huge announced sizes never reach the
    // product.
    return w > 0 && h > 0 && w <= kImgMaxSide && h <= kImgMaxSide && w * h <= kImgMaxPixels;
}

int mapHr(HRESULT hr)
{
    // Meant for failed results only: whatever is neither lack of memory nor an unknown format
    // counts as damage.
    if (hr == E_OUTOFMEMORY) return kImgNoMemory;
    if (hr == WINCODEC_ERR_COMPONENTNOTFOUND || hr == WINCODEC_ERR_UNKNOWNIMAGEFORMAT)
        return kImgUnknownContent;
    return kImgDamaged;
}

// Lays premultiplication-free BGRA rows over white into a 24-bit DIB.
void toDibRows(const unsigned char* bgra, int32_t w, int32_t h, unsigned char* bits)
{
    int32_t stride = dibRowStride(w, 24);
    for (int32_t y = 0; y < h; ++y) {
        const unsigned char* s = bgra + static_cast<size_t>(y) * w * 4;
        // DIB rows run bottom-up, so the first source row goes to the last place.
        unsigned char* d = bits + static_cast<size_t>(h - 1 - y) * stride;
        for (int32_t x = 0; x < w; ++x, s += 4, d += 3) {
            unsigned a = s[3];
            // Adding 127 rounds to the nearest value. A channel of 100 at alpha 128 gives (12800 +
            // 32385 + 127) / 255 = 177; alpha 255 keeps the channel and alpha 0 gives white.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>((s[c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
}
}  // namespace

IWICImagingFactory* imgWicFactory()
{
    if (g_factory || g_tried) return g_factory;
    g_tried = true;
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)init;   // S_FALSE or a mode change: COM is usable on this thread either way
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(&g_factory))))
        g_factory = nullptr;
    return g_factory;
}

// Fills in the header only; the pixels are left for the caller to write. None when the size is not
// allowed or memory runs out, otherwise the caller owns the block.
GmHandle imgNewDib24(int32_t w, int32_t h)
{
    if (!sizeAllowed(w, h)) return nullptr;
    int32_t image = dibImageSize(w, h, 24);
    if (image <= 0) return nullptr;
    GmHandle dib = gmReAlloc(nullptr, kDibHeaderSize + image);
    if (!dib) return nullptr;
    GmLock<BITMAPINFOHEADER> bh(dib);
    memset(bh.get(), 0, kDibHeaderSize);
    bh->biSize = kDibHeaderSize;
    bh->biWidth = w;
    // A positive height declares bottom-up rows, the order toDibRows writes.
    bh->biHeight = h;
    bh->biPlanes = 1;
    bh->biBitCount = 24;
    bh->biCompression = BI_RGB;
    bh->biSizeImage = static_cast<DWORD>(image);
    // 3780 pixels per metre is about 96 per inch.
    bh->biXPelsPerMeter = bh->biYPelsPerMeter = 3780;
    return dib;
}

int imgDecodeBytes(const void* bytes, uint32_t count, GmHandle* out)
{
    *out = nullptr;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (!p || count == 0) return kImgUnknownContent;
    // PCX goes to its own decoder, as WIC has no built-in one.
    if (isPcx(p, count)) return pcxDecode(p, count, out);
    if (isListedUndecoded(p, count)) return kImgNotSupported;
    int64_t hw = 0, hh = 0;
    // Refuses an oversized picture before WIC sees it. Formats whose header is not read here pass
    // on to the check after GetSize.
    if (headerSize(p, count, &hw, &hh) && !sizeAllowed(hw, hh)) return kImgBadSize;
    IWICImagingFactory* f = imgWicFactory();
    if (!f) return kImgNotSupported;
    ComPtr<IWICStream> stream;
    // The stream reads the caller's bytes in place, so they must stay valid until this function
    // returns.
    if (FAILED(f->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(p), count)))
        return kImgNoMemory;
    ComPtr<IWICBitmapDecoder> decoder;
    HRESULT hr = f->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out());
    if (FAILED(hr)) return mapHr(hr);
    ComPtr<IWICBitmapFrameDecode> frame;
    // Only the first frame is used. The container was already recognised by now, so an unknown
    // format at this point means damaged content.
    if (FAILED(hr = decoder->GetFrame(0, frame.out()))) return mapHr(hr) == kImgUnknownContent ? kImgDamaged : mapHr(hr);
    UINT w = 0, h = 0;
    if (FAILED(frame->GetSize(&w, &h))) return kImgDamaged;
    // Checked again with the decoder's own figures, which are the ones the buffers are sized from.
    if (!sizeAllowed(w, h)) return kImgBadSize;
    ComPtr<IWICFormatConverter> conv;
    if (FAILED(f->CreateFormatConverter(conv.out()))) return kImgNoMemory;
    // This format has straight alpha, which the blending in toDibRows expects.
    if (FAILED(hr = conv->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0, WICBitmapPaletteTypeCustom)))
        return kImgDamaged;
    GmHandle dib = imgNewDib24(static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (!dib) return kImgNoMemory;
    // One row band at a time keeps the temporary buffer small.
    const UINT band = 64;
    // The product is formed in 64 bits; a width of 1000 needs 256000 bytes.
    GmHandle tmp = gmReAlloc(nullptr, static_cast<int32_t>(static_cast<uint64_t>(w) * 4 * band));
    if (!tmp) {
        gmFree(dib);
        return kImgNoMemory;
    }
    int rc = kImgOk;
    {
        GmLock<unsigned char> d(dib), t(tmp);
        // A 24-bit DIB has no colour table, so the pixels follow the header directly.
        unsigned char* bits = d.get() + kDibHeaderSize;
        int32_t stride = dibRowStride(static_cast<int32_t>(w), 24);
        for (UINT y = 0; y < h && rc == kImgOk; y += band) {
            // The last band may be shorter: a height of 150 gives 64, 64 and 22 rows. The first
            // band then starts at DIB row 150 - 0 - 64 = 86 and fills up to row 149, the top of
            // the picture.
            UINT rows = h - y < band ? h - y : band;
            WICRect r = {0, static_cast<INT>(y), static_cast<INT>(w), static_cast<INT>(rows)};
            if (FAILED(conv->CopyPixels(&r, w * 4, w * 4 * rows, t.get()))) {
                rc = kImgDamaged;
                break;
            }
            // The band's rows land at their places counted from the bottom.
            toDibRows(t.get(), static_cast<int32_t>(w), static_cast<int32_t>(rows),
                      bits + static_cast<size_t>(h - y - rows) * stride);
        }
    }
    gmFree(tmp);
    // A partly filled DIB is dropped, and the caller's handle stays none as set at the start.
    if (rc != kImgOk) {
        gmFree(dib);
        return rc;
    }
    *out = dib;
    return kImgOk;
}

// Looks at the leading marks only, so a known kind does not promise that decoding succeeds. 0
// means none of these four; GIF is among them even though headerSize reads its size.
int32_t imgKindOfBytes(const void* bytes, uint32_t count)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (!p) return 0;
    if (count >= 2 && p[0] == 'B' && p[1] == 'M') return kImgKindBmp;
    if (isPcx(p, count)) return kImgKindPcx;
    if (count >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return kImgKindJpg;
    if (count >= 8 && memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return kImgKindPng;
    return 0;
}
