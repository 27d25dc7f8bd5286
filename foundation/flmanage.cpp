// File management: attributes, delete, wipe, rename, copy and free space.
#include "foundation/flfile.h"
#include <cmath>
#include <cstdio>
#include <cstring>

bool flIsReadOnly(const char* path)
{
    if (!path || !path[0]) return false;
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

bool flClearReadOnly(const char* path)
{
    if (!path || !path[0]) return false;
    DWORD a = GetFileAttributesA(path);
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    a &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    // An attribute set of zero is not accepted; "normal" stands for none.
    return SetFileAttributesA(path, a ? a : FILE_ATTRIBUTE_NORMAL) != 0;
}

bool flDelete(const char* path)
{
    return path && path[0] && DeleteFileA(path);
}

bool flWipeDelete(const char* path)
{
    HANDLE h = flOpenReadWrite(path);
    bool wiped = true;
    if (h != INVALID_HANDLE_VALUE) {
        static const unsigned char zeros[512] = {0};
        uint32_t size = flGetSize(h);
        flSeekStart(h);
        for (uint32_t done = 0; done < size;) {
            uint32_t n = size - done < sizeof zeros ? size - done : sizeof zeros;
            if (flWrite(h, zeros, n) != n) {
                wiped = false;
                break;
            }
            done += n;
        }
        flClose(h);
        // The file goes even so: leaving it would keep all of its content.
        if (!wiped) flReportError(nullptr, path, kFlErrWrite);
    }
    bool deleted = flDelete(path);
    return deleted && wiped;
}

bool flRename(const char* oldPath, const char* newPath)
{
    if (!oldPath || !newPath || !oldPath[0] || !newPath[0]) return false;
    return rename(oldPath, newPath) == 0;
}

bool flCopy(const char* target, const char* source)
{
    if (!target || !source || !target[0] || !source[0]) return false;
    return CopyFileA(source, target, FALSE) != 0;
}

namespace {
const uint32_t kAllBits = 0xFFFFFFFFu;

// The extended query is there on the NT family and on the Windows 95
// family from build 1000 on.
bool useExtendedQuery(const FlOsHooks& os)
{
    OSVERSIONINFOA info;
    memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (!os.getVersion(&info)) return true;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) return true;
    return info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && LOWORD(info.dwBuildNumber) > 1000;
}

// Drive part of the path with a backslash; "\" (the current drive) when
// the path names none.
void rootOf(const char* path, char* root)
{
    root[0] = 0;
    if (path && path[0] && path[1] == ':') {
        root[0] = path[0];
        root[1] = ':';
        root[2] = 0;
    }
    strcat(root, "\\");
}
}  // namespace

uint32_t flGetDiskFree(const char* path)
{
    FlOsHooks os = flGetOsHooks();
    char root[4];
    rootOf(path, root);
    if (useExtendedQuery(os)) {
        ULARGE_INTEGER avail, total, free;
        if (!os.diskFreeEx(root, &avail, &total, &free)) return kAllBits;
        return avail.QuadPart >= 0x100000000ull ? kAllBits : static_cast<uint32_t>(avail.QuadPart);
    }
    DWORD perCluster = 0, perSector = 0, freeClusters = 0, clusters = 0;
    if (!os.diskFree(root, &perCluster, &perSector, &freeClusters, &clusters)) return kAllBits;
    double bytes = static_cast<double>(perSector) * perCluster * freeClusters;
    if (bytes >= 4294967293.0) return kAllBits;
    return static_cast<uint32_t>(std::floor(bytes + 0.5));
}
