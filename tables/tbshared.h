// Small helpers the table sources share: check boxes of a dialog, and the
// document of a view marked as modified.
#pragma once
#include <windows.h>
#include "tables/tbhooks.h"

// Internal to each source that includes it.
namespace {

inline bool checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
inline void setCheck(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }

inline void setModified(HWND view)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (h.setModified) h.setModified(view);
}

}  // namespace
