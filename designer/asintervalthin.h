// Thin version: the auto-save interval in minutes (20 at start), kept in
// memory until the auto-save module keeps it in its log.
#pragma once
#include <cstdint>

int16_t asGetInterval();
void asSetInterval(int16_t minutes);
