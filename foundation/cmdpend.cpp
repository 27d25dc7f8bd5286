// The commands not built yet, by the open issue that builds them. A module
// that gives a command its body removes the command from this table.
#include "foundation/cmdpend.h"
#include "foundation/app.h"

namespace {
const uint8_t D = kPendDesign, R = kPendRuntime, B = kPendBoth;

const CmdPending kRows[] = {
    // File
    // Edit
    // Modify
    // Attribute
    {574, 575, D, 81, "Gray Scale, Half Tone"},
    {577, 577, D, 81, "Invert"},
    {585, 585, D, 81, "Bitmap Color"},
    {587, 587, D, 81, "Bitmap Effects"},
    {589, 591, D, 81, "Soften Edges, Crop"},
    {745, 746, D, 81, "Add Noise, Oil Paint"},
    // Text and Paragraph
    {477, 478, D, 115, "Inverse, Opaque"},
    {484, 484, D, 69, "Select paragraph"},
    {237, 237, D, 115, "Date and Time"},
    {1138, 1138, D, 69, "Tab"},
    {2213, 2213, D, 115, "Character Spacing on selected texts"},
    {2214, 2214, D, 115, "Reset to Uniform Font"},
    // Field
    // Page
    // Tool buttons of the design program
};
}  // namespace

const CmdPending* cmdPendingRows(int* count)
{
    if (count) *count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
    return kRows;
}

const CmdPending* cmdPendingRow(int id, bool runtime)
{
    const uint8_t program = runtime ? kPendRuntime : kPendDesign;
    for (const CmdPending& r : kRows)
        if ((r.programs & program) && id >= r.first && id <= r.last) return &r;
    return nullptr;
}

bool cmdIsPending(int id) { return cmdPendingRow(id, appIsRuntime()) != nullptr; }

namespace {
// Pending and not answered by the mode the caller is in.
bool waits(int id, CmdAnswered answered) { return cmdIsPending(id) && !(answered && answered(id)); }

bool allWait(HMENU popup, CmdAnswered answered)
{
    const int n = popup ? GetMenuItemCount(popup) : 0;
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(popup, static_cast<UINT>(i), TRUE, &info)) continue;
        if (info.fType & MFT_SEPARATOR) continue;
        if (info.hSubMenu ? !allWait(info.hSubMenu, answered) : !waits(static_cast<int>(info.wID), answered))
            return false;
    }
    return true;
}
}  // namespace

bool cmdAllPending(HMENU popup) { return allWait(popup, nullptr); }

int cmdGreyPending(HMENU menu, CmdAnswered answered)
{
    int greyed = 0;
    const int n = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // Separators and the bitmaps of a maximised document are left alone.
        if (info.fType & (MFT_SEPARATOR | MFT_BITMAP)) continue;
        const bool pending =
            info.hSubMenu ? allWait(info.hSubMenu, answered) : waits(static_cast<int>(info.wID), answered);
        if (!pending || (info.fState & MFS_GRAYED)) continue;
        EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
        ++greyed;
    }
    return greyed;
}
