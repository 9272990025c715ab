/*
 * Turns the text of model.txt into a ModelImportOptions. Both public functions first reduce the
 * text to its meaningful lines, split into fields and still carrying their line numbers, and take
 * it for an import only if the first of them starts with "import". The parser then chooses a
 * branch by key, checks the number of values before it reads one, and converts words to counts or
 * enum values. Bad input ends in a SourceError with its line, or 0 when the import line is
 * missing. Keys not given keep the defaults of the struct, and phone names are not compared with
 * the model here.
 */
#include "tools/packbuild/model_import_options.h"

#include <charconv>
#include <sstream>

#include "tools/packbuild/dictionary_source.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {
namespace {

constexpr int kMaxGaussians = 64;
constexpr int kMaxSilenceGaussians = 256;

struct Line {
  std::size_t number;
  std::vector<std::string> fields;
};

std::vector<Line> meaningful_lines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = split_fields(line);
    if (fields.empty() || fields[0][0] == '#') continue;
    lines.push_back({number, std::move(fields)});
  }
  return lines;
}

int gaussian_count(const std::string& text, std::size_t line, int most = kMaxGaussians) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be used up, so "12x" and "2.5" are refused, and so is a number too large
  // for int.
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most) {
    throw SourceError(line, "\"" + text + "\" is not a Gaussian count from 1 to " + std::to_string(most));
  }
  return value;
}

BoundaryStates boundary_states(const std::string& text, std::size_t line) {
  if (text == "silence") return BoundaryStates::silence;
  if (text == "context-independent") return BoundaryStates::context_independent;
  throw SourceError(line, "\"" + text + "\" is not a boundary state: silence or context-independent");
}

LeftOutGaussians left_out_gaussians(const std::string& text, std::size_t line) {
  if (text == "dropped") return LeftOutGaussians::dropped;
  if (text == "merged") return LeftOutGaussians::merged;
  throw SourceError(line, "\"" + text + "\" is not what becomes of left-out Gaussians: dropped or merged");
}

void need_values(const Line& l, std::size_t least, std::size_t most) {
  // Cannot wrap below zero, because meaningful_lines leaves out lines without fields.
  const std::size_t n = l.fields.size() - 1;
  if (n < least || n > most) throw SourceError(l.number, "wrong number of values for " + l.fields[0]);
}

}  // namespace

bool is_model_import(const std::string& text) {
  const std::vector<Line> lines = meaningful_lines(text);
  return !lines.empty() && lines.front().fields[0] == "import";
}

ModelImportOptions parse_model_import_options(const std::string& text) {
  ModelImportOptions o;
  const std::vector<Line> lines = meaningful_lines(text);
  if (lines.empty() || lines.front().fields[0] != "import") throw SourceError(0, "no \"import DIR\" line");
  constexpr std::size_t kMany = 1000;
  for (const Line& l : lines) {
    const std::string& key = l.fields[0];
    if (key == "import") {
      need_values(l, 1, 1);
      if (l.number != lines.front().number) throw SourceError(l.number, "a second import line");
      o.directory = l.fields[1];
    } else if (key == "silence") {
      need_values(l, 1, 1);
      o.silence = l.fields[1];
    } else if (key == "noise") {
      need_values(l, 1, kMany);
      // A later noise line replaces an earlier one, whereas class lines add up.
      o.noise.assign(l.fields.begin() + 1, l.fields.end());
    } else if (key == "gaussians") {
      need_values(l, 1, kMany);
      // Drops the default first; otherwise "gaussians 2" would yield the counts 6 and 2.
      o.gaussians.clear();
      for (std::size_t i = 1; i < l.fields.size(); ++i) o.gaussians.push_back(gaussian_count(l.fields[i], l.number));
    } else if (key == "silence-gaussians") {
      need_values(l, 1, 1);
      o.silence_gaussians = gaussian_count(l.fields[1], l.number, kMaxSilenceGaussians);
    } else if (key == "left-out") {
      need_values(l, 1, 1);
      o.left_out = left_out_gaussians(l.fields[1], l.number);
    } else if (key == "boundary") {
      need_values(l, 1, 1);
      o.boundary = boundary_states(l.fields[1], l.number);
    } else if (key == "class") {
      need_values(l, 2, kMany);
      // The line number is kept so that an unknown phone in the class can still be reported at its
      // place.
      o.classes.push_back({l.fields[1], {l.fields.begin() + 2, l.fields.end()}, l.number});
    } else {
      throw SourceError(l.number, "unknown key \"" + key + "\"");
    }
  }
  return o;
}

}  // namespace vrz::packbuild
