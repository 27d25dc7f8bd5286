// The text merge: template lines parsed into literal text and field
// markers, the output written beside its place and renamed in.
#include "rtcommands/rcmdmerge.h"
#include "foundation/flsafe.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

namespace {
// Copies a template to an output file with its markers filled in. mrgMergeFile reads a piece,
// mrgParseLine cuts it into segments, mrgBuildLine asks the lookup for each named field and joins
// the result, and the text goes to a temporary file that replaces the output at the end. A piece
// that does not parse is left out of the output and the merge goes on, while a read or write error
// ends it.
std::string trimBlanks(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The folder of a path with its backslash, "" for a bare name.
std::string folderPartOf(const std::string& path)
{
    // The colon counts as a separator, so "C:letter.txt" gives "C:" and keeps its drive.
    const size_t at = path.find_last_of("\\/:");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// A short write gives false, which ends the loop in mrgMergeFile.
bool writeAll(FILE* f, const std::string& s)
{
    return s.empty() || fwrite(s.data(), 1, s.size(), f) == s.size();
}
}  // namespace

// Each segment pairs literal text with the marker after it: "Sum %total%!" gives "Sum " with
// total, then "!" without a field. On false, out may already hold the segments before the fault
// and must not be used.
bool mrgParseLine(const char* line, std::vector<MergeSegment>* out)
{
    out->clear();
    MergeSegment seg;
    for (const char* p = line; *p; ++p) {
        if (*p != '%') {
            seg.text += *p;
            continue;
        }
        // Tested before the search for a closing "%", which would otherwise take "%%" as a marker
        // without a name. In "%a%%b%" the middle pair is not reached this way, since the first
        // marker consumes its closing sign.
        if (p[1] == '%') {
            seg.text += '%';
            ++p;
            continue;
        }
        const char* close = strchr(p + 1, '%');
        if (!close) return false;
        const std::string name = trimBlanks(std::string(p + 1, close));
        if (name.size() > kMergeNameMost) return false;
        seg.field = name;
        out->push_back(seg);
        seg = MergeSegment{};
        // Leaves p on the closing "%", and the loop's increment steps past it.
        p = close;
    }
    // An empty line still gives one empty segment, so out is never empty on success.
    if (!seg.text.empty() || out->empty()) out->push_back(seg);
    return true;
}

std::string mrgBuildLine(const std::vector<MergeSegment>& segments, const MergeLookup& lookup)
{
    std::string line;
    for (const MergeSegment& s : segments) {
        line += s.text;
        // Trailing text has no field, and neither does a marker holding only blanks, which
        // therefore produces nothing.
        if (s.field.empty()) continue;
        std::string value;
        if (lookup && lookup(s.field, &value))
            line += value;
        else
            line += "%" + s.field + " = Not Found%";
    }
    // Carriage returns that come in with a value are dropped because text mode writes its own
    // before each newline.
    std::string out;
    out.reserve(line.size());
    for (char ch : line)
        if (ch != '\r') out += ch;
    return out;
}

std::string mrgOutputPath(const std::string& templatePath)
{
    const size_t slash = templatePath.find_last_of("\\/:");
    const size_t dot = templatePath.find_last_of('.');
    // A dot in a folder name is no extension: "docs.v2\letter" becomes "docs.v2\letter.out".
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExt ? templatePath.substr(0, dot) : templatePath;
    const bool isOut = hasExt && _stricmp(templatePath.c_str() + dot, ".out") == 0;
    return stem + (isOut ? ".out1" : ".out");
}

bool mrgMergeFile(const char* templatePath, const char* outputPath, const MergeLookup& lookup)
{
    if (!templatePath || !*templatePath || !outputPath || !*outputPath) return false;
    FILE* in = fopen(templatePath, "r");
    if (!in) return false;
    std::string folder = folderPartOf(outputPath);
    char temp[MAX_PATH] = "";
    // With 0 as its number the call also creates the file, so each later failure has to delete it.
    // It lies in the output's folder so that the final step can be a rename.
    if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "mrg", 0, temp)) {
        fclose(in);
        return false;
    }
    FILE* out = fopen(temp, "w");
    if (!out) {
        fclose(in);
        DeleteFileA(temp);
        return false;
    }
    bool ok = true;
    // Lines are read in pieces of at most kMergeLineMost bytes, line end
    // included; a longer line is merged piece by piece.
    char piece[kMergeLineMost + 1];
    std::vector<MergeSegment> segments;
    while (ok && fgets(piece, sizeof piece, in)) {
        if (!mrgParseLine(piece, &segments)) continue;
        ok = writeAll(out, mrgBuildLine(segments, lookup));
    }
    // fgets ends the loop on a read error just as at the end of the file, and without this test a
    // cut output would replace the old one.
    if (ferror(in)) ok = false;
    fclose(in);
    // Buffered text may reach the disk only here, so a failed close counts as a failed write. Both
    // files must be closed before the replacement, as Windows does not rename an open file.
    if (fclose(out) != 0) ok = false;
    if (ok) ok = flReplaceWith(temp, outputPath, MOVEFILE_COPY_ALLOWED);
    if (!ok) DeleteFileA(temp);
    return ok;
}
