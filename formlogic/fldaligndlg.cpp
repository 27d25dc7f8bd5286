// The field alignment dialog.
#include "formlogic/fldaligndlg.h"

namespace {
// The working copy of the word: radios change it at once, while the caller's word is written only
// after OK.
struct AlignState {
    const char* caption;
    uint16_t horz;
    uint16_t vert;
};
AlignState* g_state = nullptr;

const int kHorzIds[] = {kAlnLeft, kAlnCentre, kAlnRight};
const uint16_t kHorzValues[] = {0, 1, 2};
const int kVertIds[] = {kAlnTop, kAlnMiddle, kAlnBottom};
const uint16_t kVertValues[] = {4, 8, 16};

void showParts(HWND dlg, const AlignState& s)
{
    // The tables run in step, so one index serves both rows. A part matching no table value clears
    // its row: horz 0x100 leaves the three horizontal radios unchecked, and OK without a choice
    // gives 0x100 back.
    for (int i = 0; i < 3; ++i) {
        CheckDlgButton(dlg, kHorzIds[i], s.horz == kHorzValues[i] ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kVertIds[i], s.vert == kVertValues[i] ? BST_CHECKED : BST_UNCHECKED);
    }
}

void initAlignDlg(HWND dlg, AlignState* s)
{
    if (s->caption && s->caption[0]) SetWindowTextA(dlg, s->caption);
    showParts(dlg, *s);
}

// A radio sets its part; true when the id was one of them.
bool onRadio(HWND dlg, AlignState* s, int id)
{
    for (int i = 0; i < 3; ++i) {
        if (id == kHorzIds[i]) s->horz = kHorzValues[i];
        else if (id == kVertIds[i]) s->vert = kVertValues[i];
        else continue;
        showParts(dlg, *s);
        return true;
    }
    return false;
}

INT_PTR CALLBACK alignProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AlignState* s = g_state;
    switch (msg) {
    case WM_INITDIALOG:
        if (s) initAlignDlg(dlg, s);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == IDOK || id == 999) EndDialog(dlg, 1);
        else if (id == IDCANCEL || id == 998) EndDialog(dlg, 0);
        else if (s) onRadio(dlg, s, id);
        return TRUE;
    }
    default: return FALSE;
    }
}
}  // namespace

bool fldAlignDlg(HWND owner, const char* caption, uint16_t* align)
{
    if (!align) return false;
    // Bits outside the two masks are dropped: 0x29 splits into 0x01 and 0x08, and OK answers 0x09.
    AlignState s = {caption, static_cast<uint16_t>(*align & kAlnHorzMask), static_cast<uint16_t>(*align & kAlnVertMask)};
    // The dialog procedure finds its state through the global, so a nested call must give the
    // outer dialog its own back.
    AlignState* outer = g_state;
    g_state = &s;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "entalign", owner, alignProc, 0);
    g_state = outer;
    // Cancel ends with 0 and a dialog that cannot open does not answer 1; either way *align is
    // left alone.
    if (r != 1) return false;
    *align = static_cast<uint16_t>(s.horz | s.vert);
    return true;
}
