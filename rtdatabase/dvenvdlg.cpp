// The DataView's column properties and environment dialogs.
#include <cstring>
#include "formlogic/fldvaluetype.h"
#include "foundation/fnt.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"

namespace {
// Shows a column's name and type, and lets the user set a view's font, time style and fixed
// columns. The two dialog procedures reach their data through g_prop and g_env, which are set just
// before the modal call and put back right after it. The environment dialog edits a copy of the
// instance, so Cancel leaves the view untouched, and OK carries only the edited settings back into
// the instance.
enum { kName = 200, kType = 201, kFont = 100, kWithSeconds = 110, kNoSeconds = 111, kShowTime = 120,
       kShowName = 121 };

struct PropRun {
    char name[32];
    char type[64];
};
// Points at a local of dvColumnProps, so it is valid only while that modal dialog runs; the same
// holds for g_env and dvEnvironment.
PropRun* g_prop = nullptr;
DvInstance* g_env = nullptr;

INT_PTR CALLBACK envPropProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dlg, kName, g_prop->name);
        SetDlgItemTextA(dlg, kType, g_prop->type);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            // Both buttons give the same result, since this dialog only shows values and its
            // caller ignores the answer.
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK envProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CheckDlgButton(dlg, kShowName, (g_env->flags & kDvNameColumn) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kShowTime, (g_env->flags & kDvTimeColumn) ? BST_CHECKED : BST_UNCHECKED);
        // Only 11 selects the button without seconds. Any other stored style shows as with
        // seconds, and OK then stores it as 12.
        CheckRadioButton(dlg, kWithSeconds, kNoSeconds, g_env->timeStyle == 11 ? kNoSeconds : kWithSeconds);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        // The font goes into the copy, so it reaches the view only if the dialog itself ends with
        // OK.
        case kFont: fntChooseFontPlain(dlg, &g_env->font); return TRUE;
        case IDOK: {
            const auto set = [&](uint16_t bit, int id) {
                // Changes this one bit and leaves the others in the copy alone.
                if (IsDlgButtonChecked(dlg, id) == BST_CHECKED) g_env->flags |= bit;
                else g_env->flags &= static_cast<uint16_t>(~bit);
            };
            set(kDvNameColumn, kShowName);
            set(kDvTimeColumn, kShowTime);
            g_env->timeStyle = IsDlgButtonChecked(dlg, kNoSeconds) == BST_CHECKED ? 11 : 12;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int dvColumnProps(HWND view, int32_t column)
{
    PropRun run{"", ""};
    {
        DvRef d(view);
        // Refuses a missing column, such as the -1 that dvGetSelColumn gives without an instance,
        // before any dialog opens.
        if (!d || column < 0 || column >= d->columnCount) return 0;
    }
    const DvColumn c = dvGetColumn(view, column);
    dvColumnName(olbGetIdBlock(dvGetDb(view)), &c, run.name);
    fldTypeName(c.dataType, run.type);
    // The modal loop handles other messages, so a second call may come while the first dialog is
    // open; putting the outer pointer back keeps the first one's data reachable.
    PropRun* outer = g_prop;
    g_prop = &run;
    DialogBoxParamA(GetModuleHandleA(nullptr), "dvcolprop", view, envPropProc, 0);
    g_prop = outer;
    return 1;
}

int dvColumnPropsDlg(HWND view) { return dvColumnProps(view, dvGetSelColumn(view)); }

int dvEnvironment(HWND view)
{
    DvInstance copy;
    {
        DvRef d(view);
        if (!d) return 0;
        // A plain byte copy: handles inside it still name the view's own blocks, so nothing may be
        // freed through the copy.
        memcpy(&copy, d.get(), sizeof copy);
    }
    DvInstance* outer = g_env;
    g_env = &copy;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "dvenv", view, envProc, 0);
    g_env = outer;
    if (r != IDOK) return 0;
    bool fontChanged;
    {
        DvRef d(view);
        // The dialog ran a message loop in which the view may have gone, so the instance is looked
        // up again.
        if (!d) return 0;
        // Compared before the new font is stored below; afterwards the two would be equal.
        fontChanged = memcmp(&d->font, &copy.font, sizeof copy.font) != 0;
        const uint16_t shown = kDvNameColumn | kDvTimeColumn;
        // Takes just the two column bits from the copy, so other flags changed meanwhile survive.
        // With 0x0002 for names and 0x0004 for time, flags 0x0012 and only time ticked give
        // 0x0014.
        d->flags = static_cast<uint16_t>((d->flags & ~shown) | (copy.flags & shown));
        d->font = copy.font;
        d->timeStyle = copy.timeStyle;
        // A selected column now hidden loses the selection.
        if ((d->selColumn == kDvNameSel && !(d->flags & kDvNameColumn)) ||
            (d->selColumn == kDvTimeSel && !(d->flags & kDvTimeColumn))) {
            d->selColumn = kDvNoSel;
            d->selRow = -1;
        }
        if (fontChanged) dvUpdateMetrics(view, d.get());
    }
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int dvEnvironmentDlg(HWND view) { return dvEnvironment(view); }
