#include "netcomp/state_builder.h"

#include "netcomp/compile_error.h"
#include "netcomp/grow_table.h"

namespace vrz::netcomp {
namespace {

// A sentence node under construction and the arc of its list it is at.
struct Frame {
  std::size_t node;
  std::int32_t arc;           // arc number; 0 when the list is done
  bool target_built = false;  // the arc's target has been built
};

class StateBuilder {
 public:
  StateBuilder(const language::LanguageData& language, WordNetwork& network, ExpansionState& expansion,
               const std::vector<WordModel>& models)
      : network_(network),
        expansion_(expansion),
        models_(models),
        boundary_(language.boundary_phone),
        context_free_(language.model.context_free) {}

  void build(std::size_t start) {
    for (SentenceNode& node : network_.sentence_nodes) node.mark = 0;
    if (start >= network_.sentence_nodes.size() || !enter(start)) return;
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (frame.arc == 0) {
        const std::size_t done = frame.node;
        stack_.pop_back();
        add_silence(done);
        continue;
      }
      const WordArc arc = network_.arcs[static_cast<std::size_t>(frame.arc - 1)];
      const auto target = static_cast<std::size_t>(arc.to - 1);
      if (!frame.target_built) {
        frame.target_built = true;
        if (enter(target)) continue;  // frame may now dangle: the loop takes the new top
      }
      expand_arc(frame.node, target, arc.word);
      frame.arc = arc.next_arc;
      frame.target_built = false;
    }
  }

 private:
  SentenceNode& node(std::size_t position) { return network_.sentence_nodes[position]; }

  // Marks the node and starts its frame; false when it is built or being built.
  bool enter(std::size_t position) {
    SentenceNode& entered = node(position);
    if (entered.mark != 0) return false;
    entered.mark = 1;
    entered.entry_states.clear();
    stack_.push_back(Frame{position, entered.first_arc});
    return true;
  }

  std::int32_t create_state(std::int32_t triphone, std::int32_t word,
                            std::span<const std::int32_t> successors) {
    expansion_.successor_entries += successors.size();
    if (expansion_.successor_entries > kMaxSuccessorEntries) {
      raise_compile_error("Memory Allocation Error");
    }
    const std::int32_t number =
        append_entry(expansion_.states, kStateTableStep, NetState{triphone, word, {}});
    append_list(expansion_.states[static_cast<std::size_t>(number)].successors, successors);
    return number;
  }

  // The word's states, last phone first; the first phone's state becomes an
  // entry state of the arc's source.
  void expand_arc(std::size_t source, std::size_t target, std::int32_t word_number) {
    const WordModel& model = models_[static_cast<std::size_t>(word_number - 2)];
    if (model.count == 0) return;
    std::int32_t previous = 0;
    for (std::size_t i = model.count; i-- > 0;) {
      const std::int32_t phone = model.phones[i];
      const std::int32_t triphone =
          phone == kNoPhone
              ? 0
              : expansion_.triphones.find(phone_in_context(model, i, boundary_, context_free_));
      if (i + 1 == model.count) {
        // Creating a state leaves the entry lists alone, so the target's list
        // can be read in place.
        previous = create_state(triphone, word_number - 2, node(target).entry_states);
        if (node(target).final != 0) append_list(expansion_.final_states, previous);
      } else {
        previous = create_state(triphone, kNoWordEnd, std::span<const std::int32_t>(&previous, 1));
      }
    }
    append_list(node(source).entry_states, previous);
  }

  // Silence at a place: word position 0 ("_SIL"), looping on itself and
  // leading to every word that begins there.
  void add_silence(std::size_t position) {
    if (expansion_.settings.silence == SilenceWord::kLeftOut) return;
    const std::int32_t state = create_state(0, 0, node(position).entry_states);
    append_list(expansion_.states[static_cast<std::size_t>(state)].successors, state);
    ++expansion_.successor_entries;
    append_list(node(position).entry_states, state);
    if (node(position).final != 0) append_list(expansion_.final_states, state);
  }

  WordNetwork& network_;
  ExpansionState& expansion_;
  const std::vector<WordModel>& models_;
  const std::int32_t boundary_;
  const bool context_free_;
  std::vector<Frame> stack_;
};

}  // namespace

void build_states(const language::LanguageData& language, WordNetwork& network, ExpansionState& expansion,
                  const std::vector<WordModel>& models) {
  StateBuilder(language, network, expansion, models).build(0);
}

}  // namespace vrz::netcomp
