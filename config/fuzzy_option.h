// The --fuzzy option's value, as the compiler and the checker's lint command
// both take it: how many variants of each magic word the recognizer also
// accepts, 0 to 7. Any other text is refused the way the command-line parser
// refuses a value that is no number; a minus sign, which the number
// conversion would wrap around, lands far above 7 and is refused too.
#pragma once

#include <string>
#include <vector>

#include <boost/any.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/program_options/errors.hpp>
#include <boost/program_options/value_semantic.hpp>

#include "config/config_syntax.h"

namespace vrz {

struct FuzzyValue {
  unsigned value = 0;
};

// The parser's hook for FuzzyValue options (found by argument-dependent lookup).
inline void validate(boost::any& holder, const std::vector<std::string>& values, FuzzyValue*, int) {
  namespace po = boost::program_options;
  po::validators::check_first_occurrence(holder);
  const std::string& text = po::validators::get_single_string(values);
  unsigned value = 0;
  try {
    value = boost::lexical_cast<unsigned>(text);
  } catch (const boost::bad_lexical_cast&) {
    throw po::invalid_option_value(text);
  }
  if (value > kLargestFuzzy) throw po::invalid_option_value(text);
  holder = FuzzyValue{value};
}

}  // namespace vrz
