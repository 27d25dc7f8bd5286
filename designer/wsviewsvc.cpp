// The design page view's services of the viewing commands: the page
// preview, View Scale, Drag Zoom and the Panoramic View.
#include "designer/wscmdsvc.h"
#include "editing/dragzoom.h"
#include "workspace/wspreview.h"
#include "workspace/thumb.h"
#include "workspace/wsscale.h"

LRESULT wsSvcWholePage(const WsCmdCtx& c)
{
    wsEnterWholePage(c.view);
    return 0;
}

LRESULT wsSvcViewScale(const WsCmdCtx& c)
{
    wsViewScaleDlg(c.view);
    return 0;
}

LRESULT wsSvcDragZoom(const WsCmdCtx& c)
{
    wsDragZoomEnter(c.view);
    return 0;
}

LRESULT wsSvcPanoramic(const WsCmdCtx& c)
{
    wsPanoramicView(c.view, 0, kThumbKind);
    return 0;
}

LRESULT wsSvcThumb(const WsCmdCtx& c)
{
    GmHandle result = reinterpret_cast<GmHandle>(c.lp);
    switch (c.id) {
    case kThumbCmdChosen: thumbOnChoose(c.view, result); break;
    case kThumbCmdClosed: wsPanoramicClosed(c.view); break;
    case kThumbCmdReorder: thumbOnReorder(c.view, result); break;
    default: break;
    }
    return 0;
}
