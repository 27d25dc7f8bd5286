// Forms opened for display by their data options: the page view keeps the
// database link text, the rulers give their room to a window fitted or sized
// to the page, and a sized window takes the size of the page's margin
// rectangle, placed in the frame by the form's alignment.
#include "tests/workspace/wstest_util.h"
#include "formlogic/fdo.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "model/pgs.h"
#include "foundation/wnd.h"
#include "tests/support/msgrecorder.h"

namespace {
struct DisplayDocs : MdiHostTest {
    int first = kDocFirstNone;

    // A saved one-page form whose page has a margin rectangle of 3 x 2
    // inches, with data options of that option word and alignment (none for
    // a null word) and that link text (none for null).
    std::string savedForm(const char* name, const uint32_t* options, int16_t align, const char* link)
    {
        std::string path = dir + name;
        DeleteFileA(path.c_str());
        GmHandle form = formWith(1);
        GmHandle dirBlock = nullptr;
        {
            GmLock<FormRec> f(form);
            dirBlock = f->pageDir;
        }
        GmHandle page = wsGetPageOf(form, dirBlock, 0);
        PageRect all;
        pgGetPageRect(page, &all);
        const PageRect inner = {all.left + 1440, all.top + 1440, all.left + 1440 + 4320, all.top + 1440 + 2880};
        GmHandle moved = pgSetInnerRect(page, &inner);
        EXPECT_EQ(moved, page);
        if (options) {
            FormDataOptions head;
            fdoNew(&head);
            head.options = *options;
            head.viewAlign = align;
            GmHandle rec = gmFromBytes(&head, sizeof head);
            fdoSet(form, rec);
            gmFree(rec);
        }
        if (link) fdoSetDsLink(form, link);
        EXPECT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        frmFree(form);
        return path;
    }
    // Opens with an untouched document already active, so the opened one is
    // neither maximised nor put in the untouched one's place.
    HWND openForDisplay(const std::string& path, bool display)
    {
        if (!keeper) keeper = docOpen(frame, "vxqz_ws", "", nullptr, 0, &first, false, 0);
        if (!keeper) return nullptr;
        first = kDocFirstDone;
        return docOpen(frame, "vxqz_ws", path.c_str(), nullptr, 0, &first, display, 0);
    }
    HWND keeper = nullptr;
};

std::string textOf(GmHandle t)
{
    if (!t) return "<none>";
    GmLock<char> p(t);
    return p.get();
}

RECT rectIn(HWND parent, HWND w)
{
    RECT r;
    wndGetRectInParent(parent, w, &r);
    return r;
}
}  // namespace

TEST_F(DisplayDocs, PageViewKeepsTheLinkTextOfTheForm)
{
    const uint32_t plain = 0x80000000u;
    std::string path = savedForm("wsdisp_link.qz", &plain, 0, "DSN=Orders");
    HWND doc = openForDisplay(path, true);
    ASSERT_NE(doc, nullptr);
    HWND view = docGetView(doc);
    EXPECT_EQ("DSN=Orders", textOf(wsGetDbLinkText(view)));
    // Another form replaces it; none clears it.
    GmHandle form = wsGetForm(view);
    wsSetForm(view, nullptr);
    EXPECT_EQ("<none>", textOf(wsGetDbLinkText(view)));
    wsSetForm(view, form);
    EXPECT_EQ("DSN=Orders", textOf(wsGetDbLinkText(view)));
    DeleteFileA(path.c_str());
}

TEST_F(DisplayDocs, RulersGiveWayToAFittedOrSizedWindow)
{
    const uint32_t plain = 0x80000000u, fitted = 0x10, sized = 0x20;
    const struct {
        const char* what;
        const uint32_t* options;
        bool display;
        bool rulers;
        LONG viewLeft;
    } cases[] = {
        {"no data options", nullptr, true, true, 16},
        {"no display flag", &plain, true, true, 16},
        {"fitted, shown for display", &fitted, true, false, 0},
        {"sized, shown for display", &sized, true, false, 0},
        {"sized, opened for design", &sized, false, true, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = savedForm("wsdisp_rulers.qz", c.options, 0, nullptr);
        HWND doc = openForDisplay(path, c.display);
        ASSERT_NE(doc, nullptr);
        HWND view = docGetView(doc);
        EXPECT_EQ(c.rulers, wsGetRulersShown(view));
        RECT r = rectIn(doc, view);
        EXPECT_EQ(c.viewLeft, r.left);
        EXPECT_EQ(c.viewLeft, r.top);
        {
            GmLock<FormRec> f(wsGetForm(view));
            EXPECT_EQ(c.rulers, (f->viewOptions & 0x4) != 0);
        }
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(doc), 0);
        DeleteFileA(path.c_str());
    }
}

TEST_F(DisplayDocs, SizedWindowTakesThePageAndTheFormsAlignment)
{
    // The margin rectangle is 3 x 2 inches: 288 x 192 pixels at 96 per inch.
    const uint32_t sized = 0x04, plain = 0x80000000u;
    const struct {
        const char* what;
        const uint32_t* options;
        int16_t align;
        bool sizedToPage;
        LONG right, bottom;   // of the window in the MDI client; -1 not checked
    } cases[] = {
        {"right and bottom", &sized, 0x12, true, 620, 440},
        {"left and top", &sized, 0x04, true, -1, -1},
        {"no display flag", &plain, 0x12, false, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = savedForm("wsdisp_size.qz", c.options, c.align, nullptr);
        HWND doc = openForDisplay(path, true);
        ASSERT_NE(doc, nullptr);
        RECT inside;
        GetClientRect(doc, &inside);
        RECT placed = rectIn(client, doc);
        if (c.sizedToPage) {
            EXPECT_EQ(288, inside.right);
            EXPECT_EQ(192, inside.bottom);
        } else {
            // The cascade position of a second document.
            EXPECT_EQ(16, placed.left);
            EXPECT_EQ(16, placed.top);
        }
        if (c.right >= 0) {
            EXPECT_EQ(c.right, placed.right);
            EXPECT_EQ(c.bottom, placed.bottom);
        } else if (c.sizedToPage) {
            EXPECT_EQ(0, placed.left);
            EXPECT_EQ(0, placed.top);
        }
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(doc), 0);
        DeleteFileA(path.c_str());
    }
}
