// The command line of a console program, in UTF-8 on every system.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8: on Windows from the wide command line (argv holds the
// ANSI code page's bytes, which can't name every file), elsewhere argv as it is.
std::vector<std::string> ArgumentsProgramme(int argc, char** argv);

// On Windows, the console shows the program's UTF-8 output as such (its own code page would garble the
// accents) until the program ends; what reads the output through a pipe gets the UTF-8 bytes. Nothing
// elsewhere.
void ConsoleEnUtf8();
