// The "Image Link Manager" (command 2241): the form's image links in a list,
// a double-click going to one, and two bulk changes of their file names.
#pragma once
#include <windows.h>
#include "designer/wsproc.h"

enum { kImgLinkListId = 100 };

// Runs the manager modally for the page view.
void imgLinkMgrDlg(HWND view);
// The dialog's operations: the list filled anew (the row count), the
// selected row's object selected, all names made relative (0 when
// cancelled or refused) and all links moved to another folder.
int imgLinkScan(HWND dlg);
void imgLinkGoTo(HWND dlg);
int imgLinkMakeAllRelative(HWND dlg);
void imgLinkMapDirs(HWND dlg);
// The "Change Linked File Directory (Path)" dialog: the folders the links'
// file names hold are offered from the list. The two folders are buffers of
// 260 bytes, each ending with a backslash on OK; non-zero on OK.
int imgMapDirsDlg(HWND owner, HWND list, char* oldFolder, char* newFolder, int* relative);

// The page view command's service.
LRESULT wsSvcImageLinks(const WsCmdCtx& c);
