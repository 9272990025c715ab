// The texts of the diagnostics, byte for byte: callers match on them.
#include "common/diagnostics.h"

#include <gtest/gtest.h>

namespace vrz {
namespace {

TEST(Diagnostics, EachKindOfMessageHasItsText) {
  // The message brings a blank at each end, so after the block's indent of two its line starts
  // with three.
  EXPECT_EQ(warning_text(WarningCode::kLimitedPack, " *** Used Lexibank is limited *** "),
            "\n  !!!! Warning !!!!\n   *** Used Lexibank is limited *** \n  WC:20\n");
  // EC:19 is the number of kSourceMissing. The closing line begins with its own line feed, which
  // makes the empty line above it.
  const RunErrorText error = run_error_text(RunError::error(
      ExitStatus::kSourceMissing, "Source path (option -d) is missing, but is mandatory for this operation"));
  EXPECT_EQ(error.out,
            "\n  ! Error: Source path (option -d) is missing, but is mandatory for this operation\n"
            " EC:19\n"
            "\n VoderuRodazeze has is ended with errors.\n");
  EXPECT_EQ(error.err, "");
  // An internal error's code doubles as the exit status, so kTooFewVariants prints as EC:125.
  const RunErrorText internal = run_error_text(RunError::internal(InternalError::kTooFewVariants));
  EXPECT_EQ(internal.out,
            "\n Internal Error\n Please report this bug\n EC:125\n"
            "\n VoderuRodazeze has is ended with errors.\n");
  EXPECT_EQ(run_error_text(RunError::input_missing("a.cfg")).err, "File : \"a.cfg \" not found\n");
  EXPECT_EQ(run_error_text(RunError::options_file_unopenable("o.txt")).err,
            "File : \"o.txt \" can not be opened\n");
  // The status survives even though there is nothing to print; joining out and err checks that
  // both are empty.
  const RunError reported = RunError::already_reported(ExitStatus::kCompilerFailed);
  EXPECT_EQ(reported.exit_status(), 1);
  EXPECT_EQ(run_error_text(reported).out + run_error_text(reported).err, "");
}

}  // namespace
}  // namespace vrz
