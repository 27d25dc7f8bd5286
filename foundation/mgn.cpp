/*
 * Moves page margins between dialog edits and page units, and lets spin bars and one shared
 * control change those edits. Reading and writing switch the display unit for the length of the
 * call, because the conversions go by the mapping module's shared unit. Reading accepts four
 * numbers before it stores a result, so a refused entry leaves the caller's rectangle untouched. A
 * spin on the shared control changes its own text first, which is then copied to the four sides.
 */
#include "foundation/mgn.h"
#include <cstring>
#include <initializer_list>
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/str.h"

void unUnitName(char* out, int16_t unit)
{
    if (!out) return;
    // Indexed by unit, with slot 0 as filler. The longest name needs 11 bytes with its NUL.
    static const char* const names[] = {"", "Pixels", "Log-Inches", "inches", "ft", "meters", "cm"};
    strcpy(out, unit >= 1 && unit <= 6 ? names[unit] : "");
}

void mgnCopyAllToEach(HWND dlg)
{
    char text[23];
    GetDlgItemTextA(dlg, kMgnAll, text, sizeof text);
    // An empty shared control leaves the four sides as they are.
    if (!text[0]) return;
    for (int id : {kMgnLeft, kMgnTop, kMgnRight, kMgnBottom}) SetDlgItemTextA(dlg, id, text);
}

void mgnOnSpin(HWND dlg, int code, HWND bar)
{
    // Without a bar the id is 0, which falls to the default case and does nothing.
    int id = bar ? GetDlgCtrlID(bar) : 0;
    int edit;
    switch (id) {
    case 301: edit = kMgnTop; break;
    case 303: edit = kMgnLeft; break;
    case 305: edit = kMgnRight; break;
    case 307: edit = kMgnBottom; break;
    case kMgnAllSpin: edit = kMgnAll; break;
    default: return;
    }
    dlgSpinReal(dlg, code, bar, static_cast<int16_t>(id), static_cast<int16_t>(edit), 0.1, 0.0, 11.0);
    dlgFocusItem(dlg, static_cast<int16_t>(edit));
    if (id == kMgnAllSpin) mgnCopyAllToEach(dlg);
}

namespace {
// Switches the display unit for one call and back.
class UnitScope {
public:
    // The constructor keeps the unit that was in force; the destructor puts it back on early
    // returns too.
    explicit UnitScope(HWND w, int16_t unit) : w_(w), previous_(unSetUnit(w, unit)) {}
    ~UnitScope() { unSetUnit(w_, previous_); }
private:
    HWND w_;
    int16_t previous_;
};
}  // namespace

bool mgnGetMargins(HWND dlg, int16_t unit, PageRect* out, int16_t* refused)
{
    if (refused) *refused = 0;
    UnitScope scope(dlg, unit);
    const int16_t ids[4] = {kMgnLeft, kMgnTop, kMgnRight, kMgnBottom};
    double v[4];
    for (int i = 0; i < 4; ++i) {
        if (!dlgGetDouble(dlg, ids[i], &v[i])) {
            if (refused) *refused = ids[i];
            return false;
        }
    }
    // A null out makes the call a mere check of the entries.
    if (out) {
        out->left = unToPageX(v[0]);
        out->top = unToPageY(v[1]);
        out->right = unToPageX(v[2]);
        out->bottom = unToPageY(v[3]);
    }
    return true;
}

void mgnSetMargins(HWND dlg, int16_t unit, const PageRect* m)
{
    if (!m) return;
    UnitScope scope(dlg, unit);
    dlgSetDouble(dlg, kMgnLeft, unFromPageX(m->left), 6, 2);
    dlgSetDouble(dlg, kMgnTop, unFromPageY(m->top), 6, 2);
    dlgSetDouble(dlg, kMgnRight, unFromPageX(m->right), 6, 2);
    dlgSetDouble(dlg, kMgnBottom, unFromPageY(m->bottom), 6, 2);
}
