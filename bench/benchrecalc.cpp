// benchrecalc: recalculating a page of 5,000 equation fields after one input
// changed, in a page window with its fill-in state, against the same
// expressions compiled as C++ with their inputs found once.
// The page holds 50 entry fields In0..In49 (Double) and 5,000 equation
// fields E0..E4999 (Double, a format that does not round) in five shapes
// taken in turn: a product, MAX less MIN, a sum divided by a sum in
// parentheses, a square root, and a chain to the previous field. Rounds
// alternate between the two; both must give identical numbers. Prints one
// line: the medians in ms, their ratio and the count of values that differ.
#include "bench/benchsample.h"
#include "bench/benchutil.h"
#include <cmath>
#include <map>
#include <string>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "formlogic/fldobj.h"
#include "formlogic/fldrec.h"
#include "foundation/app.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "shell/mwservices.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// The highest box index is kInputs + kEquations - 1 = 5,049, and it must stay within the int16_t
// that indexes are cast to.
const int kInputs = 50, kEquations = 5000, kRounds = 11;

struct Shape {
    int kind;
    int a, b, c, d;
};

// Depends on i alone, so the equation text and the C++ version get the same operands. For i = 6:
// kind 1, a = 42, b = 79 % 50 = 29, c = 20, d = 71 % 50 = 21, giving
// MAX(#In42,#In29)-MIN(#In20,#In21).
Shape shapeOf(int i)
{
    return Shape{i % 5, (i * 7) % kInputs, (i * 13 + 1) % kInputs, (i * 3 + 2) % kInputs, (i * 11 + 5) % kInputs};
}

// Each case must keep the operations of its twin in computeDirect, in the same order, because the
// results are compared with no tolerance.
std::string equationOf(int i)
{
    const Shape s = shapeOf(i);
    char t[128];
    switch (s.kind) {
    case 0: snprintf(t, sizeof t, "#In%d*#In%d", s.a, s.b); break;
    case 1: snprintf(t, sizeof t, "MAX(#In%d,#In%d)-MIN(#In%d,#In%d)", s.a, s.b, s.c, s.d); break;
    case 2: snprintf(t, sizeof t, "(#In%d+#In%d)/(#In%d+2)", s.a, s.b, s.c); break;
    case 3: snprintf(t, sizeof t, "SQRT(#In%d*#In%d+#In%d)", s.a, s.a, s.b); break;
    // Kind 4 comes right after kind 3, so a chain is two equations deep: E9 is #E8+#In13, and E8
    // reads inputs only.
    default:
        if (i == 0) snprintf(t, sizeof t, "#In%d+1", s.a);
        else snprintf(t, sizeof t, "#E%d+#In%d", i - 1, s.a);
        break;
    }
    return t;
}

// The same expressions written as C++.
void computeDirect(const double* in, const Shape* shapes, double* out)
{
    // Runs upward because kind 4 reads out[i - 1], which must already hold this round's value.
    for (int i = 0; i < kEquations; ++i) {
        const Shape& s = shapes[i];
        switch (s.kind) {
        case 0: out[i] = in[s.a] * in[s.b]; break;
        case 1: out[i] = std::max(in[s.a], in[s.b]) - std::min(in[s.c], in[s.d]); break;
        case 2: out[i] = (in[s.a] + in[s.b]) / (in[s.c] + 2); break;
        case 3: out[i] = std::sqrt(in[s.a] * in[s.a] + in[s.b]); break;
        default: out[i] = (i == 0 ? 1 : out[i - 1]) + in[s.a]; break;
        }
    }
}

GmHandle fieldObj(int16_t type, const char* name, int n)
{
    // Twenty fields to a row, in steps of 540 by 300 that keep them apart. E0 has n = 50, so
    // column 10 and row 2, and its corner is at 6120, 1320.
    const PageRect r = {720 + (n % 20) * 540, 720 + (n / 20) * 300, 720 + (n % 20) * 540 + 500,
                        720 + (n / 20) * 300 + 280};
    GmHandle h = gmNewCounted(kObHeaderSize + kFldFixedSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> rec(h);
        rec->type = type;
        rec->layer = 1;
        rec->xScale = rec->yScale = kObScaleOne;
        rec->lineWidth = 15;
        rec->backColor = 0x00FFFFFF;
        rec->fillKind = kFillSolid;
    }
    obSetRect(h, &r);
    char buf[32];
    snprintf(buf, sizeof buf, "%s", name);
    // The handle returned here replaces the old one, so the first lock ends before the call and
    // the record is locked again afterwards.
    h = obSetName(h, buf);
    {
        GmLock<ObjRec> rec(h);
        if (EntryFieldData* d = rec ? fldDataOf(rec.get()) : nullptr) {
            d->align = 4;
            d->frameStyle = 0x0001;
            d->dataType = 7;
            d->maxChars = -1;
            d->displayFormat = 2;   // kind 2 stores numbers unrounded
            d->fillMode = type == kObtEquationField ? 2 : 1;
            d->font.lfHeight = -160;
            d->font.lfWeight = 400;
            strcpy(d->font.lfFaceName, "Arial");
        }
    }
    return h;
}

