// The Bitmap menu's dialog commands: each clears the undo step, takes only
// a bitmap object that is not locked, records a copy of it for Undo, runs
// its dialog, and after OK marks the form modified; after Cancel the undo
// step goes again.
#include "editing/edimgdlg.h"
#include "editing/edimgdlgs.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
const int kImgDlgCmdTextLocked = 889;

// False (and no step) for anything but a bitmap, for a locked one (with the
// warning, before any dialog opens), or when the copy for Undo cannot be
// made, so that no change is ever made that Undo cannot take back.
bool begin(HWND ws, GmHandle obj)
{
    udClear(ws);
    if (!obj || obGetType(obj) != kObtBitmap) return false;
    if (obIsLocked(obj)) {
        msgWarningId(ws, kImgDlgCmdTextLocked);
        return false;
    }
    return udRecord(ws, obj, nullptr, kUdChange, 0);
}

int imgDlgCmdFinish(HWND ws, GmHandle obj, int result, bool invalidate)
{
    if (!result) {
        udClear(ws);
        return 0;
    }
    wsSetModified(ws);
    if (invalidate) obInvalidate(ws, obj);
    return result;
}
}  // namespace

int imgColorCommand(HWND ws, GmHandle obj)
{
    if (!begin(ws, obj)) return 0;
    int16_t brightness = 0, contrast = 0, hue = 0, saturation = 0;
    const int result = imgColorDlg(ws, &obj, &brightness, &contrast, &hue, &saturation);
    return imgDlgCmdFinish(ws, obj, result, false);
}

int imgEffectsCommand(HWND ws, GmHandle obj)
{
    if (!begin(ws, obj)) return 0;
    const int result = imgSefDlg(ws, &obj);
    return imgDlgCmdFinish(ws, obj, result, false);
}

int imgSoftenCommand(HWND ws, GmHandle obj)
{
    if (!begin(ws, obj)) return 0;
    return imgDlgCmdFinish(ws, obj, imgSoftenDlg(ws, obj), true);
}

int imgNoiseCommand(HWND ws, GmHandle obj)
{
    if (!begin(ws, obj)) return 0;
    return imgDlgCmdFinish(ws, obj, imgNoiseDlg(ws, obj), true);
}

int imgOilCommand(HWND ws, GmHandle obj)
{
    if (!begin(ws, obj)) return 0;
    return imgDlgCmdFinish(ws, obj, imgOilDlg(ws, obj), true);
}
