// Thin version: view settings of the environment and auto save kept for the
// program's run, until the settings and auto-save modules land.
#include "designer/envview.h"
#include <cstring>
#include "model/frm.h"

namespace {
int16_t g_zoomCode = -1;
int16_t g_zoom = 100;
HBRUSH g_wsBrush = nullptr;
bool g_haveFormHdr = false;
FormRec g_formHdr;
const COLORREF kWsBackground = RGB(192, 192, 192);
}  // namespace

int16_t envGetZoomCode() { return g_zoomCode; }
void envSetZoomCode(int16_t code) { g_zoomCode = code; }
int16_t envGetZoom() { return g_zoom; }
void envSetZoom(int16_t percent) { g_zoom = percent; }
int16_t envGetScrollStyle() { return 0; }

HBRUSH envGetWsBkBrush()
{
    if (!g_wsBrush) g_wsBrush = CreateSolidBrush(kWsBackground);
    return g_wsBrush;
}

COLORREF envGetWsBkColor() { return kWsBackground; }

void envSetDefFormHdr(const FormRec* in)
{
    if (!in) return;
    g_formHdr = *in;
    g_haveFormHdr = true;
}

bool envGetStoredFormHdr(FormRec* out)
{
    if (!g_haveFormHdr || !out) return false;
    *out = g_formHdr;
    return true;
}

int16_t asIntervalMinutes() { return 20; }
int asWriteBackup(HWND) { return 1; }

void asDropBackup(const char* name)
{
    if (name && name[0]) DeleteFileA(name);
}
