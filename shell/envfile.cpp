// Loading the set-up file's records at start, handing their values to their
// owners, and saving them with the frame's state at the end of the run.
#include "shell/envfile.h"
#include "shell/mwproc.h"
#include "shell/mwtoolflags.h"
#include "editor/spdict.h"
#include "foundation/app.h"
#include "foundation/fnt.h"
#include "foundation/map.h"
#include "graphics/jpgopt.h"
#include "model/envsetup.h"
#include "richtext/rtflag.h"
#include "workspace/tooltables.h"

// Moves set-up values between the loaded record and the modules that use them. Loading applies
// them at once; saving collects the current values, writes the file and frees the records, so it
// has to come last.
extern GmHandle g_envRec;
extern GmHandle g_envHome;

bool envLoadSetup(const char* path)
{
    const bool ok = envLoadRecords(path);
    // Runs even after a failed load and applies whatever record exists; the result reports the
    // load alone.
    envApplySetup();
    return ok;
}

void envApplySetup()
{
    if (!g_envRec) return;
    int32_t colors[3], prefBits;
    int16_t fontFlags, format, level;
    {
        // The values are copied out under the lock and handed on after it is released.
        GmLock<EnvRec> e(g_envRec);
        if (!e) return;
        colors[0] = e->color62;
        colors[1] = e->flagColor;
        colors[2] = e->color70;
        fontFlags = e->fontFlags;
        format = e->jpegFormat;
        level = e->jpegLevel;
        prefBits = e->prefBits;
    }
    rtSetFlagColor(colors);
    fntSetListOptions(fontFlags);
    // A level outside the range becomes the minimum, even when it was too high.
    jpgSetOptions(format == 0 ? static_cast<int16_t>(kJpgFormatDefault) : format,
                  level < kJpgLevelMin || level > kJpgLevelMax ? static_cast<int16_t>(kJpgLevelMin) : level);
    clrSetStyle((prefBits & 0x1) ? 0 : 1);
    fntSetSmoothText((prefBits & 0x2) ? 1 : 0);
}

void envSaveSetup(HWND frame, const char* path)
{
    if (g_envRec) {
        int16_t format = 0, level = 0;
        jpgGetOptions(&format, &level);
        const int16_t lexicon = spGetLanguageIndex();
        GmLock<EnvRec> e(g_envRec);
        // Without a living frame the record keeps its earlier tool flags and position.
        if (frame && IsWindow(frame)) {
            const MwProgramHooks& hooks = mwGetProgramHooks();
            e->toolFlags = hooks.toolFlags ? hooks.toolFlags(frame) : mwGetToolFlags(frame);
            e->maximized = IsZoomed(frame) ? 1 : 0;
            WINDOWPLACEMENT wp = {};
            // GetWindowPlacement needs the length set beforehand.
            wp.length = sizeof wp;
            RECT r;
            if (GetWindowPlacement(frame, &wp))
                r = wp.rcNormalPosition;
            else
                GetWindowRect(frame, &r);
            e->frame[0] = r.left;
            e->frame[1] = r.top;
            e->frame[2] = r.right;
            e->frame[3] = r.bottom;
        }
        e->blockFlags = g_envHome ? 0x2 : 0;
        // Without a lexicon in use the one of the last run is kept.
        if (lexicon >= 0) e->lexicon = lexicon;
        e->jpegFormat = format;
        e->jpegLevel = level;
    }
    // Comes after the block above so that the record is unlocked before it is written and freed.
    envWriteSetup(frame, path);
    envFreeRecords();
    envFreeWsBrush();
}

