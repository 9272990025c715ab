#include "proof/package.h"

#include "proof/package_format.h"

namespace vrz::proof {
namespace {

std::string path_of(const std::string& dir, std::string_view name) {
  return dir + "/" + std::string(name);
}

// The switch file's last word is the byte-order flag: 1 written low byte
// first reads 01 00, 0 written high byte first reads 00 00.
ByteOrder detect_byte_order(const std::string& dir) {
  const std::optional<std::string> bytes = read_file_bytes(path_of(dir, kSwitchFile));
  if (bytes && bytes->size() == 6 && (*bytes)[4] == 0 && (*bytes)[5] == 0) {
    return ByteOrder::kHighFirst;
  }
  return ByteOrder::kLowFirst;
}

template <class T, class Decoder>
PackageFile<T> load_words(const std::string& dir, std::string_view name, ByteOrder order,
                          Decoder decoder) {
  const std::optional<std::string> bytes = read_file_bytes(path_of(dir, name));
  if (!bytes) return std::nullopt;
  Decoded<std::vector<std::uint16_t>> words = to_words(*bytes, order, std::string(name));
  if (!words.ok()) return Decoded<T>(words.error());
  return Decoded<T>(decoder(words.value()));
}

template <class T>
void collect(const PackageFile<T>& file, std::vector<DecodeError>& errors) {
  if (file && !file->ok()) errors.push_back(file->error());
}

// The files that decide what the recognizer hears.
void load_words_heard(Package& package) {
  const std::string& dir = package.dir;
  package.network = load_words<NetworkFile>(dir, kNetworkFile, package.byte_order, decode_network_file);
  if (auto bytes = read_file_bytes(path_of(dir, kWordFile))) package.words = decode_word_file(*bytes);
  package.commands =
      load_words<CommandFile>(dir, kCommandFile, ByteOrder::kLowFirst, decode_command_file);
}

}  // namespace

Package load_package(const std::string& dir) {
  Package package;
  package.dir = dir;
  const ByteOrder order = detect_byte_order(dir);
  package.byte_order = order;
  const auto same = [](const std::vector<std::uint16_t>& words) { return words; };

  load_words_heard(package);
  package.triphones = load_words<TriphoneFile>(dir, kTriphoneFile, order, same);
  package.switches = load_words<SwitchFile>(dir, kSwitchFile, order, decode_switch_file);
  package.static_width =
      load_words<std::uint16_t>(dir, kStaticWidthFile, order, decode_static_width_file);
  package.units = load_words<UnitFile>(dir, kUnitFile, order, decode_unit_file);
  package.means = load_words<VectorFile>(dir, kMeanFile, order, [](const auto& words) {
    return decode_vector_file(words, std::string(kMeanFile));
  });
  package.variances = load_words<VectorFile>(dir, kVarianceFile, order, [](const auto& words) {
    return decode_vector_file(words, std::string(kVarianceFile));
  });
  package.hmms = load_words<HmmFile>(dir, kHmmFile, order, decode_hmm_file);
  package.mixture_offsets =
      load_words<CountedList>(dir, kMixtureOffsetFile, order, [](const auto& words) {
        return decode_counted_list(words, std::string(kMixtureOffsetFile));
      });
  package.mixtures = load_words<MixtureFile>(dir, kMixtureFile, order, decode_mixture_file);
  package.variance_constants =
      load_words<CountedList>(dir, kVarianceConstantFile, order, [](const auto& words) {
        return decode_counted_list(words, std::string(kVarianceConstantFile));
      });
  package.scale = load_words<std::vector<std::uint16_t>>(dir, kScaleFile, order, same);
  if (auto bytes = read_file_bytes(path_of(dir, kReportFile))) {
    package.report = decode_report_file(*bytes);
  }
  return package;
}

Package load_heard_files(const std::string& dir) {
  Package package;
  package.dir = dir;
  package.byte_order = detect_byte_order(dir);
  load_words_heard(package);
  return package;
}

std::vector<DecodeError> decode_errors(const Package& package) {
  std::vector<DecodeError> errors;
  collect(package.report, errors);
  collect(package.network, errors);
  collect(package.triphones, errors);
  collect(package.static_width, errors);
  collect(package.units, errors);
  collect(package.means, errors);
  collect(package.variances, errors);
  collect(package.hmms, errors);
  collect(package.mixture_offsets, errors);
  collect(package.mixtures, errors);
  collect(package.variance_constants, errors);
  collect(package.switches, errors);
  collect(package.commands, errors);
  collect(package.scale, errors);
  return errors;
}

std::string word_text(const Package& package, std::size_t position) {
  if (package.words && position < package.words->size()) return (*package.words)[position];
  return "#" + std::to_string(position);
}

std::string entry_word_text(const Package& package, std::uint16_t boot_number) {
  if (boot_number == kAbsentEntryWord) return "(absent)";
  return word_text(package, boot_number);
}

}  // namespace vrz::proof
