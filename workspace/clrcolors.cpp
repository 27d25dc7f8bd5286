// The system colour chooser with its 16 custom colours, and the frame's
// palette commands.
#include "workspace/clrwnd.h"
#include "workspace/edpick.h"
#include "workspace/palfile.h"
#include <commdlg.h>

namespace {
// Shared by every call of clrChooseColor. The dialog writes the user's custom colours straight
// into this array, so they carry over to the next call.
COLORREF g_custom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                         0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
ClrChooseRunFn g_chooseRunner = nullptr;

BOOL realChoose(CHOOSECOLORA* cc) { return ChooseColorA(cc); }

// Gives the dialog the caller's title.
UINT_PTR CALLBACK clrChooseColorHook(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        const CHOOSECOLORA* cc = reinterpret_cast<const CHOOSECOLORA*>(lp);
        if (cc && cc->lCustData) SetWindowTextA(dlg, reinterpret_cast<const char*>(cc->lCustData));
    }
    return 0;
}
}  // namespace

// This size holds for 32-bit builds, which also fits the 4 extra bytes that the window classes
// reserve for a handle.
static_assert(sizeof(CHOOSECOLORA) == 36, "the chooser's structure is 36 bytes");

// A null pointer resets all 16 entries to white.
void clrSetCustomColors(const COLORREF* sixteen)
{
    for (int i = 0; i < 16; ++i) g_custom[i] = sixteen ? sixteen[i] : 0xFFFFFF;
}

void clrGetCustomColors(COLORREF* sixteen)
{
    if (sixteen) memcpy(sixteen, g_custom, sizeof g_custom);
}

ClrChooseRunFn clrSetChooseRunner(ClrChooseRunFn run)
{
    ClrChooseRunFn old = g_chooseRunner;
    g_chooseRunner = run;
    return old;
}

// Returns 1 and writes *colour only when the user confirms; on cancel or failure the caller's
// value is unchanged.
int clrChooseColor(HWND owner, const char* title, COLORREF* colour)
{
    if (!colour) return 0;
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    // The dialog template is looked up in the owner's module, or in the program itself without an
    // owner. The field is declared as HWND, hence the outer cast.
    cc.hInstance = reinterpret_cast<HWND>(owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                                                : GetModuleHandleA(nullptr));
    cc.rgbResult = *colour;
    cc.lpCustColors = g_custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLETEMPLATE;
    cc.lpTemplateName = "ChooseColor";
    if (title && title[0]) {
        cc.Flags |= CC_ENABLEHOOK;
        // The hook reads the title through this pointer at WM_INITDIALOG. The dialog is modal, so
        // the caller's string outlives its use.
        cc.lCustData = reinterpret_cast<LPARAM>(title);
        cc.lpfnHook = clrChooseColorHook;
    }
    if (!(g_chooseRunner ? g_chooseRunner : realChoose)(&cc)) return 0;
    *colour = cc.rgbResult;
    return 1;
}

int clrPickColor(HWND owner, const char* title, COLORREF* colour) { return clrChooseColor(owner, title, colour); }

// Replaces the current cell with the picked screen colour, or appends it when no cell is current.
void clrPickIntoPalette(HWND owner)
{
    COLORREF c = 0;
    if (!edPickScreenColor(owner, &c)) return;
    if (!clrGetWnd()) return;
    int16_t current = clrGetCurrent();
    if (current < 0) {
        clrAppendColor(c);
        return;
    }
    clrReplaceColor(current, c);
}

// Returns 0 for a command handled here, even if the user cancels it, and 1 for one the caller
// still has to deal with.
int clrPaletteCommand(HWND owner, int command)
{
    switch (command) {
    case kClrCmdEdit:
        if (clrIsClassicWnd(clrGetWnd())) clrPaletteManager(owner);
        else clrEditPaletteDlg(owner, nullptr);
        return 0;
    case kClrCmdOpen: palOpenIntoBar(owner); return 0;
    case kClrCmdSave: palSaveBarAs(owner); return 0;
    case kClrCmdReset: palResetBar(owner); return 0;
    case kClrCmdPick: clrPickIntoPalette(owner); return 0;
    default: return 1;
    }
}
