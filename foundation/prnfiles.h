// The device "Print to Files": a printer backend whose DCs record enhanced
// metafiles of a Letter page at the resolution of their reference device
// (the screen: the mapping layer asks GDI for it, so the backend answers
// the same). Each sheet of a finished
// document becomes "<document>-NNN.emf" in the print folder: the setting
// "PrintFolder", else the folder "printed" of the user home. A program
// installs it at start when there is no printer or the setting names a
// folder (prnFilesInstall).
//
// The job's DC is one recording from creation to deletion; StartDoc,
// StartPage, EndPage, EndDoc and AbortDoc leave marks (GDI comments) in it,
// and deleting the DC splits the recording at the marks: each sheet's file
// holds the state records (objects, mapping, colours, clipping) recorded
// before it and every record of the sheet itself.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/prnbackend.h"

extern const char kPrnFilesDevice[];   // "Print to Files"


const PrnBackend* prnFilesBackend();
// Installs the backend when the setting "PrintFolder" is not empty or no
// printer is installed; true when installed.
bool prnFilesInstall();
// The print folder into out (MAX_PATH bytes), created when missing; false
// when it cannot be made.
bool prnFilesFolder(char* out);
// What the last finished job wrote ("3 sheets written to <folder>: a-001.emf
// to a-003.emf"), handed out once; false when nothing was written since.
bool prnFilesTakeReport(std::string* out);

struct PrnFilesSheet {
    std::string document;            // the StartDoc name
    std::vector<uint8_t> emf;        // a whole enhanced metafile
};
// Splits the bytes of a recording made at dpi into the sheets of its
// finished documents, each a Letter page; false (out empty) when a record's
// size or the header is damaged.
bool prnFilesSplit(const uint8_t* bits, size_t size, int dpi, std::vector<PrnFilesSheet>* out);
// "<document>-NNN.emf": the document's file name without folder and
// extension, characters a file name cannot hold dropped ("Untitled" when
// nothing is left).
std::string prnFilesBaseName(const std::string& document);
