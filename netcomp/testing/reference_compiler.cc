/*
 * Compiles a grammar into binary recognizer files held in memory. run_compiler loads the lexicon
 * and the acoustic model from disk, Compiler turns the grammar text into a word network and then
 * into states, and write_files puts the results into a map from file name to bytes. The order of
 * calls fixes the numbers in the output: create_hmm numbers the triphones that build_states looks
 * up, and ModelWriter numbers means, variances, mixtures and HMMs as they are first used. Inside
 * the expansion and the model writer trouble travels as a thrown Failure, which compile and
 * ModelWriter::run turn into a return value.
 */
#include "netcomp/testing/reference_compiler.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "netcomp/testing/reference_grammar.h"

namespace vrz::netcomp::reference {
namespace {

struct Failure {};  // a raised compile error, or a check that fails its stage

// A file that cannot be opened gives nullopt and an empty file an empty string, so callers can
// tell the two apart.
std::optional<std::string> read_disk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Little-endian values from a file's bytes; values past the end read as 0
// and clear ok.
struct Input {
  explicit Input(const std::string& bytes) : b(bytes) {}
  std::uint32_t byte() {
    if (at >= b.size()) {
      ok = false;
      ++at;
      return 0;
    }
    return static_cast<unsigned char>(b[at++]);
  }
  std::uint32_t u16() {
    // The low half is read in a statement of its own because the operands of | have no fixed order
    // of evaluation. The bytes 34 12 give 0x1234.
    const std::uint32_t low = byte();
    return low | byte() << 8;
  }
  std::uint32_t u32() {
    const std::uint32_t low = u16();
    return low | u16() << 16;
  }
  // Holds a reference, so the string must outlive the reader.
  const std::string& b;
  std::size_t at = 0;
  bool ok = true;
};

std::vector<std::string> tokens(const std::string& text, const char* separators) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    // strchr also finds the terminating zero of separators, so the test for 0 keeps a zero byte
    // inside its token. Runs of separators give no empty tokens.
    if (std::strchr(separators, c) != nullptr && c != 0) {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// ---- lexicon ----------------------------------------------------------------

struct Lexicon {
  // Position of a byte in the alphabet file, counted from 1; 0 means the byte is not in the
  // alphabet.
  std::uint8_t codes[256] = {};
  // Set when the alphabet has a byte of 0x80 or more. Dictionary keys then consist of codes
  // instead of the characters themselves.
  bool wide = false;
  std::vector<std::string> phones;  // then "sp"
  int phone_count = 0;
  std::string dict;
  // Position in dict where each entry begins. An entry runs up to a 0xFF byte or the end of dict.
  std::vector<std::size_t> starts;
  // Set by lookup and read by next; a lookup that rejects the word leaves it empty, which makes
  // next fail.
  std::string current_word;
  int variant_counter = 0;
  // Entry last returned by lookup or next. At -1 next begins with the first entry of the word.
  long current_entry = -1;
  std::vector<int> base;

  // 0, or 1 for anything missing or malformed.
  int load(const std::string& dir, const std::string& sub1, const std::string& sub2, int mode) {
    if ((mode & 2) == 0) return 1;  // the letter-to-sound pronouncer is not built
    std::string path = dir + "/" + sub1;
    const auto alphabet = read_disk(path + "/" + "LRS-14.bin");
    if (!alphabet) return 1;
    int count = 0;
    for (const std::string& t : tokens(*alphabet, " \t\n\v\f\r")) {
      if (t.size() != 1) continue;
      const auto byte = static_cast<unsigned char>(t[0]);
      // Tokens longer than one byte take no number, so "A xy B" gives A code 1 and B code 2.
      codes[byte] = static_cast<std::uint8_t>(++count);
      if (byte & 0x80) wide = true;
    }
    path += "/" + sub2 + "/";
    // A missing phone table is no error here; it leaves phone_count at 0.
    if (const auto table = read_disk(path + "LRS-13.bin")) phones = tokens(*table, " \t\n\v\f\r");
    for (const std::string& p : phones) {
      if (p.size() > 20) return 1;
    }
    // Taken before "sp" is appended, so it is also the index of "sp". run_compiler uses it as the
    // context at word edges.
    phone_count = static_cast<int>(phones.size());
    phones.push_back("sp");
    const auto file = read_disk(path + "LRS-12.bin");
    if (!file) return 1;
    Input in(*file);
    const std::uint32_t length = in.u32();
    // The test of ok comes first: with fewer than 4 bytes the subtraction would wrap to a huge
    // size.
    if (!in.ok || file->size() - 4 < length) return 1;
    dict = file->substr(4, length);
    std::size_t last = 1;
    for (std::size_t p = dict.size(); p-- > 0;) {
      if (static_cast<unsigned char>(dict[p]) == 0xFF) {
        last = p + 1;
        break;
      }
    }
    // Entries start at byte 1 and after each 0xFF. Ten bytes with 0xFF at 4 and 9 give the starts
    // 1 and 5; position 10 is the end of dict and starts nothing.
    for (std::size_t s = 1; s <= last && s < dict.size();) {
      starts.push_back(s);
      // entry_end reads starts, so the new start has to be pushed before this call.
      const std::size_t end = entry_end(starts.size() - 1);
      s = end + 1;
    }
    return 0;
  }

  std::size_t entry_end(std::size_t e) const {
    std::size_t p = starts[e];
    while (p < dict.size() && static_cast<unsigned char>(dict[p]) != 0xFF) ++p;
    return p;
  }
  unsigned at(std::size_t p) const { return static_cast<unsigned char>(dict[p]); }

  // Decodes the key of entry e; sets script_at to its script header.
  std::string key(std::size_t e, std::size_t* script_at = nullptr) const {
    std::size_t p = starts[e];
    std::string k;
    if (at(p) & 0x80) {
      // The first byte, read as a negative number, tells how many characters are shared with the
      // key before: 0xFD is -3, so three are kept. The recursion stops at an entry that spells its
      // key out, which the first entry therefore has to do.
      const int shared = -static_cast<int>(static_cast<signed char>(at(p)));
      k = key(e - 1).substr(0, static_cast<std::size_t>(shared));
      ++p;
    }
    while (at(p) < 0x80) k.push_back(static_cast<char>(dict[p++]));
    if (script_at) *script_at = p;
    return k;
  }

  std::string script(std::size_t e) const {
    std::size_t p = 0;
    key(e, &p);
    // The script header is 0x80 plus the number of script bytes that follow it.
    const std::size_t m = at(p) - 0x80;
    const std::string own = dict.substr(p + 1, m);
    // A first byte below 0x40 is a count of bytes to take over from the script of the entry
    // before. With 40 07 41 08 before it, 02 81 05 becomes 40 07 81 05.
    if (m > 0 && static_cast<unsigned char>(own[0]) < 0x40) {
      return script(e - 1).substr(0, static_cast<unsigned char>(own[0])) + own.substr(1);
    }
    return own;
  }

  std::string upper(const std::string& word) const {
    std::string u = word;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }

  // The word as a dictionary key; false when a byte has no code (wide).
  bool key_of(const std::string& upper_word, std::string& k) const {
    k.clear();
    for (char c : upper_word) {
      if (!wide) {
        k.push_back(c);
      } else {
        const std::uint8_t code = codes[static_cast<unsigned char>(c)];
        if (code == 0) return false;
        k.push_back(static_cast<char>(code));
      }
    }
    return true;
  }

  // Decodes the keys from the front and stops at the first match; -1 stands both for a word
  // without a key and for one not found. lookup and next step forward from here, so variants of a
  // word must be neighbours in the dictionary.
  long first_entry(const std::string& word) const {
    std::string k;
    if (!key_of(upper(word), k)) return -1;
    for (std::size_t e = 0; e < starts.size(); ++e) {
      if (key(e) == k) return static_cast<long>(e);
    }
    return -1;
  }

  // Rewrites base by an edit script. The upper two bits of an operation choose replace (0x40),
  // insert (0x80) or delete, the lower six a position. With base 5 6 7, the script 41 09 gives 5 9
  // 7, 81 09 gives 5 9 6 7, and C1 gives 5 7.
  std::vector<int> apply(const std::string& s) const {
    std::vector<int> out;
    std::size_t src = 0, deleted = 0;
    const std::size_t c = base.size();
    for (std::size_t i = 0; i < s.size();) {
      const unsigned op = static_cast<unsigned char>(s[i]);
      // Positions count deleted phones as if they still stood there. With base 5 6 7, C1 42 09
      // copies 5, drops 6 and then replaces 7, since one deleted and one written phone already
      // make 2.
      const std::size_t t = op & 0x3F;
      while (deleted + out.size() < t && src < c) out.push_back(base[src++]);
      if (op >= 0x40 && op <= 0x7F) {
        // With an empty base src runs past the end, which is why both copy loops test it against
        // c.
        ++src;
        out.push_back(static_cast<unsigned char>(s[i + 1]));
        i += 2;
      } else if (op >= 0x80 && op <= 0xBF) {
        out.push_back(static_cast<unsigned char>(s[i + 1]));
        i += 2;
      } else {
        ++src;
        ++deleted;
        i += 1;
      }
    }
    while (src < c) out.push_back(base[src++]);
    return out;
  }

  // Rejects a word that has a byte outside the alphabet, also when the keys are not coded.
  int base_pronunciation(const std::string& upper_word) {
    for (char c : upper_word) {
      if (codes[static_cast<unsigned char>(c)] == 0) return 1;
    }
    base.clear();  // no external pronouncer: the base text is empty
    return 0;
  }

  // Fetches pronunciation n: 0 is the base text, 1 the first dictionary entry, and so on. Returns
  // 0, 1 for an unknown character or more than 100 phones, or 4 when the dictionary has no such
  // entry.
  int lookup(const std::string& word, int n, std::vector<int>& out) {
    current_entry = -1;
    variant_counter = 0;
    current_word = upper(word);
    if (base_pronunciation(current_word) != 0) {
      current_word.clear();
      return 1;
    }
    // Set before the search, so that a result of 4 comes with the base text. pronounce accepts 4
    // when that text is not empty.
    out = base;
    if (n == 0) return 0;
    long e = first_entry(current_word);
    if (e < 0) return 4;
    std::string k;
    key_of(current_word, k);
    // Each further variant must be the very next entry with the same key; for n = 3 the loop moves
    // two entries on.
    for (int i = 1; i < n; ++i) {
      if (static_cast<std::size_t>(e + 1) >= starts.size() ||
          key(static_cast<std::size_t>(e + 1)) != k) {
        return 4;
      }
      ++e;
    }
    out = apply(script(static_cast<std::size_t>(e)));
    if (out.size() > 100) return 1;
    current_entry = e;
    variant_counter = n;
    return 0;
  }

  // Number of dictionary entries for the word. A word that is not there is a success with n = 0;
  // only a byte without a code fails.
  int count(const std::string& word, int& n) const {
    std::string k;
    if (!key_of(upper(word), k)) return 1;
    n = 0;
    for (std::size_t e = 0; e < starts.size(); ++e) {
      if (key(e) == k) ++n;
    }
    return 0;
  }

  // Returns the variant after the last one fetched, relying on the word that lookup stored. At the
  // end of the word's entries it empties out, returns 4 and leaves current_entry alone, so a
  // repeated call gives 4 again.
  int next(std::vector<int>& out) {
    if (current_word.empty()) return 1;
    std::string k;
    if (!key_of(current_word, k)) return 1;
    long e = -1;
    if (current_entry >= 0) {
      const auto after = static_cast<std::size_t>(current_entry + 1);
      if (after < starts.size() && key(after) == k) e = static_cast<long>(after);
    } else {
      e = first_entry(current_word);
    }
    if (e < 0) {
      out.clear();
      return 4;
    }
    out = apply(script(static_cast<std::size_t>(e)));
    if (out.size() > 100) return 1;
    current_entry = e;
    ++variant_counter;
    return 0;
  }
};

// ---- acoustic model -----------------------------------------------------------

struct Model {
  // Values that hold when there is no header file; load_model overwrites them by index.
  std::int32_t h[11] = {16, 8, 0, 0, 1, 0, 2, 0, 1, 0, 0};
  // The named fields refer into h, so a write through h changes them too. The struct cannot be
  // assigned, and a copy would still refer to the h of its source.
  std::int32_t& dimension = h[0];
  std::int32_t& static_width = h[1];
  std::int32_t& byte_means = h[2];
  std::int32_t& byte_variances = h[3];
  std::int32_t& mean_offset = h[4];
  std::int32_t& streams = h[6];
  std::int32_t& per_stream = h[7];
  std::int32_t& weight_mode = h[9];
  std::int32_t& packed = h[10];
  bool context_free = false;
  std::vector<std::uint32_t> scale;
  std::vector<std::uint32_t> qs, qstbl, tree, tretbl, hmms, hmm_offsets, mixtures, weights,
      constants, silence;
  // Distance between the starts of two weight sets in weights.
  std::uint32_t weight_stride = 0;
  std::uint32_t records = 0;
  // Index in mixtures where each record begins. Records differ in length, so it cannot be computed
  // from the number.
  std::vector<std::uint32_t> record_start;
  std::uint32_t mean_count = 0, variance_count = 0;
  std::vector<std::int32_t> means, variances;  // components as loaded
};

// A count (or size divided by unit), then that many values, taken as read.
bool read_counted(const std::string& path, int width, std::uint32_t unit,
                  std::vector<std::uint32_t>& values) {
  const auto file = read_disk(path);
  if (!file) return false;
  Input in(*file);
  // Some tables state their size in bytes: 12 with unit 4 means three values. A short file still
  // succeeds and is filled up with zeros, unlike in read_vectors.
  const std::uint32_t count = in.u32() / unit;
  values.assign(count, 0);
  for (auto& v : values) v = width == 1 ? in.byte() : width == 2 ? in.u16() : in.u32();
  return true;
}

bool read_vectors(const std::string& path, const Model& m, bool bytes, std::uint32_t& count,
                  std::vector<std::int32_t>& out) {
  const auto file = read_disk(path);
  if (!file) return false;
  Input in(*file);
  count = in.u32();
  out.clear();
  // The product is taken in 64 bits, so a large count cannot wrap around.
  for (std::uint64_t i = 0; i < std::uint64_t{count} * static_cast<std::uint32_t>(m.dimension); ++i) {
    // Byte components stay 0 to 255, while 16-bit ones are signed.
    out.push_back(bytes ? static_cast<std::int32_t>(in.byte())
                        : static_cast<std::int16_t>(in.u16()));
  }
  return in.ok;
}

// Rebuilds 16-bit means from four files: each component is that of the mean's class centroid plus
// a correction picked by a small packed number. Returns false when a file is missing or short or a
// number lies outside its table.
bool read_compressed(const std::string& dir, Model& m) {
  const auto centr = read_disk(dir + "cls_centr.bin");
  const auto classes = read_disk(dir + "ROM2cls.bin");
  const auto errcb = read_disk(dir + "fxerrcb.bin");
  const auto enc = read_disk(dir + "fxenc.bin");
  if (!centr || !classes || !errcb || !enc) return false;
  const auto dim = static_cast<std::uint32_t>(m.dimension);
  Input c(*centr), r(*classes), e(*errcb), n(*enc);
  const std::uint32_t C = c.u16();
  c.u16();
  std::vector<std::uint32_t> centroid(C * dim);
  for (auto& v : centroid) v = c.u16();
  const std::uint32_t M = r.u16();
  r.u16();
  std::vector<std::uint32_t> cls(M);
  for (auto& v : cls) v = r.u16();
  const std::uint32_t K = e.u16();
  std::vector<std::uint32_t> corr(dim * K);
  for (auto& v : corr) v = e.u16();
  const std::uint32_t E = n.u32();
  std::vector<std::uint32_t> words(E);
  for (auto& v : words) v = n.u16();
  if (!c.ok || !r.ok || !e.ok || !n.ok) return false;
  // A table of 256 corrections per component needs 8-bit numbers; other sizes use 4 bits.
  const unsigned bits = K == 256 ? 8 : 4;
  m.mean_count = M;
  m.means.clear();
  std::size_t number_index = 0;
  for (std::uint32_t mean = 0; mean < M; ++mean) {
    for (std::uint32_t comp = 0; comp < dim; ++comp, ++number_index) {
      // Numbers fill each 16-bit word from its low end. With 4 bits, number 6 lies in word 1 at
      // bit 8.
      const std::size_t word = number_index / (16 / bits);
      if (word >= words.size()) return false;
      const unsigned number =
          (words[word] >> ((number_index % (16 / bits)) * bits)) & ((1u << bits) - 1);
      if (cls[mean] >= C || number >= K) return false;
      // The sum wraps at 16 bits before it is read as signed, so 0xFFFF + 2 gives 1.
      m.means.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(
          centroid[cls[mean] * dim + comp] + corr[comp * K + number])));
    }
  }
  return true;
}

// 0, 1 (missing or short), 5 (byte means with the mean offset).
int load_model(const std::string& dir, Model& m) {
  if (const auto header = read_disk(dir + "LRS-1.bin")) {
    Input in(*header);
    for (int i = 0; i < 11; ++i) {
      const auto v = static_cast<std::int32_t>(in.u32());
      // The first nine values are required. The last two, weight_mode and packed, become 0 when
      // the header ends before them.
      if (!in.ok && i < 9) return 1;
      m.h[i] = in.ok ? v : 0;
    }
  }
  // mean() indexes the 11 entries of kMeanOffset by static component, so a wider static part must
  // not get through.
  if (m.static_width > 11) return 1;
  // Packed records carry no weights of their own, so they need the shared weight table.
  if (m.packed != 0 && m.weight_mode == 0) return 1;
  if (m.byte_means != 0) {
    if (m.mean_offset != 0) return 5;
  }
  if (m.byte_means != 0 || m.byte_variances != 0) {
    const auto scale = read_disk(dir + "scale.bin");
    if (!scale) return 1;
    Input in(*scale);
    m.scale.resize(2 * static_cast<std::size_t>(m.dimension));
    for (auto& v : m.scale) v = in.u16();
    if (!in.ok) return 1;
  }
  // The presence of the question file alone decides between tree and context-free tying; once it
  // is there, the other three tree files are required.
  if (read_disk(dir + "_qs.bin")) {
    m.context_free = false;
    if (!read_counted(dir + "_qs.bin", 1, 1, m.qs) ||
        !read_counted(dir + "_qstbl.bin", 4, 1, m.qstbl) ||
        !read_counted(dir + "_tree.bin", 2, 2, m.tree) ||
        !read_counted(dir + "_tretbl.bin", 4, 4, m.tretbl)) {
      return 1;
    }
  } else {
    m.context_free = true;
  }
  if (!read_counted(dir + "LRS-5.bin", 2, 1, m.hmms) ||
      !read_counted(dir + "LRS-6.bin", 4, 1, m.hmm_offsets) ||
      !read_counted(dir + "LRS-10.bin", 2, 1, m.mixtures)) {
    return 1;
  }
  if (m.weight_mode != 0) {
    const auto file = read_disk(dir + "fxweight.cb");
    if (!file) return 1;
    Input in(*file);
    const std::uint32_t n = in.u32();
    m.weight_stride = in.u16();
    m.weights.assign(n, 0);
    for (auto& v : m.weights) v = in.u16();
    if (!in.ok) return 1;
  }
  {
    const auto file = read_disk(dir + "LRS-11.bin");
    if (!file) return 1;
    Input in(*file);
    m.records = in.u32();
    if (!in.ok) return 1;
    // Finds the record starts by adding up lengths. The formulas must agree with the way mixture()
    // reads a record: with weight_mode 1 and four components it is a count, a set number and four
    // pairs, 10 values.
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < m.records; ++i) {
      m.record_start.push_back(start);
      const std::uint32_t first = m.mixtures.at(start);
      if (m.packed != 0) {
        start += 1 + (first & 0xFF) * 2;
      } else if (m.weight_mode == 0) {
        start += 1 + first * 3;
      } else if (m.weight_mode == 1) {
        start += first * 2 + 2;
      } else {
        start += first * 2 + 1;
      }
    }
  }
  if (!read_vectors(dir + "LRS-3.bin", m, m.byte_means != 0, m.mean_count, m.means)) {
    if (read_disk(dir + "LRS-3.bin")) return 1;  // there but short
    if (!read_compressed(dir, m)) return 1;
    m.byte_means = 0;  // rebuilt means are 16-bit
  }
  if (!read_vectors(dir + "LRS-7.bin", m, m.byte_variances != 0, m.variance_count, m.variances) ||
      !read_counted(dir + "LRS-2.bin", 2, 1, m.constants)) {
    return 1;
  }
  const auto silence = read_disk(dir + "LRS-4.bin");
  if (!silence) return 1;
  Input in(*silence);
  // The last value is the number of the silence HMM, the ones before it are its mixture records;
  // ModelWriter::run splits them.
  m.silence.assign(in.u16(), 0);
  for (auto& v : m.silence) v = in.u16();
  if (!in.ok) return 1;
  return 0;
}

