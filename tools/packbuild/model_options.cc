/*
 * Turns a text of "key value" lines into a ModelOptions. Each line is split into fields, its key
 * is looked up in a table of setters, and the setter found checks the value and stores it in one
 * member. Keys that are not given keep the defaults of ModelOptions. Once all lines are read, the
 * options are checked against each other. The first error ends the parse with a SourceError, which
 * carries the line number, or 0 when the fault lies in a combination.
 */
#include "tools/packbuild/model_options.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "tools/packbuild/dictionary_source.h"

namespace vrz::packbuild {

namespace {

// Carriage returns count as blanks, so lines ending in "\r\n" give the same fields as those ending
// in "\n". A blank line gives an empty list.
std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t begin = line.find_first_not_of(" \t\r", at);
    if (begin == std::string_view::npos) return fields;
    std::size_t end = line.find_first_of(" \t\r", begin);
    if (end == std::string_view::npos) end = line.size();
    fields.emplace_back(line.substr(begin, end - begin));
    at = end;
  }
}

// Both bounds are inclusive.
long long number(const std::string& text, long long low, long long high, std::size_t line) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test rejects trailing text: "12x" parses as 12 but stops at the x. Empty text and
  // values too big for long long come back as an error code.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw SourceError(line, "\"" + text + "\" is not a number from " + std::to_string(low) +
                                " to " + std::to_string(high));
  }
  return value;
}

bool yes_no(const std::string& text, std::size_t line) {
  if (text == "yes" || text == "1") return true;
  if (text == "no" || text == "0") return false;
  throw SourceError(line, "\"" + text + "\" is not yes or no");
}

using Setter = std::function<void(ModelOptions&, const std::string&, std::size_t)>;

// The lambda copies the member pointer and bounds, since it outlives this call. Both bounds must
// fit an int for the cast to keep the value.
Setter integer(int ModelOptions::*field, long long low, long long high) {
  return [=](ModelOptions& o, const std::string& v, std::size_t line) {
    o.*field = static_cast<int>(number(v, low, high, line));
  };
}

Setter flag(bool ModelOptions::*field) {
  return [=](ModelOptions& o, const std::string& v, std::size_t line) { o.*field = yes_no(v, line); };
}

// Built on the first call and shared by later ones. A new option needs an entry here, and a rule
// in check_combination if it depends on others.
const std::map<std::string, Setter>& setters() {
  static const std::map<std::string, Setter> table = {
      {"streams", integer(&ModelOptions::streams, 1, 8)},
      {"dimension", integer(&ModelOptions::dimension, 1, 256)},
      {"static_width", integer(&ModelOptions::static_width, 0, 256)},
      {"states", integer(&ModelOptions::states, 1, 16)},
      {"gaussians", integer(&ModelOptions::gaussians, 1, 255)},
      {"trees", flag(&ModelOptions::trees)},
      {"questions", integer(&ModelOptions::questions, 1, 1000)},
      {"question_phones", integer(&ModelOptions::question_phones, 1, 127)},
      {"tied_states", integer(&ModelOptions::tied_states, 0, 0x7FFF)},
      {"weight_mode", integer(&ModelOptions::weight_mode, 0, 2)},
      {"packed_counts", flag(&ModelOptions::packed_counts)},
      {"byte_means", flag(&ModelOptions::byte_means)},
      {"byte_variances", flag(&ModelOptions::byte_variances)},
      {"mean_offset", flag(&ModelOptions::mean_offset)},
      {"per_stream_models", flag(&ModelOptions::per_stream_models)},
      {"compressed_means",
       [](ModelOptions& o, const std::string& v, std::size_t line) {
         if (v == "no") {
           o.compressed_means = 0;
         } else if (v == "16" || v == "256") {
           // Only these two spellings are taken, so "016" is refused although it is the same
           // number.
           o.compressed_means = v == "16" ? 16 : 256;
         } else {
           throw SourceError(line, "compressed_means is no, 16 or 256");
         }
       }},
      {"header",
       [](ModelOptions& o, const std::string& v, std::size_t line) {
         if (v == "full") {
           o.header = HeaderForm::full;
         } else if (v == "nine") {
           o.header = HeaderForm::nine_values;
         } else if (v == "none") {
           o.header = HeaderForm::none;
         } else {
           throw SourceError(line, "header is full, nine or none");
         }
       }},
      {"seed",
       [](ModelOptions& o, const std::string& v, std::size_t line) {
         // The upper bound is the largest 32-bit value, so the cast loses nothing.
         o.seed = static_cast<std::uint32_t>(number(v, 0, 0xFFFFFFFF, line));
       }},
  };
  return table;
}

// Runs on the finished options rather than line by line, so that keys may come in any order.
void check_combination(const ModelOptions& o) {
  if (o.packed_counts && o.weight_mode == 0) {
    throw SourceError(0, "packed counts need weight mode 1 or 2");
  }
  if (o.header == HeaderForm::nine_values && (o.weight_mode != 0 || o.packed_counts)) {
    throw SourceError(0, "a nine-value header has no weight mode or packed counts");
  }
  // Zero passes with or without trees; any other count needs them.
  if (o.tied_states != 0 && !o.trees) {
    throw SourceError(0, "a context-free model ties one state per phone, stream and state");
  }
  // Compared with a fresh ModelOptions, so this rule follows the defaults if they change. Options
  // not listed in the test, such as states, gaussians and seed, may still be set freely.
  const ModelOptions defaults;
  if (o.header == HeaderForm::none &&
      (o.streams != defaults.streams || o.dimension != defaults.dimension ||
       o.static_width != defaults.static_width || o.weight_mode != 0 || o.packed_counts ||
       o.byte_means || o.byte_variances || !o.mean_offset || o.per_stream_models)) {
    throw SourceError(0, "a model without header has the default header values");
  }
}

}  // namespace

ModelOptions parse_model_options(const std::string& text) {
  ModelOptions options;
  std::size_t number_of_line = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string> fields = fields_of(std::string_view(text).substr(start, end - start));
    // For a last line without a newline this steps past the end of the text, which also ends the
    // loop.
    start = end + 1;
    ++number_of_line;
    // The empty test must come first, as it guards the access to fields[0]. Such lines were
    // already counted, so line numbers in errors match the text.
    if (fields.empty() || fields[0][0] == '#') continue;
    // A # starts a comment only at the front of a line: "states 3 # note" has four fields and is
    // refused.
    if (fields.size() != 2) throw SourceError(number_of_line, "expected \"key value\"");
    const auto setter = setters().find(fields[0]);
    if (setter == setters().end()) {
      throw SourceError(number_of_line, "unknown model option \"" + fields[0] + "\"");
    }
    // A key given twice is accepted, and the later line wins.
    setter->second(options, fields[1], number_of_line);
  }
  check_combination(options);
  return options;
}

}  // namespace vrz::packbuild
