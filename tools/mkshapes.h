// Writes the sample object library "shapes.olb": nine simple shapes.
#pragma once
#include <string>

bool writeShapesLibrary(const std::string& path);
