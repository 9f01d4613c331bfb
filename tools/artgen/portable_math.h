#pragma once
// Sine, cosine, arc tangents and powers for the sprite painter, made of +, -,
// *, /, sqrt, floor and exponent scaling alone. IEEE 754 rounds each of those
// exactly, so these give the same bits with every compiler, optimisation
// level and C library. The C library's own functions do not: implementations
// differ in the last place, and compilers fold calls with constant arguments
// at compile time with yet another rounding. One last-place difference is
// enough to move a pixel across a colour boundary and change the sprite
// container.
//
// They are accurate to a few units in the last place, far more than a picture
// needs. artgen is built with -ffp-contract=off: a fused multiply-add rounds
// once where these sums expect two roundings.
#include <cmath>
#include <cstddef>

namespace artgen {

inline constexpr double Pi = 3.141592653589793;

namespace portable_math {

// pi/2 and ln 2 in two parts each: the high parts end in enough zero bits
// that k times them is exact for every whole k up to a million.
inline constexpr double HalfPiHigh = 1.5707963267341256;
inline constexpr double HalfPiLow = 6.077100506506192e-11;
inline constexpr double Ln2High = 0.6931471803691238;
inline constexpr double Ln2Low = 1.9082149292705877e-10;

// c[0] + x * (c[1] + x * (c[2] + ...)), always in this order.
template<size_t N>
double Polynomial(double const (&c)[N], double x)
{
    double sum = c[N - 1];
    for (size_t i = N - 1; i-- > 0;)
        sum = c[i] + x * sum;
    return sum;
}

// Taylor series, for |r| <= pi/4: the last terms left out are below 1e-19.
inline double SinNear0(double r)
{
    static constexpr double c[] = { 1.0, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800,
        1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000 };
    return r * Polynomial(c, r * r);
}

inline double CosNear0(double r)
{
    static constexpr double c[] = { 1.0, -1.0 / 2, 1.0 / 24, -1.0 / 720, 1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600,
        -1.0 / 87178291200, 1.0 / 20922789888000 };
    return Polynomial(c, r * r);
}

// x = r + k * pi/2 with |r| <= pi/4; returns k mod 4.
inline int QuarterTurns(double x, double& r)
{
    double const k = std::floor(x * (2 / Pi) + 0.5);
    r = (x - k * HalfPiHigh) - k * HalfPiLow;
    long const turns = long(k) % 4;
    return int(turns < 0 ? turns + 4 : turns);
}

// sin(r + k * pi/2) for k >= 0 and |r| <= pi/4.
inline double SinOfTurns(int k, double r)
{
    switch (k % 4) {
    case 0:
        return SinNear0(r);
    case 1:
        return CosNear0(r);
    case 2:
        return -SinNear0(r);
    default:
        return -CosNear0(r);
    }
}

// Arc tangent for 0 <= t <= 1: the angle is halved twice (t / (1 + sqrt(1 +
// t * t)) is the tangent of half the angle), which leaves t <= tan(pi/16)
// for a short series.
inline double AtanUpTo1(double t)
{
    for (int i = 0; i < 2; ++i)
        t = t / (1 + std::sqrt(1 + t * t));
    static constexpr double c[] = { 1.0, -1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17,
        -1.0 / 19, 1.0 / 21, -1.0 / 23, 1.0 / 25 };
    return 4 * (t * Polynomial(c, t * t));
}

// Natural logarithm of x > 0: x = m * 2^e with sqrt(1/2) <= m < sqrt(2),
// and log m = 2 atanh((m - 1) / (m + 1)).
inline double Log(double x)
{
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < 0.7071067811865476) {
        m *= 2;
        --e;
    }
    double const s = (m - 1) / (m + 1);
    static constexpr double c[] = { 2.0, 2.0 / 3, 2.0 / 5, 2.0 / 7, 2.0 / 9, 2.0 / 11, 2.0 / 13, 2.0 / 15, 2.0 / 17, 2.0 / 19,
        2.0 / 21, 2.0 / 23 };
    return (e * Ln2High + s * Polynomial(c, s * s)) + e * Ln2Low;
}

// e^x: x = r + k ln 2 with |r| <= ln(2)/2, e^x = e^r * 2^k.
inline double Exp(double x)
{
    double const k = std::floor(x * (1 / 0.6931471805599453) + 0.5);
    double const r = (x - k * Ln2High) - k * Ln2Low;
    static constexpr double c[] = { 1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040, 1.0 / 40320,
        1.0 / 362880, 1.0 / 3628800, 1.0 / 39916800, 1.0 / 479001600, 1.0 / 6227020800, 1.0 / 87178291200,
        1.0 / 1307674368000 };
    return std::ldexp(Polynomial(c, r), int(k));
}

}

inline double Sin(double x)
{
    double r = 0;
    int const k = portable_math::QuarterTurns(x, r);
    return portable_math::SinOfTurns(k, r);
}

// cos x = sin(x + pi/2): one quarter turn more.
inline double Cos(double x)
{
    double r = 0;
    int const k = portable_math::QuarterTurns(x, r);
    return portable_math::SinOfTurns(k + 1, r);
}

// The angle of (x, y) from the positive x axis, in (-pi, pi]; 0 for (0, 0).
inline double Atan2(double y, double x)
{
    double const ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0 && ay == 0)
        return 0;
    double a = ay <= ax ? portable_math::AtanUpTo1(ay / ax) : Pi / 2 - portable_math::AtanUpTo1(ax / ay);
    if (x < 0)
        a = Pi - a;
    return y < 0 ? -a : a;
}

// For -1 <= x <= 1.
inline double Asin(double x)
{
    return Atan2(x, std::sqrt((1 - x) * (1 + x)));
}

// x to the power y, for x >= 0.
inline double Pow(double x, double y)
{
    if (x == 0)
        return y == 0 ? 1 : 0;
    return portable_math::Exp(y * portable_math::Log(x));
}

}
