// What a user does to a window, posted or typed: mouse sequences (a press,
// moves in steps of at most 8 pixels, the release; either button; Shift and
// Ctrl in the key state the messages carry; double clicks), commands, and
// real keys typed through SendInput with the frame brought forward. Page
// points become client pixels through a page view's mapping (PageMapping).
// Needs no test framework: tools/winctl drives the programs with it too.
//
// Posted mouse messages go to the window's queue as they are: a drag loop
// the press starts in the program takes the moves and the release off the
// queue itself, so a whole drag may be posted at once.
#pragma once
#include <windows.h>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace progtest {

enum class Button { Left, Right };
// The longest step of a posted move, in pixels.
const int kMoveStep = 8;

inline LPARAM packedPoint(POINT p)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(p.x) & 0xFFFF) | ((static_cast<uint32_t>(p.y) & 0xFFFF) << 16));
}

inline UINT downMessage(Button b) { return b == Button::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN; }
inline UINT upMessage(Button b) { return b == Button::Left ? WM_LBUTTONUP : WM_RBUTTONUP; }
inline UINT doubleClickMessage(Button b) { return b == Button::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK; }
inline WPARAM heldFlag(Button b) { return b == Button::Left ? MK_LBUTTON : MK_RBUTTON; }

// The points a move passes after from, up to and with to: evenly spaced,
// no step longer than kMoveStep along either axis. None when they are one.
inline std::vector<POINT> movePath(POINT from, POINT to)
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int longer = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    const int n = (longer + kMoveStep - 1) / kMoveStep;
    std::vector<POINT> out;
    for (int i = 1; i <= n; ++i) out.push_back(POINT{from.x + dx * i / n, from.y + dy * i / n});
    return out;
}

// keys: MK_SHIFT and MK_CONTROL as the messages carry them.
inline void postPress(HWND w, POINT at, Button b = Button::Left, WPARAM keys = 0)
{
    PostMessageA(w, downMessage(b), keys | heldFlag(b), packedPoint(at));
}

inline void postMoves(HWND w, POINT from, POINT to, Button b = Button::Left, WPARAM keys = 0)
{
    for (POINT p : movePath(from, to)) PostMessageA(w, WM_MOUSEMOVE, keys | heldFlag(b), packedPoint(p));
}

inline void postRelease(HWND w, POINT at, Button b = Button::Left, WPARAM keys = 0)
{
    PostMessageA(w, upMessage(b), keys, packedPoint(at));
}

// What a drag loop begun at the press takes off the queue: the moves from
// the press to the release point, then the release.
inline void postDragRest(HWND w, POINT from, POINT to, Button b = Button::Left, WPARAM keys = 0)
{
    postMoves(w, from, to, b, keys);
    postRelease(w, to, b, keys);
}

inline void postDrag(HWND w, POINT from, POINT to, Button b = Button::Left, WPARAM keys = 0)
{
    postPress(w, from, b, keys);
    postDragRest(w, from, to, b, keys);
}

inline void postClick(HWND w, POINT at, Button b = Button::Left, WPARAM keys = 0)
{
    postPress(w, at, b, keys);
    postRelease(w, at, b, keys);
}

// As the system reports one: press, release, double click, release.
inline void postDoubleClick(HWND w, POINT at, Button b = Button::Left, WPARAM keys = 0)
{
    postClick(w, at, b, keys);
    PostMessageA(w, doubleClickMessage(b), keys | heldFlag(b), packedPoint(at));
    postRelease(w, at, b, keys);
}

inline void postCommand(HWND w, int id, LPARAM lp = 0) { PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(id), lp); }

// Page units (1440 an inch) to client pixels of a page view: pixel =
// page x pixels an inch at the zoom / 1440 (rounded as the view rounds),
// less the view's scroll origin.
struct PageMapping {
    int32_t scrollX = 0, scrollY = 0;    // the scroll origin, pixels
    int32_t inchX = 96, inchY = 96;      // pixels an inch at the view's zoom

    POINT client(int32_t x, int32_t y) const
    {
        return POINT{MulDiv(x, inchX, 1440) - scrollX, MulDiv(y, inchY, 1440) - scrollY};
    }
    POINT client(POINT page) const { return client(page.x, page.y); }

    // The mapping of a view at the zoom (percent) on a screen of dpi pixels
    // an inch, in which the page point lies at the client pixel.
    static PageMapping anchored(int zoom, int dpi, POINT page, POINT at)
    {
        PageMapping m;
        m.inchX = m.inchY = MulDiv(dpi, zoom, 100);
        m.scrollX = MulDiv(page.x, m.inchX, 1440) - at.x;
        m.scrollY = MulDiv(page.y, m.inchY, 1440) - at.y;
        return m;
    }
};

// ---- Keys ----

// One stroke: a key with the modifiers held around it.
struct KeyStroke {
    WORD vk = 0;
    bool ctrl = false, shift = false, alt = false;
};

