/*
 * Returns the arguments without the program's name; the console needs no change.
 */
#include "platform/arguments.h"

std::vector<std::string> ArgumentsProgramme(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

void ConsoleEnUtf8() {}
