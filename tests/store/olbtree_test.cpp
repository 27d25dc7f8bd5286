// The library tree's client: opening an object library for the grid,
// drawing its objects into cells, handing over the chosen one.
#include "store/olbtree.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "tests/store/olbtest_util.h"

namespace {
// Calls olbTreeClient the way a grid would: open a library, draw cells, fetch a chosen object,
// close. One NavGridCall carries everything between the calls, with the path, rectangle and cell
// number going in and the object count and chosen object coming out. The libraries are made of
// packed red squares, so a single pixel read from a memory bitmap tells whether a cell was drawn.
// Open must come before drawing or fetching, and the caller frees both the path and each object it
// is handed.
GmHandle square(int32_t fill)
{
    GmHandle obj = gmNewCounted(kObHeaderSize + 8);
    GmLock<ObjRec> r(obj);
    r->type = kObtRectangle;
    r->layer = 1;
    r->cx = 2000;
    r->cy = 2000;
    r->width = 1440;
    r->height = 1440;
    r->lineWidth = 15;
    r->fillKind = kFillSolid;
    r->fillColor = fill;
    r->backColor = 0x00FFFFFF;
    r->xScale = kObScaleOne;
    r->yScale = kObScaleOne;
    int32_t size[2] = {1440, 1440};
    // The width and height pair lies directly behind the common header, in the 8 extra bytes
    // allocated above.
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, size, sizeof size);
    return obj;
}

// Stores n squares named S0, S1 and so on. The library takes the packed form, so each round frees
// two things: the packed block and the object tree it was made from.
std::string libraryOfSquares(OlbDir& dir, int n)
{
    const std::string path = dir.file("squares.olb");
    GmHandle lib = newLib(path);
    olbCreateFile(nullptr, lib, path.c_str());
    for (int i = 0; i < n; ++i) {
        GmHandle obj = square(0x000000FF);
        GmHandle packed = obPackTree(obj);
        olbAppendObj(nullptr, lib, packed, ("S" + std::to_string(i)).c_str());
        gmFree(packed);
        obFreeTree(obj);
    }
    olbFreeLib(lib);
    return path;
}

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp;
    HGDIOBJ old;
    Canvas()
    {
        HDC screen = GetDC(nullptr);
        // The bitmap is made from the screen's DC because a new memory DC holds a monochrome
        // bitmap, and one compatible with that would lose the colours the tests read.
        bmp = CreateCompatibleBitmap(screen, 100, 100);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bmp);
        RECT all = {0, 0, 100, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas()
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
};
}  // namespace

TEST(OlbTreeClient, OpensDrawsAndHandsOverObjects)
{
    LeakCheck leaks;
    OlbDir dir;
    const std::string path = libraryOfSquares(dir, 9);
    NavGridCall call = {};
    call.libPath = gmFromStr(path.c_str());
    call.columns = 4;
    EXPECT_EQ(0, olbTreeClient(nullptr, kNavClientOpen, 0, &call));
    EXPECT_EQ(9, call.objects);
    {
        Canvas c;
        call.dc = c.dc;
        call.rect = RECT{0, 0, 50, 50};
        // Cells count from 0, so 8 is the last of the nine objects and 9, used further down, is
        // the first empty cell.
        call.cell = 8;
        call.selected = 1;
        olbTreeClient(nullptr, kNavClientDraw, 0, &call);
        // GetPixel returns blue, green, red from the high byte down, so 0x0000FF is the red fill
        // at the cell's centre. The next check reads the left edge, where the selected cell shows
        // a mark of half blue and half green.
        EXPECT_EQ(0x0000FFu, GetPixel(c.dc, 25, 25) & 0xFFFFFF);
        EXPECT_EQ(0x808000u, GetPixel(c.dc, 0, 10) & 0xFFFFFF);
        call.rect = RECT{50, 50, 100, 100};
        call.cell = 9;
        call.selected = 0;
        olbTreeClient(nullptr, kNavClientDraw, 0, &call);
        EXPECT_EQ(0xFFFFFFu, GetPixel(c.dc, 75, 75) & 0xFFFFFF);
        // The call structure outlives the canvas, so the DC is taken out before it is deleted.
        call.dc = nullptr;
    }
    call.cell = 2;
    olbTreeClient(nullptr, kNavClientGet, 0, &call);
    ASSERT_NE(nullptr, call.chosen);
    EXPECT_EQ(kObtRectangle, obGetType(call.chosen));
    obFreeTree(call.chosen);
    // Cleared so that the handle just freed cannot be mistaken for the answer to the next request.
    call.chosen = nullptr;
    call.cell = 9;
    olbTreeClient(nullptr, kNavClientGet, 0, &call);
    EXPECT_EQ(nullptr, call.chosen);
    olbTreeClient(nullptr, kNavClientClose, 0, &call);
    gmFree(call.libPath);
}

TEST(OlbTreeClient, AFileThatIsNoLibraryOpensNothing)
{
    LeakCheck leaks;
    OlbDir dir;
    putFile(dir.file("text.olb"), Bytes{'h', 'e', 'l', 'l', 'o'});
    NavGridCall call = {};
    call.libPath = gmFromStr(dir.file("text.olb").c_str());
    // A count other than 0 goes in, so the 0 below must have been written by the failed open.
    call.objects = 5;
    olbTreeClient(nullptr, kNavClientOpen, 0, &call);
    EXPECT_EQ(0, call.objects);
    call.cell = 0;
    olbTreeClient(nullptr, kNavClientGet, 0, &call);
    EXPECT_EQ(nullptr, call.chosen);
    gmFree(call.libPath);
    call.libPath = gmFromStr(dir.file("missing.olb").c_str());
    olbTreeClient(nullptr, kNavClientOpen, 0, &call);
    EXPECT_EQ(0, call.objects);
    // Closing is allowed after an open that failed.
    olbTreeClient(nullptr, kNavClientClose, 0, &call);
    gmFree(call.libPath);
}
