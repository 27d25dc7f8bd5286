// Thin version: the default form record and auto save kept for the
// program's run, until the auto-save module lands.
#include "designer/envview.h"
#include <cstring>
#include "model/frm.h"

namespace {
bool g_haveFormHdr = false;
FormRec g_formHdr;
}  // namespace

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
