// A new text drawn with the Text tool on the forms shipped as samples: it
// takes its colours and font from the page it is drawn on, so every page of
// the samples must give black letters on white in the page's 12-point face.
// Drawing it leaves the undo step of a drawn object, which the text edit
// that opens on it discards: once the edit ends nothing is left to undo.
#include "tests/designer/dview_util.h"
#include "editing/eddraw.h"
#include "foundation/mwrec.h"
#include "workspace/docframe.h"
#include "editing/edcmds.h"
#include "editing/udstep.h"
#include "editor/txeditstate.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "workspace/doc.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
std::string shippedSample(const char* name)
{
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/" + name;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// What a new text carries: its three colours and its format's font.
struct NewText {
    int32_t frame = -1, text = -1, back = -1;
    int32_t height = 0;
    std::string face;
};

NewText newTextOn(HWND view)
{
    NewText out;
    const PageRect r = {720, 6840, 5040, 7560};
    GmHandle obj = edMakeTextObj(view, kObtText, &r);
    GmLock<ObjRec> rec(obj);
    if (!rec) return out;
    out.frame = rec->lineColor;
    out.text = rec->fillColor;
    out.back = rec->backColor;
    const TxFormat* f = reinterpret_cast<const TxFormat*>(reinterpret_cast<const unsigned char*>(rec.get()) +
                                                          kObHeaderSize + rec->nameLen + 8);
    out.height = f->font.lfHeight;
    out.face = f->font.lfFaceName;
    return out;
}

int objectCount(HWND view)
{
    int n = 0;
    for (GmHandle h = pgGetFirstObj(wsGetCurPage(view)); h; h = GmLock<ObjRec>(h)->next) ++n;
    return n;
}

LRESULT CALLBACK newTextFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

// A frame whose records name its MDI client, so that the document opened
// in it is the active one and new objects take its page's defaults.
struct NewTextFrame : testing::Test {
    HWND frame = nullptr, client = nullptr, previous = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        ensureClasses();
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA known = {};
        if (!GetClassInfoA(inst, "qz_ruler", &known)) rulRegisterClasses(inst);
        btnRegisterClasses(inst);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = newTextFrameProc;
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = inst;
        wc.lpszClassName = "NewTextFrame";
        RegisterClassA(&wc);
        frame = CreateWindowA("NewTextFrame", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                              nullptr, inst, nullptr);
        ASSERT_NE(nullptr, frame);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 frame, nullptr, inst, &ccs);
        ASSERT_TRUE(mwCreateFrameInfo(frame));
        mwSetMDIClient(frame, client);
        previous = mwGetFrame();
        mwSetFrame(frame);
        ShowWindow(frame, SW_SHOW);
    }
    void TearDown() override
    {
        mwSetFrame(previous);
        if (frame) {
            mwFreeFrameInfo(frame);
            DestroyWindow(frame);
        }
        pump();
        UnregisterClassA("NewTextFrame", GetModuleHandleA(nullptr));
    }
    // The document of the file, active; none when it did not open.
    HWND open(const std::string& path)
    {
        HWND doc = docOpenPath(frame, path.c_str());
        HWND view = docGetView(doc);
        return view && mwGetActiveWs() == view ? view : nullptr;
    }
    // Closed without asking: what the test drew is not kept.
    void close(HWND view)
    {
        wsClearModified(view);
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetParent(view)), 0);
        pump();
    }
};
}  // namespace

TEST_F(NewTextFrame, ANewTextOnEveryPageOfTheSamplesIsBlackOnWhite)
{
    const struct {
        const char* file;
        int16_t pages;
    } samples[] = {{"sample.qz", 5}, {"text.qz", 1}, {"samplemenu.qz", 1}};
    for (const auto& s : samples) {
        HWND view = open(shippedSample(s.file));
        ASSERT_NE(nullptr, view) << s.file;
        ASSERT_EQ(s.pages, wsGetPageCount(view)) << s.file;
        for (int16_t n = 0; n < s.pages; ++n) {
            if (n > 0) {
                ASSERT_EQ(1, wsSwitchPage(view, n)) << s.file << " page " << n;
            }
            const NewText t = newTextOn(view);
            EXPECT_EQ(0x000000, t.frame) << s.file << " page " << n;
            EXPECT_EQ(0x000000, t.text) << s.file << " page " << n;
            EXPECT_EQ(0xFFFFFF, t.back) << s.file << " page " << n;
            EXPECT_EQ(-240, t.height) << s.file << " page " << n;
            EXPECT_EQ("Arial", t.face) << s.file << " page " << n;
        }
        close(view);
    }
}

TEST_F(NewTextFrame, TheTextEditOpenedOnANewTextLeavesNothingToUndo)
{
    HWND view = open(shippedSample("sample.qz"));
    ASSERT_NE(nullptr, view);
    const int before = objectCount(view);
    const PageRect r = {720, 6840, 5040, 7560};

    // Drawn: the step of a drawn object, which Undo takes away again.
    GmHandle text = edMakeTextObj(view, kObtText, &r);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(before + 1, objectCount(view));
    ASSERT_TRUE(udCheck(view));
    EXPECT_EQ(nullptr, udUndo(view, text));
    EXPECT_EQ(before, objectCount(view));
    EXPECT_FALSE(udCheck(view));

    // Drawn again and opened for typing, as the tool's posted command opens
    // it: the edit starts by discarding the step.
    text = edMakeTextObj(view, kObtText, &r);
    ASSERT_NE(nullptr, text);
    ASSERT_TRUE(udCheck(view));
    MSG m;
    while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        if (LOWORD(m.wParam) != kEdCmdEditText) DispatchMessageA(&m);
    ASSERT_TRUE(edEditText(view, text));
    EXPECT_EQ(text, txGetEditObj());
    EXPECT_FALSE(udCheck(view));
    SendMessageA(view, WM_CHAR, 'M', 0);
    // Esc ends the edit; the text stays, with no object step to undo.
    SendMessageA(view, WM_CHAR, 27, 0);
    pump();
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(before + 1, objectCount(view));
    EXPECT_FALSE(udCheck(view));
    close(view);
}
