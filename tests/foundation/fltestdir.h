// A scratch folder under the system's temporary folder for the file tests,
// removed with everything in it when the test ends.
#pragma once
#include <windows.h>
#include <string>

// Each object owns one folder and deletes it in the destructor, which is why copying is ruled out.
// Files in it must be closed by then.
class FlTestDir {
public:
    FlTestDir()
    {
        // The process id keeps test programs running side by side apart, and the serial does so
        // for objects within one: process 1234 makes "fltest1234_1", then "fltest1234_2".
        static int serial = 0;
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        dir_ = std::string(temp) + "fltest" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(++serial);
        CreateDirectoryA(dir_.c_str(), nullptr);
        // Kept with its closing backslash, so a name can simply be appended.
        dir_ += "\\";
    }
    ~FlTestDir()
    {
        WIN32_FIND_DATAA f;
        HANDLE h = FindFirstFileA((dir_ + "*").c_str(), &f);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string p = dir_ + f.cFileName;
                if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    // The listing includes "." and "..", which must not be removed.
                    if (f.cFileName[0] != '.') RemoveDirectoryA(p.c_str());
                    continue;
                }
                // DeleteFileA refuses a read-only file, so the attributes are cleared first.
                SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(p.c_str());
            } while (FindNextFileA(h, &f));
            FindClose(h);
        }
        // Works only on an empty folder with no search open on it, hence last.
        RemoveDirectoryA(dir_.c_str());
    }
    FlTestDir(const FlTestDir&) = delete;
    FlTestDir& operator=(const FlTestDir&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const char* name) const { return dir_ + name; }

    // Replaces a file of that name and returns its full path.
    std::string write(const char* name, const std::string& bytes) const
    {
        std::string p = path(name);
        HANDLE h = CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD put = 0;
        if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
        CloseHandle(h);
        return p;
    }

    // A file that cannot be opened reads as "", just like an empty one; exists tells them apart.
    static std::string read(const std::string& p)
    {
        std::string out;
        HANDLE h = CreateFileA(p.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return out;
        char buf[4096];
        DWORD got = 0;
        while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
        CloseHandle(h);
        return out;
    }

    // Also true for folders.
    static bool exists(const std::string& p)
    {
        return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    std::string dir_;
};
