// Writes the label form of the record-printing samples (samples/labels.qz).
#pragma once
#include <string>

// True when the form was written to the path.
bool writeLabelForm(const std::string& path);
