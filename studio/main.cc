// voderurodazeze-studio: write, check, compile and hear a speech-command
// configuration in the browser (see studio/README.md).
#include <iostream>

#include "studio/studio_cli.h"

int main(int argc, char** argv) { return vrz::studio::run_studio(argc, argv, std::cout, std::cerr); }
