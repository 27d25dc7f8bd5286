// The equation evaluator: an operator-precedence machine with one operator
// stack and one value stack, driven by the precedence of each token code.
#include "formlogic/expr.h"
#include "formlogic/exprcalc.h"
#include "formlogic/exprprep.h"
#include "formlogic/exprrun.h"
#include "formlogic/ibexpr.h"
#include "foundation/str.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Precedence by token code; higher binds tighter. 26 and 29 are never read.
const int8_t kPrecedence[kTokCount] = {
    0,                                  // number
    4, 4,                               // + -
    5, 5, 5,                            // * / %
    8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,    // one-argument functions
    3,                                  // comma
    8, 8, 8, 8, 8, 8, 8,                // list functions
    7, 7,                               // negation, (26)
    0, 9, 10,                           // ( ) (29)
    2, 2, 2, 2, 2, 2,                   // comparisons
    1, 1,                               // || &&
    6,                                  // !
};

bool isOneArgument(int16_t t) { return t >= kTokAbs && t <= kTokAtan; }
bool isList(int16_t t) { return t >= kTokMax && t <= kTokAverage; }
bool hasApply(int16_t t) { return t > kTokNumber && t < kTokCount && t != 26 && t != 29; }

struct Run {
    ExprValue values[kExprStackMax];
    int nValues;
    int16_t ops[kExprStackMax];
    int nOps;
    bool referenceRead;
    bool fieldHadValue;
    bool relocation;
    bool prefixZero;    // the text's prefix: empty fields count as zero
    bool prefixComma;   // ... and all-empty makes the result empty
    ExprCellSeenFn seen;
    ExprPrepared* recording;   // an equation being prepared: its steps are kept here
};

Run g_run;
int16_t g_lastError = 0;

const int16_t kNone = -1;

int pushValue(int16_t kind, double v)
{
    if (g_run.nValues >= kExprStackMax) return kExprStackFull;
    g_run.values[g_run.nValues++] = {kind, v};
    return 0;
}

int pushOp(int16_t t)
{
    if (g_run.nOps >= kExprStackMax) return kExprStackFull;
    g_run.ops[g_run.nOps++] = t;
    return 0;
}

int16_t popOp() { return g_run.nOps ? g_run.ops[--g_run.nOps] : kNone; }
int16_t topOp() { return g_run.nOps ? g_run.ops[g_run.nOps - 1] : kNone; }

// A function or division failure: the error code is kept for its text. In a
// relocation run or while an equation is prepared nothing is computed for
// real, so the result is taken as 0.
int functionFailed(int16_t code)
{
    if (g_run.relocation || g_run.recording) return pushValue(0, 0.0);
    g_lastError = code;
    return kExprFailed;
}

int popNumbers(double* v, int n)
{
    if (g_run.nValues < n) return kExprMissingOperand;
    for (int i = n - 1; i >= 0; --i) {
        const ExprValue& e = g_run.values[--g_run.nValues];
        if (e.kind != 0) return kExprWrongKind;
        v[i] = e.value;
    }
    return 0;
}

int popTruths(double* v, int n)
{
    if (g_run.nValues < n) return kExprMissingOperand;
    for (int i = n - 1; i >= 0; --i) {
        const ExprValue& e = g_run.values[--g_run.nValues];
        if (e.kind != 1) return kExprWrongKind;
        v[i] = e.value;
    }
    return 0;
}

int applyBinary(int16_t t)
{
    double v[2], r = 0;
    int rc = popNumbers(v, 2);
    if (rc) return rc;
    const int code = exprCompute(t, v, 2, &r);
    return code ? functionFailed(static_cast<int16_t>(code)) : pushValue(exprResultKind(t), r);
}

int applyLogic(int16_t t)
{
    const int n = t == kTokNot ? 1 : 2;
    double v[2], r = 0;
    int rc = popTruths(v, n);
    if (rc) return rc;
    exprCompute(t, v, n, &r);
    return pushValue(1, r);
}

