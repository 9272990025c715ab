// The package inspector's entry: looks inside a compiled package and proves
// that it holds together, and lints configurations against a language pack.
#include <iostream>

#include "inspect/inspector_cli.h"

int main(int argc, char** argv) { return vrz::inspect::run_inspector(argc, argv, std::cout, std::cerr); }
