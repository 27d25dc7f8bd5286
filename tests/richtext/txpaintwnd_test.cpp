// A text object painted in a real window through the draw row, compared with
// the same painting on a memory DC, and the hyperlink under a point of it.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include "richtext/txtext.h"
#include "foundation/bmp.h"
#include "foundation/map.h"
#include "richtext/tximage.h"
#include "model/obdraw.h"
#include "tests/foundation/pixels.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"

namespace {

// Shared by the window procedure and the first test. It must be filled before a View is made,
// since the constructor already paints, and its handles must stay valid until that window is gone.
// While it is empty, a View shows only its background.
std::vector<GmHandle> g_shown;

// Paints with the same two steps that the test uses for its memory DC and its metafile,
// dcPreparePage and then obDraw for each handle in order, so a difference in the pixels points to
// the kind of DC.
LRESULT CALLBACK viewProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        dcPreparePage(dc);
        for (GmHandle h : g_shown) obDraw(dc, h);
        EndPaint(w, &ps);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// A frameless popup, so the client area is the full w by h and can be compared with a canvas of
// that size. It is topmost so that ordinary windows do not cover the pixels that are grabbed from
// it.
class View {
public:
    View(int w, int h)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = viewProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "TxPaintView";
        // Each View registers the class again. From the second one on the call fails because the
        // class exists, and the window is then created from the first registration.
        RegisterClassA(&wc);
        wnd_ = CreateWindowExA(WS_EX_TOPMOST, "TxPaintView", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                               wc.hInstance, nullptr);
        UpdateWindow(wnd_);
        pumpMessages();
    }
    ~View() { DestroyWindow(wnd_); }
    HWND get() const { return wnd_; }
private:
    HWND wnd_;
};

TxFormat alignedFormat(uint16_t align)
{
    TxFormat f;
    LOGFONTA lf = plainState().font;
    txInitFormat(&f, &lf, 0, align, 2, 4, 1);
    return f;
}

// The inner link opens while the outer one is still open. The first off code ends the inner link
// and the second ends the outer, so "go " and " end" lie outside both.
std::string linkText()
{
    return Rt().t("go ").str(kTxLinkStart, "outer").t("aaaaaaaa ").str(kTxLinkStart, "inner").t("bbbbbbbb")
        .code(kTxLinkOff).code(kTxLinkOff).t(" end\rsecond line").s();
}

// Writes a 24-bit picture to the temp directory and returns its path; the caller deletes the file.
// The block is a 40-byte header followed directly by the pixels.
std::string writeBmp(const char* name, int w, int h)
{
    // Bitmap rows are padded to 4 bytes: 40 pixels are 960 bits, so 120 bytes, and 30 rows with
    // the header make 3640.
    int32_t row = ((w * 24 + 31) / 32) * 4;
    GmHandle dib = gmReAlloc(nullptr, 40 + row * h);
    {
        GmLock<unsigned char> p(dib);
        memset(p.get(), 0, 40 + row * h);
        BITMAPINFOHEADER bi = {};
        bi.biSize = 40;
        bi.biWidth = w;
        bi.biHeight = h;
        bi.biPlanes = 1;
        bi.biBitCount = 24;
        memcpy(p.get(), &bi, 40);
        // Sets one of the three colour bytes of each pixel, chosen by (x + y) % 3, which gives
        // diagonal stripes of blue, green and red.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.get()[40 + y * row + 3 * x + ((x + y) % 3)] = 0xFF;
    }
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + name;
    bmpWriteFile(path.c_str(), dib);
    gmFree(dib);
    return path;
}

// A page of text objects: every alignment, columns with rules, ruled plain
// text, bullets, a link and a picture.
std::vector<GmHandle> page(const std::string& picture)
{
    struct Obj { PageRect r; uint16_t align; int32_t flags; uint8_t bg; int16_t frame; int16_t columns; std::string text; };
    char sym[8];
    txPutSymbolCode(sym, 4);
    std::string bullet(sym, 7);
    // The buffer is used again for the second symbol, so the first one was copied out before. Both
    // copies take 7 bytes by count.
    txPutSymbolCode(sym, 47);
    std::string triangle(sym, 7);
    // The string must have its full size, path plus 34 bytes, before the code is written into it.
    std::string image(picture.size() + 34, '\0');
    txPutImageCode(&image[0], picture.c_str(), 40, 40, 600, 450);
    std::vector<Obj> objs = {
        {{150, 150, 2900, 1300}, 0x0, 0, 2, 1, 0, bullet + "left " + linkText()},
        {{3000, 150, 5800, 1300}, 0x1, 0, 1, 1, 0, "centred\rtwo lines"},
        {{150, 1400, 2900, 2500}, 0x2, kTxfPlainOnly | kTxfRuled, 1, 0, 0, "right\rruled"},
        {{3000, 1400, 5800, 2500}, 0x100, 0, 2, 1, 0, "justified words go on and on over the frame\rlast"},
        {{150, 2600, 2900, 4300}, 0x10, 0, 1, 1, 0, triangle + "bottom " + image + " pic"},
        {{3000, 2600, 5800, 4300}, 0x8, 0, 1, 1, 3, Rt().t("one").code(kTxColBreak, Rt::le(0, 4)).t("\rtwo").code(kTxColBreak, Rt::le(0, 4)).t("\rthree").s()},
    };
    // The handles pass to the caller, who frees each of them.
    std::vector<GmHandle> out;
    int32_t colours[3] = {0x000000, 0x800000, 0xE0FFFF};
    for (const Obj& o : objs) {
        TxFormat f;
        LOGFONTA lf = plainState().font;
        txInitFormat(&f, &lf, o.flags, o.align, o.bg, 4, o.frame);
        f.columnCount = o.columns;
        out.push_back(txCreateObj(&o.r, colours, &f, o.text.c_str()));
    }
    return out;
}