int applyFunction(int16_t t)
{
    double x, r = 0;
    int rc = popNumbers(&x, 1);
    if (rc) return rc;
    const int code = exprCompute(t, &x, 1, &r);
    return code ? functionFailed(static_cast<int16_t>(code)) : pushValue(0, r);
}

// A list function over its n arguments, in the order they were written.
int applyList(int16_t t, int n)
{
    if (n < 1 || g_run.nValues < n) return kExprMissingOperand;
    if (t == kTokPower && n != 2) return kExprMissingOperand;
    double v[kExprStackMax], r = 0;
    int rc = popNumbers(v, n);
    if (rc) return rc;
    exprCompute(t, v, n, &r);
    return pushValue(0, r);
}

// While an equation is prepared, each step the machine takes that touches
// the values is kept.
void keepStep(uint8_t kind, uint8_t count, int16_t code, int32_t read, double number)
{
    if (g_run.recording) g_run.recording->steps.push_back(ExprStep{kind, count, code, read, number});
}

int exprCloseParen();

// Applies an operator popped from the stack; a list function takes `n`
// arguments.
int apply(int16_t t, int n)
{
    int rc = 0, operands = 0;
    if ((t >= kTokPlus && t <= kTokRemainder) || (t >= kTokGreater && t <= kTokNotEqual)) {
        rc = applyBinary(t);
        operands = 2;
    } else if (t == kTokAnd || t == kTokOr || t == kTokNot) {
        rc = applyLogic(t);
        operands = t == kTokNot ? 1 : 2;
    } else if (isOneArgument(t) || t == kTokNegate) {
        rc = applyFunction(t);
        operands = 1;
    } else if (isList(t)) {
        rc = applyList(t, n);
        operands = n;
    } else if (t == kTokOpen) {
        return pushOp(t);
    } else if (t == kTokClose) {
        return exprCloseParen();
    } else if (t == kTokComma) {
        if (g_run.nValues < 1) return kExprMissingOperand;
        --g_run.nValues;
        keepStep(kExprStepDrop, 0, 0, 0, 0);
        return 0;
    } else {
        return 0;
    }
    if (!rc) keepStep(kExprStepApply, static_cast<uint8_t>(operands), t, 0, 0);
    return rc;
}

// Reading an operator: everything above it that binds at least as tightly
// is applied first, so equal precedence groups from the left.
int exprReduce(int16_t t)
{
    for (;;) {
        const int16_t top = topOp();
        if (top == kNone || kPrecedence[t] > kPrecedence[top] ||
            (t == kTokComma && top == kTokComma))
            return pushOp(t);
        popOp();
        if (!hasApply(top)) return pushOp(t);
        int rc = apply(top, 1);
        if (rc) return rc;
    }
}

// The commas of an argument list, the first one already popped.
int closeArguments()
{
    int16_t a = kTokComma;
    int commas = 0;
    while (a == kTokComma && g_run.nOps > 0) {
        ++commas;
        if (g_run.nValues < commas) return kExprMissingOperand;
        a = popOp();
    }
    if (a != kTokOpen) return kExprUnbalanced;
    const int16_t f = popOp();
    if (!isList(f)) {
        if (f != kNone) pushOp(f);
        return kExprBadList;
    }
    return apply(f, commas + 1);
}

int exprCloseParen()
{
    int16_t a = popOp();
    if (a == kNone) return kExprUnbalanced;
    if (a == kTokClose) return 0;
    if (a == kTokOpen) {
        const int16_t f = popOp();
        if (f == kNone) return 0;
        if (isOneArgument(f) || isList(f)) return apply(f, 1);
        return pushOp(f);
    }
    if (a == kTokComma) return closeArguments();
    while (a != kTokOpen && g_run.nOps > 0) {
        if (a == kTokComma) return closeArguments();
        int rc = apply(a, 1);
        if (rc) return rc;
        a = popOp();
    }
    if (a != kTokOpen) return kExprUnbalanced;
    if (isList(topOp())) return apply(popOp(), 1);
    return 0;
}

int lookupRule(int rc, double* v)
{
    if (rc == kIbExprFound) {
        g_run.fieldHadValue = true;
        return 0;
    }
    if (rc == kIbExprEmpty && g_run.prefixZero) {
        *v = 0.0;
        return 0;
    }
    return rc;
}

