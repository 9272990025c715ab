#include "netcomp/compile_network.h"

#include <clocale>
#include <cstdlib>
#include <memory>
#include <new>

#include "netcomp/net_compiler.h"

namespace vrz::netcomp {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// Element positions of the argument vector.
constexpr std::size_t kOutputDir = 2;
constexpr std::size_t kLanguageDir = 3;
constexpr std::size_t kLanguageSubdir = 4;
constexpr std::size_t kVariantMax = 5;
constexpr std::size_t kSelection = 6;
constexpr std::size_t kSilence = 7;
constexpr std::size_t kByteOrder = 8;
constexpr std::size_t kMeanSwitch = 9;
constexpr std::size_t kVarianceSwitch = 10;
constexpr std::size_t kModeFlags = 11;

void print_line(std::ostream& out, const char* text) { out << text << std::endl; }

bool is_known_form(std::size_t count) { return count == 5 || count == 11 || count == 12; }

int run_stages(NetCompiler& engine, const std::vector<std::string>& args,
               const std::string& text, std::ostream& out, LanguageLoader load,
               CompileFailure& failure) {
  const std::size_t count = args.size();
  if (load(engine.language, args[kLanguageDir], args[kLanguageSubdir], "", "",
           engine.run.byte_order, engine.run.mode_flags) != 0) {
    print_line(out, "Files missing");
    failure = CompileFailure::kLanguageFiles;
    return kExitFailure;
  }
  print_line(out, " Language files sucessfully loaded ");

  const int compiled =
      count < 8 ? engine.compile_grammar(text, 1, 0, 1)
                : engine.compile_grammar(text, argument_number(args[kVariantMax]),
                                         argument_number(args[kSelection]),
                                         argument_number(args[kSilence]));
  if (compiled != 0) {
    print_line(out, " ! Grammar doesnot fit to pre-learned vocabulary");
    failure = CompileFailure::kGrammar;
    return kExitFailure;
  }

  // Shorter vectors carry no normalisation switches: nothing can be written.
  const int written =
      count <= kVarianceSwitch
          ? 1
          : engine.write_network_files(args[kOutputDir], argument_number(args[kMeanSwitch]),
                                       argument_number(args[kVarianceSwitch]), 0);
  if (written != 0) {
    print_line(out, " ! Grammar output error");
    failure = CompileFailure::kOutput;
    return kExitFailure;
  }
  print_line(out, " Quenda Files are written successfully");
  return kExitSuccess;
}

}  // namespace

int argument_number(const std::string& element) {
  // atoi's result: strtol's value taken modulo 2^32.
  return static_cast<int>(std::strtol(element.c_str(), nullptr, 10));
}

int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out) {
  return compile_network(args, grammar_text, out, &load_language_files);
}

int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out, LanguageLoader load) {
  CompileFailure failure = CompileFailure::kNone;
  return compile_network(args, grammar_text, out, load, failure);
}

int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out, CompileFailure& failure) {
  return compile_network(args, grammar_text, out, &load_language_files, failure);
}

int compile_network(const std::vector<std::string>& args, const std::string& grammar_text,
                    std::ostream& out, LanguageLoader load, CompileFailure& failure) {
  failure = CompileFailure::kNone;
  std::unique_ptr<NetCompiler> engine;
  try {
    engine = std::make_unique<NetCompiler>();
  } catch (const std::bad_alloc&) {
    failure = CompileFailure::kOutOfMemory;
    return kExitFailure;
  }
  // The grammar lexer classifies letters by the environment's locale.
  std::setlocale(LC_CTYPE, "");

  const std::size_t count = args.size();
  if (!is_known_form(count)) print_line(out, "Invalid argument set");
  if (count < 5) {
    failure = CompileFailure::kArguments;
    return kExitFailure;
  }
  engine->run.byte_order = count > kByteOrder ? argument_number(args[kByteOrder]) : 0;
  engine->run.mode_flags = count > kModeFlags ? argument_number(args[kModeFlags]) : 1;

  int status = kExitFailure;
  try {
    const std::string text = grammar_text;
    status = run_stages(*engine, args, text, out, load, failure);
  } catch (const std::bad_alloc&) {
    failure = CompileFailure::kOutOfMemory;
    status = kExitFailure;
  }
  engine->release();
  return status;
}

}  // namespace vrz::netcomp
