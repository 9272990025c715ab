// Reads the quantised mixture weights (sendump): a title and header texts,
// then per stream and Gaussian one byte per tied state.
#include <cmath>
#include <string>

#include "tools/packbuild/source_model.h"
#include "tools/packbuild/source_model_bytes.h"

namespace vrz::packbuild {
namespace {

constexpr std::size_t kMaxText = 4096;

// A length-prefixed header text, up to its first NUL (the toolkit writes
// some texts without one).
std::string read_text(SourceModelBytes& in, std::uint32_t length) {
  if (length > kMaxText) in.fail_at(in.position() - 4, "a header text of " + std::to_string(length) + " bytes");
  const std::string text = in.take(length);
  return text.substr(0, text.find('\0'));
}

// The value of a "key value" header text when it names key.
bool header_value(const std::string& text, const std::string& key, long& value) {
  if (text.rfind(key + " ", 0) != 0) return false;
  value = std::strtol(text.c_str() + key.size() + 1, nullptr, 10);
  return true;
}

}  // namespace

double MixtureWeights::weight(std::uint8_t cost) {
  // The toolkit's log base 1.0001, its scores shifted right by 10 bits.
  return std::exp(-1024.0 * std::log(1.0001) * cost);
}

MixtureWeights read_mixture_weights(const std::filesystem::path& file, std::uint32_t streams,
                                    std::uint32_t densities, std::uint32_t senones) {
  SourceModelBytes in = SourceModelBytes::read(file);
  const std::uint32_t title = in.u32();
  if (title == 0 || title > 999) in.fail_at(0, "not a mixture weight file (title length)");
  read_text(in, title);
  long clusters = 0, feature_count = streams;
  for (;;) {
    const std::uint32_t length = in.u32();
    if (length == 0) break;
    const std::string text = read_text(in, length);
    header_value(text, "cluster_count", clusters);
    header_value(text, "feature_count", feature_count);
  }
  if (clusters != 0) in.fail("clustered (4-bit) mixture weights are not supported");
  if (feature_count != static_cast<long>(streams)) in.fail("a stream count that differs from the Gaussians'");
  const std::size_t at = in.position();
  const std::uint32_t rows = in.u32();
  const std::uint32_t columns = in.u32();
  if (rows != densities || columns != senones) {
    in.fail_at(at, std::to_string(rows) + " × " + std::to_string(columns) + " weights where the model has " +
                       std::to_string(densities) + " Gaussians × " + std::to_string(senones) + " tied states");
  }
  MixtureWeights w{streams, densities, senones, {}};
  const std::size_t n = std::size_t{streams} * densities * senones;
  if (n != in.size() - in.position()) in.fail("weights for " + std::to_string(n) + " bytes expected, " +
                                              std::to_string(in.size() - in.position()) + " found");
  w.costs.resize(n);
  for (std::size_t i = 0; i < n; ++i) w.costs[i] = in.u8();
  return w;
}

}  // namespace vrz::packbuild
