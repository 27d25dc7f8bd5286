// A printer backend for tests: known devices by name, a default among them,
// and enhanced-metafile DCs that answer a printer's metrics.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "foundation/prn.h"
#include "foundation/prnbackend.h"

struct FakePrinter {
    // Metrics every fake DC answers.
    static constexpr int kResX = 600, kResY = 300, kOffX = 75, kOffY = 50;
    static constexpr int kPhysW = 5100, kPhysH = 3300;

    std::vector<std::string> devices{"Fake Printer", "Other Printer"};
    std::string defaultDevice = "Fake Printer";
    bool hasPrinter = true;
    std::string setupChoice = "Fake Printer";   // what Print Setup returns
    bool setupCancels = false;
    bool failReset = false;
    DWORD error = 0;                              // CommDlgExtendedError
    std::vector<DWORD> dialogFlags;
    std::vector<DEVMODEA> dcModes;                // DEVMODEs given to CreateDC and ResetDC
    std::set<HDC> live;                           // fake DCs not deleted yet

    // Job calls, in order: "StartDoc", "StartPage", "EndPage", "EndDoc",
    // "AbortDoc", "ResetDC", "SetAbortProc".
    std::vector<std::string> calls;
    std::vector<std::string> docNames;            // DOCINFO name of each StartDoc
    std::vector<std::string> docOutputs;          // its output, "" for none
    std::vector<int> docTypes;                    // its fwType
    int startDocResult = 1;
    int startPageResult = 1;
    // With bands, QUERYESCSUPPORT answers NEXTBAND and each page hands out
    // these bands, then the empty one; without, NEXTBAND is unknown.
    bool nextBand = false;
    std::vector<RECT> bands;
    size_t bandAt = 0;
    ABORTPROC abortProc = nullptr;                // called at every EndPage, as a spooler does
    std::function<void()> onEndPage;              // runs before that call
    // With keepPictures, what each deleted DC recorded (freed by the fake).
    bool keepPictures = false;
    std::vector<HENHMETAFILE> pictures;
    std::vector<std::string> dialogTemplates;     // set-up template of each print dialog ("" none)
    std::vector<std::string> dialogCaptions;      // caption asked for ("" none)
    int count(const std::string& call) const;

    FakePrinter();
    ~FakePrinter();
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    // New blocks describing a device, the DEVMODE with 16 driver bytes.
    static GmHandle makeDevMode(const std::string& device);
    static GmHandle makeDevNames(const std::string& driver, const std::string& device,
                                 const std::string& output);
    HDC makeDC();

private:
    const PrnBackend* previous_;
};

// The stored device name, or "" when there is none.
std::string storedDevice();
