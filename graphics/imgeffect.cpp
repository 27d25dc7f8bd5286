// Picture effects of bitmap objects: the object's DIB goes through the
// imaging descriptor into a working picture, the effect's pixel operations
// run on it, and the result replaces the object's DIB.
#include "graphics/imgeffect.h"
#include <cmath>
#include "foundation/wnd.h"
#include "graphics/bmpobj.h"
#include "graphics/imgfx.h"
#include "graphics/imglayer.h"
#include "model/obj.h"

namespace {
// Ties the wait cursor to a scope: each begin gets its end on whichever return leaves the
// function. With false it does nothing, which lets a caller show the cursor itself.
struct WaitCursor {
    explicit WaitCursor(bool on) : on_(on)
    {
        if (on_) wndBeginWait();
    }
    ~WaitCursor()
    {
        if (on_) wndEndWait();
    }
    bool on_;
};

// Runs op on the object's picture. Any failure (no bitmap, a picture the
// descriptor refuses, no memory, the operation refusing) frees what was
// made and answers h as it was, so callers never lose the object.
template <class Op>
GmHandle runEffect(GmHandle h, int16_t* changed, bool wait, Op op, bool diffuse = false)
{
    // Cleared ahead of all exits, so a caller that reads it after a failure sees 0.
    if (changed) *changed = 0;
    if (!h || obGetType(h) != kObtBitmap) return h;
    WaitCursor cursor(wait);
    ImgBitmapDesc desc;
    if (!imgBmpToDesc(&desc, h)) return h;
    if (diffuse) desc.halftoneX = desc.halftoneY = 100;
    FxPic pic;
    bool ok = fxPicFromDib(&pic, desc.dib);
    // The pixels now live in the working picture, so the descriptor can go before the operation
    // runs; desc is used again below for the result.
    imgDescFree(&desc);
    if (!ok) return h;
    ok = op(&pic);
    GmHandle dib = ok ? fxPicToDib(&pic) : nullptr;
    // Freed after the conversion whether op succeeded or not, since the new DIB no longer needs
    // the picture.
    fxPicFree(&pic);
    if (!dib) return h;
    // A refused DIB is still owned here and must be freed. Once accepted it travels with the
    // descriptor into imgDescToBmp.
    if (imgDibToDesc(&desc, dib) != kImgOk) {
        gmFree(dib);
        return h;
    }
    int status = 0;
    GmHandle out = imgDescToBmp(h, &desc, &status);
    if (!out) return h;
    // Raised after the last failure exit, so 1 means the object really carries the new picture.
    // The answer may be another handle than h, and callers must go on with that one.
    if (changed) *changed = 1;
    return out;
}

int32_t levelOf(int16_t percent) { return imgEffectLevel(percent); }
}  // namespace

// Turns 35 into 350, while -150 gives -1500 and is held at -1000.
int32_t imgEffectLevel(int32_t percent)
{
    // Worked in 32 bits so that a large percentage stays on its own side
    // (4000 percent is the brightest level, not a darkening).
    int64_t t = static_cast<int64_t>(percent) * 10;
    return t < -1000 ? -1000 : t > 1000 ? 1000 : static_cast<int32_t>(t);
}

GmHandle imgFxBrightness(GmHandle h, int16_t percent, int16_t* changed)
{
    if (changed) *changed = 0;
    // Zero asks for nothing, so the object is answered before its picture is unpacked and rebuilt,
    // and changed stays 0.
    if (percent == 0) return h;
    // Capturing by reference is enough because runEffect calls the operation before it returns;
    // the lambda is not kept.
    return runEffect(h, changed, true, [&](FxPic* p) { return fxBrightness(p, levelOf(percent)); });
}

GmHandle imgSharpen(GmHandle h, int16_t percent, int16_t* changed)
{
    if (changed) *changed = 0;
    if (percent == 0) return h;
    // Passes false for the wait cursor; imgFxSharpen puts its own round this call.
    return runEffect(h, changed, false, [&](FxPic* p) { return fxSharpen(p, levelOf(percent)); });
}

