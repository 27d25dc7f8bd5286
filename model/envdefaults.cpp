#include "model/envdefaults.h"
#include <cstring>
#include "foundation/app.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/envsetup.h"
#include "model/obfill.h"
#include "foundation/fnt.h"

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
    extern GmHandle g_envFormHdr;
    if (!g_envFormHdr) return;
    // The saved choices of the user over the built-in ones.
    GmLock<FormRec> saved(g_envFormHdr);
    out->options = saved->options;
    out->style = saved->style;
    out->viewOptions = saved->viewOptions;
    out->view20 = saved->view20;
    out->view21 = saved->view21;
    out->view22 = saved->view22;
    out->view24 = saved->view24;
    out->viewFlags = saved->viewFlags;
}

GmHandle envGetDefPage()
{
    if (envGetDefPageRec()) return envGetDefPageRec();
    if (g_defPage) return g_defPage;
    GmHandle h = gmReAlloc(nullptr, kPgFixedSize);
    if (!h) return nullptr;
    pgInitDefault(h);
    g_defPage = pgEnsureMargins(h);
    return g_defPage;
}

bool envUseDefAuthor()
{
    if (!envGetMasterAuthorOn()) return false;
    GmHandle author = envGetMasterAuthor();
    gmFree(author);
    return author != nullptr;
}

GmHandle envGetDefAuthor() { return envGetMasterAuthor(); }

uint8_t envGetImportOption() { return static_cast<uint8_t>(envGetImageMapTarget()); }

void envGetDefFill(uint8_t* kind, int32_t colors[3])
{
    // Without a set-up record the page colours answer no fill, black lines
    // and black foreground: the foreground is the text colour of new
    // buttons, fields and labels, which must read on their light faces. The
    // default page is made before that record exists, so both answers have
    // to agree.
    envGetPageColors(kind, colors);
}

int envGetDefFont(LOGFONTA* out)
{
    GmHandle font = envGetTag(kEnvTagPageFont);
    if (!font) return 0;
    gmFree(font);
    envGetPageLogFont(out);
    return 1;
}

namespace {
EnvPatternSource g_patternSource = nullptr;
}  // namespace

EnvPatternSource envSetPatternSource(EnvPatternSource source)
{
    EnvPatternSource old = g_patternSource;
    g_patternSource = source;
    return old;
}

void ptnDefaultPattern(unsigned char* pattern)
{
    if (!pattern) return;
    obPatternInit(pattern);
    unsigned char first[sizeof(FillPattern)];
    if (g_patternSource && g_patternSource(first)) memcpy(pattern, first, sizeof first);
}
