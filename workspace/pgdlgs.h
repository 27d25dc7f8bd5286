// Dialogs on small records that travel with a form: page numbering
// ("pagenum"), the current page's name ("pagename") and the user key
// ("ukdlg"). The plain decisions are apart from the dialogs for tests.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "model/frm.h"

// The numbering a form without one starts from: bottom, centre, "1, 2, 3",
// start 1, Arial 10.
void pgNumDefault(PageNumbering* out);
int pgNumberDlg(HWND view);

// What OK in the page name dialog does with the typed text (trimmed into
// *name): remove the name, change nothing, refuse, or store it.
enum PgNameAction { kPgNameRemove = 0, kPgNameKeep = 1, kPgNameRefuse = 2, kPgNameStore = 3 };
PgNameAction pgNameDecide(const char* oldName, const char* typed, const std::vector<std::string>& others,
                          std::string* name);
int pgNameDlg(HWND view, GmHandle* page);

// User key record: 18-byte head (+8: 1 when a key is required), then the
// key's verifier. Choice 0 the password serves (no record), 1 a key is
// required, 2 none is required. An empty typed key keeps the stored one.
// Answers false when there is to be no record (*out empty) or when a
// required key has neither a typed nor a stored value.
enum { kUkUsePassword = 0, kUkRequired = 1, kUkNotRequired = 2 };
bool ukBuildRecord(const unsigned char* old, int32_t oldLen, int choice, const char* typed,
                   std::vector<unsigned char>* out);
int ukDlgRun(HWND owner, GmHandle* record);
int frmUserKeyEdit(HWND view, GmHandle* form);

// Page background ("pagebkgnd"). The page keeps its background record
// (page resource 0x40000000) only while it names an image file: an empty
// name removes the record and keeps the colour. Answers the page handle.
// Reads a stored record: the image file's name (empty for another kind)
// and the fill option. False, with no name and option 0, when damaged.
bool pgBkReadRecord(const unsigned char* p, int32_t n, std::string* name, int16_t* fillOption);
GmHandle pgBkStore(GmHandle page, const char* name, int16_t fillOption, int32_t color);
int pgBkgndDlg(HWND view, GmHandle* page);
