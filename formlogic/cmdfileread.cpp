// Reading a command file into sections. The file is outside text: every
// line is cut at 1023 characters, unknown sections and words are skipped and
// nothing in it can make the reader step past the bytes it was given.
#include "formlogic/cmdfile.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Turns the bytes of a command file into a block of section records. cmdFileParse cuts the bytes
// into trimmed lines, checks the first against the form's file name and then goes through the
// sections: interpret decides from the dotted name which object and text slot are meant, the lines
// below are gathered, and merge joins them with an earlier record of the same object. The text
// blocks belong to the records, and the finished block to the caller, who gives both back through
// cmdFileFreeSections.
std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool sameNoCase(const std::string& a, const char* b) { return _stricmp(a.c_str(), b) == 0; }

// Lines of at most kCmfLineMax characters, with or without CR, trimmed.
std::vector<std::string> linesOf(const char* bytes, int32_t n)
{
    std::vector<std::string> lines;
    int32_t i = 0;
    while (i < n) {
        int32_t end = i;
        while (end < n && bytes[end] != '\n') ++end;
        int32_t len = end - i;
        // Only the kept length is cut; i still moves past the real line end, so the rest of a long
        // line is dropped and does not turn up as a line of its own.
        if (len > kCmfLineMax) len = kCmfLineMax;
        std::string line(bytes + i, static_cast<size_t>(len));
        const size_t nul = line.find('\0');
        if (nul != std::string::npos) line.resize(nul);
        lines.push_back(trimmed(line));
        i = end + 1;
    }
    return lines;
}

bool isSectionLine(const std::string& s) { return s.size() >= 2 && s.front() == '[' && s.back() == ']'; }

// Name parts split at full stops (a run counts as one), at most four.
std::vector<std::string> partsOf(const std::string& name, size_t most)
{
    // Parts beyond the limit are dropped: "form.cust.frm" with most 2 gives "form" and "cust",
    // which is how the header check passes over the extension.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < name.size() && parts.size() < most) {
        while (i < name.size() && name[i] == '.') ++i;
        if (i >= name.size()) break;
        size_t end = name.find('.', i);
        if (end == std::string::npos) end = name.size();
        parts.push_back(name.substr(i, end - i));
        i = end;
    }
    return parts;
}

struct Parsed {
    CmdFileSection sec;
    GmHandle* slot;          // the text the command lines go to
};

// Keeps 31 characters and the terminator, which fit the 33 bytes of the record's name.
void setName(CmdFileSection* s, const std::string& name)
{
    const size_t most = kCmfNameMax;
    const size_t n = name.size() < most ? name.size() : most;
    memcpy(s->name, name.data(), n);
    s->name[n] = 0;
}

// Interprets a section name; false when the section is to be skipped.
bool interpret(const std::string& name, int pageCount, CmdFileSection* s, int* which)
{
    // Zeroing gives null texts, an empty name and page 0, so merge can tell which slot was filled.
    memset(s, 0, sizeof *s);
    const std::vector<std::string> p = partsOf(name, 4);
    if (p.size() < 2) return false;
    const std::string& kind = p[0];
    // The order must match the array in slotOf, because the value is used as its index; merge also
    // relies on main, entry and exit being 0 to 2.
    enum { kMain, kEntry, kExit, kAfter, kBefore };
    if (sameNoCase(kind, "field")) {
        s->kind = kCmfKindField;
        s->cls = kCmfClassField;
        setName(s, p[1]);
        *which = kExit;
        // Entry and Validation are recognised only as the third of exactly three parts; otherwise
        // the text stays with exit. Validation text goes to main.
        if (p.size() == 3) {
            if (sameNoCase(p[2], "Entry")) *which = kEntry;
            else if (sameNoCase(p[2], "Validation")) *which = kMain;
        }
        return true;
    }
    if (sameNoCase(kind, "button")) {
        if (p.size() != 2) return false;
        s->kind = kCmfKindButton;
        s->cls = kCmfClassButton;
        setName(s, p[1]);
        *which = kMain;
        return true;
    }
    if (sameNoCase(kind, "checkbox")) {
        if (p.size() != 3) return false;
        s->kind = kCmfKindCheckBox;
        s->cls = kCmfClassCheckBox;
        setName(s, p[1]);
        // The checked commands use the main slot and the unchecked ones exit.
        if (sameNoCase(p[2], "OnChecked")) *which = kMain;
        else if (sameNoCase(p[2], "OnUnchecked")) *which = kExit;
        else return false;
        return true;
    }
    if (sameNoCase(kind, "page")) {
        char* end = nullptr;
        const long number = strtol(p[1].c_str(), &end, 10);
        // The whole part must be a number: "2x" leaves end at "x" and is refused. The upper limit
        // is that of the int16_t page index.
        if (!end || *end || number < 1 || number > 32767) return false;
        // A section for a page the form does not have would reach past its
        // page list when laid over the form.
        if (number - 1 >= pageCount) return false;
        s->kind = kCmfKindPage;
        s->cls = kCmfClassPage;
        s->page = static_cast<int16_t>(number - 1);
        *which = kEntry;
        // Name and Exit count only in the four-part form: "page.2.Main.Exit" gives index 1, the
        // name Main and the exit slot, while "page.2.Main" gives an empty name and the entry slot.
        if (p.size() == 4) {
            setName(s, p[2]);
            if (sameNoCase(p[3], "Exit")) *which = kExit;
        }
        return true;
    }
    if (sameNoCase(kind, "form")) {
        if (p.size() != 2) return false;
        s->kind = kCmfKindForm;
        s->cls = kCmfClassForm;
        if (sameNoCase(p[1], "AfterNewRcd")) *which = kAfter;
        else if (sameNoCase(p[1], "BeforeSaveRcd")) *which = kBefore;
        else if (sameNoCase(p[1], "Entry")) *which = kEntry;
        else if (sameNoCase(p[1], "Exit")) *which = kExit;
        else return false;
        return true;
    }
    return false;   // "radiobutton" and anything else
}

