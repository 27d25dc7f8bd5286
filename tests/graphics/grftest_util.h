// Chart records assembled byte by byte for the drawing tests, and a canvas
// large enough for them (15 page units to a pixel at zoom 100).
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "foundation/map.h"
#include "graphics/grfdata.h"
#include "model/layer.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/objtest_util.h"

// Builds chart objects in memory and offers a canvas to draw them on. The item builders each
// return one record as raw bytes, and makeChart joins a fixed part, its tags and those items into
// a single object, computing the lengths that tie them together. A test normally takes a fixed
// part from plotFixed, barFixed or pieFixed, adjusts it, passes it to makeChart and checks pixels
// through ChartCanvas.
typedef std::vector<unsigned char> ChartBytes;

template <typename T>
inline void appendRaw(ChartBytes& b, const T& v)
{
    // Copies the object's memory as it stands, padding included, so T must be trivially copyable
    // and hold no pointers the reader would follow.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
    b.insert(b.end(), p, p + sizeof v);
}

inline ChartSeriesStyle seriesStyle(COLORREF colour, int16_t display, int16_t symbol = 0)
{
    ChartSeriesStyle s = {};
    s.penWidth = 20;
    s.symbol = symbol;
    s.symbolHalf = 100;
    s.color = colour;
    s.display = display;
    return s;
}

// Item 154 or 155 holding its text; n counts the non-empty lines.
inline ChartBytes textItem(int16_t code, const std::string& text, int32_t n, const ChartSeriesStyle& style)
{
    ChartSeries h = {};
    // The whole struct is appended below, so this length is right only while sizeof(ChartSeries)
    // equals kGrfSeriesHead. The extra 1 is the closing zero.
    h.length = static_cast<int32_t>(kGrfSeriesHead + text.size() + 1);
    h.code = code;
    h.n = n;
    h.style = style;
    ChartBytes b;
    appendRaw(b, h);
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}

// Item 152 (pairs) or 153 (values).
inline ChartBytes valueItem(int16_t code, const std::vector<double>& v, const ChartSeriesStyle& style)
{
    ChartSeries h = {};
    h.length = static_cast<int32_t>(kGrfSeriesHead + 8 * v.size());
    h.code = code;
    // Pairs are stored flat as x, y, x, y, so four doubles give n = 2 and 32 bytes of data; as
    // plain values they give n = 4.
    h.n = static_cast<int32_t>(code == kGrfItemXYPairs ? v.size() / 2 : v.size());
    h.style = style;
    ChartBytes b;
    appendRaw(b, h);
    for (double d : v) appendRaw(b, d);
    return b;
}

inline ChartBytes sliceItem(double value, COLORREF colour, const std::string& label, int16_t start = 0,
                            int16_t end = 0)
{
    ChartSlice s = {};
    // The label's closing zero is counted: "abc" adds 4 bytes and an empty label adds 1.
    s.length = static_cast<int32_t>(kGrfSliceHead + label.size() + 1);
    s.code = kGrfItemSlice;
    s.color = colour;
    s.value = value;
    s.startAngle = start;
    s.endAngle = end;
    ChartBytes b;
    appendRaw(b, s);
    b.insert(b.end(), label.begin(), label.end());
    b.push_back(0);
    return b;
}

inline ChartBytes barItem(double value, COLORREF colour, const std::string& label)
{
    ChartBar s = {};
    s.length = static_cast<int32_t>(kGrfBarHead + label.size() + 1);
    s.code = kGrfItemBar;
    s.color = colour;
    s.value = value;
    ChartBytes b;
    appendRaw(b, s);
    b.insert(b.end(), label.begin(), label.end());
    b.push_back(0);
    return b;
}

// The number is ORed into tagMask, so each tag needs a bit of its own; the string is the tag's
// text.
typedef std::vector<std::pair<uint32_t, std::string>> ChartTags;

