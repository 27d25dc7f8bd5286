// Thin version: the view settings of the environment and the auto-save
// service that the page view calls, until the settings and auto-save
// modules land. Values live for the program's run.
#pragma once
#include <windows.h>
#include <cstdint>

struct FormRec;

int16_t envGetZoomCode();
void envSetZoomCode(int16_t code);
int16_t envGetZoom();
void envSetZoom(int16_t percent);
int16_t envGetScrollStyle();
// The workspace background brush (owned here) and its colour: light grey.
HBRUSH envGetWsBkBrush();
COLORREF envGetWsBkColor();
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
