// Text that bends and stands out, as an author makes it in the design
// program: on a form whose first page holds a text grouped with a curve and
// one grouped with a polyline, each group is selected by a click and Flow
// to Curve / Flow to Nodes fit its text; a 3-D text is made with its tool
// and its dialog ("Quill", Drop Shadow, depth 4 and 4). Saved, opened again
// and saved again, every record reads back the same; the runtime shows the
// page with the text along the curve and the 3-D text's face and shadow.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/efx.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/obgroup.h"
#include "model/objtree.h"
#include "model/obgeo.h"
#include "model/objtypes.h"
#include "tables/tbkinds.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/tx3d.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "graphics/grpline.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const uint32_t kFlowBlack = 0x000000;
// The guides' colours (0x00RRGGBB) and the page's colours that a new 3-D
// text takes: its edge the line colour, its face the fill colour.
const uint32_t kCurveGreen = 0x00A000, kNodesOrange = 0xFF8000;
const uint32_t kEdgeNavy = 0x0000A0, kFaceGold = 0xE6B400;
const uint32_t kFlowShadowGrey = 0x808080;

COLORREF flowRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

GmHandle pathOf(int16_t type, std::vector<PagePoint> pts, uint32_t colour)
{
    // The record keeps its points about its centre: it is moved there.
    PageRect box = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const PagePoint& p : pts) {
        box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
    }
    const PagePoint centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    for (PagePoint& p : pts) p = PagePoint{p.x - centre.x, p.y - centre.y};
    GmHandle block = gmFromBytes(pts.data(), static_cast<int32_t>(pts.size() * sizeof(PagePoint)));
    GmHandle h = plnNewPolyline(block, static_cast<int16_t>(pts.size()));
    gmFree(block);
    obMoveCenterTo(h, centre);
    GmLock<ObjRec> r(h);
    r->type = type;
    r->lineColor = static_cast<int32_t>(flowRef(colour));
    r->lineWidth = 2;
    return h;
}

GmHandle textOf(const PageRect& rc, const char* text)
{
    TxFormat f;
    LOGFONTA lf = {};
    lf.lfHeight = -320;
    strcpy(lf.lfFaceName, "Courier New");
    txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    return txCreateObj(&rc, colors, &f, text);
}

// Page 1 of a copy of the sample: its objects gone, the two groups put on
// it and its colours set for new objects.
const PageRect kCurveText = {1080, 1080, 5040, 1440}, kNodesText = {1080, 3600, 5040, 3960};
bool flowWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    GmHandle curve = pathOf(kObtBezier, {{1080, 2880}, {2160, 1440}, {3960, 1440}, {5040, 2880}}, kCurveGreen);
    GmHandle nodes = pathOf(kObtPolyline, {{1080, 5040}, {2520, 4320}, {3960, 5040}, {5040, 4320}}, kNodesOrange);
    for (GmHandle g : {obMakeGroup(kObtGroup, textOf(kCurveText, "Along the curve"), curve, nullptr),
                       obMakeGroup(kObtGroup, textOf(kNodesText, "Node"), nodes, nullptr)}) {
        obGetGroupRect(nullptr, g);
        pgAppendObj(page, g);
    }
    ObjRec header;
    pgGetAttr(page, kPgaHeader, &header);
    header.lineColor = static_cast<int32_t>(flowRef(kEdgeNavy));
    header.fillColor = static_cast<int32_t>(flowRef(kFaceGold));
    pgSetAttr(page, kPgaHeader, &header);
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// Every record of the first page, members after their group, byte for byte
// but for the links (offsets 62 to 81), which are the reading process's
// handles.
struct FlowSaved {
    int16_t type;
    std::string bytes;
};
void collect(GmHandle h, std::vector<FlowSaved>* out)
{
    for (; h; h = obGetNextSibling(h)) {
        {
            GmLock<ObjRec> r(h);
            std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
            b.replace(62, 20, 20, '\0');
            out->push_back({r->type, b});
        }
        collect(obGetFirstChild(h), out);
    }
}
std::vector<FlowSaved> flowSavedRecords(const std::string& path)
{
    std::vector<FlowSaved> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        {
            GmLock<ObjRec> r(h);
            std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
            b.replace(62, 20, 20, '\0');
            out.push_back({r->type, b});
        }
        collect(obGetFirstChild(h), &out);
    }
    frmFree(form);
    return out;
}

