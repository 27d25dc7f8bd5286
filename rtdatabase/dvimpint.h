// Shared steps of the DataView's text imports.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "foundation/prg.h"

void dvImpSetError(int16_t code, int32_t line = 0);
// Creates "~dvimpNN.tmp" beside the path (new, never an existing file);
// INVALID_HANDLE_VALUE when none can be made.
HANDLE dvImpCreateTemp(const char* besidePath, char* tempPath);
// Writes a length-prefixed block: the image's own length word leads it.
bool dvImpWriteImage(HANDLE h, GmHandle image);
bool dvImpWriteName(HANDLE h, const std::string& name);
// The whole file in memory; false (6402 or 6408 set) when it cannot be.
bool dvImpLoadFile(const char* path, std::vector<char>* bytes);
// Closes and asks, appends, reloads the view and selects the first new row,
// deletes the temporary file, shows the error word; the records appended.
int dvImpFinish(HWND view, HANDLE* temp, const char* tempPath, int32_t count, bool names);
// The open dialog proposing the database's path; bars is a "|"-filter.
bool dvImpAskFile(HWND view, const char* title, char* path, const char* ext, const char* bars);
// The error word's text in a warning box, when set.
void dvImpReportError(HWND view);
// Progress over a text import with Cancel.
class DvImpProgress {
public:
    DvImpProgress(HWND owner, int32_t size);
    ~DvImpProgress();
    bool cancelled(int32_t record, int32_t position);
private:
    PrgWindow w_ = nullptr;
};
