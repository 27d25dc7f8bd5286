// Merging the form's values into a text file: a template whose %name%
// markers are replaced by the values of the named fields ("%%" is one "%").
#pragma once
#include <functional>
#include <string>
#include <vector>

struct MergeSegment {
    std::string text;    // literal text before the marker
    std::string field;   // the marker's field name, trimmed; empty for none
};

enum { kMergeLineMost = 1024, kMergeNameMost = 31 };

// Parses one template line; false when the line is invalid (a "%" without
// its closing "%", or a name of 32 characters or more).
bool mrgParseLine(const char* line, std::vector<MergeSegment>* out);
// The value of a field by name: false when the field does not exist; an
// empty value gives true and an empty text.
typedef std::function<bool(const std::string& name, std::string* value)> MergeLookup;
// The output line of a parsed template line: values in place of the
// markers, "%name = Not Found%" for a missing field, carriage returns removed.
std::string mrgBuildLine(const std::vector<MergeSegment>& segments, const MergeLookup& lookup);
// The output beside a template: its extension replaced by "out", or by
// "out1" when it is ".out" already.
std::string mrgOutputPath(const std::string& templatePath);
// Writes the merged output. The output is written beside its place and
// renamed in, so a failure keeps the old output. False when the template
// cannot be read or the output cannot be written.
bool mrgMergeFile(const char* templatePath, const char* outputPath, const MergeLookup& lookup);
