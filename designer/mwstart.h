// The document side of starting either program: the document and page-view
// classes, and the form named on the command line.
#pragma once
#include <windows.h>

// The page-view class of this program: "vxqz_ws" or, in the runtime, "vxkz_ws".
const char* mwViewClass();
// Registers the classes and opens the command-line file (the design program
// makes a new form without one); answers false when a class failed.
bool mwOpenStartDocs(HINSTANCE inst, HWND frame, const char* commandLine);
// The first argument of a command line (quotes removed) into out; false
// when there is none or it does not fit.
bool mwFirstArg(const char* commandLine, char* out, size_t size);
// The popup page window class "qz_pgwin" and the page views' forms for
// form-relative file names; false when the class could not be registered.
bool mwStartPageServices(HINSTANCE inst);