// ---- expansion ------------------------------------------------------------------

struct Triphone {
  int phone, left, right;
  bool operator==(const Triphone&) const = default;
};

struct State {
  int triphone;
  // Index into the word list on a word's last phone and 0 on an added silence state; 0xFFFE marks
  // a state that ends no word.
  int word;
  std::vector<int> successors;
};

// Room for 31 phones, a limit that callers check before store(). A count of 0 marks a word that
// build_states passes over.
struct WordModel {
  int count = 0;
  int phones[31] = {};
};

struct Compiler {
  Lexicon lexicon;
  Model model;
  int mode_flags = 1;
  int byte_order = 0;
  // Phone number used as the neighbour beyond either end of a word.
  int boundary = 0;
  int silence = 1, selection = 0, variant_max = 1;
  // Number of words before add_variants appends its names; those follow from this index on.
  int grammar_words = 0;
  int variant_counter = 0;
  WordNetwork net;
  std::vector<int> entry_states_count;
  // For each network node, the states in which whatever follows the node can begin.
  std::vector<std::vector<int>> entries;
  std::vector<int> marks;
  std::vector<WordModel> models;
  std::vector<Triphone> triphones;
  std::vector<State> states;
  std::vector<int> finals;

  // Pronunciation of a grammar word; 0 on success.
  int pronounce(const std::string& word, std::vector<int>& phones) {
    // The plus sign is reserved for the variant names that add_variants makes.
    if (word.find('+') != std::string::npos) return 7;
    int result;
    if (variant_max == 0 || selection != 0) {
      result = lexicon.lookup(word, 0, phones);
    } else {
      result = lexicon.lookup(word, 1, phones);
      if (result == 4 && !phones.empty()) result = 0;
    }
    if (result == 0 && phones.size() > 31) result = 1;
    // create_hmm counts the variants of the word from here, so the first one is named "+1".
    variant_counter = 0;
    return result;
  }

