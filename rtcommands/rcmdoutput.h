// The output commands' argument readers: page ranges of "print" and the
// web addresses "url" accepts.
#pragma once
#include <string>

struct RcmdPrintArgs {
    bool custom = false;     // "-C": the custom output driver
    int first = 0;           // page indexes (0 the first page)
    int last = 0;
    std::string outFile;     // "-OUTFN" file as written; empty for none
};

// Reads the text after "print" (not empty). False on a syntax error.
bool rcmdParsePrintArgs(const char* text, RcmdPrintArgs* out);
// Whether the text begins with "http://" or "https:" (case ignored).
bool rcmdIsWebAddress(const char* text);
// Whether the name is absolute: a drive letter and a colon, or "\\".
bool rcmdIsAbsolutePath(const char* name);
