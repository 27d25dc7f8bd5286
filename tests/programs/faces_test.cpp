// The tool faces of both programs are pictures of what their buttons do:
// every face the design program's palettes name is a picture of its own,
// the runtime's tool-bar strip holds 31 different ones, and on the screen a
// button that is available shows its picture while an unavailable one shows
// the same picture greyed: the picture's ink in the shadow colour with the
// highlight one pixel below and to the right.
#include <gtest/gtest.h>
#include <windows.h>
#include <set>
#include <string>
#include <vector>
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
const uint32_t kFace = 0xC0C0C0;   // the face grey the pictures are set on

// The faces the palettes name, palette by palette (drawing tools, standard
// bar, edit tools, arrangement strip, text tool, more objects, colour-bar
// arrows).
const char* const kDesignFaces[] = {
    "line", "hv", "polyhv", "polyl", "bez2", "curve", "arc", "lineadv", "polyg", "rect", "rrect", "circle", "pie",
    "text", "text_v", "label", "field", "eqfield", "ddlist", "button", "table", "imgframe", "More",
    "heart", "new", "open", "close", "save", "pagemenu", "selpage", "newpage", "prevpage", "nextpage", "print",
    "view", "toorg", "tobr", "cut", "copy", "paste", "undo", "mc_text", "splchk", "link", "txtool",
    "sel", "multisel", "zoomin", "zoomout", "layer", "fill", "lineattr", "lineend", "dispattr", "libmngr", "Edit",
    "rotbmap", "group", "ungroup", "taborder", "scrltype", "guides",
    "increw", "decrew", "incrns", "decrns", "incr", "decr", "movee", "movew", "moven", "moves", "movene", "movenw",
    "movesw", "movese", "rot90", "alignct", "alignl", "alignr", "alignt", "alignb", "alignhc", "alignvc", "evenx",
    "eveny", "evnsizex", "evnsizey", "evenszxy", "dfheight", "fliplr", "flipud", "sendback", "bringfor", "compo",
    "rp-line", "percent", "swap",
    "txcomb", "txflownp", "txflowc", "txflown", "txstrait", "shadowb", "help",
    "ckb", "Radiobtn", "gbx", "counter", "entryref", "rptb", "spanhv", "dimspan", "Diamond", "Star", "eqlat",
    "crossh", "garrow1", "arrowr", "arrowd", "arrowh2", "arrowv2", "triang0", "cube", "trapez", "grid_h", "grid_v",
    "grid", "tx3d", "calendar", "graph",
    "left", "right",
};

// A piece of a bitmap (x, y, w, h) as its own shot.
Shot cut(const Shot& s, int x, int y, int w, int h)
{
    Shot out;
    out.w = w;
    out.h = h;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.px.push_back(s.at(x + i, y + j));
    return out;
}

int facesInkOf(const Shot& s)
{
    int n = 0;
    for (uint32_t v : s.px) n += v != kFace;
    return n;
}

// The picture as drawn on a button: every pixel that is not the face grey.
std::vector<Dot> picture(const Shot& s)
{
    std::vector<Dot> dots;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (s.at(x, y) != kFace) dots.push_back({x, y, s.at(x, y)});
    return dots;
}

// The greyed picture: the ink in the shadow colour, the highlight one pixel
// below and to the right where that is not ink itself.
std::vector<Dot> greyed(const Shot& s, bool (*isInk)(uint32_t))
{
    const uint32_t shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
    const uint32_t light = rgbOf(GetSysColor(COLOR_BTNHIGHLIGHT));
    auto ink = [&](int x, int y) { return x < s.w && y < s.h && isInk(s.at(x, y)); };
    std::vector<Dot> dots;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (!ink(x, y)) continue;
            dots.push_back({x, y, shadow});
            if (!ink(x + 1, y + 1) && x + 1 < s.w && y + 1 < s.h) dots.push_back({x + 1, y + 1, light});
        }
    return dots;
}