LRESULT CALLBACK pageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Workspace state is set up before fill-in state; WM_DESTROY takes them down in reverse.
    case WM_CREATE:
        wsOnCreate(w);
        fisCreate(w);
        return 0;
    case WM_DESTROY:
        fisFree(w);
        wsOnDestroy(w);
        return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

void setInput(HWND page, int k, double v)
{
    char text[64];
    // Seventeen significant digits are enough to bring back the same double from the text, so the
    // page can work from the very input computeDirect uses.
    snprintf(text, sizeof text, "%.17g", v);
    ibSetValueTextAt(page, static_cast<int16_t>(k), text, static_cast<int32_t>(strlen(text)) + 1);
}
}  // namespace

int main(int argc, char** argv)
{
    mwInstallServices();
    msgSetSink(benchPrintBox);
    appSetRuntime(1);
    WNDCLASSA host = {};
    host.lpfnWndProc = DefWindowProcA;
    host.hInstance = GetModuleHandleA(nullptr);
    host.lpszClassName = "benchrecalc_host";
    RegisterClassA(&host);
    HWND frame = CreateWindowExA(0, host.lpszClassName, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                 nullptr, host.hInstance, nullptr);
    wsRegisterClass(host.hInstance, "benchrecalc_ws", pageProc);
    RECT area = {0, 0, 780, 560};
    HWND page = wsCreateWindow(frame, "benchrecalc_ws", &area, WS_CHILD | WS_VISIBLE);

    GmHandle form = frmNew();
    GmHandle pg = pgNewRecord(nullptr);
    // Inputs are appended first so that box k is input k and box kInputs + i is equation i;
    // setInput and the comparison below count on it.
    for (int k = 0; k < kInputs; ++k) {
        const std::string name = "In" + std::to_string(k);
        pgAppendObj(pg, fieldObj(kObtEntry, name.c_str(), k));
    }
    for (int i = 0; i < kEquations; ++i) {
        const std::string name = "E" + std::to_string(i), eq = equationOf(i);
        GmHandle h = fieldObj(kObtEquationField, name.c_str(), kInputs + i);
        pgAppendObj(pg, fldSetProp(h, kFpEquation, eq.c_str(), static_cast<int32_t>(eq.size()) + 1));
    }
    frmAddPage(form, pg);
    wsAttachForm(page, form, 0);
    fisBuildPage(page, -1, false);
    // One field without a box would shift the indexes of those after it, so a wrong count ends the
    // run.
    if (ibCount(page) != kInputs + kEquations) {
        fprintf(stderr, "benchrecalc: %d boxes built\n", ibCount(page));
        return 1;
    }

    double in[kInputs], out[kEquations];
    Shape shapes[kEquations];
    for (int i = 0; i < kEquations; ++i) shapes[i] = shapeOf(i);
    for (int k = 0; k < kInputs; ++k) {
        // The inputs run from 1.5 to 13.75 in quarters, exact in binary and all positive, so no
        // divisor is zero and no square root is taken of a negative number.
        in[k] = 1.5 + k * 0.25;
        setInput(page, k, in[k]);
    }
    ibRecalcAll(page);

    if (argc > 1 && strcmp(argv[1], "profile") == 0) {
        // Static because the sample array alone takes 256 KB of stack otherwise, and because its
        // count and stop flag must start at zero.
        static Sampler sampler;
        HANDLE self = nullptr;
        // GetCurrentThread returns a pseudo handle that means whichever thread uses it; the
        // sampler needs a real handle to this one.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        sampler.target = self;
        HANDLE thread = CreateThread(nullptr, 0, sample, &sampler, 0, nullptr);
        const double t0 = benchNow();
        for (int r = 0; benchNow() - t0 < 5000; ++r) {
            setInput(page, 0, 1.5 + (r % 7) * 0.125);
            ibRecalcAll(page);
        }
        // The sampler must have ended before its counts are read, so the flag is followed by a
        // wait.
        sampler.stop = true;
        WaitForSingleObject(thread, INFINITE);
        printProfile(sampler);
        return 0;
    }

    std::vector<double> program, direct;
    int mismatches = 0;
    for (int r = 0; r < kRounds; ++r) {
        // In0 goes from 1.625 in the first round to 2.875 in the last, and the array and the page
        // must change together.
        in[0] = 1.5 + (r + 1) * 0.125;
        setInput(page, 0, in[0]);
        double t0 = benchNow();
        ibRecalcAll(page);
        program.push_back(benchNow() - t0);
        t0 = benchNow();
        computeDirect(in, shapes, out);
        direct.push_back(benchNow() - t0);
        for (int i = 0; i < kEquations; ++i) {
            double v = 0;
            GmHandle value = ibGetValue(page, static_cast<int16_t>(kInputs + i));
            // A missing value or one that is not a number counts as a difference too.
            if (!value || !valGetDouble(value, &v) || v != out[i]) {
                // Every difference in every round is counted, but only the first five are printed.
                if (mismatches++ < 5) fprintf(stderr, "E%d: %.17g, not %.17g\n", i, v, out[i]);
            }
        }
    }
    DestroyWindow(frame);
    const double mp = benchMedian(program), md = benchMedian(direct);
    printf("recalc\t%d equations\t%.3f\t%.4f\t%.1f\t%d\n", kEquations, mp, md, md > 0 ? mp / md : 0, mismatches);
    return mismatches ? 2 : 0;
}
