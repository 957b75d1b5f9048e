// The system's own decoding of Windows-1252, as a reference for the program's table.
#pragma once

#include <optional>
#include <string>

// False when the system has no Windows-1252 table.
bool DecodageSystemeDisponible();
// The UTF-8 form of one Windows-1252 byte, or none when the system's table has no character for it.
std::optional<std::string> DecodageSysteme(char octet);
