// Form controls as the object model dispatches them. Until their own
// drawing exists they draw nothing, keep their stored length and take the
// rectangle a scale computes; no frame style has a width yet.
#include "formlogic/fldobj.h"
#include "graphics/grplace.h"

int32_t fldFrameWidth(int16_t) { return 0; }

void fldDraw(HDC, ObjRec*) {}
int32_t fldCalcSize(ObjRec* r) { return grKeepLength(r); }
void fldScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
void btnDraw(HDC, ObjRec*) {}
int32_t btnCalcSize(ObjRec* r) { return grKeepLength(r); }
void btnScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
void chkDraw(HDC, ObjRec*) {}
int32_t ctlCalcSize(ObjRec* r) { return grKeepLength(r); }
void ctlSetRectMin(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
void radDraw(HDC, ObjRec*) {}
int32_t radCalcSize(ObjRec* r) { return grKeepLength(r); }
void radScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
void gbxDraw(HDC, ObjRec*) {}
int32_t gbxCalcSize(ObjRec* r) { return grKeepLength(r); }
void gbxScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
void sfldDraw(HDC, ObjRec*) {}
int32_t sfldCalcSize(ObjRec* r) { return grKeepLength(r); }
void sfldScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
void calDraw(HDC, ObjRec*) {}
int32_t calCalcSize(ObjRec* r) { return grKeepLength(r); }
void calScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
void cntDraw(HDC, ObjRec*) {}
int32_t cntCalcSize(ObjRec* r) { return grKeepLength(r); }
void erefDraw(HDC, ObjRec*) {}
int32_t erefCalcSize(ObjRec* r) { return grKeepLength(r); }
void erefScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

void erefGetText(const void*, char* out)
{
    if (out) out[0] = 0;
}

void obStoreRect(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
