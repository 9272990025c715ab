// The builder-made packs the model target damages: the demo pack's lexicon
// with models of several shapes, and the names of the model files.
#pragma once

#include <string>
#include <vector>

#include "tools/packbuild/pack_source.h"

namespace vrz::fuzz {

// The demo pack source with each model shape, in a fixed order.
std::vector<packbuild::PackSource> model_pack_variants();

// Every file name a model of any shape may have in a pack.
std::vector<std::string> model_file_names();

}  // namespace vrz::fuzz
