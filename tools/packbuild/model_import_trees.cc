// The decision trees of an imported model: questions from the phonetic
// classes and single phones, one tree per phone and emitting state grown to
// reproduce the source's triphone table (written once per stream, with the
// stream's mixture records as leaves), and the walk that measures how many
// of the source's triphone states they reproduce.
#include <algorithm>

#include "language/model_files.h"
#include "tools/packbuild/model_importer.h"

namespace vrz::packbuild {

namespace files = language::model_files;

namespace {
constexpr std::uint8_t kNoPack = 0xFF;  // a source phone the pack leaves out
}  // namespace

// Left-context questions, then right-context ones: each side first asks
// about the classes, then about single phones (the boundary among them), so
// that among equally good questions the grower takes the broader one.
void ModelImporter::make_questions() {
  const std::uint32_t boundary = contexts_ - 1;
  for (bool right : {false, true}) {
    for (const PhoneClass& c : o_.classes) {
      ContextQuestion q{right, std::vector<bool>(contexts_, false)};
      for (const std::string& name : c.phones) {
        const auto it = std::find(pack_phones_.begin(), pack_phones_.end(), name);
        if (name == o_.silence) {
          q.member[boundary] = true;
        } else if (it != pack_phones_.end()) {
          q.member[static_cast<std::size_t>(it - pack_phones_.begin())] = true;
        } else {
          throw SourceError(c.line, "class " + c.name + ": \"" + name + "\" is not a phone of the dictionary");
        }
      }
      questions_.push_back(std::move(q));
    }
    for (std::uint32_t phone = 0; phone < contexts_; ++phone) {
      ContextQuestion q{right, std::vector<bool>(contexts_, false)};
      q.member[phone] = true;
      questions_.push_back(std::move(q));
    }
  }
  // Tree values with the top bit set are leaves: question numbers stay below.
  if (questions_.size() >= files::kTreeLeafBit) throw SourceError(0, "more than 32767 questions");
  for (const ContextQuestion& q : questions_) {
    m_.question_offsets.push_back(static_cast<std::uint32_t>(m_.questions.size()));
    const auto count = static_cast<std::size_t>(std::count(q.member.begin(), q.member.end(), true));
    m_.questions.push_back(static_cast<std::uint8_t>(count));
    for (std::uint32_t phone = 0; phone < contexts_; ++phone) {
      if (q.member[phone]) {
        m_.questions.push_back(static_cast<std::uint8_t>(phone | (q.right ? files::kQuestionRightContext : 0)));
      }
    }
  }
}

// Whether the state of a phone met with the word boundary on its left, its
// right, both or neither is the phone's context-independent state.
bool ModelImporter::takes_phone_alone(bool boundary_left, bool boundary_right, std::uint32_t state) const {
  return o_.boundary == BoundaryStates::context_independent &&
         ((boundary_left && state == 0) || (boundary_right && state + 1 == def_.states));
}

// The source's tied state the pack gives that state of the triphone entry.
std::uint32_t ModelImporter::pack_senone(const SourcePhone& entry, bool boundary_left, bool boundary_right,
                                         std::uint32_t state) const {
  const SourcePhone& phone = takes_phone_alone(boundary_left, boundary_right, state) ? def_.entries[entry.base] : entry;
  return def_.senone(phone, state);
}

// The tied state (pack_senone) of every pair of contexts the compiler can give the phone:
// inside a word its neighbours, at a word boundary the boundary phone, which
// stands for silence (the source's triphones beside silence at the
// beginning, end or both of a word).
ContextTable ModelImporter::context_table(std::uint32_t pack_phone, std::uint32_t state) {
  const std::uint32_t boundary = contexts_ - 1;
  ContextTable t{contexts_, {}};
  const std::uint8_t base = source_phone_[pack_phone];
  for (std::uint32_t l = 0; l < contexts_; ++l) {
    for (std::uint32_t r = 0; r < contexts_; ++r) {
      const std::uint8_t left = l == boundary ? silence_ : source_phone_[l];
      const std::uint8_t right = r == boundary ? silence_ : source_phone_[r];
      const WordPosition position = l == boundary ? (r == boundary ? WordPosition::single : WordPosition::begin)
                                                  : (r == boundary ? WordPosition::end : WordPosition::internal);
      bool exact = false;
      const std::uint32_t entry = index_.nearest(base, left, right, position, exact);
      if (state == 0) {
        ++report_.context_pairs;
        if (!exact) ++report_.backed_off_pairs;
      }
      t.values.push_back(pack_senone(def_.entries[entry], l == boundary, r == boundary, state));
    }
  }
  return t;
}

void ModelImporter::make_trees() {
  const auto phones = static_cast<std::uint32_t>(pack_phones_.size());
  m_.tree_table.assign(std::size_t{phones} * streams_, 0);
  for (std::uint32_t p = 0; p < phones; ++p) {
    std::vector<std::vector<ContextTreeNode>> trees;
    for (std::uint32_t k = 0; k < def_.states; ++k) trees.push_back(grow_context_tree(context_table(p, k), questions_));
    for (std::uint32_t s = 0; s < streams_; ++s) {
      const auto group = static_cast<std::uint32_t>(m_.tree_table.size());
      m_.tree_table[s + p * streams_] = group;
      m_.tree_table.push_back(def_.states);
      for (std::uint32_t k = 0; k < def_.states; ++k) {
        m_.tree_table.push_back(static_cast<std::uint32_t>(m_.tree.size()));
        for (const ContextTreeNode& node : trees[k]) {
          m_.tree.push_back(static_cast<std::uint16_t>(
              node.leaf ? files::kTreeLeafBit | record_of(node.value, s) : node.value));
        }
      }
    }
  }
}

// The compiler's walk over the written tree data (not the grown trees), so
// that the report measures what the package will do.
std::uint32_t ModelImporter::walk(std::uint32_t pack_phone, std::uint32_t stream, std::uint32_t state,
                                  std::uint32_t left, std::uint32_t right) const {
  const std::uint32_t group = m_.tree_table[stream + pack_phone * streams_];
  std::size_t at = m_.tree_table[group + 1 + state];
  while (!(m_.tree[at] & files::kTreeLeafBit)) {
    const std::uint32_t offset = m_.question_offsets[m_.tree[at]];
    bool yes = false;
    for (std::uint32_t i = 0; i < m_.questions[offset]; ++i) {
      const std::uint8_t entry = m_.questions[offset + 1 + i];
      const std::uint32_t phone = entry & ~files::kQuestionRightContext & 0xFF;
      yes = yes || ((entry & files::kQuestionRightContext) ? right : left) == phone;
    }
    ++at;
    if (yes) continue;
    for (std::size_t open = 1; open != 0; ++at) {
      if (m_.tree[at] & files::kTreeLeafBit) {
        --open;
      } else {
        ++open;
      }
    }
  }
  return m_.tree[at] & ~files::kTreeLeafBit & 0xFFFF;
}

void ModelImporter::measure_agreement() {
  std::vector<std::uint8_t> pack_of(def_.phones.size(), kNoPack);
  for (std::size_t p = 0; p < source_phone_.size(); ++p) pack_of[source_phone_[p]] = static_cast<std::uint8_t>(p);
  const std::uint32_t boundary = contexts_ - 1;
  for (std::size_t i = def_.phones.size(); i < def_.entries.size(); ++i) {
    const SourcePhone& e = def_.entries[i];
    if (pack_of[e.base] == kNoPack) {
      report_.filler_phone_states += def_.states;
      continue;
    }
    const bool begins = e.position == WordPosition::begin || e.position == WordPosition::single;
    const bool ends = e.position == WordPosition::end || e.position == WordPosition::single;
    // A context is met as the boundary (silence at a word edge) or as a
    // pack phone inside the word.
    auto context = [&](std::uint8_t phone, bool edge, std::size_t& cross, std::size_t& filler) -> std::uint32_t {
      if (edge) {
        if (phone == silence_) return boundary;
        ++cross;
        return boundary;
      }
      if (pack_of[phone] == kNoPack) ++filler;
      return pack_of[phone];
    };
    std::size_t cross = 0, filler = 0;
    const std::uint32_t left = context(e.left, begins, cross, filler);
    const std::uint32_t right = context(e.right, ends, cross, filler);
    if (filler != 0) {
      report_.filler_context_states += def_.states;
    } else if (cross != 0) {
      report_.cross_word_states += def_.states;
    } else {
      report_.met_states += def_.states;
      for (std::uint32_t k = 0; k < def_.states; ++k) {
        if (takes_phone_alone(begins, ends, k)) ++report_.edge_states;
        bool agrees = true;
        for (std::uint32_t s = 0; s < streams_; ++s) {
          const auto record = records_.find(pack_senone(e, begins, ends, k) * streams_ + s);
          agrees = agrees && record != records_.end() && walk(pack_of[e.base], s, k, left, right) == record->second;
        }
        if (agrees) ++report_.agreeing_states;
      }
    }
  }
}

}  // namespace vrz::packbuild
