// Putting a newly written database in the place of another: the old file
// moves to a "~" backup beside it, the new one is renamed in, and the backup
// goes only once that succeeded; a failed rename brings the backup back.
#pragma once

enum { kDbReplaceOk = 0, kDbReplaceProtected = 1, kDbReplaceFailed = 2 };

// Renames the written file `made` to `target`. kDbReplaceProtected when the
// old target is read-only or cannot be moved aside (the written file is
// kept), kDbReplaceFailed when the rename failed (the old target is back).
int dbReplaceFile(const char* made, const char* target);
