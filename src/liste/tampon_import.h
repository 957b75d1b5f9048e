// The import buffer of the cave list: the clipboard's text as Windows-1252 bytes, read field by field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TTamponImport {
public:
    static constexpr int Capacite = 32000;  // bytes, the terminating zero included
    static constexpr int TailleMax = Capacite - 1;

    // Takes the text's bytes up to the first zero byte, at most TailleMax of them; the reading position
    // goes back to the start. Returns the number of bytes taken.
    uint16_t Charger(std::string_view octets);
    // True when the text fills the buffer: it had TailleMax characters or more.
    bool Plein() const { return Taille == TailleMax; }

    // One field: up to a TAB or a CR (dropped) or the end of the text; LF is dropped wherever it stands and
    // every comma becomes a full stop. At the end of the text the field is empty.
    std::string LireChamp();
    // Moves to the next LF without taking it (the next field drops it), or to the end of the text.
    void SauterLigne();

    uint16_t Taille = 0;
    uint16_t Position = 0;

private:
    std::array<char, Capacite> octets_{};
};
