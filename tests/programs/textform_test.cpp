// The sample form of texts in the design program as a new user meets it:
// opened from the command line, saved under another name with Save As, that
// file opened again; every text and label record reads back byte for byte
// as the sample holds it. Each text, selected by a click and opened for
// editing (700), turns the Edit menu into the text editor's; ended by the
// selection tool, or left for another document, it is written back
// unchanged.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "graphics/grkinds.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
// The text (40) and label (138) records of a form's first page, by name.
std::map<std::string, std::string> textRecords(const std::string& path)
{
    static const bool kinds = (grRegisterKinds(), txRegisterKinds(), true);
    (void)kinds;
    std::map<std::string, std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = GmLock<ObjRec>(h)->next) {
        GmLock<ObjRec> r(h);
        if (r->type != 40 && r->type != 138) continue;
        char name[32];
        obGetName(h, name);
        // The page-list links are the reader's, not the record's.
        std::string bytes(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        bytes.replace(62, 8, 8, '\0');
        out[name] = bytes;
    }
    frmFree(form);
    return out;
}

// The rectangles of the text records (40) of a form's first page.
std::vector<PageRect> textRects(const std::string& path)
{
    std::vector<PageRect> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = GmLock<ObjRec>(h)->next) {
        if (GmLock<ObjRec>(h)->type != 40) continue;
        PageRect r = {};
        obGetRect(h, &r);
        out.push_back(r);
    }
    frmFree(form);
    return out;
}

bool captionIs(const DesignUser& u, const std::string& want)
{
    return poll([&] {
        auto docs = u.docs();
        return docs.size() == 1 && windowTextOf(docs[0]) == want;
    });
}
}  // namespace

TEST(ProgramTextForm, TextsSavedAndOpenedAgainKeepEveryRecord)
{
    DesignUser u("textform");
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    const std::string path = u.folder.file("text.qz");
    const std::map<std::string, std::string> original = textRecords(path);
    ASSERT_EQ(7u, original.size());
    ASSERT_TRUE(u.start("\"" + path + "\""));
    ASSERT_TRUE(captionIs(u, path + " - Page 1 of 1 Text")) << u.openDialogs();

    u.post(103);
    const std::string saved = u.folder.file("test.qz");
    ASSERT_TRUE(u.answerFileDialog("Save As", saved)) << u.failure;
    EXPECT_TRUE(captionIs(u, saved + " - Page 1 of 1 Text")) << u.openDialogs();
    EXPECT_EQ(0u, u.close());
    EXPECT_EQ(original, textRecords(saved));

    // Opened again, the saved form shows its page of texts.
    ASSERT_TRUE(u.start("\"" + saved + "\""));
    EXPECT_TRUE(captionIs(u, saved + " - Page 1 of 1 Text")) << u.openDialogs();
    EXPECT_EQ(0u, u.close());
    EXPECT_EQ(original, textRecords(saved));
}

TEST(ProgramTextForm, EachTextOpenedForEditingIsWrittenBackUnchanged)
{
    DesignUser u("textedit");
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    const std::string path = u.folder.file("text.qz");
    const std::map<std::string, std::string> original = textRecords(path);
    const std::vector<PageRect> texts = textRects(path);
    ASSERT_EQ(6u, texts.size());
    ASSERT_TRUE(u.start("\"" + path + "\""));
    ASSERT_TRUE(captionIs(u, path + " - Page 1 of 1 Text")) << u.openDialogs();
    HWND view = DesignUser::view(u.activeDoc());
    ASSERT_TRUE(view);

    // At 100 %, scrolled to the page's upper left corner: the page's white
    // area starts at page point (0, 0).
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {}, last = {};
    int n = 0, still = 0;
    ASSERT_TRUE(poll([&] {
        if (n++ % 40 == 0) {
            SendMessageA(view, WM_COMMAND, 185, 0);
            SendMessageA(view, WM_VSCROLL, SB_TOP, 0);
            SendMessageA(view, WM_HSCROLL, SB_TOP, 0);
        }
        page = progtest::boxOf(progtest::grabClient(view), 0xFFFFFF);
        still = page.right - page.left > 300 && EqualRect(&page, &last) ? still + 1 : 0;
        last = page;
        return still >= 10;
    }));
    const progtest::PageMapping m = progtest::PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});

    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(u.frame));
    // The text editor's Edit menu offers Insert (206) for an image; the page
    // view's Edit menu has it grey.
    auto editing = [&] { return !progtest::itemOf(probe, 206).grey; };
    for (size_t i = 0; i < texts.size(); ++i) {
        const PageRect& r = texts[i];
        const POINT at = m.client((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PostMessageA(view, WM_MOUSEMOVE, 0, progtest::packedPoint(at));
        progtest::postClick(view, at);
        progtest::postCommand(view, 700);
        EXPECT_TRUE(poll(editing)) << "text " << i << " not opened";
        EXPECT_EQ(progtest::itemOf(probe, 206).text, "&Insert Image...") << "text " << i;
        if (i + 1 < texts.size()) {
            // The selection tool ends the edit (the editor then sends 701).
            progtest::postCommand(view, 400);
            EXPECT_TRUE(poll([&] { return !editing(); })) << "text " << i << " not closed";
        }
    }
    // The last text is still open when another document comes to the front:
    // the edit ends there and its text goes back to the object.
    HWND textDoc = u.activeDoc();
    u.post(100);
    ASSERT_TRUE(progtest::answerPageSheet(u.pid(), "Create the First Page of the New File")) << u.openDialogs();
    ASSERT_TRUE(poll([&] { return u.docs().size() == 2 && u.activeDoc() != textDoc; })) << u.openDialogs();
    SendMessageA(u.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(textDoc), 0);
    ASSERT_TRUE(poll([&] { return u.activeDoc() == textDoc; }));
    EXPECT_TRUE(poll([&] { return !editing(); })) << "the edit stayed open";

    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(textDoc).find('*') == std::string::npos; }));
    EXPECT_EQ(0u, u.close()) << u.openDialogs();
    EXPECT_EQ(original, textRecords(path));
}
