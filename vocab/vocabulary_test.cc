#include "vocab/vocabulary.h"

#include <gtest/gtest.h>

#include "testutil/ended_run.h"

namespace vrz {
namespace {

TEST(Vocabulary, MembershipIsExactAndWarnsOncePerCall) {
  const Vocabulary vocabulary(WordList{"EINS", "ZWEI"});
  const std::string warning =
      "\n  !!!! Warning !!!!\n"
      "  Used Lexibank is compatible, but may not use all features of VoderuRodazeze!\n"
      "  WC:5\n";
  testutil::CapturedOutput captured;
  EXPECT_EQ(is_in_vocabulary("ZWEI", vocabulary, true), 0);
  EXPECT_EQ(is_in_vocabulary("Zwei", vocabulary, false), -1);
  EXPECT_EQ(captured.out(), "");
  EXPECT_EQ(is_in_vocabulary("Zwei", vocabulary, true), -1);
  EXPECT_EQ(is_in_vocabulary("DREI", vocabulary, true), -1);
  EXPECT_EQ(captured.out(), warning + warning);
}

}  // namespace
}  // namespace vrz
