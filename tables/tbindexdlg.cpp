// The Indexing dialog.
#include "tables/tbindexdlg.h"
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "tables/tbindex.h"

namespace {
// Runs the Indexing dialog on a working copy of the caller's format. Each accepted change of a
// field goes through idxDlgRead, which writes the fields into the copy, and the sample is then
// made from that copy, so it shows what OK would take. The dialog's state sits on idxDlg's stack
// and is reached through DWLP_USER. The width is the exception among the fields: it is checked as
// it is typed and kept in the state, and idxDlgRead takes it from there. Only OK copies the result
// back to the caller.
enum {
    kBase = 100, kIncrement = 101, kPrefix = 110, kSuffix = 111, kWidth = 120, kSample = 130, kPadZero = 200,
    kIndexHelp = 300, kIndexOk = 999, kIndexCancel = 998,
};
enum { kIdsWidthTooLarge = 1771 };
// Longest prefix or suffix the fields take.
const int kTextLimit = 255;

struct IndexDlg {
    GmHandle work;          // the copy being edited
    const char* help;
    int16_t width;          // the width field's last good value
    // Filling the fields sends EN_CHANGE too; without this flag a half-filled dialog would be read
    // back over the working copy.
    bool ready;             // the fields hold the format: changes count
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A text field without the bytes that open rich-text codes: a label is
// plain text and a code byte would make the cell text unreadable.
void readText(HWND dlg, int id, char* out, int n)
{
    out[0] = 0;
    GetDlgItemTextA(dlg, id, out, n);
    // Filters in place: w never gets ahead of r, so no unread byte is overwritten.
    char* w = out;
    for (const char* r = out; *r; ++r)
        if (*r != 27 && *r != 29) *w++ = *r;
    *w = 0;
}

bool readNumber(HWND dlg, int id, int32_t* out)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    if (idxParseLong(text, out)) return true;
    dlgFocusSelectAll(dlg, static_cast<int16_t>(id));
    return false;
}

void showSample(HWND dlg, IndexDlg* s)
{
    GmHandle label = nullptr;
    // Reading the fields also stores them in the working copy; when that fails, the sample is
    // blank.
    if (idxDlgRead(dlg, s->work) && idxTextLen(s->work, idxGetValue(s->work)) > 0)
        label = idxFormatNew(s->work, idxGetValue(s->work));
    GmLock<char> p(label);
    SetDlgItemTextA(dlg, kSample, p ? p.get() : "");
    gmFree(label);
}

void setWidthText(HWND dlg, int32_t width)
{
    char t[16];
    wsprintfA(t, "%d", static_cast<int>(width));
    SetDlgItemTextA(dlg, kWidth, t);
}

void onWidthChange(HWND dlg, IndexDlg* s)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, kWidth, text, sizeof text);
    int32_t n = 0;
    // s->width keeps the last good value, and that is what OK stores while the field holds no
    // number.
    if (!idxParseLong(text, &n)) {
        dlgSelectAllText(dlg, kWidth);
        return;
    }
    if (n > kIdxMaxWidth) {
        msgErrorId(dlg, kIdsWidthTooLarge);
        s->width = kIdxMaxWidth;
        // Setting the text sends EN_CHANGE, so onWidthChange runs again inside this call with 16,
        // which passes the test and refreshes the sample.
        setWidthText(dlg, kIdxMaxWidth);
        dlgFocusSelectAll(dlg, kWidth);
        return;
    }
    s->width = static_cast<int16_t>(n > 0 ? n : 0);
    showSample(dlg, s);
}

