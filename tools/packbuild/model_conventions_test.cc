// The 16-bit conventions of imported models: every value the format can
// hold comes back within the stated error, and values it cannot hold are
// refused rather than wrapped. The Gaussian selection beside them.
#include <gtest/gtest.h>

#include <cmath>

#include "language/model_conventions.h"
#include "tools/packbuild/gaussian_selection.h"

namespace vrz::packbuild {
namespace {

namespace conventions = language::model_conventions;

TEST(ModelConventions, MeansRoundTripWithinHalfAStep) {
  for (double mean : {0.0, 1.0 / 3, -1.0 / 3, 105.04, -105.04, 255.99, -256.0, 0.0039, -0.0039}) {
    const auto word = conventions::encode_mean(mean);
    ASSERT_TRUE(word) << mean;
    EXPECT_NEAR(conventions::decode_mean(*word), mean, conventions::kMeanError) << mean;
  }
  for (double mean : {256.01, -256.01, 1e9, std::nan("")}) EXPECT_FALSE(conventions::encode_mean(mean)) << mean;
}

TEST(ModelConventions, VariancesRoundTripWithinTheirRelativeError) {
  for (double variance : {conventions::kVarianceFloor, 1e-3, 0.9412, 1.0, 3607.433, 1e6, 8.8e6}) {
    const auto word = conventions::encode_variance(variance);
    ASSERT_TRUE(word) << variance;
    EXPECT_NEAR(conventions::decode_variance(*word), variance, variance * conventions::kVarianceRelativeError)
        << variance;
  }
  for (double variance : {0.0, -1.0, 1e-8, 1e8, std::nan("")}) {
    EXPECT_FALSE(conventions::encode_variance(variance)) << variance;
  }
}

TEST(ModelConventions, ProbabilitiesAndCostsRoundTripWithinHalfAUnit) {
  for (double p : {1.0, 0.5, 0.9458, 1e-4, 1e-7, std::exp(-255.0)}) {
    const auto word = conventions::encode_probability(p);
    ASSERT_TRUE(word) << p;
    EXPECT_NEAR(conventions::decode_cost(*word), -std::log(p), conventions::kCostError) << p;
    EXPECT_NE(*word, conventions::kNoTransition);
  }
  // Zero, beyond one, and a cost beyond 16 bits (which would read as "no
  // transition" or wrap) are refused.
  for (double p : {0.0, 1.5, std::exp(-256.0), -0.5}) EXPECT_FALSE(conventions::encode_probability(p)) << p;
  for (double c : {-40.0, 0.0, 63.9}) {
    const auto word = conventions::encode_variance_constant(c);
    ASSERT_TRUE(word) << c;
    EXPECT_NEAR(conventions::decode_variance_constant(*word), c, conventions::kCostError) << c;
  }
  EXPECT_FALSE(conventions::encode_variance_constant(128.1));
}

struct SelectionCase {
  std::vector<double> weights;
  std::size_t k;
  std::vector<std::uint32_t> densities;
  double kept;
};

TEST(GaussianSelection, KeepsTheHeaviestAndSaysHowMuchWeight) {
  const SelectionCase cases[] = {
      {{0.1, 0.4, 0.2, 0.3}, 2, {1, 3}, 0.7},
      {{0.1, 0.4, 0.2, 0.3}, 9, {1, 3, 2, 0}, 1.0},   // fewer than k: all of them
      {{0.25, 0.25, 0.25, 0.25}, 3, {0, 1, 2}, 0.75},  // ties: the lower densities
      {{0.2, 0.0, 0.2}, 1, {0}, 0.5},
      {{0.0, 0.0}, 1, {0}, 0.0},                       // no weight: the first, weighing 1
  };
  for (const SelectionCase& c : cases) {
    const SelectedGaussians s = select_heaviest(c.weights, c.k);
    EXPECT_EQ(s.densities, c.densities);
    EXPECT_NEAR(s.kept, c.kept, 1e-12);
    double sum = 0;
    for (double w : s.weights) sum += w;
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
}

}  // namespace
}  // namespace vrz::packbuild
