/*
 * Supplies the starting values for new forms and pages. envGetDefFormHdr fills a record the caller
 * owns, while envGetDefPage builds one page block on first use and gives the same handle to later
 * callers. The import, fill, author and font answers are fixed.
 */
#include "designer/envdefaults.h"
#include <cstring>
#include "designer/app.h"
#include "model/frm.h"
#include "model/pg.h"

namespace {
GmHandle g_defPage = nullptr;
}

void envGetDefFormHdr(FormRec* out)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    out->length = kFrmRecSize;
    out->type = kObtFormHeader;
    out->options = kFrmOptPrintBackground;
    out->viewOptions = 22;
    out->view20 = 1;
    out->view22 = 16;
    out->view24 = 3;
    out->viewFlags = appIsRuntime() ? kFrmViewRuntime : kFrmViewMargins;
}

GmHandle envGetDefPage()
{
    if (g_defPage) return g_defPage;
    GmHandle h = gmReAlloc(nullptr, kPgFixedSize);
    if (!h) return nullptr;
    pgInitDefault(h);
    // The returned handle is kept instead of h; if it is null, the next call builds the page
    // again.
    g_defPage = pgEnsureMargins(h);
    return g_defPage;
}

bool envUseDefAuthor() { return false; }

GmHandle envGetDefAuthor() { return nullptr; }

uint8_t envGetImportOption() { return 1; }

void envGetDefFill(uint8_t* kind, int32_t colors[3])
{
    if (kind) *kind = 0;
    if (!colors) return;
    colors[0] = 0;           // black lines
    colors[1] = 0xFFFFFF;    // white fill
    colors[2] = 0xFFFFFF;
}

int envGetDefFont(LOGFONTA*) { return 0; }

void ptnInitDefault(unsigned char*) {}
