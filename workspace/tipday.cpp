// Tip of the Day.
#include "workspace/tipday.h"
#include <cstdio>
#include <cstring>
#include "foundation/msg.h"

namespace {
// Shows one tip at a time from a text file and works out where the next session starts.
// tipShowDialog keeps the state in a TipDlg on its stack and passes its address to tipDlgProc,
// which loads the file through tipLoadFile and tipParse while the dialog starts. showTip puts the
// current tip into the text control, and drawPicture reads it back from there to paint it. Load
// errors are kept in the state and reported after the dialog has gone.
enum { kIdHeading = 98, kIdPicture = 99, kIdText = 100, kIdPrev = 101, kIdNext = 102, kIdShow = 104,
       kIdBulb = 105, kIdClose = 1 };
const size_t kPiece = 1023;
const DWORD kMaxTipFile = 4 * 1024 * 1024;

// Lives for one modal run. The path is borrowed from the caller, and tipShowDialog creates and
// deletes the heading font.
struct TipDlg {
    std::vector<std::string> tips;
    int index;
    int highest;
    int show;
    int error;
    HFONT heading;
    const char* path;
};

void showTip(HWND dlg, TipDlg* t)
{
    SetDlgItemTextA(dlg, kIdText, tipExpand(t->tips[t->index]).c_str());
    // Only rises: going back, or wrapping from the last tip to the first, does not lower it.
    // Stepping back from tip 0 wraps to the last one and so raises it to the end.
    if (t->index > t->highest) t->highest = t->index;
    // The picture paints the tip itself, so it must be redrawn after each text change.
    InvalidateRect(GetDlgItem(dlg, kIdPicture), nullptr, TRUE);
}

RECT rectIn(HWND dlg, int id, HWND relativeTo)
{
    RECT r = {0, 0, 0, 0};
    HWND w = GetDlgItem(dlg, id);
    if (!w) return r;
    GetWindowRect(w, &r);
    // The RECT is converted from screen coordinates as two points.
    MapWindowPoints(nullptr, relativeTo, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void drawPicture(HWND dlg, TipDlg* t, const DRAWITEMSTRUCT* di)
{
    HDC dc = di->hDC;
    FillRect(dc, &di->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int mode = SetBkMode(dc, TRANSPARENT);
    // Large enough for any tip: tipParse limits a piece to 1023 bytes, and tipExpand swaps two
    // characters for two, so the text never grows.
    char text[2048] = "";
    GetDlgItemTextA(dlg, kIdText, text, sizeof text);
    RECT body = rectIn(dlg, kIdText, di->hwndItem);
    DrawTextA(dc, text, -1, &body, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    RECT head = rectIn(dlg, kIdHeading, di->hwndItem);
    HGDIOBJ old = t->heading ? SelectObject(dc, t->heading) : nullptr;
    DrawTextA(dc, "Did you know...", -1, &head, DT_SINGLELINE | DT_NOPREFIX);
    if (old) SelectObject(dc, old);
    // An etched line under the heading.
    HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, face);
    MoveToEx(dc, head.left, head.bottom, nullptr);
    LineTo(dc, head.right, head.bottom);
    // The second line lies one pixel to the right and below, which gives the etched look.
    SelectObject(dc, shadow);
    MoveToEx(dc, head.left + 1, head.bottom + 1, nullptr);
    LineTo(dc, head.right + 1, head.bottom + 1);
    // The pens must be out of the DC before they are deleted.
    SelectObject(dc, oldPen);
    DeleteObject(face);
    DeleteObject(shadow);
    SetBkMode(dc, mode);
}

INT_PTR CALLBACK tipDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null for messages that arrive before WM_INITDIALOG has stored the pointer, hence the checks
    // below.
    TipDlg* t = reinterpret_cast<TipDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        t = reinterpret_cast<TipDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        t->error = tipLoadFile(t->path, &t->tips);
        if (t->error) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        const int count = static_cast<int>(t->tips.size());
        // A saved index may lie outside the file, for instance after tips were removed. With five
        // tips tipNextIndex can also return 5, which starts over at 0 here.
        if (t->index < 0 || t->index >= count) t->index = 0;
        t->highest = t->index;
        CheckDlgButton(dlg, kIdShow, t->show ? BST_CHECKED : BST_UNCHECKED);
        showTip(dlg, t);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (wp == kIdPicture && t) {
            drawPicture(dlg, t, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (!t) return FALSE;
        switch (LOWORD(wp)) {
        case kIdNext:
            t->index = t->index + 1 < static_cast<int>(t->tips.size()) ? t->index + 1 : 0;
            showTip(dlg, t);
            return TRUE;
        case kIdPrev:
            t->index = t->index > 0 ? t->index - 1 : static_cast<int>(t->tips.size()) - 1;
            showTip(dlg, t);
            return TRUE;
        case kIdShow: InvalidateRect(GetDlgItem(dlg, kIdBulb), nullptr, TRUE); return TRUE;
        // The value 1 is also IDOK, so Enter can arrive here as well.
        case kIdClose:
            // The check box is read only on this path; Cancel drops a change to it.
            t->show = IsDlgButtonChecked(dlg, kIdShow) == BST_CHECKED;
            EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

std::vector<std::string> tipParse(const char* text, size_t n)
{
    std::vector<std::string> tips;
    size_t at = 0;
    while (text && at < n) {
        // One piece: up to and including a line feed, at most 1023 bytes.
        size_t end = at;
        // A line of 1500 characters is cut into pieces of 1023 and the rest, and each piece is
        // judged as a tip of its own.
        while (end < n && end - at < kPiece) {
            if (text[end++] == '\n') break;
        }
        size_t a = at, b = end;
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (a < b && blank(text[a])) ++a;
        while (b > a && blank(text[b - 1])) --b;
        // Trimming comes first, so an indented semicolon also marks a line to skip.
        if (b > a && text[a] != ';') tips.emplace_back(text + a, b - a);
        at = end;
    }
    return tips;
}

std::string tipExpand(const std::string& tip)
{
    std::string out;
    for (size_t i = 0; i < tip.size(); ++i) {
        // Pairs are taken from the left: "a:::b" becomes a, a line break, then ":b".
        if (tip[i] == ':' && i + 1 < tip.size() && tip[i + 1] == ':') {
            out += "\r\n";
            ++i;
        } else {
            out += tip[i];
        }
    }
    return out;
}

int tipNextIndex(int highest, int count)
{
    const int next = highest + 1;
    return next > count ? 0 : next;
}

int tipLoadFile(const char* path, std::vector<std::string>* tips)
{
    tips->clear();
    // Separates a missing file (-1) from one that exists but cannot be read (-2).
    if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return -1;
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return -2;
    DWORD size = GetFileSize(f, nullptr);
    if (size == INVALID_FILE_SIZE || size > kMaxTipFile) {
        CloseHandle(f);
        return -2;
    }
    std::string bytes(size, '\0');
    DWORD got = 0;
    // An empty file skips the read and ends as -3, no tips.
    const BOOL ok = size == 0 || ReadFile(f, &bytes[0], size, &got, nullptr);
    CloseHandle(f);
    if (!ok) return -2;
    *tips = tipParse(bytes.data(), got);
    return tips->empty() ? -3 : 0;
}

std::string tipErrorText(int error, const char* path)
{
    const char* form = nullptr;
    switch (error) {
    case -3: form = "No tips in tip file:\r\n  %s"; break;
    case -2: form = "Can not open tip file:\r\n  %s"; break;
    case -1: form = "Can not find tip file:\r\n  %s"; break;
    default: return "General error in Tip of the Day";
    }
    // snprintf cuts an overlong path instead of overrunning the buffer.
    char text[MAX_PATH + 64];
    snprintf(text, sizeof text, form, path ? path : "");
    return text;
}

int tipShowDialog(HWND owner, const char* path, int* index, int* show)
{
    TipDlg t = {};
    t.index = index ? *index : 0;
    t.show = show ? *show : 1;
    t.path = path;
    t.heading = CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    const INT_PTR rc =
        DialogBoxParamA(GetModuleHandleA(nullptr), "Tip_of_Day", owner, tipDlgProc, reinterpret_cast<LPARAM>(&t));
    // Deleted only now, because drawPicture uses the font as long as the dialog is up.
    if (t.heading) DeleteObject(t.heading);
    if (t.error) {
        msgError(owner, tipErrorText(t.error, path).c_str());
        // On a load error the caller's index and show setting stay as they were.
        return 0;
    }
    // The index moves on after Cancel too, while the show setting is taken over only after Close.
    if (index) *index = tipNextIndex(t.highest, static_cast<int>(t.tips.size()));
    if (rc == 1 && show) *show = t.show;
    return rc == 1 ? 1 : 0;
}
