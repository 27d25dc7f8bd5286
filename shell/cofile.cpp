// The runtime customisation file and the frame's developer command.
#include "shell/cofile.h"
#include "workspace/aooc.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"

// Reads an option word from a small file in the program folder and splits its bits into four flags
// for the menu bar, tool bar and message line.
int coPath(char* out)
{
    appJoinExeDir(out, "~comain");
    return 1;
}

int32_t coOptionsOf(GmHandle block)
{
    if (!block || gmSize(block) < kCoBlockSize) return 0;
    GmLock<unsigned char> p(block);
    int32_t length, options;
    uint32_t check;
    // Copied bytewise because offsets 14 and 18 are not aligned for 32-bit reads.
    memcpy(&length, p.get(), 4);
    memcpy(&check, p.get() + 14, 4);
    memcpy(&options, p.get() + 18, 4);
    // A block that fails the check gives 0, just like a valid word of 0, and coReadOptions still
    // answers true.
    return length == kCoBlockSize && check == kCoCheckWord ? options : 0;
}

bool coReadOptions(int32_t* options)
{
    *options = 0;
    char path[MAX_PATH];
    coPath(path);
    uint32_t size = 0;
    HANDLE file = flOpenReadEx(path, &size, false);
    if (file == INVALID_HANDLE_VALUE) return false;
    int32_t left = static_cast<int32_t>(size);
    GmHandle block = flReadPacket(file, &left);
    flClose(file);
    if (!block) return false;
    *options = coOptionsOf(block);
    gmFree(block);
    return true;
}

// The word 0x6 gives 1, 1, 0, 1. Without a readable file all four are 0, so the return value must
// be checked first.
bool coGetOptions(int* noMenu1, int* noMenu2, int* toolBar, int* msgLine)
{
    int32_t o = 0;
    bool ok = coReadOptions(&o);
    *noMenu1 = ok && !(o & 0x1);
    *noMenu2 = ok && (o & 0x2);
    *toolBar = ok && !(o & 0x4);
    *msgLine = ok && !(o & 0x8);
    return ok;
}

bool devCommand(HWND frame, int command)
{
    if (command == kAoocTestCmd) {
        aoocTestDialog(frame);
        return true;
    }
    return command == kCoDevCommand;
}
