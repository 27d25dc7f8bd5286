// The edit table drawn while its cells change: texts put in after the table
// was opened (a new text goes to the pool's end; a longer one pushes the
// texts after it there) show at once, before anything is written back.
#include "tests/tables/tbcelltest.h"
#include "tables/tbjoin.h"
#include "tests/foundation/dibcanvas.h"

namespace {
struct TbEditDraw : TbCellTest {
    // Dark pixels inside the cell, two pixels in from its sides; at 100 %
    // the table's corner (150, 150) is pixel (10, 10), a cell 60 x 30.
    static int darkIn(const DibCanvas& shot, int c, int r)
    {
        const int x0 = 10 + 60 * c + 2, y0 = 10 + 30 * r + 2;
        int n = 0;
        for (int y = y0; y < y0 + 26; ++y)
            for (int x = x0; x < x0 + 56; ++x) {
                const uint32_t v = shot.at(x, y);
                n += ((v >> 16) & 255) < 128 && ((v >> 8) & 255) < 128 && (v & 255) < 128;
            }
        return n;
    }
    void draw(DibCanvas& shot) const
    {
        dcSetZoomOnDC(shot.dc(), 100);
        GmLock<ObjRec> r(table);
        tbDrawEditTable(shot.dc(), r.get());
    }
};

TEST_F(TbEditDraw, TextsPutInSinceTheTableOpenedAreDrawn)
{
    struct Case {
        const char* what;
        int c, r;            // the cell written
        const char* text;
        int probeC, probeR;  // a cell whose text then lies past the opened pool
    };
    const Case cases[] = {
        {"a new text in an empty cell", 1, 1, "WWW", 1, 1},
        {"a longer text before another", 0, 0, "WWWWWW", 1, 0},
    };
    for (const Case& k : cases) {
        TbSpec s;
        s.texts = {"W", "WW"};   // A1, B1
        open(s);
        tbPutText(static_cast<int16_t>(k.c), static_cast<int16_t>(k.r), k.text);
        const TbCell x = cell(k.c, k.r);
        ASSERT_TRUE(tbReflow(view, &x, &x)) << k.what;
        DibCanvas shot(220, 160);
        ASSERT_TRUE(shot.ok());
        draw(shot);
        EXPECT_GT(darkIn(shot, k.probeC, k.probeR), 5) << k.what;
        EXPECT_GT(darkIn(shot, k.c, k.r), 5) << k.what;
        // An empty cell stays empty.
        EXPECT_EQ(darkIn(shot, 2, 3), 0) << k.what;
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
}
}  // namespace
