// The equation evaluator: an operator-precedence machine with one operator
// stack and one value stack, driven by the precedence of each token code.
#include "formlogic/expr.h"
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
// relocation run nothing is computed for real, so the result is taken as 0.
int functionFailed(int16_t code)
{
    if (g_run.relocation) return pushValue(0, 0.0);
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

// Remainder of the operands truncated toward zero, computed on those values
// exactly: the 32-bit result wherever the operands fit, and defined for every
// other operand. A divisor that truncates to 0 fails as a division by 0.
int applyRemainder(double left, double right)
{
    const double a = std::trunc(left), b = std::trunc(right);
    if (!std::isfinite(a) || !std::isfinite(b) || b == 0.0) return functionFailed(kExprErrDivide);
    double r = std::fmod(a, b);
    if (r == 0.0) r = 0.0;   // no negative zero
    return pushValue(0, r);
}

int applyBinary(int16_t t)
{
    double v[2];
    int rc = popNumbers(v, 2);
    if (rc) return rc;
    switch (t) {
    case kTokPlus: return pushValue(0, v[0] + v[1]);
    case kTokMinus: return pushValue(0, v[0] - v[1]);
    case kTokTimes: return pushValue(0, v[0] * v[1]);
    case kTokDivide:
        if (v[1] == 0.0) return functionFailed(kExprErrDivide);
        return pushValue(0, v[0] / v[1]);
    case kTokRemainder: return applyRemainder(v[0], v[1]);
    case kTokGreater: return pushValue(1, v[0] > v[1] ? 1.0 : 0.0);
    case kTokGreaterEq: return pushValue(1, v[0] >= v[1] ? 1.0 : 0.0);
    case kTokLess: return pushValue(1, v[0] < v[1] ? 1.0 : 0.0);
    case kTokLessEq: return pushValue(1, v[0] <= v[1] ? 1.0 : 0.0);
    case kTokEqual: return pushValue(1, v[0] == v[1] ? 1.0 : 0.0);
    default: return pushValue(1, v[0] != v[1] ? 1.0 : 0.0);
    }
}

int applyLogic(int16_t t)
{
    double v[2];
    if (t == kTokNot) {
        int rc = popTruths(v, 1);
        return rc ? rc : pushValue(1, v[0] == 0.0 ? 1.0 : 0.0);
    }
    int rc = popTruths(v, 2);
    if (rc) return rc;
    const bool a = v[0] != 0.0, b = v[1] != 0.0;
    return pushValue(1, (t == kTokAnd ? a && b : a || b) ? 1.0 : 0.0);
}

int applyFunction(int16_t t)
{
    double x;
    int rc = popNumbers(&x, 1);
    if (rc) return rc;
    switch (t) {
    case kTokNegate: return pushValue(0, -x);
    case kTokAbs: return pushValue(0, std::fabs(x));
    case kTokSqrt: return x < 0 ? functionFailed(kExprErrSqrt) : pushValue(0, std::sqrt(x));
    case kTokSin: return pushValue(0, std::sin(x));
    case kTokCos: return pushValue(0, std::cos(x));
    case kTokTan: return pushValue(0, std::tan(x));
    case kTokExp: return pushValue(0, std::exp(x));
    case kTokLn: return x < 0 ? functionFailed(kExprErrLn) : pushValue(0, std::log(x));
    case kTokLog: return x < 0 ? functionFailed(kExprErrLog) : pushValue(0, std::log10(x));
    case kTokAsin: return std::fabs(x) > 1 ? functionFailed(kExprErrAsin) : pushValue(0, std::asin(x));
    case kTokAcos: return std::fabs(x) > 1 ? functionFailed(kExprErrAcos) : pushValue(0, std::acos(x));
    default: return pushValue(0, std::atan(x));
    }
}

// A list function over its n arguments, in the order they were written.
int applyList(int16_t t, int n)
{
    if (n < 1 || g_run.nValues < n) return kExprMissingOperand;
    if (t == kTokPower && n != 2) return kExprMissingOperand;
    double v[kExprStackMax];
    int rc = popNumbers(v, n);
    if (rc) return rc;
    double r = 0.0;
    switch (t) {
    case kTokMax:
        r = -1e307;
        for (int i = 0; i < n; ++i)
            if (!(v[i] < r)) r = v[i];
        break;
    case kTokMin:
        r = 1e307;
        for (int i = 0; i < n; ++i)
            if (!(v[i] > r)) r = v[i];
        break;
    case kTokSum:
    case kTokAverage:
        for (int i = 0; i < n; ++i) r += v[i];
        if (t == kTokAverage) r /= n;
        break;
    case kTokSrss:
        for (int i = 0; i < n; ++i) r += v[i] * v[i];
        r = std::sqrt(r);
        break;
    case kTokPeak:
        for (int i = 0; i < n; ++i)
            if (std::fabs(v[i]) >= std::fabs(r)) r = v[i];
        break;
    default:
        r = std::pow(v[0], v[1]);
        break;
    }
    return pushValue(0, r);
}

int exprCloseParen();

// Applies an operator popped from the stack; a list function takes `n`
// arguments.
int apply(int16_t t, int n)
{
    if (t >= kTokPlus && t <= kTokRemainder) return applyBinary(t);
    if (t >= kTokGreater && t <= kTokNotEqual) return applyBinary(t);
    if (t == kTokAnd || t == kTokOr || t == kTokNot) return applyLogic(t);
    if (isOneArgument(t) || t == kTokNegate) return applyFunction(t);
    if (isList(t)) return applyList(t, n);
    if (t == kTokOpen) return pushOp(t);
    if (t == kTokClose) return exprCloseParen();
    if (t == kTokComma) {
        if (g_run.nValues < 1) return kExprMissingOperand;
        --g_run.nValues;
        return 0;
    }
    return 0;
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

int readCorners(int32_t c1, int32_t r1, int32_t c2, int32_t r2, const char* table)
{
    for (int32_t r = r1; r <= r2; ++r) {
        for (int32_t c = c1; c <= c2; ++c) {
            double v;
            int rc = lookupRule(cellValue(table, c, r, &v), &v);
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
    exprResetOperandFlag();
}

// ---- kept equations ----
// An equation's tokens as scanning and classifying made them, kept by its
// text: running the same equation again skips both and reads its fields and
// cells afresh, token by token, stopping where a first run would stop, so
// results and error codes stay those of a fresh run.
enum KeptKind : uint8_t { kKeptOperator, kKeptLiteral, kKeptReference, kKeptRange, kKeptBadName };
struct KeptToken {
    uint8_t kind;
    bool table;        // a cell or range of a named table
    int16_t code;
    double number;
    int32_t column, row, column2, row2;
    std::string name;
};
struct KeptEquation {
    std::string text;
    bool prefixZero;
    bool prefixComma;
    int stop;          // 0 when the text scanned to its end, else the scan's failure after the tokens
    std::vector<KeptToken> tokens;
};
// Forms hold a few thousand equations; past this many the kept ones are
// dropped and kept again as they run.
const size_t kKeptMax = 16384;
std::vector<KeptEquation> g_kept;
std::unordered_map<uint32_t, size_t> g_keptIndex;

uint32_t textHash(const char* text)
{
    uint32_t h = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = (h ^ *p) * 16777619u;
    return h;
}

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

bool keepEquation(const char* text, KeptEquation* out)
{
    if (!exprBuildScanner()) {
        exprFreeScanner();
        return false;
    }
    out->text = text;
    std::string prepared = text;
    strTrimBlanks(&prepared[0]);
    const char* start = exprStripPrefix(prepared.c_str());
    out->prefixZero = exprPrefixZero();
    out->prefixComma = exprPrefixComma();
    out->stop = 0;
    exprResetOperandFlag();
    for (const char* p = start; *p;) {
        const int32_t n = exprScan(p);
        if (n == 0) {
            out->stop = kExprSyntax;
            break;
        }
        if (n >= kExprTokenMax) {
            out->stop = kExprTokenTooLong;
            break;
        }
        out->tokens.push_back(keepToken(p, n));
        p += n;
    }
    exprFreeScanner();
    return true;
}

// The kept form of the text, made now when there is none; null when the
// scanner cannot be built. Valid until the next call.
const KeptEquation* keptFor(const char* text, KeptEquation* spare)
{
    const uint32_t h = textHash(text);
    auto found = g_keptIndex.find(h);
    if (found != g_keptIndex.end() && g_kept[found->second].text == text) return &g_kept[found->second];
    if (!keepEquation(text, spare)) return nullptr;
    // Another text of the same hash keeps its place; this one runs unkept.
    if (found != g_keptIndex.end()) return spare;
    if (g_kept.size() >= kKeptMax) {
        g_kept.clear();
        g_keptIndex.clear();
    }
    g_keptIndex[h] = g_kept.size();
    g_kept.push_back(std::move(*spare));
    return &g_kept.back();
}

int runKeptToken(const KeptToken& k)
{
    const char* table = k.table ? k.name.c_str() : nullptr;
    double v = 0;
    int rc;
    switch (k.kind) {
    case kKeptOperator: return k.code == kTokOpen ? pushOp(k.code) : exprReduce(k.code);
    case kKeptLiteral: return pushValue(0, k.number);
    case kKeptBadName: return kExprBadName;
    case kKeptRange:
        g_run.referenceRead = true;
        return readCorners(k.column, k.row, k.column2, k.row2, table);
    default:
        g_run.referenceRead = true;
        if (k.column == -1) rc = lookupRule(fieldValue(k.name.c_str(), &v), &v);
        else rc = lookupRule(cellValue(table, k.column, k.row, &v), &v);
        if (rc) return rc;
        return pushValue(0, v) ? kExprSemantic : 0;
    }
}

int runKept(const KeptEquation& e, double* out)
{
    g_run.prefixZero = e.prefixZero;
    g_run.prefixComma = e.prefixComma;
    for (const KeptToken& k : e.tokens) {
        const int rc = runKeptToken(k);
        if (rc) return rc;
    }
    return e.stop ? e.stop : finish(out);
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
    resetRun(false, nullptr);
    KeptEquation spare;
    const KeptEquation* e = keptFor(text ? text : "", &spare);
    const int rc = e ? runKept(*e, out) : kExprNoScanner;
    if (rc == kExprNumber || rc == kExprTruth) return rc;
    if (rc != kExprEmpty) {
        *out = 0.0;
        if (g_lastError < kExprErrDivide || g_lastError > kExprErrAcos)
            g_lastError = static_cast<int16_t>(rc);
    }
    return rc;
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
