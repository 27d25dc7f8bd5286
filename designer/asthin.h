// Thin version: auto save, until the auto-save module lands: switched on
// and started without effect, no backups of an earlier run, none listed.
#pragma once
#include <windows.h>

void asSetEnabled(int on);
// Starts the timer; 1 when backups of an earlier run were opened.
int asInit(HWND frame, UINT timerId);
void asStop();
// Backs the page view's document up now; 1 when written.
int asBackupDoc(HWND view);
// True when the file is one of the auto-save backups in the backup log.
bool asHasEntry(const char* path);
