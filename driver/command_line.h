// Declares and parses the command line, and prints the texts the driver owns:
// banner, usage lines, closing line.
#pragma once

#include <exception>
#include <iosfwd>
#include <string>

#include "driver/run_request.h"

namespace vrz {

// What the command line asks the driver to do.
struct CommandLineRequest {
  RunRequest run;
  bool show_usage = false;  // print the usage output and end with 0
  bool show_help = false;   // include the option listing in the usage output
};

// Parses the arguments. Throws the parser's exceptions (derived from
// std::exception) on a bad command line.
CommandLineRequest parse_command_line(int argc, const char* const* argv);

// What standard error adds to the parser's message on a bad command line, in
// plain words; empty when the message says enough.
std::string command_line_note(const std::exception& error);

std::string maker_notice();
void print_banner(std::ostream& out);
// The option listing (when help is set), the usage lines and the closing line.
void print_usage(std::ostream& out, bool help);
void print_closing_line(std::ostream& out);
void print_warranty(std::ostream& out);

}  // namespace vrz
