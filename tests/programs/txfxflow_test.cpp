// A text too long for its page, flowed on by an author in the design
// program: the text is clicked and Flow to Next Page (the Text Tool grid's
// command) runs on it. Saved, the
// form has a second page holding the overflow; opened again and saved
// again, every record of both pages reads back the same.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/progwindows.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;

// Sixty lines from an inch below the inner top: far more than the page
// holds.
PageRect g_text = {};
int g_pages = 0;
// The text goes on the sample's last page, cleared.
bool fxFlowWriteFixture(const std::string& path)
{
    GmHandle first = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &first);
    g_pages = form ? frmGetPageCount(form) : 0;
    frmFree(form);
    GmHandle page = nullptr;
    form = g_pages > 0 ? qzfOpenForm(nullptr, path.c_str(), g_pages - 1, &page) : nullptr;
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    PageRect inner;
    pgGetInnerRect(page, &inner);
    TxFormat f;
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Courier New");
    txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
    std::string lines;
    for (int i = 1; i <= 60; ++i) lines += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i);
    const PageRect rc = {inner.left + 360, inner.top + 360, inner.left + 4320, inner.top + 720};
    GmHandle text = txNewFromPlain(nullptr, &rc, &f, lines.c_str());
    obGetRect(text, &g_text);
    pgAppendObj(page, text);
    const bool saved = g_text.bottom > inner.bottom && qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// Every record of each page, byte for byte but for the links (offsets 62
// to 81), which are the reading process's handles.
std::vector<std::vector<std::string>> savedPages(const std::string& path)
{
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < 16; ++i) {
        GmHandle page = nullptr;
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), i, &page);
        if (!form) break;
        const int count = frmGetPageCount(form);
        std::vector<std::string> records;
        for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
            GmLock<ObjRec> r(h);
            std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
            b.replace(62, 20, 20, '\0');
            records.push_back(b);
        }
        frmFree(form);
        out.push_back(records);
        if (i + 1 >= count) break;
    }
    return out;
}

struct FlowNextUser : PageUser {
    FlowNextUser() : PageUser("txfxflow") {}
};
}  // namespace

TEST(ProgramTextFlowNext, ATextFlowsOntoANewPageAndReadsBackTheSame)
{
    KeptPointer pointer;
    obkRegisterAll();
    FlowNextUser u;
    ASSERT_TRUE(u.folder.copyIn(progtest::sampleFile("text.qz"), "flownext.qz"));
    const std::string fixture = u.folder.file("flownext.qz");
    ASSERT_TRUE(fxFlowWriteFixture(fixture));
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // To the last page, which holds the text.
    if (g_pages > 1) {
        const progtest::Shot first = grabClient(u.pageView());
        PostMessageA(u.activeDoc(), WM_COMMAND, 685, 0);
        ASSERT_TRUE(poll([&] { return grabClient(u.pageView()).px != first.px; })) << "no turn to the last page";
    }
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});

    // The text's first lines clicked: it shows its selection.
    const progtest::Shot before = grabClient(u.pageView());
    u.clickAt(m.client(g_text.left + 300, g_text.top + 120));
    ASSERT_TRUE(poll([&] { return grabClient(u.pageView()).px != before.px; })) << "the text took no click";

    // Flow to Next Page, as the Text Tool grid's button sends it.
    const progtest::Shot selected = grabClient(u.pageView());
    progtest::postCommand(u.pageView(), 2206);
    // The view turns to the new page, which shows only the overflow.
    ASSERT_TRUE(poll([&] { return grabClient(u.pageView()).px != selected.px; })) << u.openDialogs();

    const std::string flowed = u.folder.file("flowed.qz"), again = u.folder.file("again.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", flowed)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(flowed, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    // A page more: the last two hold the kept part and the overflow.
    const auto saved = savedPages(flowed);
    ASSERT_EQ(static_cast<size_t>(g_pages + 1), saved.size());
    for (size_t i = saved.size() - 2; i < saved.size(); ++i) {
        ASSERT_EQ(1u, saved[i].size()) << i;
        EXPECT_EQ(kObtText, reinterpret_cast<const ObjRec*>(saved[i][0].data())->type) << i;
    }

    ASSERT_TRUE(u.start("\"" + flowed + "\"")) << u.openDialogs();
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", again)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(again, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    EXPECT_EQ(saved, savedPages(again));
}
