#include "fillin/ibmodelhooks.h"
#include "fillin/ibcaption.h"
#include "model/obdraw.h"

namespace {
const ObCaptionHooks kCaptionHooks = {ibInsetRect, ibCaptionRect};
}  // namespace

void ibRegisterModelHooks() { obSetCaptionHooks(&kCaptionHooks); }
