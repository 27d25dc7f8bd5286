// The pattern editor window.
#include "editing/ptnedit.h"
#include <cstring>
#include "foundation/gm.h"
#include "foundation/msg.h"

namespace {
// Implements a child window that shows a bit pattern as a grid of cells and lets the mouse paint
// them. Each window keeps its sizes, owner and bit block in its extra bytes, filled by
// ptnEditCreate; the window owns the block and frees it on destruction. A set bit is white, a
// clear one black. The stroke in progress is shared by all such windows, and each cell it enters
// sends WM_COMMAND to the notify window, which can then fetch the bits with ptnEditGetBits.
const char kClass[] = "ptneditclass";

// The stroke in progress: the value painted into every cell entered.
struct Stroke {
    // Null when no stroke is running; handlers compare it with their own window before acting.
    HWND window = nullptr;
    int value = 0;
    // The last cell painted. -1 matches no cell, so the first one of a stroke is always painted.
    int column = -1, row = -1;
};
Stroke g_stroke;

int16_t word(HWND w, int at) { return static_cast<int16_t>(GetWindowWord(w, at)); }
LONG longAt(HWND w, int at) { return GetWindowLongA(w, at); }
GmHandle bitsOf(HWND w) { return reinterpret_cast<GmHandle>(longAt(w, kPtnEdBits)); }
// Rows are padded to whole 16-bit words: 8 columns take 2 bytes, 17 take 4. An 8 by 8 pattern
// therefore fills 16 bytes, not 8.
int32_t rowBytes(HWND w) { return 2 * ((word(w, kPtnEdColumns) + 15) / 16); }

int bitAt(HWND w, int column, int row)
{
    GmLock<uint8_t> p(bitsOf(w));
    // Without a block every cell reads as white.
    if (!p) return 1;
    // The leftmost column is the highest bit: column 10 lies in byte 1 of its row and is shifted
    // down by 5.
    return (p.get()[row * rowBytes(w) + column / 8] >> (7 - column % 8)) & 1;
}

void setBit(HWND w, int column, int row, int value)
{
    GmLock<uint8_t> p(bitsOf(w));
    if (!p) return;
    uint8_t& b = p.get()[row * rowBytes(w) + column / 8];
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (column % 8));
    b = value ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
}

RECT cellRect(HWND w, int column, int row)
{
    const int cell = longAt(w, kPtnEdCell), gap = longAt(w, kPtnEdGap);
    RECT r;
    // One gap precedes the first cell. With cells of 7 and a gap of 1, column 2 runs from 17 up
    // to, but not including, 24.
    r.left = gap + (cell + gap) * column;
    r.top = gap + (cell + gap) * row;
    r.right = r.left + cell;
    r.bottom = r.top + cell;
    return r;
}

void paintCell(HDC dc, HWND w, int column, int row)
{
    const RECT r = cellRect(w, column, row);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(bitAt(w, column, row) ? WHITE_BRUSH : BLACK_BRUSH)));
}

void paint(HWND w, HDC dc)
{
    const int cols = word(w, kPtnEdColumns), rows = word(w, kPtnEdRows);
    const int cell = longAt(w, kPtnEdCell), gap = longAt(w, kPtnEdGap);
    const int width = (cell + gap) * cols + 1, height = (cell + gap) * rows + 1;
    HBRUSH grid = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    for (int i = 0; i <= rows; ++i) {
        // A gap of 0 still gets a one-pixel line; black cells, painted later, then cover part of
        // it.
        RECT r = {0, (cell + gap) * i, width, (cell + gap) * i + (gap ? gap : 1)};
        FillRect(dc, &r, grid);
    }
    for (int i = 0; i <= cols; ++i) {
        RECT r = {(cell + gap) * i, 0, (cell + gap) * i + (gap ? gap : 1), height};
        FillRect(dc, &r, grid);
    }
    // Only black cells are painted. The white ones are the class's background brush showing
    // through, so a repaint after bits change must erase first.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if (!bitAt(w, col, row)) paintCell(dc, w, col, row);
}

// Gives the cell the stroke's value, paints it and tells the owner.
void strokeInto(HWND w, int column, int row)
{
    // Mouse moves inside the same cell stop here, so the owner hears of each entry once.
    if (column == g_stroke.column && row == g_stroke.row) return;
    g_stroke.column = column;
    g_stroke.row = row;
    // The bit is stored first because paintCell reads it back, and so does the owner when the
    // message below arrives.
    setBit(w, column, row, g_stroke.value);
    HDC dc = GetDC(w);
    paintCell(dc, w, column, row);
    ReleaseDC(w, dc);
    HWND notify = reinterpret_cast<HWND>(longAt(w, kPtnEdNotify));
    // The unsigned cast undoes the sign that word() gives to ids above 32767.
    const int id = static_cast<uint16_t>(word(w, kPtnEdCommand));
    if (notify) SendMessageA(notify, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(w));
}

void endStroke(HWND w)
{
    if (g_stroke.window != w) return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // that handler must find no stroke left.
    g_stroke = Stroke{};
    if (GetCapture() == w) ReleaseCapture();
}

