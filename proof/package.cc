/*
 * Loads a package directory into a Package and gives its errors and word texts. The byte order is
 * settled first, from the switch file, because the decoders of the network and model files need
 * it. Each file is then read and decoded by itself, so a missing or faulty one does not stop the
 * rest. load_package and load_heard_files share load_words_heard, which relies on dir and
 * byte_order being set already.
 */
#include "proof/package.h"

#include "proof/package_format.h"

namespace vrz::proof {
namespace {

std::string path_of(const std::string& dir, std::string_view name) {
  return dir + "/" + std::string(name);
}

// The switch file's last word is the byte-order flag: 1 written low byte
// first reads 01 00, 0 written high byte first reads 00 00.
Endian detect_byte_order(const std::string& dir) {
  const std::optional<std::string> bytes = read_file_bytes(path_of(dir, kSwitchFile));
  // Zero has the same bytes in both orders, so the flag can be tested before the order is known. A
  // file of another length, or any other flag value, counts as low byte first.
  if (bytes && bytes->size() == 6 && (*bytes)[4] == 0 && (*bytes)[5] == 0) return Endian::kBig;
  return Endian::kLittle;
}

// Reads a file of 16-bit words and decodes it with decoder(bytes); a file
// that ends inside a word is refused first.
template <class T, class Decoder>
PackageFile<T> load_words(const std::string& dir, std::string_view name, Decoder decoder) {
  // There are three outcomes: nothing when no bytes could be read, a DecodeError, or the decoded
  // value. Callers tell the first two apart, so a missing file must not be turned into an error.
  const std::optional<std::string> bytes = read_file_bytes(path_of(dir, name));
  if (!bytes) return std::nullopt;
  if (auto error = partial_word_error(*bytes, std::string(name))) return Decoded<T>(*error);
  return Decoded<T>(decoder(*bytes));
}

// A missing file adds nothing; only one that was read and failed to decode does.
template <class T>
void collect(const PackageFile<T>& file, std::vector<DecodeError>& errors) {
  if (file && !file->ok()) errors.push_back(file->error());
}

// The files that decide what the recognizer hears.
void load_words_heard(Package& package) {
  const std::string& dir = package.dir;
  const Endian order = package.byte_order;
  package.network = load_words<NetworkFile>(
      dir, kNetworkFile, [order](std::string_view bytes) { return decode_network_file(bytes, order); });
  // The word file is not made of 16-bit words, so it goes round load_words and its partial word
  // check. package.words holds no DecodeError either, which is why decode_errors has no line for
  // it.
  if (auto bytes = read_file_bytes(path_of(dir, kWordFile))) package.words = decode_word_file(*bytes);
  package.commands = load_words<CommandFile>(dir, kCommandFile, decode_command_file);
}

}  // namespace

Package load_package(const std::string& dir) {
  Package package;
  package.dir = dir;
  const Endian order = detect_byte_order(dir);
  package.byte_order = order;
  // A decoder of the package's byte order, for the files that need no name.
  const auto in_order = [order](auto decoder) {
    // load_words calls its decoder with the bytes alone, so the order is bound here.
    return [order, decoder](std::string_view bytes) { return decoder(bytes, order); };
  };
  // The same for the files whose reader names them.
  const auto named = [order](auto decoder, std::string_view name) {
    return [order, decoder, name](std::string_view bytes) {
      return decoder(bytes, order, std::string(name));
    };
  };

  // Must come after dir and byte_order are set, as it reads both from the package.
  load_words_heard(package);
  package.triphones = load_words<TriphoneFile>(dir, kTriphoneFile, named(to_words, kTriphoneFile));
  package.switches = load_words<SwitchFile>(dir, kSwitchFile, in_order(decode_switch_file));
  package.static_width =
      load_words<std::uint16_t>(dir, kStaticWidthFile, in_order(decode_static_width_file));
  package.units = load_words<UnitFile>(dir, kUnitFile, in_order(decode_unit_file));
  package.means = load_words<VectorFile>(dir, kMeanFile, named(decode_vector_file, kMeanFile));
  package.variances =
      load_words<VectorFile>(dir, kVarianceFile, named(decode_vector_file, kVarianceFile));
  package.hmms = load_words<HmmFile>(dir, kHmmFile, in_order(decode_hmm_file));
  package.mixture_offsets = load_words<CountedList>(
      dir, kMixtureOffsetFile, named(decode_counted_list, kMixtureOffsetFile));
  package.mixtures = load_words<MixtureFile>(dir, kMixtureFile, in_order(decode_mixture_file));
  package.variance_constants = load_words<CountedList>(
      dir, kVarianceConstantFile, named(decode_counted_list, kVarianceConstantFile));
  package.scale =
      load_words<std::vector<std::uint16_t>>(dir, kScaleFile, named(to_words, kScaleFile));
  if (auto bytes = read_file_bytes(path_of(dir, kReportFile))) {
    package.report = decode_report_file(*bytes);
  }
  return package;
}

// The members for the other files stay empty, just as if those files were missing, so
// decode_errors passes over them.
Package load_heard_files(const std::string& dir) {
  Package package;
  package.dir = dir;
  package.byte_order = detect_byte_order(dir);
  load_words_heard(package);
  return package;
}

// The errors come out in the order of these calls. A new PackageFile member needs a line here, or
// its errors go unreported.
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
  // Without a word file, or with a position past its end, the number itself is shown: position 12
  // of a 10-word file gives "#12".
  if (package.words && position < package.words->size()) return (*package.words)[position];
  return "#" + std::to_string(position);
}

std::string entry_word_text(const Package& package, std::uint16_t boot_number) {
  // Tested before the lookup, because the word file can have a word at this position too and
  // word_text would return it.
  if (boot_number == kAbsentEntryWord) return "(absent)";
  return word_text(package, boot_number);
}

}  // namespace vrz::proof