int fieldValue(const char* name, double* v)
{
    *v = 0.0;
    if (g_run.relocation) return kIbExprFound;
    return ibExprFieldValue(name, v);
}

int cellValue(const char* table, int32_t column, int32_t row, double* v)
{
    *v = 0.0;
    if (g_run.relocation) return table ? kIbExprNoCell : kIbExprFound;
    return ibExprCellValue(table, column, row, v);
}

// While an equation is prepared a reference is not read: a step that reads
// it is kept, pushing its value only where the stack has room (else the run
// stops right after the read, as a real one would).
int keepRead(const char* name, bool table, int32_t column, int32_t row)
{
    ExprPrepared* e = g_run.recording;
    g_run.fieldHadValue = true;
    const int32_t at = static_cast<int32_t>(e->reads.size());
    e->reads.push_back(ExprRead{name ? name : "", table, column, row, -1});
    keepStep(kExprStepRead, g_run.nValues < kExprStackMax ? 1 : 0, 0, at, 0);
    return 0;
}

int readCorners(int32_t c1, int32_t r1, int32_t c2, int32_t r2, const char* table)
{
    for (int32_t r = r1; r <= r2; ++r) {
        for (int32_t c = c1; c <= c2; ++c) {
            double v = 0;
            int rc = g_run.recording ? keepRead(table, table != nullptr, c, r)
                                     : lookupRule(cellValue(table, c, r, &v), &v);
            if (rc) return rc;
            if (pushValue(0, v) || pushOp(kTokComma)) return kExprSemantic;
        }
    }
    popOp();
    return 0;
}

int readRange(const char* token, const char* table)
{
    int32_t c1, r1, c2, r2;
    if (!exprParseRange(token, &c1, &r1, &c2, &r2)) return kExprBadName;
    return readCorners(c1, r1, c2, r2, table);
}

int readReference(const char* token, int32_t position, int32_t length)
{
    char name[kExprTokenMax];
    int32_t column, row;
    if (!exprParseRef(token, name, &column, &row)) return kExprBadName;
    g_run.referenceRead = true;
    const char* table = token[0] == '#' && name[0] ? name : nullptr;
    double v;
    int rc;
    if (column == -2) return readRange(token, table);
    if (column == -1) {
        rc = lookupRule(fieldValue(name, &v), &v);
    } else {
        rc = lookupRule(cellValue(table, column, row, &v), &v);
        if (!rc && !table && g_run.seen && !g_run.seen(column, row, position, length))
            return kExprSemantic;
    }
    if (rc) return rc;
    return pushValue(0, v) ? kExprSemantic : 0;
}

