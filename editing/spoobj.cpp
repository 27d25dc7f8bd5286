// Special-object dispatchers: defaults, tools, fonts, colours and anchors.
#include "editing/spoobj.h"
#include <cstring>
#include "editing/ed3dtext.h"
#include "editing/edbrush.h"
#include "editing/edchart.h"
#include "editing/edcmds.h"
#include "editing/eddraw.h"
#include "editing/edmake.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editing/edpropsdlg.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/map.h"
#include "foundation/fnt.h"
#include "graphics/grbrush.h"
#include "graphics/grfdraw.h"
#include "graphics/imgfile.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/tx3d.h"
#include "store/ancobj.h"
#include "store/uoobj.h"
#include "workspace/imgframe.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
bool realFont(HWND owner, LOGFONTA* lf)
{
    int32_t changed = 0;
    return fntChooseFont(owner, lf, &changed);
}
bool realSize(HWND owner, const char* face, int32_t* height) { return fntSelectSize(owner, face, height) != 0; }

bool realDwg(HWND owner, char* path)
{
    // The filter is a label and a pattern, each ended by a zero byte. The literal's own terminator
    // adds the second zero that closes the list.
    return flOpenDialog(owner, "Select a DWG File", path, "dwg", "DWG File (*.dwg)\0*.dwg\0");
}

// Font, size and drawing-file choices go through these three pointers, so a replacement set below
// takes effect in every caller in this file.
SpoFontChooser g_font = realFont;
SpoDwgChooser g_dwg = realDwg;
SpoSizeChooser g_size = realSize;

bool chooseFont(HWND ws, LOGFONTA* lf, bool sizeOnly)
{
    if (!sizeOnly) return g_font(ws, lf);
    // The size chooser works on a local height, so a cancelled choice leaves the font as it was.
    // On success the height alone changes, and face and style stay.
    int32_t height = lf->lfHeight;
    if (!g_size(ws, lf->lfFaceName, &height)) return false;
    lf->lfHeight = height;
    return true;
}

// Type 133 is left out here, although spoHasPropsAfterDraw and spoPropsAfterDraw count it among
// the charts.
bool isChart(int16_t t) { return t >= 134 && t <= 137; }

// Ends the view's current mode (text edits, drawing) before an anchor. The
// selection mode stays: ending it would drop the selection and leave no
// mode in which a nameless anchor may be deleted.
void endMode(HWND ws)
{
    if (wsGetMode(ws) != kSelMode) SendMessageA(ws, kWsMsgEndMode, 1, 0);
}

int renameAnchor(HWND ws, GmHandle anchor)
{
    // The step is recorded before the name dialog, while the anchor still has its old name. If no
    // step can be recorded, the dialog does not open.
    if (!udRecordDelete(ws, anchor)) return 0;
    GmHandle obj = anchor;
    if (!ancEditName(ws, &obj) || !obj) {
        udClear(ws);
        return 0;
    }
    // The dialog runs its own message loop, so the view or the anchor may be gone when it returns.
    // Both are checked before the anchor is used again.
    if (!IsWindow(ws) || !wsHasObj(ws, anchor)) return 0;
    if (ancHasName(obj)) {
        wsInvalidateObj(ws, obj);
        wsSetModified(ws);
        return 1;
    }
    // Nameless anchors do not stay: an undoable deletion where the view
    // allows one.
    udClear(ws);
    if (wsGetMode(ws) == kSelMode && !obIsLocked(obj)) edDelete(ws, obj);
    return 1;
}

int newAnchor(HWND ws, const PagePoint* at)
{
    GmHandle a = ancCreate(nullptr, 1, at);
    if (!a) return 0;
    // The page's header and layer, then the anchor's own place and length.
    edInitObjHdr(ws, a, kObtAnchor);
    {
        // The inner block releases the lock before the handle goes on to edAddNewObj.
        GmLock<ObjRec> r(a);
        r->length = kObHeaderSize;
        const PageRect rc = {at->x, at->y, at->x + kAncSide, at->y + kAncSide};
        obSetRectLocked(r.get(), &rc);
    }
    edAddNewObj(ws, a);
    wsInvalidateObj(ws, a);
    return 1;
}
}  // namespace

void spoSetFontChoosers(SpoFontChooser font, SpoSizeChooser size)
{
    g_font = font ? font : realFont;
    g_size = size ? size : realSize;
}

GmHandle spoNewObjDefaults(HWND, GmHandle obj, const LOGFONTA* font)
{
    switch (obGetType(obj)) {
    case kObtImageFile: {
        GmLock<ObjRec> r(obj);
        // The low 16 bits stay and the upper half is replaced by 0x10000: flags 0x00250003 become
        // 0x00010003.
        r->flags = (r->flags & 0xFFFFu) | 0x10000u;
        return obj;
    }
    // uoCreate may answer another handle than it was given, so the caller has to go on with the
    // returned one.
    case kObtUserObject: return uoCreate(obj, font, 8, 1, 0);
    default: return obj;
    }
}

