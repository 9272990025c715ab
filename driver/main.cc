// Entry point of the voderurodazeze program.
#include "driver/run_sequence.h"

int main(int argc, char** argv) { return vrz::run_voderurodazeze(argc, argv); }