  Triphone context(const WordModel& m, int i) const {
    const int p = m.phones[i];
    // Without contexts, and for the silence phone 255, the neighbours are dropped so that all such
    // uses share one triphone.
    if (model.context_free || p == 255) return {p, 255, 255};
    // Contexts stay within the word. With boundary 40, the phones 3 7 give (3, 40, 7) and (7, 3,
    // 40).
    return {p, i == 0 ? boundary : m.phones[i - 1], i == m.count - 1 ? boundary : m.phones[i + 1]};
  }

  // A triphone's number is its index here, so the order of first use decides it.
  void add_triphone(const Triphone& t) {
    if (std::find(triphones.begin(), triphones.end(), t) == triphones.end()) triphones.push_back(t);
  }

  int find_triphone(const Triphone& t) const {
    for (std::size_t i = 0; i < triphones.size(); ++i) {
      if (triphones[i] == t) return static_cast<int>(i);
    }
    throw Failure{};
  }

  void store(const std::vector<int>& phones, WordModel& m) {
    m.count = static_cast<int>(phones.size());
    for (int i = 0; i < m.count; ++i) m.phones[i] = phones[static_cast<std::size_t>(i)];
    // A second loop, because context() looks at the following phone as well and needs the whole
    // word in place.
    for (int i = 0; i < m.count; ++i) add_triphone(context(m, i));
  }