GmHandle imgFxSharpen(GmHandle h, int16_t percent, int16_t* changed)
{
    if (changed) *changed = 0;
    if (percent == 0) return h;
    WaitCursor cursor(true);
    return imgSharpen(h, percent, changed);
}

GmHandle imgFxContrast(GmHandle h, int16_t percent, int16_t* changed)
{
    if (changed) *changed = 0;
    if (percent == 0) return h;
    return runEffect(h, changed, true, [&](FxPic* p) { return fxContrast(p, levelOf(percent)); });
}

GmHandle imgFxHue(GmHandle h, int16_t degrees, int16_t* changed)
{
    if (changed) *changed = 0;
    if (degrees == 0) return h;
    // Degrees go to fxHue as given, without the scaling and limits that levelOf applies to
    // percentages.
    return runEffect(h, changed, true, [&](FxPic* p) { return fxHue(p, degrees); });
}

GmHandle imgFxSaturation(GmHandle h, int16_t percent, int16_t* changed)
{
    if (changed) *changed = 0;
    if (percent == 0) return h;
    return runEffect(h, changed, true, [&](FxPic* p) { return fxSaturation(p, levelOf(percent)); });
}

GmHandle imgFxFlip(GmHandle h, int16_t* changed)
{
    // There is no parameter that could ask for nothing, so each call runs the effect, and
    // runEffect clears changed itself.
    return runEffect(h, changed, true, [](FxPic* p) { return fxFlip(p); });
}

GmHandle imgFxReverse(GmHandle h, int16_t* changed)
{
    return runEffect(h, changed, true, [](FxPic* p) { return fxReverse(p); });
}

GmHandle imgFxPosterize(GmHandle h, int16_t levels, int16_t* changed)
{
    if (changed) *changed = 0;
    // Out-of-range counts are refused, not pulled into range: 65 leaves the picture alone instead
    // of acting as 64.
    if (levels < 2 || levels > 64) return h;
    return runEffect(h, changed, true, [&](FxPic* p) { return fxPosterize(p, levels); });
}

GmHandle imgFxFilter(GmHandle h, int16_t filterCode, int16_t* changed)
{
    if (changed) *changed = 0;
    if (filterCode < 2 || filterCode > 100) return h;
    return runEffect(h, changed, true, [&](FxPic* p) { return fxFilter(p, filterCode); });
}

GmHandle imgFxMosaic(GmHandle h, int16_t tile, int16_t* changed)
{
    if (changed) *changed = 0;
    // Tiles of one pixel would leave every pixel as it is.
    if (tile < 2) return h;
    return runEffect(h, changed, true, [&](FxPic* p) { return fxMosaic(p, tile); });
}

GmHandle imgFxTone(GmHandle h, int16_t code, int16_t* changed)
{
    if (changed) *changed = 0;
    // Both half tones share fxHalftone and differ in its second argument, 0 or 1. Any code outside
    // the four leaves the object as it is.
    switch (code) {
    case kFxGray: return runEffect(h, changed, true, [](FxPic* p) { return fxGray(p); });
    case kFxHalftone: return runEffect(h, changed, true, [](FxPic* p) { return fxHalftone(p, 0); });
    case kFxHalftoneDiffuse:
        return runEffect(h, changed, true, [](FxPic* p) { return fxHalftone(p, 1); }, true);
    case kFxInvert: return runEffect(h, changed, true, [](FxPic* p) { return fxInvert(p); });
    default: return h;
    }
}

GmHandle imgFxRotate(GmHandle h, int16_t tenths, int16_t* changed)
{
    if (changed) *changed = 0;
    // Whole turns are skipped: 3600, -3600 and 7200 all leave remainder 0. Other angles are passed
    // on unreduced, so 4500 arrives as 4500 and not as 900.
    if (tenths % 3600 == 0) return h;
    return runEffect(h, changed, true, [&](FxPic* p) { return fxRotate(p, tenths); });
}

