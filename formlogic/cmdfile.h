// Event-script command files (*.qzc): a form's runtime commands as plain
// text beside the form, one section per object event, and the reader that
// turns such a file back into sections.
//
//   [form.NAME]                   first line: the form's file name
//   [Form.AfterNewRcd]            form texts
//   [page.N.PAGENAME.Entry]       page N from 1 ("[page.N.PAGENAME]" bare)
//   [button.NAME]                 button commands
//   [checkbox.NAME.OnChecked]     check box pair
//   [field.NAME.Entry|Validation|Exit]
// Lines beginning with ";" are comments; the writer ends lines with CR LF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum : int16_t {
    kCmfKindField = 41, kCmfKindButton = 43, kCmfKindCheckBox = 44, kCmfKindRadio = 57, kCmfKindPage = 1000,
    kCmfKindForm = 1001,
};
enum : int16_t {
    kCmfClassForm = 1, kCmfClassPage = 2, kCmfClassButton = 3, kCmfClassRadio = 4, kCmfClassCheckBox = 5,
    kCmfClassField = 6,
};
enum { kCmfNameMax = 31, kCmfLineMax = 1023 };

#pragma pack(push, 1)
struct CmdFileSection {
    int16_t kind;
    int16_t cls;
    char name[33];           // at most 31 characters; empty for form and short page sections
    GmHandle main;           // texts: lines each ended by CR, or none
    GmHandle entry;
    GmHandle exit;
    GmHandle afterNew;
    GmHandle beforeSave;
    int16_t page;            // page sections: index from 0
};
#pragma pack(pop)
static_assert(offsetof(CmdFileSection, name) == 4, "section name");
static_assert(offsetof(CmdFileSection, main) == 37, "section texts");
static_assert(offsetof(CmdFileSection, page) == 57, "section page index");
static_assert(sizeof(CmdFileSection) == 59, "section record");

// True when the first line names the form file (its name cut at the first
// full stop, compared case-blind).
bool cmdFileHeaderNames(const char* line, const char* formFile);
// The sections of a command file's bytes (an array block of count records,
// none when there are none or the first line names another form). Page
// sections whose index is not below pageCount are dropped.
GmHandle cmdFileParse(const char* bytes, int32_t n, const char* formFile, int pageCount, int16_t* count);
void cmdFileFreeSections(GmHandle sections, int16_t count);

// What the writer collects from a form before it writes anything.
struct CmdFileObject {
    int16_t cls;             // kCmfClassButton, kCmfClassCheckBox or kCmfClassField
    std::string name;
    std::string texts[3];    // button: main; check box: checked, unchecked; field: entry, validation, exit
};
struct CmdFilePage {
    std::string title;       // empty: written as a single blank
    std::string entry, exit;
    std::vector<CmdFileObject> objects;
};
struct CmdFileForm {
    std::string fileName;    // without the folder
    std::string afterNew, beforeSave;
    std::vector<CmdFilePage> pages;
};
// The file's text with CR LF line ends; *objects counts the object sections.
std::string cmdFileFormat(const CmdFileForm& form, int* objects);
// Adds the object sections of a page's objects, those in groups and
// attached ones included, that have a name and a command.
void cmdFileCollectObjects(GmHandle first, std::vector<CmdFileObject>* out);
// Fills the description of a form; pageAt answers page i (loaded for the
// call) and done hands it back.
typedef GmHandle (*CmdFilePageFn)(void* ctx, int i);
typedef void (*CmdFilePageDoneFn)(void* ctx, int i, GmHandle page);
bool cmdFileDescribe(GmHandle form, CmdFilePageFn pageAt, CmdFilePageDoneFn done, void* ctx, CmdFileForm* out);

// The rules of a validation property as lines "condition::message" (or the
// condition alone) joined by CR LF; none without rules. A new block.
GmHandle fldValidationText(const void* data, int32_t n);
// A validation property block of one rule (new block), for writers and tests.
GmHandle cmdValidationBlock(const char* condition, const char* message);

// Strips the runtime commands of the objects of a list (groups and attached
// objects included); answers how many objects changed.
int cmdStripObjects(GmHandle first);