  // The word w + "+": the part before the "+", or nothing.
  static std::string owner_of(const std::string& variant) {
    const std::size_t plus = variant.rfind('+');
    return plus == std::string::npos ? std::string("\x01") : variant.substr(0, plus);
  }

  // Gives each word its phones and collects the triphones. The variant words stand behind the
  // grammar words in the order of their owners, so one index, handled, moves through them while
  // the loop visits the owners.
  void create_hmm() {
    // Must come first: silence states are built with triphone number 0.
    add_triphone({255, 255, 255});
    std::size_t handled = static_cast<std::size_t>(grammar_words);
    for (int j = 0; j < grammar_words; ++j) {
      const std::string& word = net.words[static_cast<std::size_t>(j)];
      WordModel& m = models[static_cast<std::size_t>(j)];
      if (word.compare(0, 4, "_SIL") == 0) {
        m.count = 1;
        m.phones[0] = 255;
      } else {
        std::vector<int> phones;
        if (pronounce(word, phones) != 0) throw Failure{};
        store(phones, m);
      }
      if (net.words.size() > static_cast<std::size_t>(grammar_words) && handled < net.words.size()) {
        if (owner_of(net.words[handled]) != word) continue;  // another word's variant
        // Guards the order of names: right after pronounce the counter is 0, so the next variant
        // of HALLO must be HALLO+1.
        if (net.words[handled] != word + "+" + std::to_string(variant_counter + 1)) throw Failure{};
        while (handled < net.words.size() && owner_of(net.words[handled]) == word) {
          std::vector<int> phones;
          // Continues from the lookup that pronounce made for this word, so no other lookup may
          // come between.
          const int result = lexicon.next(phones);
          ++variant_counter;
          // A variant that cannot be used keeps its place in models with no phones, so the word
          // numbers stay aligned.
          if (result != 0 || phones.size() > 31) phones.clear();
          store(phones, models[handled]);
          ++handled;
        }
      }
    }
  }

  // Appends a named word for each further pronunciation and a parallel arc wherever the owner is
  // used. Returns 0, 1 for a name over 31 characters, or 2 when a word cannot be counted.
  int add_variants() {
    // Limits the search to arcs that were there before, so added arcs are not examined.
    const std::size_t remembered = net.arcs.size();
    for (int w = 0; w < grammar_words; ++w) {
      // A copy, since push_back on net.words may move the strings.
      const std::string word = net.words[static_cast<std::size_t>(w)];
      if (word.compare(0, 4, "_SIL") == 0) continue;
      int c = 0;
      if (lexicon.count(word, c) != 0) return 2;
      // With selection on, the base text counts as one more pronunciation beside the dictionary
      // entries.
      if (selection != 0) ++c;
      if (c < 2) continue;
      const int v = std::min(variant_max, c);
      // The grammar word itself stands for one pronunciation: five entries with variant_max 3 add
      // only +1 and +2.
      for (int k = 1; k < v; ++k) {
        const std::string name = word + "+" + std::to_string(k);
        if (name.size() > 31) return 1;
        net.words.push_back(name);
        // Arcs store the word index plus 2. After the push that makes five words, the new index is
        // 4 and the number 6.
        const int number = static_cast<int>(net.words.size()) + 1;
        for (std::size_t a = 0; a < remembered; ++a) {
          if (net.arcs[a].word != w + 2) continue;
          net.arcs.push_back({net.arcs[a].from, net.arcs[a].to, number, net.arcs[a].next_arc});
          // Arc links count from 1 with 0 as the end, so the size after the push is the new arc's
          // number. Each copy goes right behind its original, which puts +2 before +1 in the
          // chain.
          net.arcs[a].next_arc = static_cast<int>(net.arcs.size());
        }
      }
    }
    return 0;
  }