LRESULT CALLBACK editProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        paint(w, dc);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        int col = 0, row = 0;
        // The casts keep coordinates signed, as positions left of or above the window are negative
        // while the mouse is captured.
        if (!ptnEditCellAt(w, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))}, &col, &row))
            return 0;
        g_stroke = Stroke{};
        g_stroke.window = w;
        // The first cell decides for the whole stroke: starting on black paints white throughout,
        // instead of flipping each cell passed.
        g_stroke.value = !bitAt(w, col, row);
        SetCapture(w);
        strokeInto(w, col, row);
        return 0;
    }
    case WM_MOUSEMOVE: {
        int col = 0, row = 0;
        if (g_stroke.window == w && (wp & MK_LBUTTON) &&
            ptnEditCellAt(w, POINT{static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))}, &col, &row))
            strokeInto(w, col, row);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: endStroke(w); return 0;
    case WM_CAPTURECHANGED:
        // The capture has already gone elsewhere, so only the stroke is dropped.
        if (g_stroke.window == w) g_stroke = Stroke{};
        return 0;
    case WM_DESTROY:
        endStroke(w);
        gmFree(bitsOf(w));
        // Later reads then find no block instead of a freed one.
        SetWindowLongA(w, kPtnEdBits, 0);
        return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

bool registerClass(HINSTANCE inst)
{
    WNDCLASSA c;
    // Registration happens once per process; later editors find the class here.
    if (GetClassInfoA(inst, kClass, &c)) return true;
    memset(&c, 0, sizeof c);
    c.lpfnWndProc = editProc;
    // Reserves the extra bytes in which the kPtnEd values are stored.
    c.cbWndExtra = kPtnEdExtra;
    c.hInstance = inst;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    c.lpszClassName = kClass;
    return RegisterClassA(&c) != 0;
}
}  // namespace

HWND ptnEditCreate(HWND parent, HWND notify, int16_t commandId, int x, int y, int cell, int gap, int16_t columns,
                   int16_t rows)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND w = nullptr;
    GmHandle bits = nullptr;
    if (cell > 0 && gap >= 0 && columns > 0 && rows > 0 && registerClass(inst)) {
        bits = gmReAlloc(nullptr, 2 * ((columns + 15) / 16) * rows);
        if (bits) {
            GmLock<uint8_t> p(bits);
            // All bits set, so a new editor starts white.
            memset(p.get(), 0xFF, gmSize(bits));
        }
    }
    if (bits)
        w = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, x, y, (cell + gap) * columns + 1,
                            (cell + gap) * rows + 1, parent, nullptr, inst, nullptr);
    // Also reached when the sizes, the class registration or the allocation failed. The window has
    // not taken over the bits yet, so they are freed here.
    if (!w) {
        gmFree(bits);
        msgError(parent, "Can not create pattern window");
        return nullptr;
    }
    // The extra bytes are zero during CreateWindowExA, so messages handled before this point see
    // no columns, no rows and no bits.
    SetWindowWord(w, kPtnEdColumns, static_cast<WORD>(columns));
    SetWindowWord(w, kPtnEdRows, static_cast<WORD>(rows));
    SetWindowLongA(w, kPtnEdCell, cell);
    SetWindowLongA(w, kPtnEdGap, gap);
    // From here the window owns the block. The slot is 32 bits wide, which fits a handle only
    // where pointers are 32 bits.
    SetWindowLongA(w, kPtnEdBits, reinterpret_cast<LONG>(bits));
    SetWindowLongA(w, kPtnEdNotify, reinterpret_cast<LONG>(notify));
    SetWindowWord(w, kPtnEdCommand, static_cast<WORD>(commandId));
    return w;
}

int32_t ptnEditBitBytes(HWND edit) { return static_cast<int32_t>(gmSize(bitsOf(edit))); }

void ptnEditSetBits(HWND edit, const void* bits, int32_t n)
{
    GmLock<uint8_t> p(bitsOf(edit));
    if (!p || !bits) return;
    // Copies the smaller of the two sizes; with a short n the remaining rows keep their bits.
    memcpy(p.get(), bits, n < ptnEditBitBytes(edit) ? n : ptnEditBitBytes(edit));
    // Erasing is required, since paint draws no white cells and old black ones would stay.
    InvalidateRect(edit, nullptr, TRUE);
}

void ptnEditGetBits(HWND edit, void* out, int32_t n)
{
    GmLock<uint8_t> p(bitsOf(edit));
    if (!p || !out) return;
    // Bytes of out beyond the block's size are left as they were.
    memcpy(out, p.get(), n < ptnEditBitBytes(edit) ? n : ptnEditBitBytes(edit));
}

bool ptnEditCellAt(HWND edit, POINT pt, int* column, int* row)
{
    const int step = longAt(edit, kPtnEdCell) + longAt(edit, kPtnEdGap);
    // A step of 0, as before the sizes are stored, would divide by zero below.
    if (step <= 0 || pt.x < 0 || pt.y < 0) return false;
    // The gap before a cell counts as part of it: with a step of 8, x from 16 to 23 gives column
    // 2. In an 8-column editor x 64 gives 8 and is refused.
    const int c = pt.x / step, r = pt.y / step;
    if (c >= word(edit, kPtnEdColumns) || r >= word(edit, kPtnEdRows)) return false;
    *column = c;
    *row = r;
    return true;
}
