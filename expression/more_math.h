#pragma once

// Functions of doubles for the expression calculator's functions and operators. Angles are in
// radians unless the name says Deg or Grad. Each function computes its formula in the order
// written, so results carry the same last-digit artifacts wherever they are used. A bad argument
// or an overflow throws vq::MathError; nothing here catches it.
namespace vq::MoreMath {

double GetPi(); // 4 * atan(1), computed each time

double DegreesToRadians(double x);
double RadiansToDegrees(double x);
double GradsToDegrees(double x);
double DegreesToGrads(double x);
double GradsToRadians(double x);
double RadiansToGrads(double x);

double SinDeg(double x);
double CosDeg(double x);
double TanDeg(double x);
double SinGrad(double x);
double CosGrad(double x);
double TanGrad(double x);

// The inverses are built on the arc tangent; the ends of their domain are taken apart because
// the quotient there divides by zero. Outside -1..1 they fail.
double AsnRad(double x);
double AcsRad(double x);
double AsnDeg(double x);
double AcsDeg(double x);
double AtnDeg(double x);
double AsnGrad(double x);
double AcsGrad(double x);
double AtnGrad(double x);

double Log10(double x);
// a - b * trunc(a / b): the remainder takes the sign of a.
double Modulo(double a, double b);
// x! for a whole x (fails below 0 and from 171 on), the Gamma function of x + 1 otherwise.
double Factorial(double x);

} // namespace vq::MoreMath
