// Auto save: a one-minute timer on the frame makes every page view count
// minutes (command 921); a page view whose document changed since its last
// backup and whose count passed the interval writes a backup page file
// "~qz<unique>.tmp" in the temporary folder and lists it in the backup log
// (designer/aslog.h). A normal exit leaves an empty log; at the next start
// the backups a killed run left behind are offered.
#pragma once
#include <windows.h>
#include <cstdint>
#include "designer/aslog.h"

enum { kAsTimerId = 816, kAsTimerMs = 60000, kAsCmdTick = 921 };

// Switched on by start-up for the first instance; off, auto save does
// nothing.
void asSetEnabled(int on);
bool asIsEnabled();
// Starts auto save: reads the log, offers its backups, empties it, writes
// it and starts the timer. *opened is 1 when a backup was opened. False
// when disabled.
bool asInit(HWND frame, UINT timerId, int* opened);
// At shutdown: the timer killed, the log emptied, written and freed.
void asStop(HWND frame);
void CALLBACK asTimerProc(HWND frame, UINT msg, UINT_PTR id, DWORD time);
// Sends 921 to every document's page view (or the active one without an
// MDI client); nothing while a print job runs or a tick is being handled.
void asTick(HWND frame);
// Writes the backup of the page view's document now and logs it; false
// when disabled or nothing was written.
bool asBackupDoc(HWND view);
// Offers each logged backup whose file exists: OK opens it, Cancel deletes
// it. A logged name that is no backup by construction (asIsBackupName) is
// skipped unasked. 1 when one was opened.
int asOfferBackups(HWND frame);
// A backup opened as a document: bound to the document it backs up (none
// for "untitled" in the user home folder), modified, with the backup as its
// backup file, which its next save deletes. False for a name that is no
// backup by construction.
bool asBindBackup(HWND view, const AsLogEntry& entry);
// A page view lets go of its backup: its entry removed and its file deleted
// (by construction a backup, even when no longer listed).
void asDropBackup(const char* name);
