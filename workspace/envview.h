// Thin version: the auto-save service that the page view calls, until the
// auto-save module lands.
#pragma once
#include <windows.h>
#include <cstdint>
// Zoom, scroll style and workspace colours come from the set-up records.
#include "model/envsetup.h"

// The default form record of views without a form lives in the set-up
// records: envGetDefFormHdr (model/envdefaults.h) reads it and
// envSetDefFormHdr (model/envsetup.h) stores it back.

// Auto save: the interval in minutes, writing the backup of a page view's
// form (naming it through wsSetBackupName on first use; 1 when written) and
// dropping a backup file.
int16_t asIntervalMinutes();
int asWriteBackup(HWND view);
void asDropBackup(const char* name);