namespace detail {
struct NamedKey {
    const char* name;
    WORD vk;
};
const NamedKey kNamedKeys[] = {
    {"enter", VK_RETURN}, {"esc", VK_ESCAPE},  {"tab", VK_TAB},     {"space", VK_SPACE}, {"back", VK_BACK},
    {"del", VK_DELETE},   {"ins", VK_INSERT},  {"home", VK_HOME},   {"end", VK_END},     {"pgup", VK_PRIOR},
    {"pgdn", VK_NEXT},    {"left", VK_LEFT},   {"right", VK_RIGHT}, {"up", VK_UP},       {"down", VK_DOWN},
};

inline std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

inline bool parseStroke(const std::string& token, KeyStroke* out)
{
    KeyStroke k;
    std::string rest = token;
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 >= rest.size()) break;
        const std::string mod = lower(rest.substr(0, plus));
        if (mod == "ctrl") k.ctrl = true;
        else if (mod == "shift") k.shift = true;
        else if (mod == "alt") k.alt = true;
        else return false;
        rest = rest.substr(plus + 1);
    }
    const std::string name = lower(rest);
    for (const NamedKey& n : kNamedKeys)
        if (name == n.name) k.vk = n.vk;
    if (!k.vk && name.size() >= 2 && name[0] == 'f' && isdigit(static_cast<unsigned char>(name[1]))) {
        const int f = atoi(name.c_str() + 1);
        if (f >= 1 && f <= 12) k.vk = static_cast<WORD>(VK_F1 + f - 1);
    }
    if (!k.vk && rest.size() == 1) {
        const SHORT scan = VkKeyScanA(rest[0]);
        if (scan == -1) return false;
        k.vk = static_cast<WORD>(scan & 0xFF);
        // A capital letter or a shifted sign brings its Shift.
        if (scan & 0x100) k.shift = true;
        if (scan & 0x200) k.ctrl = true;
        if (scan & 0x400) k.alt = true;
    }
    if (!k.vk) return false;
    *out = k;
    return true;
}

inline INPUT keyInput(WORD vk, bool up)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}
}  // namespace detail

// Strokes separated by spaces: a key name (enter, esc, tab, space, back,
// del, ins, home, end, pgup, pgdn, left, right, up, down, f1 ... f12) or one
// character, after modifiers joined by '+': "ctrl+o", "ctrl+shift+s",
// "alt+f x". False (nothing filled) when a stroke is not understood.
inline bool parseKeys(const std::string& text, std::vector<KeyStroke>* out)
{
    std::vector<KeyStroke> strokes;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) {
            KeyStroke k;
            if (!detail::parseStroke(text.substr(i, j - i), &k)) return false;
            strokes.push_back(k);
        }
        i = j;
    }
    if (strokes.empty()) return false;
    *out = strokes;
    return true;
}

// The key events of the strokes: modifiers down, the key down and up,
// modifiers up in reverse order.
inline std::vector<INPUT> keyInputs(const std::vector<KeyStroke>& strokes)
{
    std::vector<INPUT> in;
    for (const KeyStroke& k : strokes) {
        const WORD mods[3] = {static_cast<WORD>(k.ctrl ? VK_CONTROL : 0), static_cast<WORD>(k.shift ? VK_SHIFT : 0),
                              static_cast<WORD>(k.alt ? VK_MENU : 0)};
        for (WORD m : mods)
            if (m) in.push_back(detail::keyInput(m, false));
        in.push_back(detail::keyInput(k.vk, false));
        in.push_back(detail::keyInput(k.vk, true));
        for (int i = 2; i >= 0; --i)
            if (mods[i]) in.push_back(detail::keyInput(mods[i], true));
    }
    return in;
}

inline bool sendStrokes(const std::vector<KeyStroke>& strokes)
{
    std::vector<INPUT> in = keyInputs(strokes);
    return SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) == in.size();
}

// Types the strokes on the real keyboard as things stand, the frame not
// brought forward (that would close an open menu); false when the strokes
// are not understood.
inline bool typeHere(const std::string& text)
{
    std::vector<KeyStroke> strokes;
    return parseKeys(text, &strokes) && sendStrokes(strokes);
}

// Puts the strokes (no modifiers) in the queue of a window of another
// program, as the keyboard would: an open menu takes them from there,
// whichever of the program's windows they name. False when a stroke is not
// understood or carries a modifier, or when the window is gone (a menu that
// closed early: what was posted before then goes nowhere else).
inline bool postKeys(HWND w, const std::string& text)
{
    std::vector<KeyStroke> strokes;
    if (!parseKeys(text, &strokes)) return false;
    for (const KeyStroke& k : strokes)
        if (k.ctrl || k.shift || k.alt) return false;
    for (const KeyStroke& k : strokes) {
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(k.vk, 0)) << 16;
        if (!PostMessageA(w, WM_KEYDOWN, k.vk, 1 | scan) ||
            !PostMessageA(w, WM_KEYUP, k.vk, static_cast<LPARAM>(1 | scan | 0xC0000000u)))
            return false;
    }
    return true;
}

// Brings the frame forward and types the strokes on the real keyboard; false
// when the strokes are not understood or the frame would not come forward (other
// programs share the display: callers try again when nothing came of it).
inline bool typeKeys(HWND frame, const std::string& text)
{
    std::vector<KeyStroke> strokes;
    if (!parseKeys(text, &strokes)) return false;
    SetForegroundWindow(frame);
    const DWORD start = GetTickCount();
    while (GetForegroundWindow() != frame) {
        if (GetTickCount() - start > 5000) return false;
        Sleep(50);
    }
    return sendStrokes(strokes);
}

// Real clicks of a button at a screen point: each press and release carries
// the point itself, so the clicks land there even when the pointer's move
// has not yet been seen (a pointer only set before the press can still be
// where it was when the press arrives).
inline bool clickScreenAt(POINT at, Button b = Button::Left, int clicks = 1)
{
    SetCursorPos(at.x, at.y);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> in;
    for (int i = 0; i < 2 * clicks; ++i) {
        INPUT e = {};
        e.type = INPUT_MOUSE;
        e.mi.dx = MulDiv(at.x, 65535, cx > 1 ? cx - 1 : 1);
        e.mi.dy = MulDiv(at.y, 65535, cy > 1 ? cy - 1 : 1);
        const bool down = i % 2 == 0;
        e.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE |
                       (b == Button::Left ? (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)
                                          : (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP));
        in.push_back(e);
    }
    return SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) == in.size();
}

}  // namespace progtest
