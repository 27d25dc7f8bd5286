// The spelling settings of the run: the program and user folders, the
// language's lexicon file, the personal dictionary and its list file
// "~qzdic.log", and the remembered rectangle of the spelling dialog.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const int kSpLanguages = 9;
const int kSpDictNameMax = 32;   // a personal dictionary name, before ".TLX"
const size_t kSpListMax = 65536; // the largest list file read

struct SpLanguage {
    const char* name;
    const char* file;  // in the program folder's "lex\"
};
const SpLanguage& spLanguage(int index);

// Start-up: folder copies, the language's lexicon (an index outside 0..8
// means 0; a language whose file is missing falls back to the first one
// present) and the personal dictionary named by the list file.
void spInitDictionaries(HWND window, const char* mainFolder, const char* userFolder, int language);
// Frees the folder copies and forgets the lexicon in use (shutdown, after
// the set-up file is written).
void spFreeDictionaries();
// The index of the current lexicon file in the language table; negative
// when it is not there.
int16_t spGetLanguageIndex();
int spLoadDlgPos(const char* rectText);
// The remembered rectangle as text; 0 while none is known.
int spSaveDlgPos(char* out);
bool spGetDlgRect(RECT* out);
void spSetDlgRect(const RECT* r);

// Whether the language's lexicon file is in the program folder.
bool spLanguagePresent(int index);
// The languages present, in table order.
std::vector<int> spPresentLanguages();
void spSetLanguage(int index);

// Paths of the current files.
std::string spMainLexPath();
std::string spPersonalPath();
std::string spListPath();
// The personal dictionary's name without ".TLX".
std::string spPersonalName();
// Takes the name (refused names give "~custom") as the personal dictionary.
void spSetPersonalName(const std::string& name);

// The name on the list file's first line: at most kSpDictNameMax bytes are
// looked at and the line ends at LF, CR or NUL.
std::string spListFirstName(const uint8_t* bytes, size_t size);
// A name may not hold a path separator, a drive colon or "..", nor be
// longer than kSpDictNameMax.
bool spDictNameAllowed(const std::string& name);
// Reads the list file (at most kSpListMax bytes); false when it cannot be.
bool spReadList(std::string* out);
bool spWriteList(const std::string& bytes);
