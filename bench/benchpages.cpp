// benchpages: page files against a plain copy of the same bytes.
//   benchpages [folder]
// Writes forms of 25 to 400 pages of 50 drawn objects each, then times, A
// and B taking turns: A opens the form, loads every page and saves it under
// a new name; B copies the file with CopyFileA. Prints one line per size:
// pages, bytes, the medians of A and B in ms, A/B, the shares of A spent
// opening, loading and saving, and pages per second.
#include "bench/benchform.h"
#include "foundation/app.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "workspace/ws.h"
#include "shell/mwservices.h"
#include <string>

namespace {
const int kObjects = kBenchObjectsPerPage;


struct Times { double open, load, save; };

bool roundA(const std::string& path, const std::string& target, Times* t)
{
    DeleteFileA(target.c_str());
    const double t0 = benchNow();
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form) return false;
    GmHandle ws = wsNew(form);
    const double t1 = benchNow();
    bool ok = ws && wsLoadPages(ws, 0, frmGetPageCount(form));
    const double t2 = benchNow();
    ok = ok && qzfSaveForm(nullptr, target.c_str(), form, false, false);
    const double t3 = benchNow();
    wsFree(ws);
    *t = {t1 - t0, t2 - t1, t3 - t2};
    return ok;
}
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
    printf("pages\tbytes\tA_ms\tB_ms\tA/B\topen%%\tload%%\tsave%%\tpages/s\n");
    for (int pages : {25, 50, 100, 200, 400}) {
        const std::string path = folder + "bench_" + std::to_string(pages) + ".qz";
        const std::string saved = folder + "bench_saved.qz", copied = folder + "bench_copy.qz";
        if (!benchWriteForm(path, pages)) {
            fprintf(stderr, "benchpages: could not write %s\n", path.c_str());
            return 1;
        }
        WIN32_FILE_ATTRIBUTE_DATA fa;
        GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa);
        std::vector<double> a, b, open, load, save;
        const int rounds = pages <= 100 ? 9 : 5;
        for (int r = 0; r < rounds; ++r) {
            Times t;
            if (!roundA(path, saved, &t)) {
                fprintf(stderr, "benchpages: round A failed at %d pages\n", pages);
                return 1;
            }
            a.push_back(t.open + t.load + t.save);
            open.push_back(t.open);
            load.push_back(t.load);
            save.push_back(t.save);
            DeleteFileA(copied.c_str());
            const double c0 = benchNow();
            if (!CopyFileA(path.c_str(), copied.c_str(), FALSE)) return 1;
            b.push_back(benchNow() - c0);
        }
        const double ma = benchMedian(a), mb = benchMedian(b);
        const double sum = benchMedian(open) + benchMedian(load) + benchMedian(save);
        printf("%d\t%lu\t%.2f\t%.2f\t%.1f\t%.0f\t%.0f\t%.0f\t%.0f\n", pages,
               static_cast<unsigned long>(fa.nFileSizeLow), ma, mb, mb > 0 ? ma / mb : 0,
               100 * benchMedian(open) / sum, 100 * benchMedian(load) / sum,
               100 * benchMedian(save) / sum, ma > 0 ? pages * 1000.0 / ma : 0);
        fflush(stdout);
        DeleteFileA(path.c_str());
        DeleteFileA(saved.c_str());
        DeleteFileA(copied.c_str());
    }
    return 0;
}
