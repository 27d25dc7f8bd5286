// How many times box tables were replaced, a page turned or a box array
// freed (ibTablesChanged): what was kept of a page's boxes is stale once the
// count moved.
#pragma once
#include <cstdint>

uint32_t ibTablesGeneration();
