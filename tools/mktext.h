// Writes the sample form of texts (samples/text.qz): one page "Text" with a
// text of each kind the editor opens.
#pragma once
#include <string>

// True when the form was written to the path.
bool writeTextForm(const std::string& path);

// Writes the text-merge sample's form (samples/merge/letter.qz): one page
// "Letter" with a heading; merged records go below it.
bool writeLetterForm(const std::string& path);
