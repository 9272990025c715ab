/*
 * Pairs the demo pack's source with a table of model option texts to make one pack source per
 * shape, and gathers the model file names from the language library's constants. Both lists are
 * built anew on each call.
 */
#include "fuzz/fuzz_model_packs.h"

#include "fuzz/fuzz_support.h"
#include "language/model_files.h"
#include "tools/packbuild/model_options.h"

namespace vrz::fuzz {
namespace {

// Small models keep an input's run short; each line adds a shape the loader
// and the writer treat differently.
const char* const kModelShapes[] = {
    "streams 2\ndimension 16\nstates 3\ntrees yes\nquestions 12\n",
    "streams 1\ndimension 8\nstatic_width 4\nstates 2\ntrees no\nheader nine\n",
    "streams 2\ndimension 16\nbyte_means yes\nbyte_variances yes\nmean_offset no\n",
    "streams 1\ndimension 12\nstatic_width 6\ncompressed_means 16\nquestions 6\n",
    "streams 2\ncompressed_means 256\nweight_mode 1\npacked_counts yes\ngaussians 3\n",
    "streams 2\nweight_mode 2\nper_stream_models yes\ntied_states 400\n",
};

}  // namespace

std::vector<packbuild::PackSource> model_pack_variants() {
  std::vector<packbuild::PackSource> variants;
  for (const char* shape : kModelShapes) {
    // A fresh copy for every shape, so only the model differs between variants and nothing carries
    // over from the one before. Variants follow the table's order.
    packbuild::PackSource source = demo_pack_source();
    source.model = packbuild::parse_model_options(shape);
    variants.push_back(std::move(source));
  }
  return variants;
}

std::vector<std::string> model_file_names() {
  namespace files = language::model_files;
  std::vector<std::string> names;
  for (const auto name : files::kNumbered) names.emplace_back(name);
  // The loop deduces one element type from the braced list, so a constant of another type would
  // not compile here.
  for (const auto name : {files::kScale, files::kQuestions, files::kQuestionOffsets, files::kTree,
                          files::kTreeTable, files::kWeights, files::kCentroids,
                          files::kMeanClasses, files::kCorrections, files::kCorrectionNumbers}) {
    names.emplace_back(name);
  }
  return names;
}

}  // namespace vrz::fuzz
