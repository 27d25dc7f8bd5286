// Runtime option-word accessors; without an environment record every bit
// reads clear.
#include "model/envrtopt.h"
#include "model/envsetup.h"

namespace {
// Tests a single bit of the option word. The accessors that negate it belong to bits that switch
// something off, so a zero word still gives a page border, program confirmation and the last-entry
// question.
bool optionBit(unsigned bit) { return (envGetFlags() & bit) != 0; }
}  // namespace

bool envIsHighlightFields() { return optionBit(kEnvRtHighlightFields); }
bool envIs3dHighlight() { return optionBit(kEnvRt3dHighlight); }
bool envDrawPageBorder() { return !optionBit(kEnvRtNoPageBorder); }
bool envHighlightMargin() { return optionBit(kEnvRtHighlightMargin); }
bool envHighlightRequired() { return optionBit(kEnvRtHighlightRequired); }
bool envConfirmPrograms() { return !optionBit(kEnvRtNoConfirmPrograms); }
bool envShowDebugWindow() { return optionBit(kEnvRtDebugWindow); }
bool envSizedDisplay() { return optionBit(kEnvRtSizedDisplay); }
bool envAskAfterLastEntry() { return !optionBit(kEnvRtNoAskAfterLast); }
// Word 0x1082 has bit 0x80 set and gives 2; 0x1002 gives 0.
int envOriginCode() { return optionBit(kEnvRtSizedDisplay) ? 2 : 0; }
void envSetAskAtLastEntry(bool ask)
{
    // The whole word is read first so that the other bits survive: 0x1002 becomes 0x1402 with
    // asking off, and 0x1002 again with it on.
    const uint16_t flags = envGetFlags();
    envSetFlags(static_cast<uint16_t>(ask ? flags & ~kEnvRtNoAskAfterLast : flags | kEnvRtNoAskAfterLast));
}
bool envDropDownLists() { return optionBit(kEnvRtDropDownLists); }
bool envDropDownRetrieve() { return optionBit(kEnvRtDropDownRetrieve); }
