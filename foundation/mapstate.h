// The mapping module's own state, shared by the files that make up the page
// mapping. Other modules use the operations of foundation/map.h instead.
#pragma once
#include "foundation/map.h"

MappingState& mapState();
