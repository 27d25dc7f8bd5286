// The "Image File Link" dialog: one linked picture file name, shown also
// relative to the form's folder, with the choice to store it without the
// path. Names are buffers of kFlPathMax (260) bytes.
#pragma once
#include <windows.h>

// Non-zero on OK with the name written back (empty when the field was left
// empty). The caption, when given and not empty, replaces the template's;
// defExt and filter, when both given, choose the plain open dialog for
// Browse, else the picture open dialog.
int imgFileLinkDlgEx(HWND workspace, const char* caption, char* name, const char* startFolder,
                     const char* defExt, const char* filter, int relative);
int imgFileLinkDlg(HWND workspace, const char* caption, char* name, const char* startFolder, int relative);
int imgFileLinkDlgPlain(HWND workspace, char* name, const char* startFolder);

// The picture open dialog Browse uses (pictures only, the title given); the
// shell installs it at start. Without one the plain open dialog serves.
typedef bool (*ImgLinkBrowseFn)(HWND owner, const char* title, char* path);
ImgLinkBrowseFn imgSetLinkBrowser(ImgLinkBrowseFn fn);