// The scanned token as the classifier reads it: trimmed, upper case.
void tokenText(char* token, const char* at, int32_t n)
{
    memcpy(token, at, static_cast<size_t>(n));
    token[n] = '\0';
    strTrimBlanks(token);
    for (char* p = token; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

int readToken(const char* base, const char* at, int32_t n)
{
    char token[kExprTokenMax];
    tokenText(token, at, n);
    const int16_t code = exprClassify(token);
    if (code != kTokNumber) return code == kTokOpen ? pushOp(code) : exprReduce(code);
    if (strIsNumber(token) == 1) return pushValue(0, strtod(token, nullptr));
    return readReference(token, static_cast<int32_t>(at - base), n);
}

// The end of the text: the operators left are applied from the top.
int finish(double* out)
{
    while (g_run.nValues > 0 && g_run.nOps > 0) {
        const int16_t t = topOp();
        if (t == kTokOpen) return kExprUnbalanced;
        if (t == kTokComma) return kExprSyntax;
        if (!hasApply(t)) return kExprBadOperator;
        int rc = exprReduce(t);
        if (rc) return rc;
        popOp();
    }
    if (g_run.nValues != 1) return topOp() == kTokOpen ? kExprUnbalanced : kExprMissingOperator;
    if (g_run.nOps) return topOp() == kTokOpen ? kExprUnbalanced : kExprMissingOperand;
    const ExprValue result = g_run.values[--g_run.nValues];
    if (g_run.prefixComma && g_run.referenceRead && !g_run.fieldHadValue) {
        *out = 0.0;
        return kExprEmpty;
    }
    *out = result.value;
    return result.kind == 1 ? kExprTruth : kExprNumber;
}

int runTokens(const char* base, const char* start, double* out)
{
    for (const char* p = start; *p;) {
        const int32_t n = exprScan(p);
        if (n == 0) return kExprSyntax;
        if (n >= kExprTokenMax) return kExprTokenTooLong;
        int rc = readToken(base, p, n);
        if (rc) return rc;
        p += n;
    }
    return finish(out);
}

void resetRun(bool relocation, ExprCellSeenFn seen)
{
    g_run.nValues = g_run.nOps = 0;
    g_run.referenceRead = g_run.fieldHadValue = false;
    g_run.relocation = relocation;
    g_run.prefixZero = exprPrefixZero();
    g_run.prefixComma = exprPrefixComma();
    g_run.seen = seen;
    g_run.recording = nullptr;
    exprResetOperandFlag();
}

// ---- prepared equations ----
// An equation's tokens as scanning and classifying made them; preparing runs
// the machine over them once, with every reference kept as a read step
// instead of being read.
enum KeptKind : uint8_t { kKeptOperator, kKeptLiteral, kKeptReference, kKeptRange, kKeptBadName };
struct KeptToken {
    uint8_t kind;
    bool table;        // a cell or range of a named table
    int16_t code;
    double number;
    int32_t column, row, column2, row2;
    std::string name;
};

KeptToken keepToken(const char* at, int32_t n)
{
    char token[kExprTokenMax];
    tokenText(token, at, n);
    KeptToken k = {};
    k.code = exprClassify(token);
    if (k.code != kTokNumber) {
        k.kind = kKeptOperator;
        return k;
    }
    if (strIsNumber(token) == 1) {
        k.kind = kKeptLiteral;
        k.number = strtod(token, nullptr);
        return k;
    }
    char name[kExprTokenMax];
    k.kind = kKeptBadName;
    if (!exprParseRef(token, name, &k.column, &k.row)) return k;
    k.name = name;
    k.table = token[0] == '#' && name[0];
    if (k.column != -2) {
        k.kind = kKeptReference;
    } else if (exprParseRange(token, &k.column, &k.row, &k.column2, &k.row2)) {
        k.kind = kKeptRange;
    }
    return k;
}

// The tokens of the text, with its prefix flags; *stop 0 when the text
// scanned to its end, else the scan's failure after the tokens.
bool scanTokens(const char* text, std::vector<KeptToken>* tokens, int* stop, bool* prefixZero, bool* prefixComma)
{
    if (!exprBuildScanner()) {
        exprFreeScanner();
        return false;
    }
    std::string prepared = text;
    strTrimBlanks(&prepared[0]);
    const char* start = exprStripPrefix(prepared.c_str());
    *prefixZero = exprPrefixZero();
    *prefixComma = exprPrefixComma();
    *stop = 0;
    exprResetOperandFlag();
    for (const char* p = start; *p;) {
        const int32_t n = exprScan(p);
        if (n == 0) {
            *stop = kExprSyntax;
            break;
        }
        if (n >= kExprTokenMax) {
            *stop = kExprTokenTooLong;
            break;
        }
        tokens->push_back(keepToken(p, n));
        p += n;
    }
    exprFreeScanner();
    return true;
}

int recordToken(const KeptToken& k)
{
    const char* table = k.table ? k.name.c_str() : nullptr;
    switch (k.kind) {
    case kKeptOperator: return k.code == kTokOpen ? pushOp(k.code) : exprReduce(k.code);
    case kKeptLiteral:
        if (g_run.nValues < kExprStackMax) keepStep(kExprStepConst, 0, 0, 0, k.number);
        return pushValue(0, k.number);
    case kKeptBadName: return kExprBadName;
    case kKeptRange:
        g_run.referenceRead = true;
        return readCorners(k.column, k.row, k.column2, k.row2, table);
    default:
        g_run.referenceRead = true;
        keepRead(k.column == -1 ? k.name.c_str() : table, table != nullptr && k.column != -1, k.column, k.row);
        return pushValue(0, 0.0) ? kExprSemantic : 0;
    }
}

// Runs prepared steps; the caller settles the last error code.
int runSteps(const ExprPrepared& e, ExprSlotReader reader, void* context, double* out)
{
    g_run.prefixZero = e.prefixZero;
    g_run.prefixComma = e.prefixComma;
    g_run.referenceRead = g_run.fieldHadValue = false;
    double stack[kExprStackMax];
    int top = 0;
    const int32_t reads = static_cast<int32_t>(e.reads.size());
    for (const ExprStep& s : e.steps) {
        switch (s.kind) {
        case kExprStepConst:
            if (top >= kExprStackMax) return kExprStackFull;
            stack[top++] = s.number;
            break;
        case kExprStepRead: {
            if (s.read < 0 || s.read >= reads) return kExprSemantic;
            const ExprRead& r = e.reads[static_cast<size_t>(s.read)];
            g_run.referenceRead = true;
            double v = 0.0;
            int rc;
            if (r.slot >= 0 && reader) rc = reader(context, r.slot, &v);
            else if (r.column == -1) rc = ibExprFieldValue(r.name.c_str(), &v);
            else rc = ibExprCellValue(r.table ? r.name.c_str() : nullptr, r.column, r.row, &v);
            rc = lookupRule(rc, &v);
            if (rc) return rc;
            if (s.count) {
                if (top >= kExprStackMax) return kExprSemantic;
                stack[top++] = v;
            }
            break;
        }
        case kExprStepApply: {
            if (s.count < 1 || s.count > top) return kExprMissingOperand;
            // The four plain operators in place; all others (and a division
            // by 0) through the shared arithmetic.
            if (s.count == 2) {
                double* a = stack + top - 2;
                if (s.code == kTokPlus) { a[0] = a[0] + a[1]; --top; break; }
                if (s.code == kTokMinus) { a[0] = a[0] - a[1]; --top; break; }
                if (s.code == kTokTimes) { a[0] = a[0] * a[1]; --top; break; }
                if (s.code == kTokDivide && a[1] != 0.0) { a[0] = a[0] / a[1]; --top; break; }
            }
            top -= s.count;
            double r = 0.0;
            const int code = exprCompute(s.code, stack + top, s.count, &r);
            if (code) {
                g_lastError = static_cast<int16_t>(code);
                return kExprFailed;
            }
            stack[top++] = r;
            break;
        }
        case kExprStepDrop:
            if (top < 1) return kExprMissingOperand;
            --top;
            break;
        case kExprStepDone:
            if (top < 1) return kExprMissingOperand;
            if (e.prefixComma && g_run.referenceRead && !g_run.fieldHadValue) {
                *out = 0.0;
                return kExprEmpty;
            }
            *out = stack[top - 1];
            return s.code;
        default: return s.code;
        }
    }
    return kExprSyntax;
}

// The evaluation's answer settled: a failure leaves 0 and, unless a
// function failed, its own code as the last error code.
int settle(int rc, double* out)
{
    if (rc == kExprNumber || rc == kExprTruth || rc == kExprEmpty) return rc;
    *out = 0.0;
    if (g_lastError < kExprErrDivide || g_lastError > kExprErrAcos) g_lastError = static_cast<int16_t>(rc);
    return rc;
}

// Equations evaluated by text are kept prepared by their text: forms hold a
// few thousand; past this many the kept ones are dropped and kept again as
// they run.
struct KeptEquation {
    std::string text;
    ExprPrepared prepared;
};
const size_t kKeptMax = 16384;
std::vector<KeptEquation> g_kept;
std::unordered_map<uint32_t, size_t> g_keptIndex;

uint32_t textHash(const char* text)
{
    uint32_t h = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = (h ^ *p) * 16777619u;
    return h;
}

// The prepared form of the text, made now when there is none; null when the
// scanner cannot be built. Valid until the next call.
const ExprPrepared* keptFor(const char* text, KeptEquation* spare)
{
    const uint32_t h = textHash(text);
    auto found = g_keptIndex.find(h);
    if (found != g_keptIndex.end() && g_kept[found->second].text == text) return &g_kept[found->second].prepared;
    spare->text = text;
    if (!exprPrepare(text, &spare->prepared)) return nullptr;
    // Another text of the same hash keeps its place; this one runs unkept.
    if (found != g_keptIndex.end()) return &spare->prepared;
    if (g_kept.size() >= kKeptMax) {
        g_kept.clear();
        g_keptIndex.clear();
    }
    g_keptIndex[h] = g_kept.size();
    g_kept.push_back(std::move(*spare));
    return &g_kept.back().prepared;
}

const struct {
    int16_t code;
    const char* text;
} kErrorTexts[] = {
    {kExprErrDivide, "Divided by 0"},
    {kExprErrSqrt, "Negative argument in square root"},
    {kExprErrLn, "Negative argument in ln function"},
    {kExprErrLog, "Negative argument in log function"},
    {kExprErrAsin, "Invalid argument in Arc-Sine"},
    {kExprErrAcos, "Invalid argument in Arc-Cosine"},
    {kExprSyntax, "Syntax error in equation"},
    {kExprSemantic, "Semantic error in equation"},
    {kExprMissingOperator, "Missing operator"},
    {kExprTokenTooLong, "Token too long"},
    {kExprBadList, "Invalid n-ary operator"},
    {kExprBadOperator, "Invalid operator"},
    {kExprBadName, "Invalid variable name"},
    {kIbExprBadBuffer, "Error in data buffer"},
    {kIbExprNoCell, "Cell not found"},
    {kIbExprNoField, "Named field not found"},
    {kIbExprNotNumeric, "Non-numeric field referenced"},
};
}  // namespace

int exprEval(const char* text, double* out)
{
    double ignored;
    if (!out) out = &ignored;
    *out = 0.0;
    g_lastError = 0;
    KeptEquation spare;
    const ExprPrepared* e = keptFor(text ? text : "", &spare);
    return settle(e ? runSteps(*e, nullptr, nullptr, out) : kExprNoScanner, out);
}

bool exprPrepare(const char* text, ExprPrepared* out)
{
    *out = ExprPrepared();
    std::vector<KeptToken> tokens;
    int stop = 0;
    bool prefixZero = false, prefixComma = false;
    if (!scanTokens(text ? text : "", &tokens, &stop, &prefixZero, &prefixComma)) return false;
    resetRun(false, nullptr);
    g_run.prefixZero = out->prefixZero = prefixZero;
    g_run.prefixComma = out->prefixComma = prefixComma;
    g_run.recording = out;
    int rc = 0;
    for (const KeptToken& k : tokens)
        if ((rc = recordToken(k)) != 0) break;
    double ignored = 0;
    if (!rc) rc = stop ? stop : finish(&ignored);
    if (rc == kExprNumber || rc == kExprTruth) keepStep(kExprStepDone, 0, static_cast<int16_t>(rc), 0, 0);
    else keepStep(kExprStepFail, 0, static_cast<int16_t>(rc), 0, 0);
    resetRun(false, nullptr);
    return true;
}

int exprRunPrepared(const ExprPrepared& e, ExprSlotReader reader, void* context, double* out)
{
    double ignored;
    if (!out) out = &ignored;
    *out = 0.0;
    g_lastError = 0;
    return settle(runSteps(e, reader, context, out), out);
}

int16_t exprLastErrCode() { return g_lastError; }

GmHandle exprLastErrText()
{
    for (const auto& e : kErrorTexts)
        if (e.code == g_lastError) return gmFromStr(e.text);
    return gmFromStr("Equation syntax error");
}

int exprRunRelocation(const char* base, const char* start, ExprCellSeenFn seen)
{
    resetRun(true, seen);
    double v;
    int rc = exprBuildScanner() ? runTokens(base, start, &v) : kExprNoScanner;
    exprFreeScanner();
    resetRun(false, nullptr);
    return rc;
}