// The fixed part F (PlotChartData, BarChartData or PieChartData) with its
// length, tag and list fields filled in from the tags and items.
template <typename F>
inline GmHandle makeChart(int16_t type, F fixed, const ChartTags& tags, const std::vector<ChartBytes>& items,
                          const PageRect& rect, COLORREF second = RGB(0, 0, 255))
{
    ChartBytes tagBytes;
    for (const auto& t : tags) {
        appendRaw(tagBytes, t.first);
        // The stored size includes the closing zero, so a tag with text "abc" takes 4 + 2 + 4 = 10
        // bytes.
        appendRaw(tagBytes, static_cast<int16_t>(t.second.size() + 1));
        tagBytes.insert(tagBytes.end(), t.second.begin(), t.second.end());
        tagBytes.push_back(0);
        fixed.tagMask |= t.first;
    }
    fixed.tagCount = static_cast<int16_t>(tags.size());
    fixed.tagBytes = static_cast<int16_t>(tagBytes.size());
    // Covers the fixed part and the tags but not the list, whose size goes into listLen.
    fixed.length = static_cast<int32_t>(sizeof(F) + tagBytes.size());
    ChartBytes list;
    if (!items.empty()) {
        // The list length starts at 8 for the head itself: items of 50 and 60 bytes give 118.
        // Without items no head is written and listLen is 0.
        ChartSeriesList head = {8, 0, static_cast<int16_t>(items.size())};
        for (const ChartBytes& i : items) head.length += static_cast<int32_t>(i.size());
        appendRaw(list, head);
        for (const ChartBytes& i : items) list.insert(list.end(), i.begin(), i.end());
    }
    fixed.listLen = static_cast<int32_t>(list.size());
    // The fixed part is appended only now, because its lengths, counts and mask had to be final
    // before being copied.
    ChartBytes data;
    appendRaw(data, fixed);
    data.insert(data.end(), tagBytes.begin(), tagBytes.end());
    data.insert(data.end(), list.begin(), list.end());
    GmHandle h = newObj(type, static_cast<int32_t>(data.size()));
    // The lock must last through the copy, the colours and obSetRectLocked, which all work on the
    // locked record; it is released on return.
    GmLock<ObjRec> r(h);
    std::memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, data.data(), data.size());
    r->lineColor = RGB(0, 0, 0);
    r->fillColor = static_cast<int32_t>(second);
    r->backColor = RGB(255, 255, 255);
    obSetRectLocked(r.get(), &rect);
    return h;
}

inline void setFace(char* face, const char* name)
{
    // Clearing first guarantees a closing zero, since strncpy writes none when it cuts a long
    // name.
    std::memset(face, 0, kGrfFaceLen);
    std::strncpy(face, name, kGrfFaceLen - 1);
}

inline PlotChartData plotFixed()
{
    // Length, tag and list fields stay zero here because makeChart fills them in.
    PlotChartData d = {};
    d.code = kGrfCodePlot;
    d.marginLeft = 100;
    d.marginTop = 20;
    d.marginRight = 20;
    d.marginBottom = 40;
    d.plotXMin = 0;
    d.plotXMax = 4;
    d.plotYMin = 0;
    d.plotYMax = 1;
    d.xIncrement = 1;
    d.axisFlags = 0;
    d.xDecimals = d.yDecimals = 1;
    d.xDivisions = d.yDivisions = 4;
    d.tickLen = 6;
    d.borderStyle = 0;
    d.fontSize = 10;
    setFace(d.face, "Arial");
    return d;
}

inline BarChartData barFixed()
{
    // The value limits and baseValue stay 0, so a test that needs a value range sets it.
    BarChartData d = {};
    d.code = kGrfCodeBar;
    d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = 20;
    d.yDecimals = 1;
    d.yDivisions = 4;
    d.tickLen = 6;
    d.fontSize = 10;
    setFace(d.face, "Arial");
    return d;
}

inline PieChartData pieFixed()
{
    PieChartData d = {};
    d.code = kGrfCodePie;
    d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = 4;
    d.fontSize = 10;
    setFace(d.face, "Arial");
    return d;
}

// A white canvas of 600 x 400 pixels (9000 x 6000 page units) at zoom 100.
struct ChartCanvas : testing::Test {
    DibCanvas canvas{600, 400};
    HDC dc = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        // A failure here skips the test body, but TearDown still runs and undoes the mapping.
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(dc, 100);
        lyrResetState();
    }
    void TearDown() override
    {
        lyrResetState();
        dcExitMapping();
    }
    // The pixel at a page point, 0x00RRGGBB.
    uint32_t at(int32_t x, int32_t y) const { return canvas.at(x / 15, y / 15); }
    // How many pixels of the colour lie in the page rectangle.
    int count(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t rgb) const
    {
        int n = 0;
        // The bottom row is included: t = 150 and b = 300 cover rows 10 to 20, eleven in all.
        for (int y = t / 15; y <= b / 15; ++y) n += canvas.countInRow(y, l / 15, r / 15, rgb);
        return n;
    }
};

// These follow the canvas order 0x00RRGGBB, not COLORREF, where red is the low byte; passed to an
// item builder, kRed would mean blue.
const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0, kWhite = 0xFFFFFF;
