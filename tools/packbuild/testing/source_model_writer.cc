#include "tools/packbuild/testing/source_model_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vrz::packbuild::testing {
namespace {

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

std::uint32_t phone_number(const SourceModelSpec& spec, const std::string& name) {
  return static_cast<std::uint32_t>(std::find(spec.phones.begin(), spec.phones.end(), name) - spec.phones.begin());
}

std::uint32_t senone_count(const SourceModelSpec& spec) {
  std::uint32_t n = static_cast<std::uint32_t>(spec.phones.size()) * spec.states;
  for (const auto& senones : triphone_senones(spec)) {
    for (std::uint16_t s : senones) n = std::max<std::uint32_t>(n, s + 1u);
  }
  return n;
}

std::string model_definition(const SourceModelSpec& spec) {
  const auto phones = static_cast<std::uint32_t>(spec.phones.size());
  const auto entries = phones + static_cast<std::uint32_t>(spec.triphones.size());
  Le le;
  le.u32(0x46444D42).u32(1).u32(8).text("test mdf");
  for (std::uint32_t v : {phones, entries, spec.states, phones * spec.states, senone_count(spec), phones, entries,
                          3u, 0u, phone_number(spec, "SIL")}) {
    le.u32(v);
  }
  std::string names;
  for (const std::string& p : spec.phones) names += p + '\0';
  while (names.size() % 4) names += '\0';
  le.text(names);
  for (std::uint32_t p = 0; p < phones; ++p) {
    const bool filler = std::find(spec.fillers.begin(), spec.fillers.end(), spec.phones[p]) != spec.fillers.end();
    le.u32(p).u32(p).u8(filler).u8(0).u8(0).u8(0);
  }
  std::uint32_t sequence = phones;
  for (const TriphoneSpec& t : spec.triphones) {
    const std::string positions = "ibes";
    le.u32(sequence++).u32(phone_number(spec, t.base));
    le.u8(static_cast<std::uint32_t>(positions.find(t.position))).u8(phone_number(spec, t.base));
    le.u8(phone_number(spec, t.left)).u8(phone_number(spec, t.right));
  }
  le.u32(entries * spec.states);
  for (std::uint32_t p = 0; p < phones * spec.states; ++p) le.u16(p);
  for (const auto& senones : triphone_senones(spec)) {
    for (std::uint16_t s : senones) le.u16(s);
  }
  return le.s;
}

std::string text_model_definition(const SourceModelSpec& spec) {
  const std::size_t phones = spec.phones.size();
  const std::size_t entries = phones + spec.triphones.size();
  std::string t = "0.3\n" + std::to_string(phones) + " n_base\n" + std::to_string(spec.triphones.size()) +
                  " n_tri\n" + std::to_string(entries * (spec.states + 1)) + " n_state_map\n" +
                  std::to_string(senone_count(spec)) + " n_tied_state\n" + std::to_string(phones * spec.states) +
                  " n_tied_ci_state\n" + std::to_string(phones) + " n_tied_tmat\n#\n# base lft rt p attrib tmat\n";
  for (std::uint32_t p = 0; p < phones; ++p) {
    const bool filler = std::find(spec.fillers.begin(), spec.fillers.end(), spec.phones[p]) != spec.fillers.end();
    t += spec.phones[p] + " - - - " + (filler ? "filler " : "n/a ") + std::to_string(p);
    for (std::uint32_t k = 0; k < spec.states; ++k) t += " " + std::to_string(p * spec.states + k);
    t += " N\n";
  }
  const auto senones = triphone_senones(spec);
  for (std::size_t i = 0; i < spec.triphones.size(); ++i) {
    const TriphoneSpec& tri = spec.triphones[i];
    t += tri.base + " " + tri.left + " " + tri.right + " " + tri.position + " n/a " +
         std::to_string(phone_number(spec, tri.base));
    for (std::uint16_t s : senones[i]) t += " " + std::to_string(s);
    t += " N\n";
  }
  return t;
}

Le s3_header() {
  Le le;
  le.text("s3\nversion 1.0\nchksum0 yes\nendhdr\n").u32(0x11223344);
  return le;
}

// Means and variances differ per codebook, stream, Gaussian and component.
std::string gaussians(const SourceModelSpec& spec, bool variances) {
  const auto codebooks = static_cast<std::uint32_t>(spec.phones.size());
  Le le = s3_header();
  le.u32(codebooks).u32(spec.streams).u32(spec.densities);
  for (std::uint32_t s = 0; s < spec.streams; ++s) le.u32(spec.width);
  le.u32(codebooks * spec.densities * spec.streams * spec.width);
  for (std::uint32_t c = 0; c < codebooks; ++c) {
    for (std::uint32_t s = 0; s < spec.streams; ++s) {
      for (std::uint32_t d = 0; d < spec.densities; ++d) {
        for (std::uint32_t i = 0; i < spec.width; ++i) {
          const float v = static_cast<float>(c * 7 + s * 3 + d) * 0.25f - static_cast<float>(i);
          le.f32(variances ? 0.5f + static_cast<float>((c + d + i) % 5) : v);
        }
      }
    }
  }
  return le.u32(0).s;
}

std::string transitions(const SourceModelSpec& spec) {
  const auto n = static_cast<std::uint32_t>(spec.phones.size());
  Le le = s3_header();
  le.u32(n).u32(spec.states).u32(spec.states + 1).u32(n * spec.states * (spec.states + 1));
  for (std::uint32_t m = 0; m < n; ++m) {
    for (std::uint32_t i = 0; i < spec.states; ++i) {
      for (std::uint32_t j = 0; j <= spec.states; ++j) le.f32(j == i ? 3.0f : j == i + 1 ? 1.0f : 0.0f);
    }
  }
  return le.u32(0).s;
}

std::string weights(const SourceModelSpec& spec) {
  Le le;
  const std::string title = "test weights";
  le.u32(static_cast<std::uint32_t>(title.size() + 1)).text(title + '\0');
  const std::string header = "header";
  le.u32(static_cast<std::uint32_t>(header.size() + 1)).text(header + '\0');
  const std::string count = "feature_count " + std::to_string(spec.streams);
  le.u32(static_cast<std::uint32_t>(count.size() + 1)).text(count + '\0').u32(0);
  const std::uint32_t senones = senone_count(spec);
  le.u32(spec.densities).u32(senones);
  for (std::uint32_t s = 0; s < spec.streams; ++s) {
    for (std::uint32_t d = 0; d < spec.densities; ++d) {
      for (std::uint32_t t = 0; t < senones; ++t) le.u8(weight_cost(spec, t, s, d));
    }
  }
  return le.s;
}

std::string front_end(const SourceModelSpec& spec) {
  std::map<std::string, std::string> values = {
      {"lowerf", "130"}, {"upperf", "6800"}, {"nfilt", "25"}, {"transform", "dct"}, {"lifter", "22"},
      {"feat", "1s_c_d_dd"}, {"svspec", "0-12/13-25/26-38"}, {"agc", "none"}, {"cmn", "batch"},
      {"varnorm", "no"}, {"model", "ptm"},
      {"cmninit", "41.00,-5.29,-0.12,5.09,2.48,-4.07,-1.37,-1.78,-5.08,-2.05,-6.45,-1.42,1.17"}};
  for (const auto& [key, value] : spec.front_end_changes) values[key] = value;
  std::string text;
  for (const auto& [key, value] : values) text += "-" + key + " " + value + "\n";
  return text;
}

}  // namespace

