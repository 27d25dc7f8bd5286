// The argument of the record update commands: a field list that ends at the
// first "+" or "-", whose first non-blank character after the list chooses
// the mode (add, subtract, else replace).
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/gm.h"

struct RcmdFieldList {
    std::vector<std::string> names;
    int mode = 0;   // kDbuReplace, kDbuAdd, kDbuSubtract
};
// Splits the text at "+" / "-": names (split at blanks, commas, tabs), mode.
RcmdFieldList rcmdReadFieldList(const std::string& text);
// A double-quoted text at the start of the text: its inside into out and
// the rest answered; false when the quotes are missing.
bool rcmdTakeQuoted(const std::string& text, std::string* out, std::string* rest);
// The names all found in the definition; the first missing one into *bad.
bool rcmdFieldsInDefinition(GmHandle formId, const std::vector<std::string>& names, std::string* bad);
// The full path of a database a command names: database tokens resolved,
// a relative name taken from the form's folder (else from base); false for
// an empty name or an unreadable token. out holds 260 bytes.
bool rcmdDbPath(HWND page, const char* name, const char* base, char* out);
