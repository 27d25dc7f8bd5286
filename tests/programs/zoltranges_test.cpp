// Box ranges and the picture field of the order form as a user meets them:
// values typed into the table's cells, a drag over the table's first row
// selects its two cells, Copy puts them on the clipboard as one list,
// "Switch Down" of the range's popup swaps the row with the one below (the
// range follows the values; Copy reads them back), and "Select File..." of
// the Picture field loads a small bitmap that then fills the field.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "tests/programs/designuser.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"
#include "tests/support/cliplock.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
const uint32_t kPictureColour = 0x2090E0;   // 0x00RRGGBB of every pixel of the test's bitmap

// An 8 x 8 24-bit bitmap of that one colour.
void writeBitmap(const std::string& path)
{
    std::vector<unsigned char> b(54 + 8 * 8 * 3, 0);
    auto put32 = [&](size_t at, uint32_t v) { memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { memcpy(&b[at], &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 8);
    put32(22, 8);
    put16(26, 1);
    put16(28, 24);
    put32(34, 8 * 8 * 3);
    for (size_t i = 0; i < 64; ++i) {
        b[54 + 3 * i] = kPictureColour & 0xFF;
        b[54 + 3 * i + 1] = (kPictureColour >> 8) & 0xFF;
        b[54 + 3 * i + 2] = (kPictureColour >> 16) & 0xFF;
    }
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The texts of the field-value list (kind 1025) the runtime put on the
// clipboard; empty when there is none. A text item reads as its text, an
// empty item as "<empty>".
std::vector<std::string> copiedList()
{
    std::vector<std::string> out;
    const UINT format = RegisterClipboardFormatA("KZLumo");
    if (!testOpenClipboard(nullptr)) return out;
    HANDLE h = GetClipboardData(format);
    const unsigned char* p = h ? static_cast<const unsigned char*>(GlobalLock(h)) : nullptr;
    const size_t size = h ? GlobalSize(h) : 0;
    if (p && size >= 8) {
        int32_t total = 0;
        int16_t kind = 0, count = 0;
        memcpy(&total, p, 4);
        memcpy(&kind, p + 4, 2);
        memcpy(&count, p + 6, 2);
        size_t at = 8;
        for (int16_t i = 0; kind == 1025 && i < count && at + 6 <= size && at + 6 <= static_cast<size_t>(total); ++i) {
            int32_t len = 0;
            int16_t k = 0;
            memcpy(&len, p + at, 4);
            memcpy(&k, p + at + 4, 2);
            if (len < 6 || at + static_cast<size_t>(len) > size) break;
            const char* text = reinterpret_cast<const char*>(p + at + 6);
            if (k == 300) out.emplace_back(text, strnlen(text, static_cast<size_t>(len - 6)));
            else out.push_back(k == 0 ? "<empty>" : "<kind " + std::to_string(k) + ">");
            at += static_cast<size_t>(len);
        }
    }
    if (p) GlobalUnlock(h);
    CloseClipboard();
    return out;
}

void emptyClipboard()
{
    if (testOpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// Clicks item `index` of the `count` items of the popup menu the program
// shows, on the real mouse.
bool clickPopupItem(const Zolt& z, int index, int count)
{
    HWND popup = nullptr;
    if (!poll([&] { return (popup = z.popupMenu()) != nullptr; })) return false;
    RECT r;
    GetWindowRect(popup, &r);
    const int x = (r.left + r.right) / 2;
    const int y = r.top + (r.bottom - r.top) * (2 * index + 1) / (2 * count);
    progtest::clickScreenAt({x, y});
    return poll([&] { return !IsWindow(popup) || !IsWindowVisible(popup); });
}

// Pixels of the range frame's blue on the page window.
int blueCount(const Zolt& z)
{
    int n = 0;
    for (uint32_t c : z.grab()) n += c == 0x0000FF;
    return n;
}

// The table's cells (page units): two columns 2160 wide from x 2160, rows
// 480 high from y 5040.
POINT cellAt(const Layout& l, int column, int row) { return l.at(2160 + 2160 * column + 1080, 5040 + 480 * row + 240); }

// A drag from the empty page left above the table to beyond its right edge,
// down to just above the next row's bottom: the first row's two cells lie
// inside it whole.
void dragOverFirstRow(const Zolt& z, const Layout& l)
{
    progtest::postDrag(z.view, l.at(2100, 4960), l.at(6600, 5760));
}
}  // namespace

TEST(ZoltRanges, RowsMoveDownAsARangeAndThePictureFieldLoadsABitmap)
{
    ClipboardTestLock lock;   // the test reads what it copied
    Install in("ranges");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string bmp = in.file("small.bmp");
    writeBitmap(bmp);
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    // The whole page in view.
    progtest::postCommand(z.view, 189);
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";

    // Values in the four cells, typed as a user types them. (The click is
    // made again until the cell is current: the page may still be settling
    // into its new zoom.)
    ASSERT_TRUE(poll([&] {
        if (!steadyLayout(z, &l)) return false;
        progtest::postClick(z.view, cellAt(l, 0, 0));
        return poll([&] { return messageLine(z) == "Items (0, 0)"; }, 2000);
    })) << "\"" << messageLine(z) << "\" layout " << l.left << "," << l.top << " scale " << l.scale << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+p e n s tab", "Items (1, 0)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "4 tab", "Items (0, 1)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "shift+i n k tab", "Items (1, 1)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "2 tab", "Air")) << messageLine(z) << z.openDialogs();

    // The first row as a range; Copy gives both values as one list.
    emptyClipboard();
    dragOverFirstRow(z, l);
    ASSERT_TRUE(z.pressCtrl('C'));
    std::vector<std::string> copied;
    EXPECT_TRUE(poll([&] { return (copied = copiedList()).size() == 2; }))
        << blueCount(z) << " blue pixels; the line shows \"" << messageLine(z) << "\"" << z.openDialogs();
    EXPECT_EQ((std::vector<std::string>{"Pens", "4"}), copied);

    // Switch Down from the range's popup: the rows trade their values and the
    // range follows its values into the second row.
    progtest::postClick(z.view, cellAt(l, 1, 0), progtest::Button::Right);
    ASSERT_TRUE(clickPopupItem(z, 1, 3)) << z.openDialogs();
    emptyClipboard();
    ASSERT_TRUE(poll([&] {
        z.pressCtrl('C');
        return copiedList() == std::vector<std::string>{"Pens", "4"};
    })) << z.openDialogs();
    // The first row now holds what the second held. (The drag is made again
    // until it has made the first row the range: on a busy machine a drag can
    // end before the page sees it, leaving the range in the second row.)
    EXPECT_TRUE(poll([&] {
        emptyClipboard();
        dragOverFirstRow(z, l);
        z.pressCtrl('C');
        return poll([&] { return (copied = copiedList()).size() == 2; }, 2000) &&
               copied != std::vector<std::string>{"Pens", "4"};
    })) << z.openDialogs();
    EXPECT_EQ((std::vector<std::string>{"Ink", "2"}), copied);

    // The Picture field (page 2160, 10080 to 4320, 11520): Select File... of
    // its popup, the bitmap chosen in the open dialog, then shown stretched.
    // (A click first drops the range: while one is shown, a right click
    // outside it does nothing.)
    const POINT picture = l.at(3240, 10800);
    progtest::postClick(z.view, picture);
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Picture"; })) << messageLine(z) << z.openDialogs();
    progtest::postClick(z.view, picture, progtest::Button::Right);
    ASSERT_TRUE(clickPopupItem(z, 0, 1)) << z.openDialogs();
    HWND dlg = z.waitDialog("Select Image File");
    ASSERT_NE(nullptr, dlg) << z.openDialogs();
    HWND name = nullptr;
    ASSERT_TRUE(poll([&] { return (name = designuser::fileNameBox(dlg)) != nullptr; }, 5000));
    ASSERT_TRUE(designuser::setControlText(name, bmp));
    progtest::press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); })) << z.openDialogs();
    mouseAside(z);
    const POINT probes[] = {l.at(2400, 10300), l.at(3240, 10800), l.at(4080, 11300)};
    for (POINT p : probes)
        EXPECT_TRUE(poll([&] { return progtest::pixelAt(z.view, p.x, p.y) == kPictureColour; }))
            << p.x << "," << p.y << ": " << std::hex << progtest::pixelAt(z.view, p.x, p.y) << z.openDialogs();
    z.end();
}