TEST(TxPaintWindow, APageOfTextPaintsAlikeInAWindowAMemoryDCAndAMetafile)
{
    MsgRecorder rec;
    std::string picture = writeBmp("txpage.bmp", 40, 30);
    g_shown = page(picture);
    {
        // The view lives only in this block, so the window is destroyed before the objects it
        // paints are freed.
        View view(400, 300);
        InvalidateRect(view.get(), nullptr, TRUE);
        UpdateWindow(view.get());
        pumpMessages();
        DibCanvas shown(400, 300), memory(400, 300), played(400, 300);
        grabWindow(view.get(), shown);
        dcPreparePage(memory.dc());
        for (GmHandle h : g_shown) obDraw(memory.dc(), h);
        // Back to one unit per pixel before the canvas is examined.
        SetMapMode(memory.dc(), MM_TEXT);
        RECT ink;
        // Without this, two blank canvases would pass the comparison below.
        ASSERT_TRUE(memory.inkBox(&ink));
        EXPECT_TRUE(shown.samePixels(memory));

        // Recorded into a metafile that maps one to one onto the canvas.
        HDC ref = played.dc();
        // The frame of a metafile is given in hundredths of a millimetre. On a display 508 mm and
        // 1920 pixels wide, 400 pixels become 400 * 50800 / 1920 = 10583.
        RECT frame = {0, 0, MulDiv(400, GetDeviceCaps(ref, HORZSIZE) * 100, GetDeviceCaps(ref, HORZRES)),
                      MulDiv(300, GetDeviceCaps(ref, VERTSIZE) * 100, GetDeviceCaps(ref, VERTRES))};
        HDC emf = CreateEnhMetaFileA(ref, nullptr, &frame, nullptr);
        dcPreparePage(emf);
        for (GmHandle h : g_shown) obDraw(emf, h);
        HENHMETAFILE mf = CloseEnhMetaFile(emf);
        RECT all = {0, 0, 400, 300};
        PlayEnhMetaFile(played.dc(), mf, &all);
        DeleteEnhMetaFile(mf);
        // Counts the pixels that differ. The limit is 120000 / 25 = 4800, or 4 percent of the
        // canvas.
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) differ += played.at(x, y) != memory.at(x, y);
        // Glyphs played back from a metafile are rasterised again, so single
        // pixels may differ; shapes, frames and placement may not.
        EXPECT_LT(differ, 400 * 300 / 25) << differ;
        // A small shift of thin shapes could stay under that limit, so the box around the ink is
        // compared too, with 4 pixels of play at the right edge and 1 at the others.
        RECT playedInk;
        ASSERT_TRUE(played.inkBox(&playedInk));
        EXPECT_NEAR(ink.left, playedInk.left, 1);
        EXPECT_NEAR(ink.top, playedInk.top, 1);
        EXPECT_NEAR(ink.right, playedInk.right, 4);
        EXPECT_NEAR(ink.bottom, playedInk.bottom, 1);
        EXPECT_EQ(0xFFFFFFu, memory.at(399, 299));
    }
    EXPECT_EQ(0u, rec.count());
    for (GmHandle h : g_shown) gmFree(h);
    g_shown.clear();
    // The picture code was built from this path, so the file is kept until all painting is done.
    DeleteFileA(picture.c_str());
}

TEST(TxPaintWindow, HyperlinkUnderAPoint)
{
    View view(400, 200);
    PageRect r = {300, 300, 6000, 2500};
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    TxFormat f = alignedFormat(0);
    GmHandle h = txCreateObj(&r, colours, &f, linkText().c_str());
    // Where the runs fall, measured on the window's own page DC.
    HDC dc = dcGetPage(view.get());
    TxFmtState st = plainState();
    HFONT font = txCreateStateFont(&st);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE go, outer, inner;
    // Each width is measured from the start of the line, so the outer run covers go.cx to outer.cx
    // and the inner run outer.cx to inner.cx. The counts 3, 12 and 20 are the lengths of the three
    // prefixes.
    GetTextExtentPoint32A(dc, "go ", 3, &go);
    GetTextExtentPoint32A(dc, "go aaaaaaaa ", 12, &outer);
    GetTextExtentPoint32A(dc, "go aaaaaaaa bbbbbbbb", 20, &inner);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    // The old font goes back first, as a font must not be deleted while it is selected into a DC.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(view.get(), dc);

    // Gives the link text, or "-" for a null handle. The temporary lock lasts until the end of the
    // full expression, so the text is copied before the lock is released, and the returned block
    // is freed here.
    auto hit = [&](int32_t x, int32_t y) {
        GmHandle g = txHitLink(view.get(), h, PagePoint{x, y});
        std::string out = g ? std::string(static_cast<const char*>(GmLock<char>(g).get())) : "-";
        gmFree(g);
        return out;
    };
    // Half a text height below the object's top at 300, which is inside the first line.
    int32_t y = 300 + tm.tmHeight / 2;
    EXPECT_EQ("-", hit(300 + go.cx / 2, y));
    EXPECT_EQ("outer", hit(300 + (go.cx + outer.cx) / 2, y));
    // The outer link is still open here, yet the innermost one is reported.
    EXPECT_EQ("inner", hit(300 + (outer.cx + inner.cx) / 2, y));
    // 2400 is still inside the rectangle, which ends at 2500, so being in the object is not enough
    // for a hit.
    EXPECT_EQ("-", hit(300 + 100, 2400));          // below the last line
    EXPECT_EQ("-", hit(7000, y));                  // outside the object
    gmFree(h);
}

} // namespace