GmHandle* slotOf(CmdFileSection* s, int which)
{
    GmHandle* slots[] = {&s->main, &s->entry, &s->exit, &s->afterNew, &s->beforeSave};
    return slots[which];
}

GmHandle textBlockOf(const std::string& s)
{
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(s.size() + 1));
    if (!h) return nullptr;
    GmLock<char> p(h);
    memcpy(p.get(), s.c_str(), s.size() + 1);
    return h;
}

void freeTexts(CmdFileSection* s)
{
    for (int i = 0; i < 5; ++i) {
        gmFree(*slotOf(s, i));
        *slotOf(s, i) = nullptr;
    }
}

// Lays the new section over an earlier one of the same object, or appends it.
void merge(std::vector<CmdFileSection>* list, CmdFileSection* s)
{
    // Only main, entry and exit can be joined, so a section with after-new or before-save text, or
    // with no text, is added as a record of its own.
    const bool carries = s->main || s->entry || s->exit;
    if (carries) {
        for (CmdFileSection& e : *list) {
            if (e.kind != s->kind || _stricmp(e.name, s->name) != 0) continue;
            if (s->kind == kCmfKindPage && e.page != s->page) continue;
            // Filled slots replace the earlier text and the others stay: "field.Total.Entry"
            // followed by "field.total.Exit" leaves one record with both. Each handle is moved and
            // its source nulled, so the freeTexts below cannot free a text that e now owns.
            for (int i = 0; i < 3; ++i) {
                GmHandle* from = slotOf(s, i);
                if (!*from) continue;
                gmFree(*slotOf(&e, i));
                *slotOf(&e, i) = *from;
                *from = nullptr;
            }
            freeTexts(s);
            return;
        }
    }
    // The record is copied with its handles, so the caller must not free the texts of s
    // afterwards.
    list->push_back(*s);
}
}  // namespace

bool cmdFileHeaderNames(const char* line, const char* formFile)
{
    if (!line || !formFile) return false;
    std::string s = trimmed(line);
    if (s.size() > static_cast<size_t>(kCmfLineMax)) s.resize(kCmfLineMax);
    if (!isSectionLine(s)) return false;
    const std::vector<std::string> p = partsOf(s.substr(1, s.size() - 2), 2);
    if (p.size() != 2 || !sameNoCase(p[0], "form")) return false;
    std::string file = formFile;
    // The folder and everything from the first full stop are cut off: "C:\forms\cust.frm" is
    // compared as "cust".
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    const size_t dot = file.find('.');
    if (dot != std::string::npos) file.resize(dot);
    return !file.empty() && sameNoCase(p[1], file.c_str());
}

GmHandle cmdFileParse(const char* bytes, int32_t n, const char* formFile, int pageCount, int16_t* count)
{
    if (count) *count = 0;
    if (!bytes || n <= 0) return nullptr;
    std::vector<std::string> lines = linesOf(bytes, n);
    if (lines.empty() || !cmdFileHeaderNames(lines[0].c_str(), formFile)) return nullptr;
    std::vector<CmdFileSection> list;
    size_t i = 1;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        if (!isSectionLine(line)) {
            ++i;
            continue;
        }
        CmdFileSection s;
        int which = 0;
        const bool keep = interpret(line.substr(1, line.size() - 2), pageCount, &s, &which);
        std::string text;
        bool any = false;
        // The lines are consumed for a refused section too, so its commands are not taken for
        // another's. A blank line adds a lone CR and counts as text; a comment line does not.
        for (++i; i < lines.size() && (lines[i].empty() || lines[i][0] != '['); ++i) {
            if (!lines[i].empty() && lines[i][0] == ';') continue;
            text += lines[i];
            text += '\r';
            any = true;
        }
        if (!keep) continue;
        if (any) {
            *slotOf(&s, which) = textBlockOf(text);
            if (!*slotOf(&s, which)) {
                freeTexts(&s);
                continue;
            }
        }
        merge(&list, &s);
        // The count is handed back as int16_t, which ends at 32767.
        if (list.size() >= 32767) break;
    }
    if (list.empty()) return nullptr;
    GmHandle out = gmReAlloc(nullptr, static_cast<int32_t>(list.size() * sizeof(CmdFileSection)));
    if (!out) {
        for (CmdFileSection& s : list) freeTexts(&s);
        return nullptr;
    }
    {
        GmLock<CmdFileSection> p(out);
        // The byte copy passes the text handles to the block; list then goes away without freeing
        // them.
        memcpy(p.get(), list.data(), list.size() * sizeof(CmdFileSection));
    }
    if (count) *count = static_cast<int16_t>(list.size());
    return out;
}

void cmdFileFreeSections(GmHandle sections, int16_t count)
{
    if (!sections) return;
    {
        GmLock<CmdFileSection> p(sections);
        // The smaller of the given count and what the block can hold is used: 118 bytes hold 2
        // records of 59, so a count of 5 still frees the texts of 2. A negative count counts as 0.
        const int16_t n = static_cast<int16_t>(std::min<uint32_t>(count < 0 ? 0 : count,
                                                                  gmSize(sections) / sizeof(CmdFileSection)));
        for (int16_t i = 0; p && i < n; ++i) freeTexts(&p.get()[i]);
    }
    gmFree(sections);
}
