// Normalising and joining paths, and paths relative to a folder and back.
#include "foundation/flpath.h"
#include "foundation/flparts.h"
#include <cstring>
#include <string>

namespace {
// Drops blanks at the end only; flNormalizePath removes the leading ones itself.
void trimTrailingBlanks(std::string& s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Removes "x<sep>..": each step "<sep>..<sep>" takes out the folder before
// it, as long as one lies between the scan position and the step.
size_t foldSteps(std::string& p, char sep, size_t s)
{
    const char step[5] = {sep, '.', '.', sep, 0};
    while (s < p.size()) {
        size_t at = p.find(step, s);
        if (at == std::string::npos) break;
        // With "C:\a\b\..\c", at is 6 and cut is 4, so erasing 5 characters leaves "C:\a\c". The
        // step's closing separator stays to join what follows, and s does not move, so a further
        // step right behind is found next.
        size_t cut = at > s ? p.rfind(sep, at - 1) : std::string::npos;
        if (cut != std::string::npos && cut >= s) {
            p.erase(cut, at + 3 - cut);
        } else {
            // The step's closing separator may open the next step, so the scan resumes on it, not
            // behind it.
            s = at + 3;  // nothing to take out: leave the step
        }
    }
    return s;
}

// Reduces doubled separators to one; with keepLead, a pair found right at
// the scan position is left (the network prefix at the start).
void foldDoubles(std::string& p, char sep, bool keepLead)
{
    const char pair[3] = {sep, sep, 0};
    size_t s = 0;
    for (;;) {
        size_t at = p.find(pair, s);
        if (at == std::string::npos) return;
        if (keepLead && at == s) {
            s = at + 2;
        } else {
            p.erase(at, 1);
            s = at + 1;
        }
    }
}

bool put(char* out, const std::string& s)
{
    if (s.size() >= kFlPathMax) {
        out[0] = 0;
        return false;
    }
    memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

// The joined form as text, without the bound of a fixed buffer.
std::string joined(const char* folder, const char* name)
{
    std::string f = folder ? folder : "", n = name ? name : "";
    trimTrailingBlanks(f);
    trimTrailingBlanks(n);
    if (flIsAbsolutePath(n.c_str())) return n;
    // An empty folder gets no separator, since one would turn a relative name into a name from the
    // root.
    if (!f.empty() && !flIsSep(f.back())) f += '\\';
    return f + n;
}

std::string resolved(const char* name, const char* base)
{
    std::string n = name ? name : "", b = base ? base : "";
    trimTrailingBlanks(n);
    trimTrailingBlanks(b);
    if (flIsAbsolutePath(n.c_str())) return n;
    // A name from the root keeps only the base's drive: for "\x" on "C:\a\b" the base is cut to
    // "C:", joined gives "C:\\x", and the caller's flNormalizePath folds the pair.
    if (!n.empty() && n[0] == '\\') {
        size_t colon = b.find(':');
        if (colon != std::string::npos) b.erase(colon + 1);
    }
    return joined(b.c_str(), n.c_str());
}

std::string drivePart(const char* path)
{
    return std::string(path, flPartsOf(path).dir);
}
}  // namespace

bool flNormalizePath(char* path)
{
    if (!path) return true;
    std::string p = path;
    size_t first = p.find_first_not_of(' ');
    p.erase(0, first == std::string::npos ? p.size() : first);
    trimTrailingBlanks(p);
    size_t s = foldSteps(p, '\\', 0);
    foldSteps(p, '/', s);
    if (!p.empty() && _strnicmp(p.c_str(), "http", 4) != 0) {
        foldDoubles(p, '\\', true);
        foldDoubles(p, '/', false);
    }
    memcpy(path, p.c_str(), p.size() + 1);  // never longer than it was
    return true;
}

// An absolute name replaces the folder and loses only its trailing blanks, without being
// normalised. Both inputs are copied before out is written, so out may be the buffer of either.
bool flJoinPath(char* out, const char* folder, const char* name)
{
    std::string n = name ? name : "";
    trimTrailingBlanks(n);
    if (flIsAbsolutePath(n.c_str())) return put(out, n);
    std::string j = joined(folder, name);
    // Tested before normalising because buf must hold the unreduced text: a longer join is refused
    // even when folding would make it fit.
    if (j.size() >= kFlPathMax) {
        out[0] = 0;
        return false;
    }
    char buf[kFlPathMax];
    memcpy(buf, j.c_str(), j.size() + 1);
    flNormalizePath(buf);
    return put(out, buf);
}

GmHandle flResolvePath(const char* name, const char* base)
{
    char buf[kFlPathMax];
    // An empty result counts as a failure here, while flResolvePathBuf answers true for it.
    if (!flResolvePathBuf(buf, name, base) || !buf[0]) return nullptr;
    return gmFromStr(buf);
}

bool flResolvePathBuf(char* out, const char* name, const char* base)
{
    std::string n = name ? name : "";
    trimTrailingBlanks(n);
    if (flIsAbsolutePath(n.c_str())) return put(out, n);
    std::string r = resolved(name, base);
    if (r.size() >= kFlPathMax) {
        out[0] = 0;
        return false;
    }
    char buf[kFlPathMax];
    memcpy(buf, r.c_str(), r.size() + 1);
    flNormalizePath(buf);
    return put(out, buf);
}

GmHandle flRelativePath(const char* path, const char* base)
{
    std::string p = path ? path : "", b = base ? base : "";
    FlParts parts = flPartsOf(p.c_str());
    if (p.compare(0, parts.name, b) == 0 && parts.name == b.size())
        return gmFromStr(p.c_str() + parts.name);
    if (p.size() > b.size() && _strnicmp(p.c_str(), b.c_str(), b.size()) == 0) {
        size_t rest = b.size();
        if (flIsSep(p[rest])) ++rest;
        return gmFromStr(p.c_str() + rest);
    }
    if (_stricmp(drivePart(p.c_str()).c_str(), drivePart(b.c_str()).c_str()) == 0) {
        size_t common = std::string::npos;
        for (size_t i = 0; i < p.size() && i < b.size() && p[i] == b[i]; ++i)
            if (flIsSep(p[i])) common = i;
        if (common != std::string::npos) {
            std::string r = "..\\";
            // Each separator left in the base is one more folder to climb; its last character is
            // not counted, so a closing separator makes no difference. "C:\a\x\f.txt" from
            // "C:\a\b\c\" has common = 4 and gives "..\..\x\f.txt".
            for (size_t i = common + 1; i + 1 < b.size(); ++i)
                if (flIsSep(b[i])) r += "..\\";
            return gmFromStr((r + p.substr(common + 1)).c_str());
        }
    }
    return gmFromStr(p.c_str());
}
