// The listener's entry: hears recordings with a compiled package, the way the
// device would, before the package goes on the card.
#include <iostream>

#include "listen/listen_cli.h"

int main(int argc, char** argv) { return vrz::listen::run_listener(argc, argv, std::cout, std::cerr); }
