// How many times a property text was set on any field: what was prepared
// from a field's texts (its equation) is stale once the count moved.
#pragma once
#include <cstdint>

uint32_t fldPropChanges();