std::uint8_t weight_cost(const SourceModelSpec& spec, std::uint32_t senone, std::uint32_t stream,
                         std::uint32_t density) {
  return static_cast<std::uint8_t>(10 * ((density + senone + stream) % spec.densities));
}

std::vector<std::vector<std::uint16_t>> triphone_senones(const SourceModelSpec& spec) {
  std::vector<std::vector<std::uint16_t>> all;
  auto next = static_cast<std::uint16_t>(spec.phones.size() * spec.states);
  for (const TriphoneSpec& t : spec.triphones) {
    std::vector<std::uint16_t> own = t.senones;
    for (std::uint32_t k = static_cast<std::uint32_t>(own.size()); k < spec.states; ++k) own.push_back(next++);
    all.push_back(own);
  }
  return all;
}

std::map<std::string, std::string> write_source_model(const SourceModelSpec& spec) {
  std::string noise;
  for (const auto& [word, phone] : spec.noise_words) noise += word + " " + phone + "\n";
  return {{"mdef", spec.text_definition ? text_model_definition(spec) : model_definition(spec)},
          {"means", gaussians(spec, false)},
          {"variances", gaussians(spec, true)},
          {"sendump", weights(spec)},
          {"transition_matrices", transitions(spec)},
          {"feat.params", front_end(spec)},
          {"noisedict", noise}};
}

}  // namespace vrz::packbuild::testing