// The design program's palettes grey by darkness: a pixel nearer black than
// white is ink.
bool darkInk(uint32_t v)
{
    const int r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF;
    return v != kFace && r * r + g * g + b * b < (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
}

// The tool bar greys every pixel that is neither the face nor white.
bool notWhiteInk(uint32_t v) { return v != kFace && v != 0xFFFFFF; }

void bringForward(HWND frame)
{
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(frame);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
}  // namespace

TEST(ProgramFaces, EveryPaletteFaceIsAPictureOfItsOwn)
{
    const ProgramFile design("qzedit.exe");
    ASSERT_NE(design.get(), nullptr);
    std::set<std::vector<uint32_t>> seen;
    for (const char* name : kDesignFaces) {
        int bits = 0;
        Shot s = loadBitmap(design.get(), name, &bits);
        ASSERT_EQ(s.w, 20) << name;
        ASSERT_EQ(s.h, 20) << name;
        // A colour table, so that loading maps the face grey to the button face.
        EXPECT_EQ(bits, 8) << name;
        EXPECT_EQ(s.at(0, 0), kFace) << name;
        EXPECT_EQ(s.at(19, 19), kFace) << name;
        EXPECT_GE(facesInkOf(s), 12) << name;
        EXPECT_TRUE(seen.insert(s.px).second) << name << " looks like another face";
    }
    EXPECT_EQ(seen.size(), 133u);

    const ProgramFile runtime("zolt.exe");
    ASSERT_NE(runtime.get(), nullptr);
    int bits = 0;
    Shot strip = loadBitmap(runtime.get(), "top_menu", &bits);
    ASSERT_EQ(strip.w, 31 * 18);
    ASSERT_EQ(strip.h, 18);
    EXPECT_EQ(bits, 8);
    seen.clear();
    for (int k = 0; k < 31; ++k) {
        Shot face = cut(strip, k * 18, 0, 18, 18);
        EXPECT_EQ(face.at(0, 0), kFace) << k;
        EXPECT_GE(facesInkOf(face), 12) << k;
        EXPECT_TRUE(seen.insert(face.px).second) << "image " << k << " looks like another";
    }
}

TEST(ProgramFaces, DesignPalettesShowThePictureAndGreyItWhenUnavailable)
{
    Shot rect, zoom, cutFace;
    {
        const ProgramFile design("qzedit.exe");
        ASSERT_NE(design.get(), nullptr);
        rect = loadBitmap(design.get(), "rect");
        zoom = loadBitmap(design.get(), "zoomin");
        cutFace = loadBitmap(design.get(), "cut");
    }
    // The rectangle: a black frame round a pale blue inside of 10 x 6.
    int pale = 0;
    for (uint32_t v : rect.px) pale += v == 0xA8CCFF;
    EXPECT_EQ(pale, 60);

    Program p(kDesign);
    ASSERT_TRUE(p.start());
    HWND drawing = GetDlgItem(p.frame, 2), standard = GetDlgItem(p.frame, 1024), edit = GetDlgItem(p.frame, 8);
    ASSERT_TRUE(drawing && standard && edit);
    // Nothing is selected at start: Cut is unavailable and greys; the
    // Rectangle tool and Zoom In are available.
    bool rectShown = false, zoomShown = false, cutGreyed = false, cutInColour = true;
    for (int attempt = 0; attempt < 5 && !(rectShown && zoomShown && cutGreyed && !cutInColour); ++attempt) {
        bringForward(p.frame);
        Sleep(200);
        rectShown = findPattern(grabWindow(drawing), picture(rect));
        zoomShown = findPattern(grabWindow(edit), picture(zoom));
        const Shot bar = grabWindow(standard);
        cutGreyed = findPattern(bar, greyed(cutFace, darkInk));
        cutInColour = findPattern(bar, picture(cutFace));
    }
    EXPECT_TRUE(rectShown);
    EXPECT_TRUE(zoomShown);
    EXPECT_TRUE(cutGreyed);
    EXPECT_FALSE(cutInColour);
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramFaces, RuntimeToolBarShowsThePictureAndGreysItWhenUnavailable)
{
    Shot strip;
    {
        const ProgramFile runtime("zolt.exe");
        ASSERT_NE(runtime.get(), nullptr);
        strip = loadBitmap(runtime.get(), "top_menu");
    }
    ASSERT_EQ(strip.w, 31 * 18);
    // Open (image 1) is available without a form, Cut (19) and Next Page (11)
    // are not.
    const Shot open = cut(strip, 18, 0, 18, 18), cutFace = cut(strip, 19 * 18, 0, 18, 18),
               next = cut(strip, 11 * 18, 0, 18, 18);

    Program z(kRuntime);
    ASSERT_TRUE(z.startFrame());
    HWND bar = FindWindowExA(z.frame, nullptr, "ToolbarWindow32", nullptr);
    ASSERT_NE(bar, nullptr);
    bool openShown = false, cutGreyed = false, nextGreyed = false;
    for (int attempt = 0; attempt < 5 && !(openShown && cutGreyed && nextGreyed); ++attempt) {
        bringForward(z.frame);
        Sleep(200);
        const Shot s = grabWindow(bar);
        openShown = findPattern(s, picture(open));
        cutGreyed = findPattern(s, greyed(cutFace, notWhiteInk));
        nextGreyed = findPattern(s, greyed(next, notWhiteInk));
    }
    EXPECT_TRUE(openShown);
    EXPECT_TRUE(cutGreyed);
    EXPECT_TRUE(nextGreyed);
    EXPECT_EQ(z.close(), 0u);
}
