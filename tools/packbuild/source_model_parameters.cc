// Reads the binary parameter files of an imported model: the Gaussian means
// and variances and the transition matrices (files with the toolkit's "s3"
// header) and the quantised mixture weights (sendump).
#include <cmath>
#include <string>

#include "tools/packbuild/source_model.h"
#include "tools/packbuild/source_model_bytes.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {
namespace {

// The mark as a little-endian read sees it; the swapped form calls for big-endian reads from there
// on.
constexpr std::uint32_t kByteOrderMagic = 0x11223344;
constexpr std::uint32_t kSwappedByteOrderMagic = 0x44332211;
constexpr std::size_t kMaxHeaderLine = 4096;
constexpr std::size_t kMaxStreams = 8;
constexpr std::size_t kMaxWidth = 64;
constexpr std::size_t kMaxDensities = 256;
// The toolkit's floor for non-zero transition probabilities.
constexpr double kTransitionFloor = 1.0e-4;

// The "s3" header: argument lines up to "endhdr", then the byte-order magic.
// Returns true when a checksum follows the data.
bool read_s3_header(SourceModelBytes& in) {
  if (in.line(kMaxHeaderLine) != "s3") in.fail_at(0, "not a parameter file (no \"s3\" header)");
  bool checksum = false;
  // Each pass consumes one line, and line() throws once no line end is left, so a header without
  // "endhdr" cannot loop forever.
  for (;;) {
    const std::size_t at = in.position();
    const std::vector<std::string> fields = split_fields(in.line(kMaxHeaderLine));
    if (fields.empty()) in.fail_at(at, "an empty header line");
    if (fields[0] == "endhdr") break;
    if (fields[0] == "chksum0") checksum = true;
  }
  const std::size_t at = in.position();
  const std::uint32_t magic = in.u32();
  if (magic == kSwappedByteOrderMagic) {
    in.set_swapped(true);
  } else if (magic != kByteOrderMagic) {
    in.fail_at(at, "bad byte-order mark");
  }
  return checksum;
}

void read_end(SourceModelBytes& in, bool checksum) {
  // The four checksum bytes are consumed first, so that the test below sees only what follows
  // them.
  if (checksum) in.u32();
  if (!in.at_end()) in.fail("data after the parameters");
}

std::vector<float> read_floats(SourceModelBytes& in, std::size_t n) {
  // Dividing the bytes left, instead of multiplying n by 4, rules out overflow. The test comes
  // before the vector is sized, so a damaged count fails without a large allocation.
  if (n > (in.size() - in.position()) / 4) in.fail("the file ends inside the parameters");
  std::vector<float> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = in.position();
    values[i] = in.f32();
    if (!std::isfinite(values[i])) in.fail_at(at, "a parameter that is not a finite number");
  }
  return values;
}

}  // namespace

// Index of the first component of one Gaussian. The values run by codebook, then stream, then
// Gaussian, then component. With widths 2 and 3 and 4 Gaussians, a codebook holds 4 × 5 = 20
// values; codebook 1, stream 1, Gaussian 2 starts at 20 + 2 × 4 + 2 × 3 = 34.
std::size_t GaussianTable::offset(std::uint32_t codebook, std::uint32_t stream, std::uint32_t density) const {
  std::size_t block = 0;
  for (std::uint32_t w : widths) block += w;
  std::size_t before = 0;
  for (std::uint32_t s = 0; s < stream; ++s) before += std::size_t{widths[s]} * densities;
  return std::size_t{codebook} * densities * block + before + std::size_t{density} * widths[stream];
}

GaussianTable read_gaussian_table(const std::filesystem::path& file) {
  SourceModelBytes in = SourceModelBytes::read(file);
  const bool checksum = read_s3_header(in);
  GaussianTable t;
  t.codebooks = static_cast<std::uint32_t>(in.count("the codebook count", in.size()));
  t.streams = static_cast<std::uint32_t>(in.count("the stream count", kMaxStreams));
  t.densities = static_cast<std::uint32_t>(in.count("the Gaussian count", kMaxDensities));
  std::size_t block = 0;
  for (std::uint32_t s = 0; s < t.streams; ++s) {
    t.widths.push_back(static_cast<std::uint32_t>(in.count("a stream width", kMaxWidth)));
    block += t.widths.back();
  }
  const std::size_t at = in.position();
  const std::uint32_t n = in.u32();
  // block is the sum of the stream widths, so 3 codebooks of 4 Gaussians and a block of 5 need n
  // to be 60. offset relies on this match to stay inside values.
  if (n != std::size_t{t.codebooks} * t.densities * block) {
    in.fail_at(at, "parameter count " + std::to_string(n) + " does not match codebooks × Gaussians × widths");
  }
  t.values = read_floats(in, n);
  read_end(in, checksum);
  return t;
}

TransitionMatrices read_transition_matrices(const std::filesystem::path& file) {
  SourceModelBytes in = SourceModelBytes::read(file);
  const bool checksum = read_s3_header(in);
  TransitionMatrices t;
  t.count = static_cast<std::uint32_t>(in.count("the matrix count", in.size()));
  t.states = static_cast<std::uint32_t>(in.count("the state count", 16));
  const std::size_t at = in.position();
  // Each state has a row with one target per state and one for the exit: 3 states make a matrix of
  // 3 rows and 4 columns.
  if (in.u32() != t.states + 1) in.fail_at(at, "matrices whose targets are not the states and the exit");
  const std::size_t count_at = in.position();
  const std::size_t row = t.states + 1;
  if (in.u32() != std::size_t{t.count} * t.states * row) in.fail_at(count_at, "wrong number of probabilities");
  const std::vector<float> raw = read_floats(in, std::size_t{t.count} * t.states * row);
  read_end(in, checksum);
  t.probabilities.assign(raw.begin(), raw.end());
  // Scales each row to sum 1, raises small non-zero values to the floor, then scales again because
  // raising adds to the sum. A row of 99999 and 1 becomes 0.99999 and 0.00001; the second is
  // raised to 0.0001, and both are divided by 1.00009. Zero and negative values end as 0, so the
  // floor does not open a transition that the file leaves out.
  for (std::size_t r = 0; r < std::size_t{t.count} * t.states; ++r) {
    double* p = &t.probabilities[r * row];
    double sum = 0;
    for (std::size_t j = 0; j < row; ++j) sum += p[j] > 0 ? p[j] : 0;
    // count_at + 4 is where the probabilities begin; with rows of 4 values, row 2 lies 32 bytes
    // further.
    if (!(sum > 0)) in.fail_at(count_at + 4 + r * row * 4, "a transition row without any probability");
    double floored = 0;
    for (std::size_t j = 0; j < row; ++j) {
      p[j] = p[j] > 0 ? std::max(p[j] / sum, kTransitionFloor) : 0;
      floored += p[j];
    }
    for (std::size_t j = 0; j < row; ++j) p[j] /= floored;
  }
  return t;
}

}  // namespace vrz::packbuild