int spoStartTool(HWND ws, int16_t kind, int command, bool* cancelled)
{
    bool none = false;
    switch (kind) {
    case kObt3DText: none = !ed3DTextTool(ws); break;
    case kEdToolChart: none = !edChartTool(ws, command); break;
    case kObtBrushLine: none = !blnStartTool(ws, nullptr); break;
    // Image frames come with the image-frame dialog; 414 does nothing.
    case kObtImageFile: {
        // A null handle makes spoImageFrame create and append a new frame instead of changing an
        // existing one.
        GmHandle made = nullptr;
        none = !spoImageFrame(ws, &made);
        break;
    }
    case 414: none = true; break;
    default:
        // The 0 means that the kind is not a special tool, which differs from a cancelled one:
        // that answers 1 with cancelled set.
        if (cancelled) *cancelled = false;
        return 0;
    }
    if (cancelled) *cancelled = none;
    return 1;
}

int spoAnchor(HWND ws, GmHandle obj, const PagePoint* at)
{
    endMode(ws);
    // An existing anchor is renamed where it stands, and the point is ignored.
    if (obj && obGetType(obj) == kObtAnchor) return renameAnchor(ws, obj);
    PagePoint p = at ? *at : PagePoint{0, 0};
    if (obj) {
        PageRect rc;
        obGetRect(obj, &rc);
        p = PagePoint{rc.left, rc.top};
        selSelectObj(ws, nullptr);
    } else if (!at) {
        // With neither an object nor a point there is no place for an anchor. The edit mode has
        // been ended by then all the same.
        return 0;
    }
    return newAnchor(ws, &p);
}

int spoEditFont(HWND ws, GmHandle* obj, bool sizeOnly)
{
    if (!obj || !*obj) return 0;
    const int16_t type = obGetType(*obj);
    // Charts leave here before a step is recorded or the selection changed in this function;
    // edChartFont does the whole job.
    if (isChart(type)) return edChartFont(ws, *obj, sizeOnly) ? 1 : 0;
    if (type != kObt3DText && type != kObtUserObject) return 0;
    // Selecting discards a step: select first, then record.
    if (wsGetSelObj(ws) != *obj) selSelectObj(ws, *obj);
    if (!udRecordDelete(ws, *obj)) return 0;
    LOGFONTA lf = {};
    // Both structures start zeroed, so the chooser begins with an empty font when the user object
    // does not supply one.
    UoPropValue v = {};
    if (type == kObt3DText) tx3dGetFont(*obj, &lf);
    else if (uoProperty(*obj, kUoPropGetFont, &v)) lf = v.font;
    if (!chooseFont(ws, &lf, sizeOnly)) {
        udClear(ws);
        return 0;
    }
    if (!IsWindow(ws) || !wsHasObj(ws, *obj)) return 0;
    // The old area is repainted as well as the new one.
    wsInvalidateObj(ws, *obj);
    if (type == kObt3DText) {
        tx3dSetFont(*obj, &lf);
    } else {
        // The structure filled by the get call is used again with just its font replaced, so its
        // other members go back as they came.
        v.font = lf;
        uoProperty(*obj, kUoPropSetFont, &v);
    }
    wsInvalidateObj(ws, *obj);
    wsSetModified(ws);
    return 1;
}

int spoSetColors(HWND ws, GmHandle obj, int which, const int32_t colours[3])
{
    if (!obj || !colours) return 0;
    const int16_t type = obGetType(obj);
    switch (type) {
    case kObtBrushLine:
        // The value of which matters for brush lines alone; the other accepted types ignore it.
        if (which != 6) return 0;
        break;
    case kObt3DText:
    case kObtGroupBox:
    case kObtUserObject: break;
    default:
        if (!isChart(type)) return 0;
        break;
    }
    // A null view is allowed: the colours are then set without an undo step, a repaint or a
    // modified mark.
    if (ws) udRecordDelete(ws, obj);
    if (type == kObtBrushLine) {
        GmLock<ObjRec> r(obj);
        r->fillColor = colours[1];
        // Each segment of a brush line has its own colour, so the header's fill colour alone would
        // not reach the strokes. The walk goes one segment at a time until there is none left.
        for (BrushLineSegment* s = blnFirstSeg(r.get()); s; s = blnSkipSegments(s, 1)) s->colour = colours[1];
    } else if (isChart(type)) {
        grfSetColors(obj, static_cast<COLORREF>(colours[0]), static_cast<COLORREF>(colours[1]),
                     static_cast<COLORREF>(colours[2]));
    } else if (type == kObt3DText) {
        const Tx3dColors c = {colours[0], colours[1], colours[2]};
        tx3dSetColors(obj, &c);
    } else {
        // Group boxes and user objects end up here, with their three colours written straight into
        // the record header.
        GmLock<ObjRec> r(obj);
        r->lineColor = colours[0];
        r->fillColor = colours[1];
        r->backColor = colours[2];
    }
    if (ws) {
        wsInvalidateObj(ws, obj);
        wsSetModified(ws);
    }
    return 1;
}

