// The default font of the design shell.
#include "designer/mwfont.h"
#include <cstring>
#include "foundation/map.h"

namespace {
const char kDefaultFace[] = "Arial";
const int32_t kDefaultPoints = 9;
}  // namespace

// Its callers select it into contexts prepared for page units, so the height
// is in twips like every font description of a page.
HFONT mwCreateDefaultFont()
{
    LOGFONTA lf = {};
    lf.lfHeight = -unPointsToTwips(kDefaultPoints);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    strcpy(lf.lfFaceName, kDefaultFace);
    return fntCreate(&lf);
}
