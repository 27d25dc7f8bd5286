// The label print wizard "Print Labels" (a property sheet in wizard mode,
// four pages) and the configurations it keeps in "~lpconf.ldb".
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "rtcommands/lpparams.h"

// Runs the wizard on a copy of the parameters; Finish computes the
// page-unit layout and copies them back (nonzero), Cancel leaves them (0).
int lpWizard(HWND owner, LabelPrintParams* p);
// The configuration container in the home folder, written empty first when
// missing; a new descriptor the caller frees, none on failure.
GmHandle lpConfLib(HWND owner);
// Reads a configuration record into the parameters; false after "Reading
// the configuration failed." when it is not one (p untouched).
bool lpTakeRecord(HWND owner, GmHandle record, LabelPrintParams* p);