int32_t textFlags(FlowSaved s)
{
    const TxFormat* f = txFormatOf(reinterpret_cast<ObjRec*>(&s.bytes[0]));
    return f ? f->flags : 0;
}

// Pixels of the colour inside the rectangle of the shot.
int flowCountIn(const Shot& s, uint32_t rgb, RECT area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom && y < s.h; ++y)
        for (int x = std::max<LONG>(area.left, 0); x < area.right && x < s.w; ++x) n += s.at(x, y) == rgb;
    return n;
}

RECT pageArea(const PageMapping& m, int32_t l, int32_t t, int32_t r, int32_t b)
{
    const POINT a = m.client(l, t), z = m.client(r, b);
    return RECT{a.x, a.y, z.x, z.y};
}

// The columns of the shot where black ink lies within `above` pixels over
// the topmost pixel of the curve's colour, and how many columns show the
// curve at all.
struct Along {
    int columns = 0, inked = 0, lowest = -1, highest = 1 << 30;
};
Along inkAlongCurve(const Shot& s, uint32_t curve, int above)
{
    Along a;
    for (int x = 0; x < s.w; ++x) {
        int top = -1;
        for (int y = 0; y < s.h && top < 0; ++y)
            if (s.at(x, y) == curve) top = y;
        if (top < 0) continue;
        ++a.columns;
        for (int y = std::max(0, top - above); y < top; ++y)
            if (s.at(x, y) == kFlowBlack) {
                ++a.inked;
                a.lowest = std::max(a.lowest, y);
                a.highest = std::min(a.highest, y);
                break;
            }
    }
    return a;
}

struct FlowUser : PageUser {
    FlowUser() : PageUser("txflow") {}
};

