// Thin version: no lexicon is in use yet.
#include "editor/spindex.h"

int16_t spGetLanguageIndex() { return -1; }
