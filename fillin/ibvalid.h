// The validation of an entry or list field when the user leaves it: its own
// validation text from the form's event-script file when it has one, else
// the rules of its validation property. Every rule is an equation that
// gives 1 when the entry is valid.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum { kIbMsgNotLogical = 6021, kIbMsgNoValidationData = 6025 };
// The property-mask bit of boxes that validate.
enum : int32_t { kIbPropValidation = 0x400 };

struct IbRule {
    std::string rule;
    std::string message;   // empty: the general message
};

// True when box n may be left: boxes without the validation bit, table
// cells and every kind but entry and list fields always are. A failing
// rule shows its message (or "Failed to validate.  Error in your data
// entry") and answers false.
bool ibValidate(HWND w, int16_t n);

// The rules of a validation property block, read with every length checked
// against the block; a damaged rule ends the list.
std::vector<IbRule> ibReadRules(const unsigned char* data, uint32_t size);
// The rules of an own validation text: one per line, "rule::message".
std::vector<IbRule> ibSplitRuleText(const char* text);
