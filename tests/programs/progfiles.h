// Where the program tests find the built programs and the sample forms, and
// the folders of their own that programs run in as a new user's would.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "tests/support/filetree.h"

namespace progtest {

// A path of the build tree as the programs under test see it.
inline std::string nativePath(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

inline std::string builtFile(const char* name) { return nativePath(std::string(PROGRAM_DIR) + "/" + name); }
inline std::string sampleFile(const char* name) { return nativePath(std::string(SAMPLE_DIR) + "/" + name); }
inline std::string sampleDir() { return nativePath(std::string(SAMPLE_DIR)); }

// Colours the sample form paints (0x00RRGGBB): its first page's header,
// 0.75 in from the page's left edge, and orange mark; the first box of its
// second page.
const uint32_t kHeaderFill = 0xA0C8E0;   // (160, 200, 224)
const uint32_t kOrangeMark = 0xFF8040;   // (255, 128, 64)
const uint32_t kBox1Green = 0x80FF80;    // (128, 255, 128)

inline bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file's last write time; 0 when it is not there. A save is seen by the
// time changing.
inline ULONGLONG writeTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA d = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    return (static_cast<ULONGLONG>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
}

// A path or name with its letters in lower case, for comparing paths.
inline std::string lowerCase(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A built program's file loaded as data, for its resources, and let go of.
class ProgramFile {
public:
    explicit ProgramFile(const char* exe) : h_(LoadLibraryExA(builtFile(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~ProgramFile()
    {
        if (h_) FreeLibrary(h_);
    }
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;
    HMODULE get() const { return h_; }

private:
    HMODULE h_;
};

using testfiles::removeTree;

// A folder of its own for one test, made empty and removed with everything
// in it; the tag keeps the folders of one test process apart.
struct UserFolder {
    std::string dir;
    explicit UserFolder(const std::string& tag)
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + "qzuser" + std::to_string(GetCurrentProcessId()) + tag;
        removeTree(dir);
        CreateDirectoryA(dir.c_str(), nullptr);
    }
    ~UserFolder() { removeTree(dir); }
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;
    std::string file(const char* name) const { return dir + "\\" + name; }
    bool copyIn(const std::string& from, const char* name) const
    {
        return CopyFileA(from.c_str(), file(name).c_str(), FALSE) != 0;
    }
    // A copy of the built program; its path, or empty when it could not be made.
    std::string addProgram(const char* exe) const { return copyIn(builtFile(exe), exe) ? file(exe) : std::string(); }
    // A copy of the built program with what either program reads from its
    // own folder: the other program (the design program starts the runtime
    // from there), help pages, word lists, samples, the shapes library,
    // command help and tips. Its path, or empty when it could not be made.
    std::string addInstall(const char* exe) const
    {
        static const char* const kFiles[] = {"qzedit.exe", "zolt.exe", "cmndhelp.txt", "qzptips.txt", "zolttips.txt"};
        static const char* const kFolders[] = {"help", "lex", "sample"};
        for (const char* name : kFiles)
            if (exists(builtFile(name)) && !copyIn(builtFile(name), name)) return std::string();
        for (const char* name : kFolders)
            if (exists(builtFile(name)) && !testfiles::copyTree(builtFile(name), file(name))) return std::string();
        CreateDirectoryA(file("lib").c_str(), nullptr);
        if (exists(builtFile("lib\\shapes.olb")) && !copyIn(builtFile("lib\\shapes.olb"), "lib\\shapes.olb"))
            return std::string();
        return exists(file(exe)) ? file(exe) : std::string();
    }
    bool writeText(const char* name, const std::string& text) const
    {
        HANDLE f = CreateFileA(file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return false;
        DWORD done = 0;
        const bool ok = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) && done == text.size();
        CloseHandle(f);
        return ok;
    }
    // The sample form and the pictures it links, under the sample's own name
    // or another.
    bool addSample(const char* name = "sample.qz") const
    {
        return copyIn(sampleFile("sample.qz"), name) && copyIn(sampleFile("sample-link.png"), "sample-link.png") &&
               copyIn(sampleFile("sample-link.jpg"), "sample-link.jpg");
    }
};

// The sample form as a program's argument: a copy in a folder of the test
// process's own, as the runtime writes a form's log beside the form.
inline std::string sampleForm()
{
    static UserFolder copies("samples");
    static const bool copied = copies.addSample();
    return "\"" + (copied ? copies.file("sample.qz") : sampleFile("sample.qz")) + "\"";
}

}  // namespace progtest
