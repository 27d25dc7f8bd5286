// The arithmetic of the equation language.
#include "formlogic/exprcalc.h"
#include <cmath>
#include "formlogic/expr.h"

namespace {
// Remainder of the operands truncated toward zero, computed on those values
// exactly: the 32-bit result wherever the operands fit, and defined for every
// other operand. A divisor that truncates to 0 fails as a division by 0.
int remainderOf(double left, double right, double* out)
{
    // Both operands lose their fractions before dividing: -7.9 and 3.2 become -7 and 3, giving -1,
    // with the sign of the left operand.
    const double a = std::trunc(left), b = std::trunc(right);
    // Tested after truncation, so a divisor of 0.5 counts as 0 and fails here.
    if (!std::isfinite(a) || !std::isfinite(b) || b == 0.0) return kExprErrDivide;
    double r = std::fmod(a, b);
    // fmod(-6, 3) yields -0.0, which compares equal to 0.0 and is therefore replaced by the
    // positive one.
    if (r == 0.0) r = 0.0;   // no negative zero
    *out = r;
    return 0;
}

int listOf(int16_t t, const double* v, int n, double* out)
{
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
        // Needs n of at least 1, which applyList checks before calling.
        if (t == kTokAverage) r /= n;
        break;
    case kTokSrss:
        // Square root of the sum of squares: 3 and 4 give 5.
        for (int i = 0; i < n; ++i) r += v[i] * v[i];
        r = std::sqrt(r);
        break;
    case kTokPeak:
        // Compares magnitudes but keeps the sign, so -5 and 3 give -5; on a tie the later value
        // wins, so -5 and 5 give 5.
        for (int i = 0; i < n; ++i)
            if (std::fabs(v[i]) >= std::fabs(r)) r = v[i];
        break;
    default:
        // Power arrives here and reads two operands whatever n says, so applyList insists on
        // exactly two.
        r = std::pow(v[0], v[1]);
        break;
    }
    *out = r;
    return 0;
}

double truth(bool b) { return b ? 1.0 : 0.0; }
}  // namespace

int16_t exprResultKind(int16_t t)
{
    // The range test relies on the six comparison codes staying consecutive in ExprToken.
    return (t >= kTokGreater && t <= kTokNotEqual) || t == kTokAnd || t == kTokOr || t == kTokNot ? 1 : 0;
}

// A failure returns before *out is written, so callers must check the code before using the
// result.
int exprCompute(int16_t t, const double* v, int n, double* out)
{
    const double x = v[0];
    switch (t) {
    case kTokPlus: *out = v[0] + v[1]; return 0;
    case kTokMinus: *out = v[0] - v[1]; return 0;
    case kTokTimes: *out = v[0] * v[1]; return 0;
    case kTokDivide:
        // Also reached while an equation is prepared, where references stand as 0; functionFailed
        // then pushes 0 instead of reporting the error.
        if (v[1] == 0.0) return kExprErrDivide;
        *out = v[0] / v[1];
        return 0;
    case kTokRemainder: return remainderOf(v[0], v[1], out);
    case kTokGreater: *out = truth(v[0] > v[1]); return 0;
    case kTokGreaterEq: *out = truth(v[0] >= v[1]); return 0;
    case kTokLess: *out = truth(v[0] < v[1]); return 0;
    case kTokLessEq: *out = truth(v[0] <= v[1]); return 0;
    // Exact comparison without tolerance: 0.1 + 0.2 does not equal 0.3.
    case kTokEqual: *out = truth(v[0] == v[1]); return 0;
    case kTokNotEqual: *out = truth(v[0] != v[1]); return 0;
    case kTokNot: *out = truth(x == 0.0); return 0;
    case kTokAnd: *out = truth(v[0] != 0.0 && v[1] != 0.0); return 0;
    case kTokOr: *out = truth(v[0] != 0.0 || v[1] != 0.0); return 0;
    case kTokNegate: *out = -x; return 0;
    case kTokAbs: *out = std::fabs(x); return 0;
    case kTokSqrt:
        if (x < 0) return kExprErrSqrt;
        *out = std::sqrt(x);
        return 0;
    case kTokSin: *out = std::sin(x); return 0;
    case kTokCos: *out = std::cos(x); return 0;
    case kTokTan: *out = std::tan(x); return 0;
    case kTokExp: *out = std::exp(x); return 0;
    case kTokLn:
        if (x < 0) return kExprErrLn;
        *out = std::log(x);
        return 0;
    case kTokLog:
        if (x < 0) return kExprErrLog;
        *out = std::log10(x);
        return 0;
    case kTokAsin:
        if (std::fabs(x) > 1) return kExprErrAsin;
        *out = std::asin(x);
        return 0;
    case kTokAcos:
        if (std::fabs(x) > 1) return kExprErrAcos;
        *out = std::acos(x);
        return 0;
    case kTokAtan: *out = std::atan(x); return 0;
    // List functions and power end up here, the only operators for which n is passed on.
    default: return listOf(t, v, n, out);
    }
}