  int new_state(int triphone, int word, const std::vector<int>& successors) {
    states.push_back({triphone, word, successors});
    return static_cast<int>(states.size()) - 1;
  }

  // Builds the states of the arcs that leave node s, depth first, and records in entries[s] where
  // they begin.
  void build_states(int s) {
    if (marks[static_cast<std::size_t>(s)]) return;
    // Marked before descending, so a node that several arcs reach is built once.
    marks[static_cast<std::size_t>(s)] = 1;
    entries[static_cast<std::size_t>(s)].clear();
    for (int a = net.nodes[static_cast<std::size_t>(s)].first_arc; a != 0;
         a = net.arcs[static_cast<std::size_t>(a - 1)].next_arc) {
      const Arc arc = net.arcs[static_cast<std::size_t>(a - 1)];
      const int t = arc.to - 1;
      // The target comes first because its entry states are the successors of this word's last
      // phone.
      build_states(t);
      const WordModel& m = models[static_cast<std::size_t>(arc.word - 2)];
      if (m.count == 0) continue;
      int previous = -1;
      // Runs from the last phone to the first, since a state needs the number of the one after it.
      // If 10 is the next free number, a two-phone word gets 10 for its last phone and 11, with
      // successor 10, for its first; 11 becomes the entry.
      for (int i = m.count - 1; i >= 0; --i) {
        const int f = m.phones[i] == 255 ? 0 : find_triphone(context(m, i));
        if (i == m.count - 1) {
          previous = new_state(f, arc.word - 2, entries[static_cast<std::size_t>(t)]);
          if (net.nodes[static_cast<std::size_t>(t)].final) finals.push_back(previous);
        } else {
          previous = new_state(f, 0xFFFE, {previous});
        }
        if (i == 0) entries[static_cast<std::size_t>(s)].push_back(previous);
      }
    }
    if (silence) {
      // The silence state leads to everything that can begin at this node and to itself. As it is
      // added to the entries beside the word states, silence may be taken or left out.
      const int state = new_state(0, 0, entries[static_cast<std::size_t>(s)]);
      states[static_cast<std::size_t>(state)].successors.push_back(state);
      entries[static_cast<std::size_t>(s)].push_back(state);
      if (net.nodes[static_cast<std::size_t>(s)].final) finals.push_back(state);
    }
  }

  // Runs the expansion from grammar text to states. Returns 0, 9 when a base pronunciation is
  // asked for while bit 2 of mode_flags is set, the code of add_variants, or 1 for a rejected
  // grammar or a Failure.
  int compile(const std::string& text, int vmax, int sel, int sil) {
    net = build_word_network(text, sil != 0);
    silence = sil;
    if (!net.accepted) return 1;
    if (vmax == 0 && (mode_flags & 2)) return 9;
    variant_max = vmax;
    if (sel != 0 && (mode_flags & 2)) return 9;
    selection = sel;
    grammar_words = static_cast<int>(net.words.size());
    if (variant_max > 1) {
      if (const int r = add_variants(); r != 0) return r;
    }
    // Sized after the variants are added, so models and net.words share their indexes.
    models.assign(net.words.size(), WordModel());
    try {
      create_hmm();
      entries.assign(net.nodes.size(), {});
      marks.assign(net.nodes.size(), 0);
      build_states(0);
    } catch (const Failure&) {
      return 1;
    }
    return 0;
  }
};

// ---- writers ----------------------------------------------------------------------

struct Output {
  std::map<std::string, std::string>& files;
  bool low_first;
};

// A file of 16-bit words being written; failed records a value out of range.
struct WordFile {
  std::string bytes;
  bool low_first = false;
  bool failed = false;
  void put(long long v) {
    // Signed and unsigned values share the 16 bits: -1 and 65535 both become FFFF. A value outside
    // the range writes nothing, so the words after it would shift and the file must be given up.
    if (v < -32768 || v > 65535) {
      failed = true;
      return;
    }
    const auto w = static_cast<std::uint16_t>(v);
    if (low_first) {
      bytes.push_back(static_cast<char>(w & 0xFF));
      bytes.push_back(static_cast<char>(w >> 8));
    } else {
      bytes.push_back(static_cast<char>(w >> 8));
      bytes.push_back(static_cast<char>(w & 0xFF));
    }
  }
  // Overwrites word i.
  void set(std::size_t i, long long v) {
    // Goes through put for the byte order and range check. Word i must have been written already.
    WordFile one{"", low_first, false};
    one.put(v);
    if (one.failed) failed = true;
    else bytes.replace(2 * i, 2, one.bytes);
  }
};

bool write_network(const Compiler& c, Output& out) {
  std::string list;
  for (const std::string& w : c.net.words) list += w + "\n";
  out.files["boot5502.bin"] = list;

  WordFile f{"", out.low_first};
  const long long S = static_cast<long long>(c.states.size());
  const std::vector<int> no_states;
  const std::vector<int>& start = c.entries.empty() ? no_states : c.entries[0];
  const long long E = static_cast<long long>(start.size());
  const long long F = static_cast<long long>(c.finals.size());
  // Placeholder for the number of words that follow it, known only after the last state.
  f.put(0);
  f.put(c.model.streams * static_cast<long long>(c.triphones.size()));
  f.put(S);
  f.put(static_cast<long long>(c.net.words.size()));
  f.put(c.model.streams);
  f.put(static_cast<long long>(c.triphones.size()));
  // Positions count from word 1, not word 0, and are kept modulo 65536. This one points at the
  // zero in front of the start list, the next at the zero in front of the final list.
  f.put((S + 7) & 0xFFFF);
  f.put((S + 9 + E) & 0xFFFF);
  // First state record. With 2 states, 1 start state and 1 final state this gives 15, the word at
  // index 16 of the file.
  long long position = (S + 9 + E + 2 + F) & 0xFFFF;
  for (const State& st : c.states) {
    f.put(position);
    const long long n = static_cast<long long>(st.successors.size());
    // A record holds triphone, count and successors, plus the word number if the state ends a
    // word. It must match what the last loop writes.
    position = (position + (st.word != 0xFFFE ? 3 + n : 2 + n)) & 0xFFFF;
  }
  f.put(0);
  f.put(E);
  for (int s : start) f.put(s);
  f.put(0);
  f.put(F);
  for (int s : c.finals) f.put(s);
  for (const State& st : c.states) {
    f.put(st.triphone);
    const long long n = static_cast<long long>(st.successors.size());
    // The top bit says that a word number follows the successors: three of them give 0x8003.
    f.put(st.word != 0xFFFE ? 0x8000 + n : n);
    for (int s : st.successors) f.put(s);
    if (st.word != 0xFFFE) f.put(st.word);
  }
  f.set(0, position);
  out.files["boot5501.bin"] = f.bytes;
  if (f.failed) return false;

  WordFile t{"", out.low_first};
  for (const Triphone& tri : c.triphones) t.put(tri.phone);
  out.files["boot5503.bin"] = t.bytes;
  return !t.failed;
}

