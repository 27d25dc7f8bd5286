// Whole-file writes that never leave a half-written file in place: the
// bytes go to a file beside the target, which is renamed over it only when
// every byte arrived.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Writes the packets one after another (the bytes their length words count,
// at most the block; a block without a sound length word whole) to a file
// beside path and renames it into place. A failed or short write reports
// file error 6, one that cannot be created or renamed error 3 (owner none:
// the main window); either way the old file is left whole and false answered.
bool flWritePacketsSafe(HWND owner, const char* path, const GmHandle* blocks, int count);
// The same for n bytes.
bool flWriteBytesSafe(HWND owner, const char* path, const void* bytes, uint32_t n);
// Renames temp over path (MoveFileEx with MOVEFILE_REPLACE_EXISTING and the
// flags). Another program that holds the target open for a moment (a
// second copy of the runtime reading a database, a backup or virus scanner)
// makes the rename fail: it is tried again for up to kFlReplaceWaitMs before
// the save gives up. False with the system's last error kept; temp is left
// where it is for the caller to remove.
const DWORD kFlReplaceWaitMs = 2000;
bool flReplaceWith(const char* temp, const char* path, DWORD flags = 0);

// Runs attempt (true on success, the system's last error set on failure)
// until it succeeds, or fails for another reason than a file that another
// program holds open (a sharing or lock violation; for a rename, also access
// denied), or kFlReplaceWaitMs have passed; tries again every 25 ms. False
// with the last failure's error kept.
template <class Attempt>
bool flWhileHeld(Attempt attempt, bool renaming)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (attempt()) return true;
        const DWORD err = GetLastError();
        const bool held = err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION ||
                          (renaming && err == ERROR_ACCESS_DENIED);
        if (!held || GetTickCount() - start >= kFlReplaceWaitMs) {
            SetLastError(err);
            return false;
        }
        Sleep(25);
    }
}