// A click on the group's text, then the command, once the click has
// changed the view (the group shows its selection).
bool selectAndRun(FlowUser& u, const PageMapping& m, const PageRect& text, int command)
{
    const POINT at = m.client((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    const Shot before = grabClient(u.pageView());
    u.clickAt(at);
    if (!poll([&] { return grabClient(u.pageView()).px != before.px; })) return false;
    progtest::postCommand(u.pageView(), command);
    return true;
}
}  // namespace

TEST(ProgramTextEffects, TextsFlowOnTheirGuidesAndA3DTextIsMadeSavedAndShownInTheRuntime)
{
    KeptPointer pointer;
    obkRegisterAll();
    FlowUser u;
    ASSERT_TRUE(u.folder.addSample("flow.qz"));
    const std::string fixture = u.folder.file("flow.qz");
    ASSERT_TRUE(flowWriteFixture(fixture));
    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});

    // Before: both texts straight, above their guides.
    const RECT underCurveText = pageArea(m, 1080, 1800, 5040, 2880);
    const RECT nearNodes = pageArea(m, 1080, 4200, 5040, 5100);
    {
        const Shot s = grabClient(u.pageView());
        ASSERT_GT(flowCountIn(s, kCurveGreen, underCurveText), 50) << "the curve does not show";
        ASSERT_EQ(0, flowCountIn(s, kFlowBlack, underCurveText));
        ASSERT_EQ(0, flowCountIn(s, kFlowBlack, nearNodes));
    }

    // Flow to Curve on the first group, Flow to Nodes on the second: the
    // texts' ink moves onto their guides.
    ASSERT_TRUE(selectAndRun(u, m, kCurveText, 2201)) << "the curve's group took no click";
    EXPECT_TRUE(poll([&] { return flowCountIn(grabClient(u.pageView()), kFlowBlack, underCurveText) > 40; }))
        << u.openDialogs();
    ASSERT_TRUE(selectAndRun(u, m, kNodesText, 2208)) << "the polyline's group took no click";
    EXPECT_TRUE(poll([&] { return flowCountIn(grabClient(u.pageView()), kFlowBlack, nearNodes) > 40; }))
        << u.openDialogs();

    // The 3-D Text tool: its dialog filled in and OK'd.
    progtest::postCommand(u.pageView(), 1355);
    HWND dlg = u.waitDialog("3-D Text");
    ASSERT_TRUE(dlg) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, kTx3dIdText), "Quill"));
    HWND style = GetDlgItem(dlg, kTx3dIdStyle);
    ASSERT_NE(CB_ERR, SendMessageA(style, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>("Drop Shadow")));
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kTx3dIdStyle, CBN_SELCHANGE), reinterpret_cast<LPARAM>(style));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, kTx3dIdDepthX), "4"));
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, kTx3dIdDepthY), "4"));
    if (const char* dir = getenv("QUILLVANE_SHOTS")) {
        Sleep(500);
        progtest::saveBmp(grabClient(dlg), std::string(dir) + "\\tx3d.bmp");
    }
    press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // Saved, opened again and saved again: the same records.
    const std::string flowed = u.folder.file("flowed.qz"), again = u.folder.file("again.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", flowed)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(flowed, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    const std::vector<FlowSaved> saved = flowSavedRecords(flowed);
    ASSERT_EQ(7u, saved.size());   // two groups of two, and the 3-D text
    EXPECT_EQ(kObtGroup, saved[0].type);
    EXPECT_EQ(kObtText, saved[1].type);
    EXPECT_EQ(kObtBezier, saved[2].type);
    EXPECT_TRUE(textFlags(saved[1]) & kTxfCurve) << std::hex << textFlags(saved[1]);
    EXPECT_EQ(kObtGroup, saved[3].type);
    EXPECT_EQ(kObtText, saved[4].type);
    EXPECT_EQ(kObtPolyline, saved[5].type);
    EXPECT_TRUE(textFlags(saved[4]) & kTxfNodes) << std::hex << textFlags(saved[4]);
    ASSERT_EQ(kObt3DText, saved[6].type);
    {
        const ObjRec* r = reinterpret_cast<const ObjRec*>(saved[6].bytes.data());
        int32_t held = 0;
        const Tx3dData* d = tx3dDataOf(r, &held);
        ASSERT_TRUE(d);
        EXPECT_STREQ("Quill", tx3dGetText(d, held));
        EXPECT_EQ(kTx3dStyleBase | kEfxDropShadow, d->style & 0xFFF);
        EXPECT_EQ(80, d->depthX);
        EXPECT_EQ(80, d->depthY);
        EXPECT_EQ(static_cast<int32_t>(flowRef(kFaceGold)), d->faceColor);
        EXPECT_EQ(static_cast<int32_t>(flowRef(kEdgeNavy)), d->edgeColor);
        EXPECT_EQ(static_cast<int32_t>(flowRef(kFlowShadowGrey)), d->shadowColor);
    }
    ASSERT_TRUE(u.start("\"" + flowed + "\"")) << u.openDialogs();
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", again)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(again, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    const std::vector<FlowSaved> reread = flowSavedRecords(again);
    ASSERT_EQ(saved.size(), reread.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].type, reread[i].type) << "record " << i;
        EXPECT_EQ(saved[i].bytes, reread[i].bytes) << "record " << i;
    }

    // The runtime shows the page: the text along the curve, the 3-D text's
    // face and its shadow.
    zoltuser::Install in("txflowrt");
    ASSERT_TRUE(in.copyIn(flowed, "flowed.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("flowed.qz"))) << z.openDialogs();
    // The text stands on the curve over a third of its columns (it is
    // shorter than the curve), rising with it; the shadow lies right of and
    // below the face.
    Along along;
    RECT face = {}, shadow = {};
    Shot shown;
    EXPECT_TRUE(poll([&] {
        shown = grabClient(z.view);
        along = inkAlongCurve(shown, kCurveGreen, 30);
        face = progtest::boxOf(shown, kFaceGold);
        shadow = progtest::boxOf(shown, kFlowShadowGrey);
        return along.columns > 100 && along.inked > along.columns / 3 && along.lowest - along.highest > 20 &&
               face.right > face.left && shadow.right > face.right && shadow.bottom > face.bottom;
    }, 2 * progtest::kPatience))
        << "curve columns " << along.columns << ", inked " << along.inked << ", ink rows " << along.highest << "-"
        << along.lowest << "; face " << face.left << "," << face.top << "-" << face.right << "," << face.bottom
        << ", shadow " << shadow.left << "," << shadow.top << "-" << shadow.right << "," << shadow.bottom
        << z.openDialogs();
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shown, std::string(dir) + "\\txflow.bmp");
    EXPECT_EQ(0u, z.close());
}
