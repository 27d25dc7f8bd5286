// Bitmap copies with a soft shadow: the object, or a copy of it in the
// shadow colour, rendered and blurred, and the object set over its shadow.
#include <cstdlib>
#include "editing/bmpcmd.h"
#include "editing/pictconv.h"
#include "editing/shddlg.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "graphics/imgeffect.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/shadow.h"
#include "workspace/wsview.h"

namespace {

// Makes bitmap copies with a blurred shadow and hands them to bmpPlaceNewCopy. bmpShadowCopy blurs
// a picture of the object itself. bmpShadowGroup uses shadowed, which renders a copy in the shadow
// colour, blurs it, groups it with a second, unblurred copy and renders the group into one bitmap.
// The intermediate objects belong to shadowed until they are grouped, after which freeing the
// group frees them too.
const int kPasses[10] = {20, 18, 16, 14, 12, 10, 8, 6, 4, 2};
// Runs from 1 to 10, one above the softness index: 7 gives index 6 and so 8 blur passes.
int g_sharpness = 7;

// The picture blurred passes times; false (the picture freed) when a pass
// could not be made.
bool blur(GmHandle* pic, int passes)
{
    // Each pass works on the result of the one before, and *pic follows the handle that imgSharpen
    // returns. On failure the picture is already freed, so callers must not free it again.
    for (int i = 0; i < passes; ++i) {
        int16_t changed = 0;
        *pic = imgSharpen(*pic, -100, &changed);
        if (!changed) {
            obFreeTree(*pic);
            *pic = nullptr;
            return false;
        }
    }
    return true;
}

void paintTree(GmHandle h, COLORREF colour, int depth)
{
    // Siblings are taken by the loop and children by recursion, so the depth limit bounds the
    // nesting and not the number of siblings.
    for (; h && depth < kObMaxTreeDepth; h = obGetNextSibling(h)) {
        {
            GmLock<ObjRec> r(h);
            if (!r) return;
            r->lineColor = r->fillColor = r->backColor = static_cast<int32_t>(colour);
        }
        paintTree(obGetFirstChild(h), colour, depth + 1);
    }
}

// The shadowed bitmap, unlinked; none when a step fails (nothing made is
// left).
GmHandle shadowed(HWND ws, GmHandle sel, int passes, int32_t dx, int32_t dy, COLORREF colour)
{
    GmHandle coloured = obCopyTree(sel, nullptr);
    if (!coloured) return nullptr;
    {
        GmLock<ObjRec> r(coloured);
        // The root is coloured here and paintTree starts at its first child, as paintTree would
        // also walk on to siblings of the root.
        r->lineColor = r->fillColor = r->backColor = static_cast<int32_t>(colour);
    }
    paintTree(obGetFirstChild(coloured), colour, 1);
    // The offset may be negative, but margins need its size, hence the absolute values.
    GmHandle shadow = objToBitmapObj(ws, coloured, std::abs(dx), std::abs(dy));
    obFreeTree(coloured);
    if (!shadow || !blur(&shadow, passes)) return nullptr;
    GmHandle copy = obCopyTree(sel, nullptr);
    if (!copy) {
        obFreeTree(shadow);
        return nullptr;
    }
    PageRect s;
    obGetRect(shadow, &s);
    obMoveCenterTo(copy, PagePoint{(s.left + s.right) / 2, (s.top + s.bottom) / 2});
    // The copy is centred on the shadow and then moved back by the offset. With a shadow centre of
    // (1000, 800) and an offset of (60, 40), the object's centre lands on (940, 760).
    obOffset(copy, -dx, -dy);
    GmHandle group = obMakeGroup(kObtGroup, shadow, copy, nullptr);
    if (!group) {
        obFreeTree(shadow);
        obFreeTree(copy);
        return nullptr;
    }
    GmHandle out = objToBitmapObjPlain(ws, group);
    obFreeTree(group);
    return out;
}

} // namespace

int bmpShadowPasses(int softness) { return kPasses[softness < 0 ? 0 : softness > 9 ? 9 : softness]; }

int bmpGetShadowSharpness() { return g_sharpness; }
void bmpSetShadowSharpness(int sharpness) { g_sharpness = sharpness < 1 ? 1 : sharpness > 10 ? 10 : sharpness; }

int bmpShadowCopy(HWND ws, GmHandle sel, int passes)
{
    udClear(ws);
    if (!sel) return 0;
    if (passes <= 0) passes = 6;
    if (passes > kBmpMaxShadowPasses) passes = kBmpMaxShadowPasses;
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    GmHandle made = objToBitmapObj(ws, sel, std::abs(dx), std::abs(dy));
    if (!made || !blur(&made, passes)) return 0;
    return bmpPlaceNewCopy(ws, made);
}

int bmpShadowGroup(HWND ws, GmHandle sel, int softness, int32_t dx, int32_t dy, COLORREF colour)
{
    udClear(ws);
    if (!sel) return 0;
    GmHandle made = shadowed(ws, sel, bmpShadowPasses(softness), dx, dy, colour);
    if (!made) return 0;
    return bmpPlaceNewCopy(ws, made);
}

int bmpShadowGroupCurrent(HWND ws, GmHandle sel, int softness)
{
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    return bmpShadowGroup(ws, sel, softness, dx, dy, static_cast<COLORREF>(shdGetColor()));
}

int bmpShadowDlgCmd(HWND ws, GmHandle sel)
{
    if (!sel || wsGetMode(ws) != 2) {
        msgMessage(ws, "To make a shadowed bitmap object, you must select an object first.",
                   MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    int16_t sx = static_cast<int16_t>(dx), sy = static_cast<int16_t>(dy);
    COLORREF colour = static_cast<COLORREF>(shdGetColor());
    int sharpness = g_sharpness;
    if (!shdDialogSharp(ws, &sx, &sy, &colour, &sharpness)) return 0;
    bmpSetShadowSharpness(sharpness);
    // Uses the stored, clamped value, so the index stays within 0 to 9: sharpness 1 gives 20
    // passes and 10 gives 2.
    return bmpShadowGroup(ws, sel, g_sharpness - 1, sx, sy, colour);
}
