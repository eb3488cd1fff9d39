#pragma once
// "Generate Random": a test table of random numbers written as "Random_0.dat" (uniform) or
// "Random_1.dat" (Gaussian).
//
// The generator is std::mt19937 (the standard fixes its sequence) from the seed 5489 unless told
// otherwise, so every run of the program draws the same tables in the same order. A uniform
// number is one 32-bit draw / 2^32, in [0, 1); a Gaussian one the sum of six differences of two
// uniform numbers (mean 0, variance 6 * 2 / 12 = 1).
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace zet::transforms {

enum class RandomDistribution { Homogeneous = 0, Gaussian = 1 };

class RandomGenerator {
 public:
  static constexpr std::uint32_t DefaultSeed = 5489u;
  explicit RandomGenerator(std::uint32_t seed = DefaultSeed) : engine_(seed) {}
  double Uniform() { return engine_() * (1.0 / 4294967296.0); }
  double Gaussian();
  double Draw(RandomDistribution distribution) {
    return distribution == RandomDistribution::Gaussian ? Gaussian() : Uniform();
  }

 private:
  std::mt19937 engine_;
};

struct RandomRequest {
  int Points = 100;
  int Channels = 10;
  RandomDistribution Distribution = RandomDistribution::Homogeneous;
};

// The dialog's counts: the message that repeats the dialog, or nothing when both are valid.
std::optional<std::string> RandomRefusal(const std::string& pointsText,
                                         const std::string& channelsText, RandomRequest& request);

// "Random_0.dat" or "Random_1.dat".
std::string RandomFileName(RandomDistribution distribution);

// Writes the table into `fileName` (replaced safely): line i holds i (i:4) and one number (8:5)
// per channel. One number is drawn and discarded first. Throws base::IoError.
void WriteRandomTable(const std::string& fileName, const RandomRequest& request,
                      RandomGenerator& generator);

// "Random array generated:100 points in 10 channels".
std::string RandomMessage(const RandomRequest& request);

}  // namespace zet::transforms
