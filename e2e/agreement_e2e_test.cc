// A small fixed sample of the random cases that inspector_agreement draws
// by the thousand: lint's verdict must be the compiler's and check must
// accept every package the compiler completes, and the sample must reach
// both verdicts and several kinds of refusal.
#include <gtest/gtest.h>

#include <set>

#include "e2e/agreement.h"
#include "testutil/temp_dir.h"

namespace vrz::e2e {
namespace {

TEST(RandomAgreement, AFixedSampleAgrees) {
  std::set<int> statuses;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    testutil::TempDir dir;
    const CaseOutcome outcome = run_case(random_case(seed), dir.path());
    if (!outcome.fuzzy_in_range) continue;
    statuses.insert(outcome.compiler_status);
    EXPECT_EQ(disagreement(outcome), std::nullopt)
        << "seed " << seed << "\n" << outcome.compiler_out << outcome.compiler_err << outcome.lint_out
        << outcome.check_out;
  }
  EXPECT_TRUE(statuses.count(0)) << "no configuration of the sample compiled";
  EXPECT_GE(statuses.size(), 3u) << "the sample reaches too few kinds of refusal";
}

}  // namespace
}  // namespace vrz::e2e
