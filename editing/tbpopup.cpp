// The right-click menu of table edit mode.
#include "editing/tbpopup.h"
#include "editor/txpopup.h"
#include "foundation/cfg.h"
#include "foundation/mnu.h"
#include "foundation/mwrec.h"
#include "tables/tbjoin.h"
#include "tables/tbrelabel.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"

namespace {
const int kTbPopupLangTaiwan = 2;

// The frame the commands go to; a view outside the design frame hands them
// to its own top-level window.
HWND tbPopupCommandTarget(HWND view)
{
    if (HWND frame = mwGetFrame()) return frame;
    return view ? GetAncestor(view, GA_ROOT) : nullptr;
}

// Destroys the loaded menu on every way out.
struct TbPopupMenuGuard {
    HMENU menu;
    ~TbPopupMenuGuard()
    {
        if (menu) DestroyMenu(menu);
    }
};
}  // namespace

const char* tbTableMenuName(int language)
{
    return language == kTbPopupLangTaiwan ? "R_CLICK_TBEDIT_TAIWAN" : "R_CLICK_TBEDIT";
}

void tbBlockMenuState(HMENU block)
{
    if (!block) return;
    TbCell a, e;
    const bool valid = tbSelGet(&a, &e);
    const uint16_t shape = tbSelShape();
    const bool single = valid && (shape & kTbSelOne);
    int16_t f[kTbBlockPositions] = {};
    f[kTbBlockUndo] = tbUndoPending();
    f[kTbBlockCut] = f[kTbBlockCopy] = f[kTbBlockPaste] = 1;
    f[kTbBlockFill] = valid && !single;
    f[kTbBlockClear] = shape != 0;
    // One cell that is not joined has nothing to join or unjoin.
    f[kTbBlockJoin] = shape != 0 && !(single && !tbIsJoined(&a));
    mnuEnableByPos(block, f, kTbBlockPositions);
    if (f[kTbBlockJoin]) tbRelabelJoin(block, tbIsOneJoin(&a, &e));
}

void tbTableMenuPopup(HWND view, LPARAM packed, int subMenu)
{
    HWND owner = tbPopupCommandTarget(view);
    if (!view || !owner) return;
    const TbPopupMenuGuard menu = {LoadMenuA(GetModuleHandleA(nullptr), tbTableMenuName(cfgGetInt("MenuLanguage_id")))};
    HMENU popup = menu.menu ? GetSubMenu(menu.menu, subMenu) : nullptr;
    if (!popup) return;
    if (subMenu == 0) tbBlockMenuState(popup);
    POINT screen = {static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
    ClientToScreen(view, &screen);
    txRunPopup(popup, owner, screen);
}
