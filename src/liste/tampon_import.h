// The import buffer of the cave list: the clipboard's text, at most TailleMax characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TTamponImport {
public:
    static constexpr int Capacite = 32000;  // characters, as the clipboard's limit has always counted them
    static constexpr int TailleMax = Capacite - 1;

    // Takes the text (UTF-8) up to TailleMax characters. A malformed byte becomes U+FFFD and counts as one
    // character; a zero byte is kept (the reader drops it). Returns the number of characters taken.
    uint16_t Charger(std::string_view texte);
    // True when the text fills the buffer: it had TailleMax characters or more.
    bool Plein() const { return Taille == TailleMax; }
    // The text taken, well-formed UTF-8.
    std::string_view Texte() const { return texte_; }

    uint16_t Taille = 0;  // in characters

private:
    std::string texte_;
};