GmHandle imgFxBrightContrast(GmHandle h, int16_t brightness, int16_t contrast, int16_t* changed)
{
    if (changed) *changed = 0;
    if (brightness == 0 && contrast == 0) return h;
    // Both steps run on one working picture inside a single runEffect call. The DIB is unpacked
    // and replaced once, and if the second step fails the first is dropped with it, so the object
    // is never left half changed.
    return runEffect(h, changed, true, [&](FxPic* p) {
        int32_t lb = levelOf(brightness);
        // A zero brightness skips its step, while contrast is applied even at level 0. With 20 and
        // 0 the calls are fxBrightness at 200, then fxContrast at 0.
        if (lb != 0 && !fxBrightness(p, lb)) return false;
        return fxContrast(p, levelOf(contrast));
    });
}

GmHandle imgFxHueSaturation(GmHandle h, int16_t hue, int16_t saturation, int16_t* changed)
{
    if (changed) *changed = 0;
    if (hue == 0 && saturation == 0) return h;
    return runEffect(h, changed, true, [&](FxPic* p) {
        // The hue is turned first and the saturation works on the turned colours. A hue of 0 skips
        // the first step.
        if (hue != 0 && !fxHue(p, hue)) return false;
        return fxSaturation(p, levelOf(saturation));
    });
}

GmHandle imgFxSolarize(GmHandle h, int16_t percent, int16_t* changed)
{
    if (changed) *changed = 0;
    // Unlike the percentages of the other workers, 0 is a real setting here, a threshold of 0, so
    // it does not return early. 100 gives 255.
    if (percent < 0 || percent > 100) return h;
    // percent x 2.55 rounded half away from zero: 50 gives 128.
    int32_t threshold = fxDivRound(static_cast<int64_t>(percent) * 255, 100);
    return runEffect(h, changed, true, [&](FxPic* p) { return fxSolarize(p, threshold); });
}

GmHandle imgFxNoise(GmHandle h, int16_t percent, int16_t channel, int16_t* changed)
{
    if (changed) *changed = 0;
    if (percent < 1 || percent > 100 || channel < 0 || channel > 3) return h;
    // The range check above already limits the percentage, so the plain product lies in 10..1000
    // and needs no levelOf.
    return runEffect(h, changed, true, [&](FxPic* p) { return fxNoise(p, percent * 10, channel); });
}

GmHandle imgFxOilPaint(GmHandle h, int16_t size, int16_t* changed)
{
    if (changed) *changed = 0;
    // A neighbourhood of one pixel is the picture itself.
    if (size < 2 || size > 64) return h;
    return runEffect(h, changed, true, [&](FxPic* p) { return fxOilPaint(p, size); });
}

void imgFxSetNoiseSeed(uint32_t seed) { fxNoiseSeed(seed); }

// Picks the worker for a code. The second parameter b reaches just the two combined effects and
// the noise; the others ignore it, and flip, reverse and the tone codes ignore a as well. Range
// checks are left to the workers.
GmHandle imgApplyEffect(GmHandle h, int16_t code, int16_t a, int16_t b, int16_t* changed)
{
    if (changed) *changed = 0;
    switch (code) {
    case kFxBrightness: return imgFxBrightness(h, a, changed);
    case kFxSharpen: return imgFxSharpen(h, a, changed);
    case kFxContrast: return imgFxContrast(h, a, changed);
    case kFxHue: return imgFxHue(h, a, changed);
    case kFxSaturation: return imgFxSaturation(h, a, changed);
    case kFxFlip: return imgFxFlip(h, changed);
    case kFxReverse: return imgFxReverse(h, changed);
    case kFxPosterize: return imgFxPosterize(h, a, changed);
    case kFxFilter: return imgFxFilter(h, a, changed);
    case kFxMosaic: return imgFxMosaic(h, a, changed);
    case kFxGray:
    case kFxHalftone:
    case kFxHalftoneDiffuse:
    case kFxInvert: return imgFxTone(h, code, changed);
    case kFxRotate: return imgFxRotate(h, a, changed);
    case kFxBrightContrast: return imgFxBrightContrast(h, a, b, changed);
    case kFxHueSaturation: return imgFxHueSaturation(h, a, b, changed);
    case kFxSolarize: return imgFxSolarize(h, a, changed);
    case kFxNoise: return imgFxNoise(h, a, b, changed);
    case kFxOilPaint: return imgFxOilPaint(h, a, changed);
    default: return h;   // 8 and every unknown code
    }
}
