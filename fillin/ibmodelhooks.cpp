/*
 * Hands the model a lasting table of caption functions and the workspace a box counter, in one
 * call.
 */
#include "fillin/ibmodelhooks.h"
#include "fillin/ibcaption.h"
#include "model/obdraw.h"
#include "fillin/ibbuild.h"
#include "workspace/fiscount.h"

namespace {
const ObCaptionHooks kCaptionHooks = {ibInsetRect, ibCaptionRect};
}  // namespace

void ibRegisterModelHooks()
{
    obSetCaptionHooks(&kCaptionHooks);
    fisSetFieldCounter(ibCountPageBoxes);
}
