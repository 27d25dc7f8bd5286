// The spelling settings: folders, language, personal dictionary and list
// file, and the dialog rectangle.
#include "editor/spdict.h"
#include <cstring>
#include "foundation/cfg.h"

namespace {
// Keeps the spelling settings of the run in one struct, g, and builds the file paths from it on
// request, so a new language or name takes effect the next time a path is asked for.
// spInitDictionaries has to run first: it stores the folders, then settles on a language, then on
// the personal dictionary, and the later steps look for files in the folders stored before.
// spFreeDictionaries returns everything to defaults, so the language index and the dialog
// rectangle must be read out before it.
const SpLanguage kLanguages[kSpLanguages] = {
    {"American English", "en_us.qzl"}, {"British English", "en_gb.qzl"}, {"Dutch", "nl.qzl"},
    {"Finnish", "fi.qzl"},              {"French", "fr.qzl"},             {"Italian", "it.qzl"},
    {"German", "de.qzl"},               {"Spanish", "es.qzl"},            {"Swedish", "sv.qzl"},
};
const char kListName[] = "~qzdic.log";
const char kCustom[] = "~custom";
// All 9 bytes go into a new list file: the seven characters of the name, the line feed and the
// NUL.
const char kNewList[9] = {'~', 'c', 'u', 's', 't', 'o', 'm', '\n', '\0'};

struct SpSettings {
    std::string mainFolder, userFolder, lexFile, personal;
    bool haveRect = false;
    RECT rect = {};
};
SpSettings g;

// Adds a separator only where the folder lacks one: C:/app/ and lex give C:/app/lex. An empty
// folder gives the bare name, which Windows looks up from the current directory.
std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    const char last = folder.back();
    return folder + (last == '\\' || last == '/' ? "" : "\\") + name;
}

bool fileExists(const std::string& path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string lexFolder() { return join(g.mainFolder, "lex"); }
std::string personalFolder() { return g.userFolder.empty() ? g.mainFolder : g.userFolder; }
}  // namespace

// An index outside the table gives entry 0, so the returned reference is valid for any int.
const SpLanguage& spLanguage(int index) { return kLanguages[index >= 0 && index < kSpLanguages ? index : 0]; }

bool spLanguagePresent(int index)
{
    return index >= 0 && index < kSpLanguages && fileExists(join(lexFolder(), kLanguages[index].file));
}

std::vector<int> spPresentLanguages()
{
    std::vector<int> out;
    for (int i = 0; i < kSpLanguages; ++i)
        if (spLanguagePresent(i)) out.push_back(i);
    return out;
}

void spSetLanguage(int index) { g.lexFile = spLanguage(index).file; }

std::string spMainLexPath() { return join(lexFolder(), g.lexFile); }
std::string spPersonalPath() { return join(personalFolder(), g.personal + ".TLX"); }
std::string spListPath() { return join(personalFolder(), kListName); }
std::string spPersonalName() { return g.personal; }

bool spDictNameAllowed(const std::string& name)
{
    if (name.size() > static_cast<size_t>(kSpDictNameMax)) return false;
    // The name is joined to a folder to form a path, so a separator or two dots could lead out of
    // that folder.
    if (name.find_first_of("\\/:") != std::string::npos) return false;
    return name.find("..") == std::string::npos;
}

void spSetPersonalName(const std::string& name) { g.personal = spDictNameAllowed(name) ? name : kCustom; }

std::string spListFirstName(const uint8_t* bytes, size_t size)
{
    std::string name;
    // A longer first line is cut to its first 32 bytes rather than refused, so the result always
    // passes the length test in spDictNameAllowed.
    for (size_t i = 0; bytes && i < size && i < static_cast<size_t>(kSpDictNameMax); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\n' || c == '\r' || c == 0) break;
        name += c;
    }
    return name;
}

bool spReadList(std::string* out)
{
    HANDLE f = CreateFileA(spListPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // The size is bounded before the buffer is made, which also keeps the cast to DWORD below from
    // losing bits.
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart >= 0 && size.QuadPart <= static_cast<LONGLONG>(kSpListMax);
    std::string bytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = bytes.empty() ||
             (ReadFile(f, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size());
    }
    CloseHandle(f);
    if (ok && out) *out = bytes;
    return ok;
}

bool spWriteList(const std::string& bytes)
{
    HANDLE f = CreateFileA(spListPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    const bool ok = bytes.empty() ||
                    (WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size());
    CloseHandle(f);
    return ok;
}

void spInitDictionaries(HWND, const char* mainFolder, const char* userFolder, int language)
{
    g.mainFolder = mainFolder ? mainFolder : "";
    g.userFolder.clear();
    // A user folder equal to the main one, ignoring case, is left empty; personalFolder then falls
    // back to the main folder.
    if (userFolder && *userFolder && lstrcmpiA(userFolder, g.mainFolder.c_str()) != 0) g.userFolder = userFolder;
    int index = language >= 0 && language < kSpLanguages ? language : 0;
    if (!spLanguagePresent(index)) {
        const std::vector<int> present = spPresentLanguages();
        // With no language present the index stays as it is, and runCheck later reports the
        // missing word list.
        if (!present.empty()) index = present[0];
    }
    spSetLanguage(index);
    std::string list;
    if (!spReadList(&list)) {
        spWriteList(std::string(kNewList, sizeof kNewList));
        g.personal = kCustom;
        return;
    }
    spSetPersonalName(spListFirstName(reinterpret_cast<const uint8_t*>(list.data()), list.size()));
    // A listed dictionary whose file is gone gives way to the custom one, which need not exist
    // yet: openEngine creates it when it cannot be opened.
    if (!fileExists(spPersonalPath())) g.personal = kCustom;
}

// After the set-up file took the language index: no lexicon is in use
// any more.
void spFreeDictionaries()
{
    g = SpSettings();
}

int16_t spGetLanguageIndex()
{
    if (g.lexFile.empty()) return -1;
    for (int i = 0; i < kSpLanguages; ++i)
        if (lstrcmpiA(g.lexFile.c_str(), kLanguages[i].file) == 0) return static_cast<int16_t>(i);
    return -1;
}

int spLoadDlgPos(const char* rectText)
{
    RECT r;
    if (!rectText || !cfgParseRect(rectText, &r)) return 0;
    spSetDlgRect(&r);
    return 1;
}

int spSaveDlgPos(char* out)
{
    if (!out || !g.haveRect) return 0;
    return cfgFormatRect(out, &g.rect) ? 1 : 0;
}

bool spGetDlgRect(RECT* out)
{
    if (!g.haveRect || !out) return false;
    *out = g.rect;
    return true;
}

void spSetDlgRect(const RECT* r)
{
    // A null pointer forgets the rectangle: spSaveDlgPos then returns 0 and the dialog goes back
    // to its default place.
    g.haveRect = r != nullptr;
    if (r) g.rect = *r;
}
