#include "platform/arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/windows/large.h"

std::vector<std::string> ArgumentsProgramme(int argc, char** argv) {
    int n = 0;
    LPWSTR* larges = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    if (larges == nullptr) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    std::vector<std::string> arguments;
    for (int i = 1; i < n; ++i) arguments.push_back(DepuisLarge(larges[i]));
    ::LocalFree(larges);
    return arguments;
}

void ConsoleEnUtf8() { ::SetConsoleOutputCP(CP_UTF8); }
