// Help shown as local pages: the help file is the index page of a folder of
// HTML pages beside the program, one page per keyword, named by the keyword
// in lower case with every other run of characters a dash ("How to" ->
// "how-to.htm"). A page opens with the program named in the setting
// "HelpViewer" when there is one ("%1" in it stands for the page, else the
// page is added at the end), otherwise in the program's own help window
// (foundation/helpwnd.h).
#pragma once
#include <windows.h>
#include <cstddef>

// The page name of the keyword (out: size bytes); false for a keyword
// without letters or digits, or when the name does not fit.
bool hlpPageName(const char* keyword, char* out, size_t size);
// The page of the keyword in the index page's folder (out: MAX_PATH bytes):
// that page when it exists, else the index page itself when indexOnFail,
// else false.
bool hlpPageFor(const char* indexPage, const char* keyword, bool indexOnFail, char* out);
// The command line of the viewer for the page (out: size bytes); false when
// it does not fit.
bool hlpViewerCommand(const char* viewer, const char* page, char* out, size_t size);
// Opens the page; false (and the user told) when the viewer could not be
// started or the page could not be read.
bool hlpOpenPage(HWND owner, const char* page);
