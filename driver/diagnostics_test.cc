/*
 * Pins the exact text of the warning and error blocks, spaces and line feeds included. A warning
 * must come back to its caller, while both kinds of error must leave by throwing RunEnded with the
 * code they were given. The capture is set up before the call so that it holds the whole block.
 */
#include "driver/diagnostics.h"

#include <gtest/gtest.h>

#include "testutil/capture.h"

namespace vrz {
namespace {

using testutil::CapturedOutput;

TEST(Diagnostics, WarningPrintsBlockAndReturns) {
  CapturedOutput captured;
  report_warning(20, " *** Used Lexibank is limited *** ");
  EXPECT_EQ(captured.out(), "\n  !!!! Warning !!!!\n   *** Used Lexibank is limited *** \n  WC:20\n");
}

TEST(Diagnostics, ErrorPrintsBlockClosingLineAndEndsWithItsCode) {
  CapturedOutput captured;
  try {
    report_error(19, "Source path (option -d) is missing, but is mandatory for this operation");
    // Without this line a report_error that printed its block and then returned would still pass,
    // since the status is checked only in the handler.
    FAIL() << "report_error returned";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exit_status(), 19);
  }
  EXPECT_EQ(captured.out(),
            "\n  ! Error: Source path (option -d) is missing, but is mandatory for this operation\n"
            " EC:19\n"
            "\n VoderuRodazeze has is ended with errors.\n");
}

TEST(Diagnostics, InternalErrorPrintsFixedTextAndEndsWithItsCode) {
  CapturedOutput captured;
  try {
    report_internal_error(125);
    FAIL() << "report_internal_error returned";
  } catch (const RunEnded& ended) {
    EXPECT_EQ(ended.exit_status(), 125);
  }
  EXPECT_EQ(captured.out(),
            "\n Internal Error\n Please report this bug\n EC:125\n"
            "\n VoderuRodazeze has is ended with errors.\n");
}

}  // namespace
}  // namespace vrz
