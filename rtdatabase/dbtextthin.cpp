// Thin version: the text export's default characters.
#include "rtdatabase/dbtextthin.h"

void dbGetTextOutChars(char* quote, char* separator)
{
    if (quote) *quote = '"';
    if (separator) *separator = '\t';
}