void spoSetDwgChooser(SpoDwgChooser fn) { g_dwg = fn ? fn : realDwg; }

bool spoHasPropsAfterDraw(int16_t type)
{
    return type == kObtCounter || type == kObtEntryReference || type == kObtUserObject || (type >= 133 && type <= 137);
}

int spoPropsAfterDraw(HWND ws, int16_t type, GmHandle* obj)
{
    if (!obj || !*obj) return 0;
    switch (type) {
    case kObtCounter: return edCounterPropsDlg(ws, *obj);
    case kObtEntryReference: return edEntryRefPropsDlg(ws, obj) ? 1 : 0;
    case kObtUserObject: return edUserObjPropsDlg(ws, obj) ? 1 : 0;
    default:
        // Charts have their property sheet with their drawing mode.
        return type >= 133 && type <= 137 ? 1 : 0;
    }
}

int spoEdit3dText(HWND ws, GmHandle* obj)
{
    if (!obj || !*obj || obGetType(*obj) != kObt3DText) return 0;
    if (!udRecordDelete(ws, *obj)) return 0;
    // The rectangle is taken before the dialog, as an edit may change the object's extent. Later
    // both this area and the new one are repainted, so nothing of the old drawing remains.
    PageRect old;
    obGetRect(*obj, &old);
    if (!tx3dEdit(ws, *obj)) {
        udClear(ws);
        return 0;
    }
    if (!IsWindow(ws) || !wsHasObj(ws, *obj)) return 0;
    selSelectObj(ws, *obj);
    wndInvalidatePage(ws, &old, 1);
    wsInvalidateObj(ws, *obj);
    wsSetModified(ws);
    return 1;
}

int spoImageFrame(HWND ws, GmHandle* obj)
{
    if (!obj) return 0;
    char folder[kFlPathMax] = "";
    // The page's file name is cut down to its folder. Without a file name the buffer stays empty,
    // and null is passed on instead.
    if (wsGetFileName(ws, folder)) flDirOf(folder);
    int16_t mode = 0;
    wsGetPageProp(ws, kPgaImportOption, &mode);
    const bool fresh = !*obj;
    if (fresh) selSelectObj(ws, nullptr);
    // The dialog works on a local handle, so the caller's handle stays unchanged on cancel or
    // failure.
    GmHandle h = *obj;
    if (!imgFrameSetFile(ws, &h, folder[0] ? folder : nullptr, mode) || !h) return 0;
    // A new frame is appended to the page. For an existing object, a different handle coming back
    // takes the old one's place on the page, while the same handle needs no list change.
    if (fresh) wsAppendObj(ws, h);
    else if (h != *obj) wsReplaceObj(ws, *obj, h);
    *obj = h;
    selSelectObj(ws, h);
    wsInvalidateObj(ws, h);
    wsSetModified(ws);
    return 1;
}

int usrImageFileDlg(HWND ws, GmHandle* obj)
{
    if (!obj || !*obj || !udRecordDelete(ws, *obj)) return 0;
    // A 0 covers both a cancelled dialog and a failed change, and in either case the step recorded
    // above has nothing to undo.
    if (!spoImageFrame(ws, obj)) {
        udClear(ws);
        return 0;
    }
    return 1;
}

int spoInsertDwg(HWND ws)
{
    char path[kFlPathMax] = "";
    char last[kCfgMaxText] = "";
    // The folder of the last drawing file, when it names one.
    if (cfgGetStr("LastDWGFN", last) && flExists(last)) lstrcpynA(path, last, sizeof path);
    // The chosen path is tested again here, so a replacement chooser that answers true with a
    // missing file inserts nothing.
    if (!g_dwg(ws, path) || !path[0] || !flExists(path)) return 0;
    GmHandle frame = imgNewFileObjAt(ws, path, 2.0);
    if (!frame) return 0;
    // At least 2 inches from its top-left corner.
    PageRect rc;
    obGetRect(frame, &rc);
    // Page units are 1440 to the inch, so 2880 is two inches. A frame from 500 to 1500 gets its
    // right edge moved to 3380. Width and height are raised separately, so a small frame's
    // proportions can change.
    if (rc.right - rc.left < 2880) rc.right = rc.left + 2880;
    if (rc.bottom - rc.top < 2880) rc.bottom = rc.top + 2880;
    imgSetRect(frame, &rc);
    edAddNewObj(ws, frame);
    // The path is stored after the frame has been added, so a cancelled or failed insertion keeps
    // the earlier setting.
    cfgSetStr("LastDWGFN", path);
    return 1;
}
