// The design page view's services of the viewing commands: the page
// preview, View Scale, Drag Zoom and the Panoramic View.
#include "designer/wscmdsvc.h"
#include "editing/dragzoom.h"
#include "workspace/wspreview.h"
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

LRESULT wsSvcPanoramic(const WsCmdCtx&) { return 0; }
LRESULT wsSvcThumb(const WsCmdCtx&) { return 0; }