// Added to the leading static components of 16-bit means when mean_offset is set.
const int kMeanOffset[11] = {14951, -2789, -811, 1563, -3013, -1346, 973, -884, 355, -496, 91};

// Writes the parts of the acoustic model that the triphones use, with new numbers. run() goes
// through the units and calls unit(), which copies HMMs and mixtures on first use; mixture() in
// turn pulls in means and variances.
struct ModelWriter {
  ModelWriter(Model& model, const std::vector<Triphone>& t, Output& o)
      : m(model), triphones(t), out(o) {}

  Model& m;
  const std::vector<Triphone>& triphones;
  Output& out;
  WordFile units, means, variances, hmms, offsets, mixtures, constants;
  // New number of each model record, or -1 while it has not been written.
  std::vector<long> mean_no, var_no, mix_no, hmm_no;
  // Start positions in the output files. The last element is the end so far, where the next record
  // will begin.
  std::vector<long long> mix_pos{0}, hmm_pos{0}, unit_pos;
  long means_written = 0, vars_written = 0, mixes_written = 0, hmms_written = 0;

  // With one model per stream, phone 4 in stream 1 of 3 uses HMM 13.
  std::uint32_t hmm_of(int phone, int stream) const {
    return m.per_stream ? static_cast<std::uint32_t>(phone * m.streams + stream)
                        : static_cast<std::uint32_t>(phone);
  }
  // First value of an HMM record, n: the record is an n by n table and serves n - 1 tied states.
  std::uint32_t record_value(std::uint32_t hmm) const {
    if (hmm >= m.hmm_offsets.size() || m.hmm_offsets[hmm] >= m.hmms.size()) throw Failure{};
    return m.hmms[m.hmm_offsets[hmm]];
  }

  // Phone by phone, within a phone stream by stream.
  std::uint32_t tie_context_free(int phone, int k, int stream) const {
    std::uint32_t number = 0;
    for (int p = 0; p <= phone; ++p) {
      for (int s = 0; s < m.streams; ++s) {
        // number has summed up the tied states of everything before. With two streams, one model
        // per phone and a value of 4, state 2 of phone 1 in stream 0 is 3 + 3 + 2 = 8.
        if (p == phone && s == stream) return number + static_cast<std::uint32_t>(k);
        number += record_value(hmm_of(p, s)) - 1;
      }
    }
    throw Failure{};
  }

  std::uint32_t tree_at(std::size_t i) const {
    if (i >= m.tree.size()) throw Failure{};
    return m.tree[i];
  }

  // A question is a count and that many phones, and one match makes it yes. Bit 0x80 selects the
  // right context, so 0x85 asks whether phone 5 follows.
  bool answer(std::uint32_t q, int left, int right) const {
    if (q >= m.qstbl.size()) throw Failure{};
    const std::uint32_t at = m.qstbl[q];
    if (at >= m.qs.size() || at + m.qs[at] >= m.qs.size()) throw Failure{};
    for (std::uint32_t i = 1; i <= m.qs[at]; ++i) {
      const std::uint32_t e = m.qs[at + i];
      if (static_cast<int>(e & 0x7F) == ((e & 0x80) ? right : left)) return true;
    }
    return false;
  }

  std::size_t skip(std::size_t i) const {
    // A question is followed by its yes subtree and then its no subtree, so both are passed. For
    // question, leaf, leaf starting at 0 the result is 3. Running off the data ends in tree_at's
    // Failure.
    return (tree_at(i) & 0x8000) ? i + 1 : skip(skip(i + 1));
  }

  std::uint32_t walk(std::size_t i, int left, int right) const {
    const std::uint32_t v = tree_at(i);
    if (v & 0x8000) return v & 0x7FFF;
    // The yes subtree starts right after the question; the no subtree is reached by skipping it.
    return answer(v, left, right) ? walk(i + 1, left, right) : walk(skip(i + 1), left, right);
  }

  std::uint32_t tie_state(const Triphone& t, int k, int stream) const {
    if (m.context_free) return tie_context_free(t.phone, k, stream);
    const std::size_t entry = static_cast<std::size_t>(stream + t.phone * m.streams);
    if (entry >= m.tretbl.size()) throw Failure{};
    // The entry for phone and stream gives the index of a group in the same table: the number of
    // states, then one tree start per state.
    const std::size_t group = m.tretbl[entry];
    if (group >= m.tretbl.size() || static_cast<std::uint32_t>(k) >= m.tretbl[group]) throw Failure{};
    if (group + 1 + static_cast<std::size_t>(k) >= m.tretbl.size()) throw Failure{};
    return walk(m.tretbl[group + 1 + static_cast<std::size_t>(k)], t.left, t.right);
  }

  void put_vector(WordFile& f, const std::vector<std::int32_t>& table, std::uint32_t v,
                  bool bytes) {
    const auto d = static_cast<std::size_t>(m.dimension);
    const std::size_t base = v * d;
    if (!bytes) {
      for (std::size_t i = 0; i < d; ++i) f.put(table[base + i]);
      return;
    }
    const auto w = static_cast<std::size_t>(m.static_width);
    // Byte vectors are written in pairs, which needs a vector twice as wide as its static part.
    if (w == 0 || d / w != 2) throw Failure{};
    for (std::size_t i = 0; i < w; ++i) {
      // Component i goes into the high byte and its partner from the second half into the low one:
      // 0x12 and 0x34 give 0x1234.
      f.put(((table[base + i] & 0xFF) << 8) | (table[base + i + w] & 0xFF));
    }
  }

  long mean(std::uint32_t v) {
    if (v >= m.mean_count) throw Failure{};
    if (mean_no[v] >= 0) return mean_no[v];
    mean_no[v] = means_written++;
    // The offset changes m.means in place. It is added once per mean because later uses return at
    // the number check above.
    if (m.byte_means == 0 && m.mean_offset != 0) {
      for (int i = 0; i < m.static_width && i < m.dimension; ++i) {
        auto& c = m.means[v * static_cast<std::size_t>(m.dimension) + static_cast<std::size_t>(i)];
        c = std::clamp(c + kMeanOffset[i], -32768, 32767);
      }
    }
    put_vector(means, m.means, v, m.byte_means != 0);
    return mean_no[v];
  }

