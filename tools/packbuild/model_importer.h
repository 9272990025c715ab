// The steps of import_model (model_import.h), shared by its two source
// files: model_import.cc (phones, front end, trees, report) and
// model_import_tables.cc (mixture records, vectors, HMM shapes, silence).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/packbuild/context_tree.h"
#include "tools/packbuild/dictionary_source.h"
#include "tools/packbuild/model_import.h"
#include "tools/packbuild/triphone_index.h"

namespace vrz::packbuild {

// Builds an ImportedModel step by step, the steps sharing the half-built model m_ and the counters
// in report_. Questions must exist before trees are grown, and trees before measure_agreement
// walks them. Source, phone list and options are held by reference, so they must outlive the
// importer.
class ModelImporter {
 public:
  ModelImporter(const SourceModel& source, const std::vector<std::string>& pack_phones,
                const ModelImportOptions& options);
  ImportedModel run();

 private:
  // model_import.cc
  void map_phones();
  void check_noise_words() const;
  void check_front_end() const;
  void make_header();
  void make_questions();
  // With three states and the boundary on both sides, states 0 and 2 take the phone alone and
  // state 1 keeps the triphone's.
  bool takes_phone_alone(bool boundary_left, bool boundary_right, std::uint32_t state) const;
  std::uint32_t pack_senone(const SourcePhone& entry, bool boundary_left, bool boundary_right,
                            std::uint32_t state) const;
  // Not const, because it counts context pairs in report_, and does so at state 0 only, so that a
  // phone with several states is counted once. Three pack phones make four contexts and so 16
  // pairs.
  ContextTable context_table(std::uint32_t pack_phone, std::uint32_t state);
  void make_trees();
  // Relies on the trees lying in preorder: a yes goes on to the next node, a no skips the whole
  // yes subtree by counting its open branches.
  std::uint32_t walk(std::uint32_t pack_phone, std::uint32_t stream, std::uint32_t state,
                     std::uint32_t left, std::uint32_t right) const;
  // Looks records up without making new ones; a tied state that has no record counts as not
  // reproduced.
  void measure_agreement();

  // model_import_tables.cc
  std::uint32_t record_of(std::uint32_t senone, std::uint32_t stream);
  std::uint32_t codebook_of(std::uint32_t senone) const;
  void add_gaussian(std::uint32_t codebook, std::uint32_t stream, std::uint32_t density, double weight);
  void add_mixture_entry(double weight, std::uint16_t vector);
  void add_merged_record(std::uint32_t senone, std::uint32_t stream, const std::vector<double>& weights,
                         std::size_t k);
  std::uint16_t vector_of(std::uint32_t codebook, std::uint32_t stream, std::uint32_t density);
  std::uint16_t add_vector(const std::string& which, const std::vector<double>& mean,
                           const std::vector<double>& variance);
  void add_hmm(std::uint32_t transition_matrix);
  void make_hmms();
  void make_silence();
  int gaussians_in(std::uint32_t stream) const;

  const SourceModel& src_;
  const ModelDefinition& def_;
  const std::vector<std::string>& pack_phones_;
  const ModelImportOptions& o_;
  TriphoneIndex index_;
  std::uint32_t streams_ = 0;
  std::uint32_t contexts_ = 0;  // pack phones and the boundary
  std::vector<std::uint8_t> source_phone_;  // per pack phone
  std::uint8_t silence_ = 0;                // the source's silence phone
  // Inner tree nodes hold indexes into this list, so its order is fixed once trees are grown.
  std::vector<ContextQuestion> questions_;
  // The value is the record number that tree leaves carry. With 4 streams, senone 5 in stream 2
  // has key 22.
  std::map<std::uint32_t, std::uint32_t> records_;  // senone × streams + stream
  std::map<std::size_t, std::uint16_t> vectors_;    // offset into the Gaussian tables
  std::vector<double> kept_sum_;                    // per stream
  std::vector<std::size_t> kept_records_;           // per stream
  SyntheticModel m_;
  ImportReport report_;
};

}  // namespace vrz::packbuild
