// The default vertical font and its chooser.
#include "editing/edvfont.h"
#include <cstring>
#include "foundation/cfg.h"
#include "foundation/fnt.h"
#include "richtext/txattr.h"

namespace {
const char kFaceSetting[] = "Vertical Text";
const char kSizeSetting[] = "Vertical Text Size";

// Adapts the font library's chooser to the seam's signature; the changed flag is dropped, as the
// returned answer alone decides what is stored.
bool realChooser(HWND owner, LOGFONTA* lf)
{
    int32_t changed = 0;
    return fntChooseVerticalFont(owner, lf, &changed);
}

EdVFontFaceCheck g_check = txIsVerticalFace;
EdVFontChooser g_chooser = realChooser;

int32_t storedHeight()
{
    // A stored size of zero or below counts as unset.
    const int32_t h = cfgIntExists(kSizeSetting) ? cfgGetInt(kSizeSetting) : 0;
    return h > 0 ? h : kEdVFontDefaultHeight;
}
}  // namespace

void edSetVerticalFontSeams(EdVFontFaceCheck check, EdVFontChooser chooser)
{
    g_check = check ? check : txIsVerticalFace;
    g_chooser = chooser ? chooser : realChooser;
}

bool edVerticalFontDefault(HWND owner, LOGFONTA* lf)
{
    if (!lf) return false;
    // A font that already names a vertical face keeps its size too.
    if (g_check(lf->lfFaceName)) return false;
    char face[kCfgMaxText] = "";
    cfgGetStr(kFaceSetting, face);
    const int32_t height = storedHeight();
    memset(lf->lfFaceName, 0, sizeof lf->lfFaceName);
    lstrcpynA(lf->lfFaceName, face, LF_FACESIZE);
    lf->lfHeight = -height;
    // The nearest size the face has; a face not found keeps the stored size.
    LOGFONTA found = *lf;
    // Heights are in twentieths of a point, so the default 240 looks for 12 points.
    const int16_t points = static_cast<int16_t>(unTwipsToPointsAbs(height));
    if (face[0] && fntFindFace(owner, 0, 0, face, points, &found) && found.lfHeight) {
        // Either sign of the found height becomes negative, which Windows reads as character
        // height without internal leading.
        lf->lfHeight = found.lfHeight < 0 ? found.lfHeight : -found.lfHeight;
    }
    return true;
}

bool edVerticalFontDlg(HWND owner, LOGFONTA* lf)
{
    if (!lf) return false;
    LOGFONTA work = *lf;
    edVerticalFontDefault(owner, &work);
    if (!g_chooser(owner, &work)) return false;
    *lf = work;
    cfgSetStr(kFaceSetting, work.lfFaceName);
    // Stored without its sign, -240 as 240, because storedHeight takes only positive sizes.
    cfgSetInt(kSizeSetting, work.lfHeight < 0 ? -work.lfHeight : work.lfHeight);
    return true;
}

int edDefaultVerticalFont(HWND ws)
{
    LOGFONTA lf = {};
    return edVerticalFontDlg(ws, &lf) ? 1 : 0;
}
