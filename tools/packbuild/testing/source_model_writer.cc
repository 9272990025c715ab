/*
 * Builds the files of a small acoustic model in memory from a TestModel and returns them as a map
 * from file name to content. Each file has its own builder function; the binary ones append their
 * numbers through Le in the order in which the readers take them. The files have to agree with
 * each other: triphone_senones fixes the tied-state numbers, and senone_count derives from them
 * the total that both the model definition and the weights state.
 */
#include "tools/packbuild/testing/source_model_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vrz::packbuild::testing {
namespace {

// Collects little-endian bytes in s. Each method returns the object, so that calls can be chained
// in file order. The wider writes split into narrower ones, low part first: u16(0x1234) appends
// 0x34, then 0x12, since u8 keeps just the low 8 bits.
class Le {
 public:
  Le& u8(std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  Le& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
  Le& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Le& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
  Le& text(const std::string& t) {
    s += t;
    return *this;
  }
  std::string s;
};

// A name that is not in the list gives phones.size(), one past the last valid number; as a
// triphone's phone, the binary reader refuses it as out of range.
std::uint32_t phone_number(const TestModel& model, const std::string& name) {
  return static_cast<std::uint32_t>(std::find(model.phones.begin(), model.phones.end(), name) - model.phones.begin());
}

// The context-independent states, or one more than the highest number a triphone uses if that is
// larger: 3 phones of 3 states give 9, and a triphone using state 11 raises this to 12.
std::uint32_t senone_count(const TestModel& model) {
  std::uint32_t n = static_cast<std::uint32_t>(model.phones.size()) * model.states;
  for (const auto& senones : triphone_senones(model)) {
    for (std::uint16_t s : senones) n = std::max<std::uint32_t>(n, s + 1u);
  }
  return n;
}

std::string model_definition(const TestModel& model) {
  const auto phones = static_cast<std::uint32_t>(model.phones.size());
  const auto entries = phones + static_cast<std::uint32_t>(model.triphones.size());
  Le le;
  // The magic, the version, and the length of the description, which must stay equal to the 8
  // bytes of the text after it.
  le.u32(0x46444D42).u32(1).u32(8).text("test mdf");
  // The ten numbers in the order of read_counts. There is one transition matrix per phone and one
  // state sequence per entry. The tree size is 0, so the entries follow directly after the names.
  for (std::uint32_t v : {phones, entries, model.states, phones * model.states, senone_count(model), phones, entries,
                          3u, 0u, phone_number(model, "SIL")}) {
    le.u32(v);
  }
  // Each name ends in a NUL, and the block is filled up to a multiple of 4 on its own, as the
  // reader counts the padding from the start of the names.
  std::string names;
  for (const std::string& p : model.phones) names += p + '\0';
  while (names.size() % 4) names += '\0';
  le.text(names);
  for (std::uint32_t p = 0; p < phones; ++p) {
    const bool filler = std::find(model.fillers.begin(), model.fillers.end(), model.phones[p]) != model.fillers.end();
    le.u32(p).u32(p).u8(filler).u8(0).u8(0).u8(0);
  }
  // Rows 0 to phones - 1 belong to the context-independent phones. The triphones take the next
  // ones in list order, and the loops at the end must write the rows in that same order.
  std::uint32_t sequence = phones;
  for (const TestTriphone& t : model.triphones) {
    const std::string positions = "ibes";
    le.u32(sequence++).u32(phone_number(model, t.base));
    le.u8(static_cast<std::uint32_t>(positions.find(t.position))).u8(phone_number(model, t.base));
    le.u8(phone_number(model, t.left)).u8(phone_number(model, t.right));
  }
  le.u32(entries * model.states);
  // Phone p owns the states from p × states on, so these rows written one after another are simply
  // 0, 1, 2 and so on.
  for (std::uint32_t p = 0; p < phones * model.states; ++p) le.u16(p);
  for (const auto& senones : triphone_senones(model)) {
    for (std::uint16_t s : senones) le.u16(s);
  }
  return le.s;
}

std::string text_model_definition(const TestModel& model) {
  const std::size_t phones = model.phones.size();
  const std::size_t entries = phones + model.triphones.size();
  // n_state_map counts an exit besides the states of each entry, which is how the reader gets the
  // state count back: 5 entries of 3 states write 20. The "#" lines are dropped when the lines are
  // read.
  std::string t = "0.3\n" + std::to_string(phones) + " n_base\n" + std::to_string(model.triphones.size()) +
                  " n_tri\n" + std::to_string(entries * (model.states + 1)) + " n_state_map\n" +
                  std::to_string(senone_count(model)) + " n_tied_state\n" + std::to_string(phones * model.states) +
                  " n_tied_ci_state\n" + std::to_string(phones) + " n_tied_tmat\n#\n# base lft rt p attrib tmat\n";
  for (std::uint32_t p = 0; p < phones; ++p) {
    const bool filler = std::find(model.fillers.begin(), model.fillers.end(), model.phones[p]) != model.fillers.end();
    t += model.phones[p] + " - - - " + (filler ? "filler " : "n/a ") + std::to_string(p);
    for (std::uint32_t k = 0; k < model.states; ++k) t += " " + std::to_string(p * model.states + k);
    t += " N\n";
  }
  const auto senones = triphone_senones(model);
  for (std::size_t i = 0; i < model.triphones.size(); ++i) {
    const TestTriphone& tri = model.triphones[i];
    t += tri.base + " " + tri.left + " " + tri.right + " " + tri.position + " n/a " +
         std::to_string(phone_number(model, tri.base));
    for (std::uint16_t s : senones[i]) t += " " + std::to_string(s);
    t += " N\n";
  }
  return t;
}

// The chksum0 line makes the reader expect four more bytes after the data, so each file begun with
// this header must end with one extra u32.
Le s3_header() {
  Le le;
  le.text("s3\nversion 1.0\nchksum0 yes\nendhdr\n").u32(0x11223344);
  return le;
}

// Means and variances differ per codebook, stream, Gaussian and component.
std::string gaussians(const TestModel& model, bool variances) {
  const auto codebooks = static_cast<std::uint32_t>(model.phones.size());
  Le le = s3_header();
  le.u32(codebooks).u32(model.streams).u32(model.densities);
  for (std::uint32_t s = 0; s < model.streams; ++s) le.u32(model.width);
  le.u32(codebooks * model.densities * model.streams * model.width);
  // The nesting of the loops is the layout that GaussianTable::offset computes: codebook, stream,
  // Gaussian, component. There is one codebook per phone.
  for (std::uint32_t c = 0; c < codebooks; ++c) {
    for (std::uint32_t s = 0; s < model.streams; ++s) {
      for (std::uint32_t d = 0; d < model.densities; ++d) {
        for (std::uint32_t i = 0; i < model.width; ++i) {
          const float v = static_cast<float>(c * 7 + s * 3 + d) * 0.25f - static_cast<float>(i);
          // The variances run from 0.5 to 4.5, so none is zero or negative. A mean for codebook 1,
          // stream 0, Gaussian 1, component 0 is 8 × 0.25 = 2.
          le.f32(variances ? 0.5f + static_cast<float>((c + d + i) % 5) : v);
        }
      }
    }
  }
  return le.u32(0).s;
}

std::string transitions(const TestModel& model) {
  const auto n = static_cast<std::uint32_t>(model.phones.size());
  Le le = s3_header();
  le.u32(n).u32(model.states).u32(model.states + 1).u32(n * model.states * (model.states + 1));
  for (std::uint32_t m = 0; m < n; ++m) {
    for (std::uint32_t i = 0; i < model.states; ++i) {
      // Each state stays with 3 or moves to the next with 1, and the last state moves to the exit.
      // The rows are left unscaled; the reader turns them into 0.75 and 0.25.
      for (std::uint32_t j = 0; j <= model.states; ++j) le.f32(j == i ? 3.0f : j == i + 1 ? 1.0f : 0.0f);
    }
  }
  return le.u32(0).s;
}

std::string weights(const TestModel& model) {
  Le le;
  const std::string title = "test weights";
  // The stated lengths include the closing NUL, so the 12 letters and blanks of the title give 13.
  // A length of 0 ends the header texts.
  le.u32(static_cast<std::uint32_t>(title.size() + 1)).text(title + '\0');
  const std::string header = "header";
  le.u32(static_cast<std::uint32_t>(header.size() + 1)).text(header + '\0');
  const std::string count = "feature_count " + std::to_string(model.streams);
  le.u32(static_cast<std::uint32_t>(count.size() + 1)).text(count + '\0').u32(0);
  const std::uint32_t senones = senone_count(model);
  le.u32(model.densities).u32(senones);
  for (std::uint32_t s = 0; s < model.streams; ++s) {
    for (std::uint32_t d = 0; d < model.densities; ++d) {
      for (std::uint32_t t = 0; t < senones; ++t) le.u8(weight_cost(model, t, s, d));
    }
  }
  return le.s;
}

std::string front_end(const TestModel& model) {
  std::map<std::string, std::string> values = {
      {"lowerf", "130"}, {"upperf", "6800"}, {"nfilt", "25"}, {"transform", "dct"}, {"lifter", "22"},
      {"feat", "1s_c_d_dd"}, {"svspec", "0-12/13-25/26-38"}, {"agc", "none"}, {"cmn", "batch"},
      {"varnorm", "no"}, {"model", "ptm"},
      {"cmninit", "41.00,-5.29,-0.12,5.09,2.48,-4.07,-1.37,-1.78,-5.08,-2.05,-6.45,-1.42,1.17"}};
  // A change replaces a default or adds a key, but cannot take one away. The map sorts the keys,
  // so the lines come out in key order.
  for (const auto& [key, value] : model.front_end_changes) values[key] = value;
  std::string text;
  for (const auto& [key, value] : values) text += "-" + key + " " + value + "\n";
  return text;
}

}  // namespace

std::uint8_t weight_cost(const TestModel& model, std::uint32_t senone, std::uint32_t stream,
                         std::uint32_t density) {
  // For one tied state and stream the costs are 0, 10, 20 and so on, each used once and rotated by
  // the state and stream: with 4 Gaussians, state 1 in stream 0 gets 10, 20, 30, 0. Up to 26
  // Gaussians the largest cost, 250, fits the byte.
  return static_cast<std::uint8_t>(10 * ((density + senone + stream) % model.densities));
}

// Keeps the states a triphone names and fills up the rest with new numbers after the
// context-independent ones. With 3 phones of 3 states, new numbers start at 9: a triphone that
// names only state 0 gets 0, 9, 10, and the next one without any gets 11, 12, 13. Named states do
// not advance the counter.
std::vector<std::vector<std::uint16_t>> triphone_senones(const TestModel& model) {
  std::vector<std::vector<std::uint16_t>> all;
  auto next = static_cast<std::uint16_t>(model.phones.size() * model.states);
  for (const TestTriphone& t : model.triphones) {
    std::vector<std::uint16_t> own = t.senones;
    for (std::uint32_t k = static_cast<std::uint32_t>(own.size()); k < model.states; ++k) own.push_back(next++);
    all.push_back(own);
  }
  return all;
}

std::map<std::string, std::string> write_source_model(const TestModel& model) {
  std::string noise;
  for (const auto& [word, phone] : model.noise_words) noise += word + " " + phone + "\n";
  // Both forms of the definition go under the same name, as read_model_definition tells them apart
  // by their first bytes.
  return {{"mdef", model.text_definition ? text_model_definition(model) : model_definition(model)},
          {"means", gaussians(model, false)},
          {"variances", gaussians(model, true)},
          {"sendump", weights(model)},
          {"transition_matrices", transitions(model)},
          {"feat.params", front_end(model)},
          {"noisedict", noise}};
}

}  // namespace vrz::packbuild::testing
