// Opening a form as a document (with its password checks) and making a new
// one; the form's file name, its printer stamp and the fit-to-window mark of
// a page.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The form read from the file with the page of the index loaded into *page
// (may be null), after the password checks; none when reading failed or a
// check refused (the form is then freed). The wait cursor shows meanwhile.
// A password or access key stored by an older version is turned into a
// verifier once the check has passed; *changed (may be null) then says the
// form differs from its file, so the caller marks the document modified and
// the next save keeps only the verifier.
GmHandle qzfOpenFormChecked(HWND owner, const char* path, int index, GmHandle* page,
                            const char* password, bool* changed = nullptr);
GmHandle qzfOpenFormCheckedNoPage(HWND owner, const char* path, int index,
                                  const char* password);
// A new form with one first page and current page -1; none when no page was
// made. layoutOff (or the runtime) makes the page from the default settings;
// otherwise the author lays it out first.
GmHandle frmCreateNew(bool layoutOff);

// The form's file name (form +72). Setting an empty text leaves none.
bool frmSetFileName(GmHandle form, const char* path);
bool frmGetFileName(GmHandle form, char* out);   // out holds kFlPathMax bytes
bool frmHasFileName(GmHandle form);
bool frmHasTitle(GmHandle form);

// The current printer's names block as form resource 0x80000000; answers
// the form (unchanged without a current printer).
GmHandle frmStampPrinter(GmHandle form);
bool frmSamePrinter(GmHandle form);

bool pgIsFitWindow(GmHandle page);
GmHandle pgSetFitWindow(GmHandle page, bool on);
