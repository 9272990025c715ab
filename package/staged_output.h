// A package is replaced as a whole or not at all. Every file of a run is
// written into a fresh staging directory inside the output directory and moved
// into place only once the whole run has succeeded; a failed run leaves the
// package that was there before untouched.
#pragma once

#include <string>

#include "package/output_location.h"

namespace vrz {

class StagedOutput {
 public:
  // Creates the output directory when needed (error 10 when it cannot be) and
  // a fresh staging directory inside it. Removes the staging directories that
  // killed runs left behind, after finishing the move of any whose run was
  // killed while moving its files into place. An output path that exists but
  // takes no files gives a location that no writer can use.
  explicit StagedOutput(const std::string& output_dir);
  // Removes the staging directory with whatever it still holds, and an output
  // directory that this run created and that is still empty.
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Write into the staging directory, name the output directory in messages.
  const OutputLocation& location() const { return location_; }

  // Flushes every staged file to the device and moves it into the output
  // directory, replacing the files of the same name, then flushes the output
  // directory (and its parent when this run made it). Error 10 naming the
  // first file that cannot be flushed or moved (nothing is moved then), or
  // the directory whose flush failed after the files were in place.
  void publish();

 private:
  OutputLocation location_;
  bool created_output_dir_ = false;
  bool staging_made_ = false;
  bool published_ = false;
  int lock_fd_ = -1;  // held while the run lives; tells a live staging directory from a stale one
};

}  // namespace vrz
