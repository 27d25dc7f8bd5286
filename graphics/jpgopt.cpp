// The remembered JPEG options and the "JPEG Save Option" dialog.
#include "graphics/jpgopt.h"
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include <cstdlib>
#include <cstring>

namespace {
// Keeps one format and level pair in memory and runs the dialog that changes it. jpgOptionsDlg
// works on a copy of the pair, lets the runner or the dialog edit it, and stores it only after OK,
// so a cancel changes nothing. Filling and reading the controls are separate functions because
// other JPEG dialogs share the same control ids. Nothing here locks the shared pair.
int16_t g_format = kJpgFormatDefault;
int16_t g_quality = 50;
JpgOptionsRunner g_runner = nullptr;

struct FormatName { const char* name; int16_t code; };
const FormatName kFormats[] = {{"YUV444", 10}, {"YUV422", 23}, {"YUV411", 21}};

HINSTANCE instanceOf(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

// A whole number, blanks around it allowed; false for anything else.
bool parseLevel(const char* text, long* out)
{
    while (*text == ' ') ++text;
    // Without this test a blank field would pass as 0, since strtol would stop right at the
    // terminator.
    if (!*text) return false;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    while (end && *end == ' ') ++end;
    // Text left after the number refuses the whole entry: " 50 " gives 50, while "50%" stops at
    // the percent sign and fails.
    if (!end || *end) return false;
    *out = v;
    return true;
}

void refuseLevel(HWND dlg)
{
    msgErrorId(dlg, kJpgTextBadLevel);
    HWND edit = GetDlgItem(dlg, kJpgIdLevel);
    SetFocus(edit);
    // Selects the whole text, so the next typing replaces the refused entry.
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

struct OptionsDlg {
    int16_t format;
    int16_t level;
};

INT_PTR CALLBACK optionsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // The pointer refers to jpgOptionsDlg's local pair, which outlives the dialog because the
        // dialog is modal.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        const OptionsDlg* st = reinterpret_cast<const OptionsDlg*>(lp);
        jpgFillOptions(dlg, st->format, st->level);
        return TRUE;
    }
    case WM_VSCROLL:
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kJpgIdLevelSpin, kJpgIdLevel, 1, kJpgLevelMin,
                     kJpgLevelMax);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            OptionsDlg* st = reinterpret_cast<OptionsDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
            int16_t f = 0, l = 0;
            // The values are read into locals first, so a refused level leaves the pair untouched
            // and the dialog open.
            if (!jpgReadOptions(dlg, &f, &l)) {
                refuseLevel(dlg);
                return TRUE;
            }
            st->format = f;
            st->level = l;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kJpgIdHelp: hlpShowKeyword(dlg, "JPEG Save Option"); return TRUE;
        default: break;
        }
        break;
    default: break;
    }
    return FALSE;
}
}  // namespace

int16_t jpgFormatOfName(const char* name)
{
    for (const FormatName& f : kFormats)
        if (name && strcmp(name, f.name) == 0) return f.code;
    return 0;
}

void jpgFillOptions(HWND dlg, int16_t format, int16_t level)
{
    if (format == 0) format = kJpgFormatDefault;
    if (level < kJpgLevelMin || level > kJpgLevelMax) level = kJpgLevelMin;
    HWND combo = GetDlgItem(dlg, kJpgIdFormat);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // A code outside the list leaves -1, which clears the selection; jpgReadOptions then reports
    // format 0. The index is the position in kFormats, so the combo box must keep the order of
    // insertion.
    int pick = -1;
    for (int i = 0; i < 3; ++i) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFormats[i].name));
        if (kFormats[i].code == format) pick = i;
    }
    SendMessageA(combo, CB_SETCURSEL, pick, 0);
    SetDlgItemInt(dlg, kJpgIdLevel, level, TRUE);
}

int jpgReadOptions(HWND dlg, int16_t* format, int16_t* level)
{
    char name[32] = "";
    HWND combo = GetDlgItem(dlg, kJpgIdFormat);
    LRESULT sel = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // The length excludes the NUL, so it must stay below 32 for the text to fit. With no selection
    // the name stays empty.
    if (sel >= 0 && SendMessageA(combo, CB_GETLBTEXTLEN, sel, 0) < static_cast<LRESULT>(sizeof name))
        SendMessageA(combo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(name));
    if (format) *format = jpgFormatOfName(name);
    char text[32] = "";
    GetDlgItemTextA(dlg, kJpgIdLevel, text, sizeof text);
    long v = 0;
    // The format has been handed out by now even if the level fails, so callers must test the
    // result before using either. A number too large for strtol is clamped to the limit of long
    // and fails the range test.
    if (!parseLevel(text, &v) || v < kJpgLevelMin || v > kJpgLevelMax) return 0;
    if (level) *level = static_cast<int16_t>(v);
    return 1;
}

int jpgOptionsDlg(HWND owner, int16_t* format, int16_t* quality)
{
    OptionsDlg st = {g_format == 0 ? static_cast<int16_t>(kJpgFormatDefault) : g_format, g_quality};
    if (g_runner) {
        // The runner changes the same copy as the dialog would, so both answers pass through the
        // fallback and storing below.
        if (!g_runner(owner, &st.format, &st.level)) return 0;
    } else if (DialogBoxParamA(instanceOf(owner), "jpgoptn", owner, optionsProc, reinterpret_cast<LPARAM>(&st)) !=
               IDOK) {
        return 0;
    }
    // A name outside the list reads as 0, which no encoder takes.
    if (st.format == 0) st.format = kJpgFormatDefault;
    g_format = st.format;
    g_quality = st.level;
    if (format) *format = st.format;
    if (quality) *quality = st.level;
    return 1;
}

void jpgGetRemembered(int16_t* format, int16_t* quality)
{
    if (format) *format = g_format;
    if (quality) *quality = g_quality;
}

void jpgSetRemembered(int16_t format, int16_t quality)
{
    // Stored unchecked, unlike jpgSetOptions, so the caller must pass values already in range.
    g_format = format;
    g_quality = quality;
}

JpgOptionsRunner jpgSetOptionsRunner(JpgOptionsRunner runner)
{
    JpgOptionsRunner old = g_runner;
    g_runner = runner;
    // The former runner is returned so that the caller can put it back.
    return old;
}

void jpgSetOptions(int16_t format, int16_t level)
{
    // A pair of 0 and 150 from the set-up file is stored as 10 and 1.
    g_format = format == 0 ? static_cast<int16_t>(kJpgFormatDefault) : format;
    g_quality = level < kJpgLevelMin || level > kJpgLevelMax ? static_cast<int16_t>(kJpgLevelMin) : level;
}

void jpgGetOptions(int16_t* format, int16_t* level) { jpgGetRemembered(format, level); }
