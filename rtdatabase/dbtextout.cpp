// The record text-export settings.
#include "rtdatabase/dbtextout.h"
#include <cstdint>
#include "rtdatabase/dvimport.h"

// Fetches delimiter and separator through dvGetTextOptions, preset to a double quote and a tab;
// null outputs are skipped.
void dbGetTextOutChars(char* quote, char* separator)
{
    int16_t delimiter = '"', sep = '\t';
    dvGetTextOptions(nullptr, &delimiter, &sep);
    if (quote) *quote = static_cast<char>(delimiter);
    if (separator) *separator = static_cast<char>(sep);
}
