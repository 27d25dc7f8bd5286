// The Bitmap menu's picture commands: the effects run here as one undo step
// each; the dialogs and the crop mode keep their own undo steps.
#include "editing/edimgcmd.h"
#include "editing/edcrop.h"
#include "editing/edimgdlg.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/imgeffect.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "workspace/wsrelink.h"
#include "workspace/wsview.h"

namespace {
const int kImgCmdTextLocked = 889;
}  // namespace

int imgFxMenuCommand(HWND ws, GmHandle obj, int16_t code)
{
    udClear(ws);
    if (!obj || obGetType(obj) != kObtBitmap) return 0;
    // A locked picture is refused before any step is recorded, so that no
    // Undo is offered for a change that never happened.
    if (obIsLocked(obj)) {
        msgWarningId(ws, kImgCmdTextLocked);
        return 0;
    }
    if (!udRecord(ws, obj, nullptr, kUdChange, 0)) return 0;
    int16_t changed = 0;
    GmHandle out = imgApplyEffect(obj, code, 0, 0, &changed);
    if (!changed || !out) {
        udClear(ws);
        return 0;
    }
    if (out != obj) {
        wsRelinkObj(ws, out);
        selSetCurrent(ws, out);
    }
    obRedraw(ws, out);
    wsSetModified(ws);
    return 1;
}

int imgMenuCommand(HWND ws, int id, GmHandle sel)
{
    switch (id) {
    case kImgCmdGray: imgFxMenuCommand(ws, sel, kFxGray); return 1;
    case kImgCmdHalftone: imgFxMenuCommand(ws, sel, kFxHalftone); return 1;
    case kImgCmdInvert: imgFxMenuCommand(ws, sel, kFxInvert); return 1;
    // The dialog commands clear and record their own undo step.
    case kImgCmdColor: imgColorCommand(ws, sel); return 1;
    case kImgCmdEffects: imgEffectsCommand(ws, sel); return 1;
    case kImgCmdSoften: imgSoftenCommand(ws, sel); return 1;
    case kImgCmdNoise: imgNoiseCommand(ws, sel); return 1;
    case kImgCmdOilPaint: imgOilCommand(ws, sel); return 1;
    case kImgCmdCropRect:
    case kImgCmdCropEllipse:
    case kImgCmdCropShape2:
    case kImgCmdCropShape3: cropEnterMode(ws, sel, static_cast<int16_t>(id - kImgCmdCropRect)); return 1;
    case kImgCmdCropPixels: cropByPixelsCommand(ws, sel); return 1;
    default: return 0;
    }
}