  long variance(std::uint32_t v) {
    if (v >= m.variance_count || v >= m.constants.size()) throw Failure{};
    if (var_no[v] >= 0) return var_no[v];
    var_no[v] = vars_written++;
    put_vector(variances, m.variances, v, m.byte_variances != 0);
    // Constants are written beside their variances, so one number serves both files.
    constants.put(m.constants[v]);
    return var_no[v];
  }

  std::uint32_t mix_at(std::size_t i) const { return i < m.mixtures.size() ? m.mixtures[i] : 0; }

  // Reads record c in any of its layouts and writes one form: the count, then weight, mean and
  // variance for each component.
  void mixture(std::uint32_t c) {
    const std::uint32_t start = m.record_start[c];
    std::uint32_t g = mix_at(start), set = 0, at = start + 1;
    if (m.packed) {
      // Packed records hold the weight set in the high byte and the count in the low one: 0x0305
      // is set 3 with 5 components.
      set = g >> 8;
      g &= 0xFF;
    } else if (m.weight_mode == 1) {
      set = mix_at(at++);
    } else if (m.weight_mode == 2) {
      // The set follows from the count here, so 5 components use set 4.
      set = g - 1;
    }
    mixtures.put(g);
    for (std::uint32_t i = 0; i < g; ++i) {
      if (m.weight_mode == 0) {
        mixtures.put(mix_at(at++));
      } else {
        // Weight 2 of set 3 with a stride of 8 is value 26.
        const std::size_t w = std::size_t{set} * m.weight_stride + i;
        if (w >= m.weights.size()) throw Failure{};
        mixtures.put(m.weights[w]);
      }
      const long mn = mean(mix_at(at++));
      mixtures.put(mn);
      const long vn = variance(mix_at(at++));
      mixtures.put(vn);
    }
    mix_pos.push_back(mix_pos.back() + 1 + 3 * static_cast<long long>(g));
  }

  // Writes one unit: the position of its HMM table and the new numbers of its mixtures. That is 1
  // + (n - 1) words, hence the step of n at the end.
  void unit(std::size_t u, std::uint32_t n, std::uint32_t h, const std::vector<std::uint32_t>& tied) {
    if (record_value(h) != n) throw Failure{};
    if (hmm_no[h] < 0) {
      hmm_no[h] = hmms_written++;
      for (std::uint32_t i = 0; i < n * n; ++i) {
        const std::size_t at = m.hmm_offsets[h] + i;
        if (at >= m.hmms.size()) throw Failure{};
        hmms.put(m.hmms[at]);
      }
      hmm_pos.push_back(hmm_pos.back() + n * n);
    }
    units.put(hmm_pos[static_cast<std::size_t>(hmm_no[h])]);
    for (std::uint32_t c : tied) {
      if (c >= m.records) throw Failure{};
      if (mix_no[c] < 0) {
        mix_no[c] = mixes_written++;
        mixture(c);
      }
      units.put(mix_no[c]);
    }
    unit_pos[u + 1] = unit_pos[u] + n;
  }

  bool run() {
    const std::size_t T = triphones.size();
    const std::size_t U = static_cast<std::size_t>(m.streams) * T;
    mean_no.assign(m.mean_count, -1);
    var_no.assign(m.variance_count, -1);
    mix_no.assign(m.records, -1);
    hmm_no.assign(m.hmm_offsets.size(), -1);
    unit_pos.assign(U + 1, 0);
    // Positions count from word 1, and the position table of U words comes before the first unit.
    unit_pos[0] = static_cast<long long>(U);
    for (WordFile* f : {&units, &means, &variances, &hmms, &offsets, &mixtures, &constants}) {
      f->low_first = out.low_first;
    }
    // Reserves the total and the position table, both filled in at the end. The zeros put into the
    // other files reserve their leading counts.
    for (std::size_t i = 0; i < U + 1; ++i) units.put(0);
    means.put(0);
    variances.put(0);
    hmms.put(0);
    mixtures.put(0);
    constants.put(0);
    if (m.byte_means != 0 || m.byte_variances != 0) {
      WordFile scale{"", out.low_first};
      for (std::uint32_t v : m.scale) scale.put(v);
      out.files["scale.bin"] = scale.bytes;
    }
    try {
      std::size_t u = 0;
      // Units run stream by stream, so triphone j of stream s is unit s * T + j.
      for (int s = 0; s < m.streams; ++s) {
        if (m.silence.empty()) throw Failure{};
        const auto size = static_cast<std::uint32_t>(m.silence.size());
        unit(u++, size, m.silence.back(),
             std::vector<std::uint32_t>(m.silence.begin(), m.silence.end() - 1));
        // Starts at 1 because triphone 0 is silence, which has just been written from its own
        // table.
        for (std::size_t j = 1; j < T; ++j) {
          const Triphone& t = triphones[j];
          const std::uint32_t h = hmm_of(t.phone, s);
          const std::uint32_t n = record_value(h);
          if (n == 0) throw Failure{};
          std::vector<std::uint32_t> tied;
          // A record value of 4 gives the states 0, 1 and 2.
          for (std::uint32_t k = 0; k + 1 < n; ++k) tied.push_back(tie_state(t, static_cast<int>(k), s));
          unit(u++, n, h, tied);
        }
      }
    } catch (const Failure&) {
      return false;
    }
    offsets.put(mixes_written);
    // Start of each mixture, counted from the word after the count in the mixture file.
    for (long i = 0; i < mixes_written; ++i) offsets.put(mix_pos[static_cast<std::size_t>(i)]);
    means.set(0, means_written);
    variances.set(0, vars_written);
    constants.set(0, vars_written);
    hmms.set(0, hmm_pos.back());
    mixtures.set(0, mix_pos.back());
    units.set(0, unit_pos[U]);
    for (std::size_t i = 0; i < U; ++i) units.set(i + 1, unit_pos[i]);
    WordFile width{"", out.low_first};
    width.put(m.static_width);
    out.files["boot5507.bin"] = units.bytes;
    out.files["boot5508.bin"] = means.bytes;
    out.files["boot5509.bin"] = variances.bytes;
    out.files["boot5510.bin"] = hmms.bytes;
    out.files["boot5511.bin"] = offsets.bytes;
    out.files["boot5512.bin"] = mixtures.bytes;
    out.files["boot5513.bin"] = constants.bytes;
    out.files["boot5506.bin"] = width.bytes;
    for (WordFile* f : {&units, &means, &variances, &hmms, &offsets, &mixtures, &constants, &width}) {
      if (f->failed) return false;
    }
    return true;
  }
};

int quantiser_shift(int largest) {
  // 0 has to leave here, as doubling it would never end the loop.
  if (largest == 0 || largest == 32768) return 0;
  int shift = 0;
  // Doubles until the value reaches 0x4000: 3000 becomes 24000 after a shift of 3.
  while (largest < 0x4000) {
    largest *= 2;
    ++shift;
  }
  return shift;
}

