// A package directory read for inspection: every package file that is there,
// decoded on its own. A missing file is simply absent; a file that does not
// decode keeps its DecodeError, so that the other files can still be shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inspect/command_file.h"
#include "inspect/decode_result.h"
#include "inspect/model_files.h"
#include "inspect/network_file.h"
#include "inspect/report_file.h"
#include "inspect/small_files.h"
#include "inspect/word_reader.h"

namespace vrz::inspect {

template <class T>
using PackageFile = std::optional<Decoded<T>>;  // nothing: the file is missing

struct Package {
  std::string dir;
  ByteOrder byte_order = ByteOrder::kLowFirst;  // of the network and model files

  PackageFile<NetworkFile> network;
  std::optional<std::vector<std::string>> words;
  PackageFile<TriphoneFile> triphones;
  PackageFile<SwitchFile> switches;
  PackageFile<std::uint16_t> static_width;
  PackageFile<UnitFile> units;
  PackageFile<VectorFile> means;
  PackageFile<VectorFile> variances;
  PackageFile<HmmFile> hmms;
  PackageFile<CountedList> mixture_offsets;
  PackageFile<MixtureFile> mixtures;
  PackageFile<CountedList> variance_constants;
  PackageFile<std::vector<std::uint16_t>> scale;
  PackageFile<CommandFile> commands;
  PackageFile<ReportFile> report;
};

// Reads every package file of dir. The byte order of the network and model
// files comes from the byte-order flag of "boot5516.bin" (low byte first when
// that file is missing); the command file is always low byte first.
Package load_package(const std::string& dir);

// The decode errors of every file, in file-name order.
std::vector<DecodeError> decode_errors(const Package& package);

// The word at a position of the word file, or "#position" without one.
std::string word_text(const Package& package, std::size_t position);

}  // namespace vrz::inspect
