// Thin version: the default form record of views without a form and the
// auto-save service that the page view calls, until the auto-save module
// lands. Values live for the program's run.
#pragma once
#include <windows.h>
#include <cstdint>
// Zoom, scroll style and workspace colours come from the set-up records.
#include "designer/envsetup.h"

struct FormRec;

// The default form record of views without a form: envGetDefFormHdr
// (designer/envdefaults.h) reads it, envSetDefFormHdr stores it back.
void envSetDefFormHdr(const FormRec* in);
// Reads the stored default form record when one was stored.
bool envGetStoredFormHdr(FormRec* out);

// Auto save: the interval in minutes, writing the backup of a page view's
// form (naming it through wsSetBackupName on first use; 1 when written) and
// dropping a backup file.
int16_t asIntervalMinutes();
int asWriteBackup(HWND view);
void asDropBackup(const char* name);
