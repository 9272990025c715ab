// A package directory read for inspection: every package file that is there,
// decoded on its own. A missing file is simply absent; a file that does not
// decode keeps its DecodeError, so that the other files can still be shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "proof/command_file.h"
#include "proof/decode_result.h"
#include "proof/model_files.h"
#include "proof/network_file.h"
#include "proof/report_file.h"
#include "proof/small_files.h"
#include "proof/word_reader.h"

namespace vrz::proof {

template <class T>
using PackageFile = std::optional<Decoded<T>>;  // nothing: the file is missing

struct Package {
  std::string dir;
  Endian byte_order = Endian::kLittle;  // of the network and model files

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

// Only the files that decide what the recognizer hears: the network, the
// word file and the command file.
Package load_heard_files(const std::string& dir);

// The decode errors of every file, in file-name order.
std::vector<DecodeError> decode_errors(const Package& package);

// The word at a position of the word file, or "#position" without one.
std::string word_text(const Package& package, std::size_t position);
// The same for a magic word or variant of the command file, where 0 stands
// for a word the word file lacks: "(absent)".
std::string entry_word_text(const Package& package, std::uint16_t boot_number);

}  // namespace vrz::proof
