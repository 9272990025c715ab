/*
 * Swaps the buffers of std::cout and std::cerr for string buffers and restores the saved ones
 * before those die.
 */
#include "testutil/capture.h"

namespace vrz::testutil {

CapturedOutput::CapturedOutput()
    : saved_out_(std::cout.rdbuf(out_.rdbuf())), saved_err_(std::cerr.rdbuf(err_.rdbuf())) {}

CapturedOutput::~CapturedOutput() {
  std::cout.rdbuf(saved_out_);
  std::cerr.rdbuf(saved_err_);
}

}  // namespace vrz::testutil