// Scales and rounds to a multiple of 256, so that the high byte holds the result. -3000 with shift
// 3 becomes -24000 and then -24064.
int quantise(int v, int shift) {
  int a = std::abs(v) << shift;
  if (a > 0x7FFF) a = 0x7F00;
  else if (a > 32511) a &= ~0xFF;
  else a = (a + 128) & ~0xFF;
  return v < 0 ? -a : a;
}

// Turns 16-bit vectors of 2d components into d words of two bytes each. A first pass finds one
// shift per component over all vectors and stores it in scale from index first on; the second pass
// applies it.
bool convert_vectors(Output& out, const std::string& name, std::size_t d,
                     std::vector<std::uint32_t>& scale, std::size_t first) {
  const auto found = out.files.find(name);
  if (found == out.files.end()) return false;
  Input in(found->second);
  const std::uint32_t count = in.u16();
  std::vector<int> v(count * 2 * d);
  for (auto& x : v) x = static_cast<std::int16_t>(in.u16());
  if (!in.ok) return false;
  std::vector<int> shift(2 * d);
  for (std::size_t j = 0; j < 2 * d; ++j) {
    int largest = 0;
    for (std::uint32_t i = 0; i < count; ++i) largest = std::max(largest, std::abs(v[i * 2 * d + j]));
    shift[j] = quantiser_shift(largest);
    scale[first + j] = static_cast<std::uint32_t>(shift[j]);
  }
  WordFile f{"", out.low_first};
  f.put(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < d; ++j) {
      const int high = quantise(v[i * 2 * d + j], shift[j]);
      const int low = quantise(v[i * 2 * d + j + d], shift[j + d]);
      // Component j takes the high byte and j + d the low one: 0x5E00 and -24064 pack into 0x5EA2.
      f.put((high & 0xFF00) | ((low >> 8) & 0xFF));
    }
  }
  // Replaces the string that in refers to, so reading has to be finished by now.
  out.files[name] = f.bytes;
  return !f.failed;
}

bool convert_model(const Model& m, Output& out, int mean_switch, int variance_switch) {
  const auto dim = out.files.find("dim.bin");
  if (dim == out.files.end()) return false;
  Input din(dim->second);
  const std::size_t d = din.u16();
  if (!din.ok || d == 0) return false;
  // The first 2d values are the shifts of the means, the rest those of the variances.
  std::vector<std::uint32_t> scale(4 * d, 0);
  if (const auto s = out.files.find("scale.bin"); s != out.files.end()) {
    Input in(s->second);
    for (auto& v : scale) v = in.u16();
    if (!in.ok) return false;
  }
  if (m.byte_means == 0) {
    if (mean_switch != 0) {
      if (!convert_vectors(out, "mu.bin", d, scale, 0)) return false;
    } else {
      std::fill(scale.begin(), scale.begin() + static_cast<long>(2 * d), 0);
    }
  }
  if (m.byte_variances == 0) {
    if (variance_switch != 0) {
      if (!convert_vectors(out, "var.bin", d, scale, 2 * d)) return false;
    } else {
      std::fill(scale.begin() + static_cast<long>(2 * d), scale.end(), 0);
    }
  }
  WordFile f{"", out.low_first};
  for (std::uint32_t v : scale) f.put(v);
  out.files["scale.bin"] = f.bytes;
  return !f.failed;
}

// Returns 0, 5 when a table loaded as bytes is asked for in 16 bits, or 1 when a stage fails. The
// switches ask for byte output of means and variances.
int write_files(Compiler& c, Output& out, int mean_switch, int variance_switch) {
  if ((c.model.byte_means != 0 && mean_switch == 0) ||
      (c.model.byte_variances != 0 && variance_switch == 0)) {
    return 5;
  }
  if (!write_network(c, out)) return 1;
  ModelWriter writer(c.model, c.triphones, out);
  if (!writer.run()) return 1;
  if ((c.model.byte_means == 0 && mean_switch != 0) ||
      (c.model.byte_variances == 0 && variance_switch != 0)) {
    if (!convert_model(c.model, out, mean_switch, variance_switch)) return 1;
  }
  WordFile f{"", out.low_first};
  // The cast cuts a switch to 16 bits so that put accepts it; byte_order has no cast and can fail
  // the file.
  f.put(static_cast<std::uint16_t>(mean_switch));
  f.put(static_cast<std::uint16_t>(variance_switch));
  f.put(c.byte_order);
  out.files["boot5516.bin"] = f.bytes;
  return f.failed ? 1 : 0;
}

}  // namespace

RunResult run_compiler(const std::vector<std::string>& args, const std::string& grammar_text,
                       const std::map<std::string, std::string>& output_files) {
  RunResult result;
  result.output_files = output_files;
  std::ostringstream printed;
  const std::size_t count = args.size();
  if (count != 5 && count != 11 && count != 12) printed << "Invalid argument set\n";
  // Stays 1 on each early return and is cleared only after the files are written.
  result.status = 1;
  // The loading below reads args[3] and args[4]. Other wrong counts print the message and go on.
  if (count < 5) {
    result.printed = printed.str();
    return result;
  }
  Compiler c;
  c.byte_order = count > 8 ? std::atoi(args[8].c_str()) : 0;
  // Without a twelfth argument the flags are 1. Lexicon::load wants bit 2, so such a run ends with
  // "Files missing".
  c.mode_flags = count > 11 ? std::atoi(args[11].c_str()) : 1;
  int loaded = c.lexicon.load(args[3], args[4], "", c.mode_flags & 0xFF) != 0 ? 2 : 0;
  if (loaded == 0) {
    // Needs the loaded lexicon and must be set before compile, which puts it into the triphones.
    c.boundary = c.lexicon.phone_count;
    loaded = load_model(args[3] + "/" + args[4] + "/" + "" + "/", c.model);
  }
  if (loaded != 0) {
    printed << "Files missing\n";
    result.printed = printed.str();
    return result;
  }
  printed << " Language files sucessfully loaded \n";
  const int compiled =
      count < 8 ? c.compile(grammar_text, 1, 0, 1)
                : c.compile(grammar_text, std::atoi(args[5].c_str()), std::atoi(args[6].c_str()),
                            std::atoi(args[7].c_str()));
  if (compiled != 0) {
    printed << " ! Grammar doesnot fit to pre-learned vocabulary\n";
    result.printed = printed.str();
    return result;
  }
  // Refers to the map in result, so files stored before a failing stage are still returned.
  Output out{result.output_files, c.byte_order != 0};
  const int written = count < 11 ? 1
                                 : write_files(c, out, std::atoi(args[9].c_str()),
                                               std::atoi(args[10].c_str()));
  if (written != 0) {
    printed << " ! Grammar output error\n";
  } else {
    printed << " Quenda Files are written successfully\n";
    result.status = 0;
  }
  result.printed = printed.str();
  return result;
}

}  // namespace vrz::netcomp::reference
