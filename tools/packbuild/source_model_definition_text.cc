// Reads the text form of the model definition (what the toolkit's
// pocketsphinx_mdef_convert -text writes): a version line, six counts, then
// one line per context-independent phone and per triphone with its
// transition matrix and tied states. Each phone gets a row of tied states of
// its own.
#include <charconv>
#include <map>
#include <string>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_model.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {
namespace {

constexpr std::size_t kMaxPhones = 255;
constexpr std::size_t kMaxSenones = 0xFFFF;
constexpr std::size_t kMaxStates = 16;
constexpr std::size_t kLeadingFields = 6;  // base, left, right, position, attribute, matrix

// Walks the kept lines once and fills m_ on the way: the counts first, because they fix how many
// lines follow and how many fields each has, then the base phones, then the triphones. One object
// serves one run, since at_ and m_ are not reset.
class TextDefinitionReader {
 public:
  explicit TextDefinitionReader(const std::filesystem::path& file)
      : file_(file.string()), lines_(read_source_lines(file)) {}
  ModelDefinition run();

 private:
  [[noreturn]] void fail(std::size_t line, const std::string& what) const { throw PackBuildError(file_, line, what); }
  std::size_t number(const SourceLine& line, const std::string& text, std::size_t largest) const;
  const SourceLine& next();
  void read_counts();
  void read_phone(const SourceLine& line, bool base);

  std::string file_;
  std::vector<SourceLine> lines_;
  std::size_t at_ = 0;
  std::map<std::string, std::size_t> counts_;
  // Numbers of the base phones in file order, through which triphone lines resolve their three
  // names.
  std::map<std::string, std::uint8_t> phone_numbers_;
  ModelDefinition m_;
};

// Takes the whole field or fails. For an unsigned value from_chars accepts no sign, and the test
// of end refuses trailing characters, so "-1" and "12x" fail, as does a number too large for the
// type.
std::size_t TextDefinitionReader::number(const SourceLine& line, const std::string& text, std::size_t largest) const {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value > largest) {
    fail(line.number, "\"" + text + "\" is not a number from 0 to " + std::to_string(largest));
  }
  return value;
}

const SourceLine& TextDefinitionReader::next() {
  if (at_ == lines_.size()) fail(0, "the file ends before its last phone");
  return lines_[at_++];
}

void TextDefinitionReader::read_counts() {
  // next() runs first and fails when there are no lines, so lines_[0] exists by the time the
  // message needs it.
  if (next().text != "0.3") fail(lines_[0].number, "not a model definition of version 0.3");
  const char* const tags[] = {"n_base", "n_tri", "n_state_map", "n_tied_state", "n_tied_ci_state", "n_tied_tmat"};
  for (const char* tag : tags) {
    const SourceLine& line = next();
    const std::vector<std::string> fields = split_fields(line.text);
    if (fields.size() != 2 || fields[1] != tag) fail(line.number, std::string("expected \"COUNT ") + tag + "\"");
    counts_[tag] = number(line, fields[0], 1u << 24);
  }
  const std::size_t phones = counts_["n_base"] + counts_["n_tri"];
  // Refusing zero base phones here also keeps phones from being a zero divisor below. lines_[1] to
  // lines_[4] are count lines in the order of tags.
  if (counts_["n_base"] == 0 || counts_["n_base"] > kMaxPhones) fail(lines_[1].number, "1 to 255 phones");
  if (counts_["n_tied_state"] == 0 || counts_["n_tied_state"] > kMaxSenones) fail(lines_[4].number, "1 to 65535 tied states");
  const std::size_t map = counts_["n_state_map"];
  // Each base phone and triphone has its emitting states and one exit in the map. With 42 phones
  // in all, a map of 168 gives 4 for each, so 3 emitting states; fewer than 2 would leave none.
  if (map % phones != 0 || map / phones < 2 || map / phones > kMaxStates + 1) {
    fail(lines_[3].number, "n_state_map is not the phones times their states and exit");
  }
  m_.states = static_cast<std::uint32_t>(map / phones - 1);
  m_.senones = static_cast<std::uint32_t>(counts_["n_tied_state"]);
  m_.transitions = static_cast<std::uint32_t>(counts_["n_tied_tmat"]);
}

void TextDefinitionReader::read_phone(const SourceLine& line, bool base) {
  const std::vector<std::string> f = split_fields(line.text);
  // With 3 states a line has 6 + 3 + 1 = 10 fields. This test must come before any field is picked
  // by index.
  if (f.size() != kLeadingFields + m_.states + 1 || f.back() != "N") {
    fail(line.number, "expected \"BASE LEFT RIGHT POSITION ATTRIBUTE MATRIX\", the tied states and \"N\"");
  }
  SourcePhone e;
  if (base) {
    if (f[1] != "-" || f[2] != "-" || f[3] != "-") fail(line.number, "a base phone with contexts");
    // The number is the count of base phones so far, so it is taken before the push_back below;
    // the limit of 255 keeps it within a byte. emplace changes nothing and returns false for a
    // name already present.
    if (!phone_numbers_.emplace(f[0], static_cast<std::uint8_t>(m_.phones.size())).second) fail(line.number, "a phone named twice");
    e.base = e.left = e.right = static_cast<std::uint8_t>(m_.phones.size());
    m_.phones.push_back(f[0]);
    m_.filler.push_back(f[4] == "filler");
  } else {
    std::uint8_t p[3];
    for (int i = 0; i < 3; ++i) {
      const auto it = phone_numbers_.find(f[static_cast<std::size_t>(i)]);
      if (it == phone_numbers_.end()) fail(line.number, "\"" + f[static_cast<std::size_t>(i)] + "\" is not a base phone");
      p[i] = it->second;
    }
    const std::string positions = "ibes";
    if (f[3].size() != 1 || positions.find(f[3][0]) == std::string::npos) fail(line.number, "word position not i, b, e or s");
    // The place of the letter in "ibes" is the WordPosition value, so "e" gives 2. The two zeros
    // are replaced just below.
    e = {p[0], p[1], p[2], static_cast<WordPosition>(positions.find(f[3][0])), 0, 0};
  }
  e.transition = static_cast<std::uint32_t>(number(line, f[5], m_.transitions == 0 ? 0 : m_.transitions - 1));
  // The row number is the entry's own index, so it must be taken before the entry is pushed. The
  // states are appended in the same step, which makes row r start at r × states in sequences: with
  // 3 states, row 5 starts at 15.
  e.sequence = static_cast<std::uint32_t>(m_.entries.size());
  for (std::uint32_t k = 0; k < m_.states; ++k) {
    m_.sequences.push_back(static_cast<std::uint16_t>(number(line, f[kLeadingFields + k], m_.senones - 1)));
  }
  m_.entries.push_back(e);
}

ModelDefinition TextDefinitionReader::run() {
  read_counts();
  // All base phones must be read before the first triphone, whose names are looked up among them.
  for (std::size_t i = 0; i < counts_["n_base"]; ++i) read_phone(next(), true);
  for (std::size_t i = 0; i < counts_["n_tri"]; ++i) read_phone(next(), false);
  if (at_ != lines_.size()) fail(lines_[at_].number, "lines after the last phone");
  assign_senone_phones(m_);
  return m_;
}

}  // namespace

ModelDefinition read_text_model_definition(const std::filesystem::path& file) {
  return TextDefinitionReader(file).run();
}

}  // namespace vrz::packbuild
