// Where the parts of a path begin, split the way the run-time library splits
// paths; shared by the path modules only.
#pragma once
#include <cstddef>

struct FlParts {
    size_t dir;    // start of the folder part (end of the drive "C:")
    size_t name;   // start of the name (after the last separator)
    size_t ext;    // start of the extension (its dot), or end when none
    size_t end;    // length of the path
};

FlParts flPartsOf(const char* path);
inline bool flIsSep(char c) { return c == '\\' || c == '/'; }
