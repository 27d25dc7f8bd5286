// Label printing in the runtime: the entry the report table's "Print
// Labels..." reaches (wizard, then print or preview) and the preview, a
// report window over a new form whose pages carry the labels as label
// objects (type 138).
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "rtcommands/lpparams.h"

// Default parameters, the wizard, then "Print right away." or "Preview then
// print."; 1 done, 0 cancelled or failed.
int lpPrintEntry(HWND page, GmHandle data);
// The preview window (shown), or none when it could not be made.
HWND lpPreview(HWND page, GmHandle data, const LabelPrintParams* p);
// One label object over the rectangle with the parameters' font, alignment
// and border and the text; none when memory fails.
GmHandle lpLabelObject(const LabelPrintParams* p, const RECT* cell, const char* text);
// The pages of the labels: a new form of lpPageCount pages (at least one);
// none when memory fails.
GmHandle lpBuildForm(GmHandle data, const LabelPrintParams* p);
// Installs lpPrintEntry as the report table's label printer.
void lpInstall();
