// New temporary page file names for whole forms (auto-save backups).
#pragma once

// A new "~qz<unique>.tmp" path in the temporary folder of page files (the
// user home folder when the system has none) into out (kFlPathMax bytes);
// the system makes the name and an empty file under it. False (out empty)
// when it cannot.
bool pgNewTempName(char* out);