void onIndexInit(HWND dlg, IndexDlg* s)
{
    IndexFmt f = {};
    {
        GmLock<unsigned char> p(s->work);
        if (p) memcpy(&f, p.get(), sizeof f);
    }
    dlgSetLong(dlg, kBase, f.base);
    dlgSetLong(dlg, kIncrement, f.increment);
    // A sound format may still hold a width outside 0..16, because idxIsSound checks only sizes
    // and texts.
    s->width = static_cast<int16_t>(f.width > 0 ? (f.width > kIdxMaxWidth ? kIdxMaxWidth : f.width) : 0);
    setWidthText(dlg, s->width);
    CheckDlgButton(dlg, kPadZero, (f.flags & kIdxPadZero) ? BST_CHECKED : BST_UNCHECKED);
    dlgLimitText(dlg, kPrefix, kTextLimit);
    dlgLimitText(dlg, kSuffix, kTextLimit);
    // An empty text comes back as no block, hence the null tests on the locks.
    GmHandle prefix = idxPrefix(s->work), suffix = idxSuffix(s->work);
    {
        GmLock<char> p(prefix), q(suffix);
        SetDlgItemTextA(dlg, kPrefix, p ? p.get() : "");
        SetDlgItemTextA(dlg, kSuffix, q ? q.get() : "");
    }
    gmFree(prefix);
    gmFree(suffix);
    dlgShowItem(dlg, kIndexHelp, s->help && *s->help);
    // Set only after every field is filled; the changes up to here drew no sample, so it is shown
    // once now.
    s->ready = true;
    showSample(dlg, s);
}

void onIndexCommand(HWND dlg, IndexDlg* s, int id, int code)
{
    switch (id) {
    case kBase:
    case kIncrement:
    case kPrefix:
    case kSuffix:
        if (code == EN_CHANGE && s->ready) showSample(dlg, s);
        break;
    case kWidth:
        if (code == EN_CHANGE && s->ready) onWidthChange(dlg, s);
        break;
    case kPadZero:
        if (code == BN_CLICKED && s->ready) showSample(dlg, s);
        break;
    case kIndexHelp: hlpShowKeyword(dlg, s->help); break;
    case IDOK:
    case kIndexOk:
        // On failure the dialog stays open; a bad number has already been given the focus by
        // readNumber.
        if (idxDlgRead(dlg, s->work))
            EndDialog(dlg, 1);
        else
            SetDlgItemTextA(dlg, kSample, "");
        break;
    case IDCANCEL:
    case kIndexCancel: EndDialog(dlg, 0); break;
    }
}

INT_PTR CALLBACK indexProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Still null for messages that arrive before WM_INITDIALOG, so their commands are ignored.
    IndexDlg* s = reinterpret_cast<IndexDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // Stored before the fields are filled because idxDlgRead fetches the state from here.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        onIndexInit(dlg, reinterpret_cast<IndexDlg*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (s) onIndexCommand(dlg, s, LOWORD(wp), HIWORD(wp));
        return TRUE;
    }
    return FALSE;
}
}  // namespace

bool idxParseLong(const char* text, int32_t* out)
{
    if (!text || !out) return false;
    const char* p = text;
    while (isBlank(*p)) ++p;
    const bool minus = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p < '0' || *p > '9') return false;
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // Stops long digit strings before v can overflow, yet lets through 2147483648, which is
        // valid with a minus sign. Without one it is refused by the range test below.
        if (v > 2147483648LL) return false;
    }
    while (isBlank(*p)) ++p;
    if (*p) return false;
    if (minus) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

bool idxDlgRead(HWND dlg, GmHandle format)
{
    IndexDlg* s = reinterpret_cast<IndexDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (!s || !gmIsLive(format)) return false;
    char prefix[kTextLimit + 1], suffix[kTextLimit + 1];
    readText(dlg, kPrefix, prefix, sizeof prefix);
    readText(dlg, kSuffix, suffix, sizeof suffix);
    IndexFmt f = {};
    // The base is tested first, so with two bad numbers the focus goes to the base. Returning here
    // leaves the format block untouched.
    if (!readNumber(dlg, kBase, &f.base) || !readNumber(dlg, kIncrement, &f.increment)) return false;
    // Numbering restarts at the base each time, whatever current value the format held.
    f.current = f.base;
    f.width = s->width;
    f.flags = IsDlgButtonChecked(dlg, kPadZero) == BST_CHECKED ? kIdxPadZero : 0;
    return idxPut(format, f, prefix, suffix);
}

int idxDlg(HWND owner, GmHandle* format, const char* helpKeyword)
{
    if (!format || !idxIsSound(*format)) return 0;
    IndexDlg s = {gmDup(*format), helpKeyword, 0, false};
    if (!s.work) return 0;
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "sidx", owner, indexProc, reinterpret_cast<LPARAM>(&s));
    int ok = 0;
    // DialogBoxParamA answers -1 when the dialog cannot be created, which counts as Cancel here.
    if (r > 0) ok = gmCopy(*format, s.work) ? 1 : 0;
    gmFree(s.work);
    return ok;
}
