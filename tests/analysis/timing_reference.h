// Written by timing_reference.py (numpy and scipy); do not edit.
#pragma once
// clang-format off

namespace zet::analysis::reference {

struct EclipseCase {
  const char* Name;
  int Points;
  double Minimum, Start, End, Jitter, Before, After;
  unsigned Seed;
  double Time, Sigma;
  int Used, Pairs;
};
constexpr double Depth = 0.8, Width = 0.012;
inline constexpr EclipseCase Eclipses[] = {
    {"dense_quiet", 400, 2459000.3012, 2459000.25, 2459000.35, 0.3, 0.001, 0.001, 11u, 2459000.3012020825, 2.881789483932526e-06, 390, 194},
    {"dense_asymmetric", 400, 2459000.3012, 2459000.25, 2459000.35, 0.3, 0.002, 0.008, 12u, 2459000.301221621, 1.785015807465981e-05, 391, 194},
    {"dense_offcentre", 300, 2459000.3105, 2459000.25, 2459000.35, 0.5, 0.004, 0.004, 13u, 2459000.3105198853, 1.2346955661458844e-05, 236, 117},
    {"sparse_quiet", 25, 2459000.3012, 2459000.25, 2459000.35, 0.4, 0.002, 0.002, 14u, 2459000.3011545795, 0.0002111541012091016, 25, 11},
    {"sparse_asymmetric", 25, 2459000.2987, 2459000.25, 2459000.35, 0.4, 0.003, 0.012, 15u, 2459000.2989963517, 0.0001936547056353399, 25, 11},
    {"sparse_noisy", 15, 2459000.3012, 2459000.25, 2459000.35, 0.2, 0.01, 0.01, 16u, 2459000.30081527, 0.0005785037053385603, 15, 6},
};

constexpr double TimingT0 = 2455000.2, TimingP = 0.8, TimingQ = 2.5e-09;
constexpr unsigned TimingSeed = 21u;
constexpr double FutureEpoch = 7000.5;
struct EphemerisCase {
  bool Quadratic;
  double T0, P, Q, SigmaT0, SigmaP, SigmaQ, Chi2, CovT0P;
  double SigmaAtFuture;  // the propagated error of the time at E = FutureEpoch
};
inline constexpr EphemerisCase Ephemerides[] = {
    {false, 2455000.2145865764, 0.8000076423876549, 0.0, 0.0037888547619007976, 1.194459821385953e-06, 0.0, 1862.6833048025946, -1.9694584785985288e-09, 0.0075300065554301495},
    {true, 2455000.1999716247, 0.8000000054923125, 2.5002542799857394e-09, 0.00014631341331318234, 6.023546648463892e-08, 1.5903025219564443e-11, 1.656471708838633, 2.7640689319822777e-12, 0.0004127747724724598},
};

}  // namespace zet::analysis::reference
// clang-format on
