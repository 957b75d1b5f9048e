// The reader of a pasted cave list: the text of a spreadsheet or a text editor, one cave a line, fields
// separated by TAB, into rows of four cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One row of the list as the grid holds it: its four fields, UTF-8, as pasted.
struct TLigneCavite {
    std::string Nom, X, Y, Z;
    // A quoted cell that was never closed took the rest of the text.
    bool GuillemetNonFerme = false;
    bool operator==(const TLigneCavite&) const = default;
    bool Vide() const { return Nom.empty() && X.empty() && Y.empty() && Z.empty(); }
};

struct TListeLue {
    std::vector<TLigneCavite> Lignes;
    // The first line held titles (its X and Y are words while the next line's X, Y and Z are numbers),
    // and was left out of the rows.
    bool LigneTitres = false;
    int LignesVides = 0;  // lines of blanks and tabs only, left out
};

// Reads the text (UTF-8): LF, CR LF and CR each end a line; a line of blanks and tabs only is skipped; a
// cell that starts with a double quote runs to the closing quote, its line breaks becoming spaces and its
// doubled quotes one quote. A line with fewer than four fields gives empty cells, fields after the fourth
// are ignored. Zero bytes are dropped.
TListeLue LireListe(std::string_view texte);
