// benchpages: page files against a plain copy of the same bytes and against
// the same-process floor.
//   benchpages [folder]
// Writes forms of 25 to 400 pages of 50 drawn objects each, then times, the
// four taking turns round by round:
//   batch   opens the form, loads every page with one wsLoadPages, saves it
//           under a new name;
//   pages   the same, loading the pages one at a time through wsGetPage (the
//           path of page turns, the page commands, search and printing);
//   copy    copies the file with CopyFileA;
//   floor   what any program must do to take the file in and put it out
//           again, done in this process at its own price per byte: the whole
//           file read with one read, every 32-bit word read once (a
//           checksum), every byte copied once in pieces of 100 bytes into a
//           second buffer, that buffer written to a new file with one write.
// CopyFileA runs in the host system, so the floor is the fair reference
// where 32-bit code is emulated. The floor takes fresh buffers every round,
// as a program taking in a file must. Each of the four is the best of its
// rounds: the machine's other work only ever adds to a round, and this keeps
// the ratios steady on a busy machine. Prints one line per size: pages,
// bytes, the four in ms, batch and pages over copy and over floor, the
// shares of the pages round spent opening, loading and saving, and its pages
// per second.
#include "bench/benchform.h"
#include "foundation/app.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "workspace/ws.h"
#include "shell/mwservices.h"
#include <memory>
#include <string>

namespace {
struct Times { double open, load, save; };

bool programRound(const std::string& path, const std::string& target, bool batch, Times* t)
{
    DeleteFileA(target.c_str());
    const double t0 = benchNow();
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form) return false;
    GmHandle ws = wsNew(form);
    const double t1 = benchNow();
    const int16_t n = frmGetPageCount(form);
    bool ok = ws != nullptr;
    if (batch) ok = ok && wsLoadPages(ws, 0, n);
    for (int16_t i = 0; !batch && ok && i < n; ++i) ok = wsGetPage(ws, i) != nullptr;
    const double t2 = benchNow();
    ok = ok && qzfSaveForm(nullptr, target.c_str(), form, false, false);
    const double t3 = benchNow();
    wsFree(ws);
    *t = {t1 - t0, t2 - t1, t3 - t2};
    return ok;
}

// Volatile, so that the compiler keeps the checksum.
volatile uint32_t g_floorSum = 0;

bool floorRound(const std::string& path, const std::string& target)
{
    HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(in, nullptr);
    std::unique_ptr<uint8_t[]> a(new uint8_t[size + 4]), b(new uint8_t[size + 4]);
    DWORD got = 0;
    const bool read = ReadFile(in, a.get(), size, &got, nullptr) && got == size;
    CloseHandle(in);
    if (!read) return false;
    uint32_t sum = 0;
    for (DWORD i = 0; i + 4 <= size; i += 4) {
        uint32_t w;
        memcpy(&w, a.get() + i, 4);
        sum = (sum << 1 | sum >> 31) ^ w;
    }
    g_floorSum = g_floorSum + sum;
    for (DWORD i = 0; i < size; i += 100) memcpy(b.get() + i, a.get() + i, size - i < 100 ? size - i : 100);
    HANDLE out = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    const bool written = WriteFile(out, b.get(), size, &put, nullptr) && put == size;
    CloseHandle(out);
    return written;
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }

double least(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
}  // namespace

int main(int argc, char** argv)
{
    mwInstallServices();
    msgSetSink(benchPrintBox);
    appSetRuntime(0);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = argc > 1 ? argv[1] : temp;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    printf("pages\tbytes\tbatch_ms\tpages_ms\tcopy_ms\tfloor_ms\tbatch/copy\tpages/copy\t"
           "batch/floor\tpages/floor\topen%%\tload%%\tsave%%\tpages/s\n");
    for (int pages : {25, 50, 100, 200, 400}) {
        const std::string path = folder + "bench_" + std::to_string(pages) + ".qz";
        const std::string saved = folder + "bench_saved.qz", copied = folder + "bench_copy.qz";
        if (!benchWriteForm(path, pages)) {
            fprintf(stderr, "benchpages: could not write %s\n", path.c_str());
            return 1;
        }
        WIN32_FILE_ATTRIBUTE_DATA fa;
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa);
        std::vector<double> batch, byPage, copy, floor, open, load, save;
        const int rounds = pages <= 100 ? 11 : 7;
        for (int r = 0; r < rounds; ++r) {
            Times t;
            if (!programRound(path, saved, true, &t)) {
                fprintf(stderr, "benchpages: batch round failed at %d pages\n", pages);
                return 1;
            }
            batch.push_back(t.open + t.load + t.save);
            if (!programRound(path, saved, false, &t)) {
                fprintf(stderr, "benchpages: page round failed at %d pages\n", pages);
                return 1;
            }
            byPage.push_back(t.open + t.load + t.save);
            open.push_back(t.open);
            load.push_back(t.load);
            save.push_back(t.save);
            DeleteFileA(copied.c_str());
            double c0 = benchNow();
            if (!CopyFileA(path.c_str(), copied.c_str(), FALSE)) return 1;
            copy.push_back(benchNow() - c0);
            DeleteFileA(copied.c_str());
            c0 = benchNow();
            if (!floorRound(path, copied)) {
                fprintf(stderr, "benchpages: floor round failed at %d pages\n", pages);
                return 1;
            }
            floor.push_back(benchNow() - c0);
        }
        // The shares of the pages round are those of its best round.
        const size_t best = std::min_element(byPage.begin(), byPage.end()) - byPage.begin();
        const double mb = least(batch), mp = byPage[best], mc = least(copy), mf = least(floor);
        printf("%d\t%lu\t%.2f\t%.2f\t%.2f\t%.2f\t%.1f\t%.1f\t%.2f\t%.2f\t%.0f\t%.0f\t%.0f\t%.0f\n", pages,
               static_cast<unsigned long>(fa.nFileSizeLow), mb, mp, mc, mf, ratio(mb, mc), ratio(mp, mc),
               ratio(mb, mf), ratio(mp, mf), 100 * ratio(open[best], mp), 100 * ratio(load[best], mp),
               100 * ratio(save[best], mp), ratio(pages * 1000.0, mp));
        fflush(stdout);
        DeleteFileA(path.c_str());
        DeleteFileA(saved.c_str());
        DeleteFileA(copied.c_str());
    }
    return 0;
}
