/*
 * Builds the UTF-8 arguments from the process's wide command line, leaving out the program's name,
 * and falls back on argv when the split fails. Console output can be switched to UTF-8 until exit.
 */
#include "platform/arguments.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "platform/windows/large.h"

std::vector<std::string> ArgumentsProgramme(int argc, char** argv) {
    int n = 0;
    LPWSTR* larges = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    std::vector<std::string> arguments;
    if (larges == nullptr) {
        if (argc > 1) arguments.assign(argv + 1, argv + argc);
        return arguments;
    }
    for (int i = 1; i < n; ++i) arguments.push_back(DepuisLarge(larges[i]));
    ::LocalFree(larges);
    return arguments;
}

void ConsoleEnUtf8() {
    // The console's own code page comes back at exit: the console outlives the program.
    static const UINT ancienne = ::GetConsoleOutputCP();
    // Zero means that no console code page could be read, so there is none to restore.
    if (ancienne == 0 || ancienne == CP_UTF8) return;
    ::SetConsoleOutputCP(CP_UTF8);
    std::atexit([] { ::SetConsoleOutputCP(ancienne); });
}
