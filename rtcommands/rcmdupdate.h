// The argument of the record update commands: a field list that ends at the
// first "+" or "-", whose first non-blank character after the list chooses
// the mode (add, subtract, else replace).
#pragma once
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
