// Tables and reports (types 45 and 54) between memory and file layout.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

GmHandle qzfTableToFile(const uint8_t* mem, int32_t memLength);
// Null when the block read does not hold together.
GmHandle qzfTableFromFile(const uint8_t* file, int32_t fileLength);
int32_t qzfTableFileSize(const uint8_t* mem, int32_t memLength);
