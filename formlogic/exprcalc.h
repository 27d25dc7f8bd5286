// The arithmetic of the equation language: one operator over its operands,
// shared by the evaluator's precedence machine and by prepared equations so
// that both compute every result alike.
#pragma once
#include <cstdint>

// Applies operator t (a token code) to its n operands v[0..n-1], in the
// order they were written. Answers 0 with the result in *out, or the
// function error code (kExprErrDivide .. kExprErrAcos) of a failure. The
// caller has checked the count and the kinds of the operands.
int exprCompute(int16_t t, const double* v, int n, double* out);
// The kind of t's result: 1 (a truth value) for comparisons and logic, else
// 0 (a number).
int16_t exprResultKind(int16_t t);
