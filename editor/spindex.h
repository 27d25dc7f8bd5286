// Thin version: the index of the spelling lexicon in use, until spell
// checking lands (no lexicon is in use: negative).
#pragma once
#include <cstdint>

int16_t spGetLanguageIndex();
