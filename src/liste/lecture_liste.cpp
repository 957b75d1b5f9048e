/*
 * Turns pasted text into rows in a single forward pass. LireListe calls LireLigne on one TLecteur
 * until its pos, the only reading state, reaches the end; each call consumes at least one byte, so
 * the loop ends. Cells stay raw text here: numbers are parsed only at the end, to tell whether the
 * first kept row holds titles.
 */
#include "liste/lecture_liste.h"

#include <array>
#include <exception>

#include "runtime/nombres_francais.h"
#include "runtime/texte.h"

namespace {
// Reads one line from pos on, into at most four cells; pos ends after the line's end.
struct TLecteur {
    std::string_view t;
    size_t pos = 0;

    // Moves past a line end at pos, CR LF counting as one, and otherwise leaves pos alone. It
    // reads t[pos] unchecked, so callers test pos first.
    bool FinDeLigne() {
        if (t[pos] == '\n') return ++pos, true;
        if (t[pos] != '\r') return false;
        ++pos;
        if (pos < t.size() && t[pos] == '\n') ++pos;
        return true;
    }

    // The quoted part of a cell, pos just after its opening quote; false when the text ends first.
    bool LireEntreGuillemets(std::string* cellule) {
        while (pos < t.size()) {
            const char c = t[pos];
            if (c == '"') {
                if (pos + 1 < t.size() && t[pos + 1] == '"') {
                    if (cellule) *cellule += '"';
                    pos += 2;
                    continue;
                }
                ++pos;
                return true;
            }
            if (c == '\r' || c == '\n') {
                FinDeLigne();
                if (cellule) *cellule += ' ';
                continue;
            }
            if (cellule && c != '\0') *cellule += c;
            ++pos;
        }
        return false;
    }

    // The line's cells; true for a line that holds anything besides blanks and tabs.
    bool LireLigne(TLigneCavite& ligne) {
        std::array<std::string*, 4> cellules{&ligne.Nom, &ligne.X, &ligne.Y, &ligne.Z};
        size_t champ = 0;
        bool debutChamp = true, quelqueChose = false;
        while (pos < t.size()) {
            // Past the fourth field the cell is null: the text is still scanned, so that quotes
            // and line ends keep their meaning, but not stored.
            std::string* cellule = champ < cellules.size() ? cellules[champ] : nullptr;
            const char c = t[pos];
            if (debutChamp && c == '"') {
                ++pos;
                // Even an empty quoted cell ("") makes the line count as a row.
                quelqueChose = true;
                if (!LireEntreGuillemets(cellule)) ligne.GuillemetNonFerme = true;
                // What follows the closing quote joins the same cell, and a later quote there is
                // literal: "ab"c gives abc.
                debutChamp = false;
                continue;
            }
            if (FinDeLigne()) break;
            ++pos;
            if (c == '\t') {
                ++champ;
                debutChamp = true;
                continue;
            }
            debutChamp = false;
            if (c == '\0') continue;
            // Spaces and no-break spaces alone make a blank line.
            size_t n = 1;
            // pos is already one past c, hence pos - 1. Taking the whole sequence keeps its later
            // bytes from counting as content.
            if (t.compare(pos - 1, 2, "\xC2\xA0") == 0) n = 2;
            else if (t.compare(pos - 1, 3, "\xE2\x80\xAF") == 0) n = 3;
            else if (c != ' ') quelqueChose = true;
            if (cellule) cellule->append(t.substr(pos - 1, n));
            pos += n - 1;
        }
        return quelqueChose;
    }
};

bool EstReel(const std::string& texte) {
    try {
        LireReelFrancais(texte);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool EstAltitude(const std::string& texte) {
    try {
        LireAltitudeFrancaise(texte);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

TListeLue LireListe(std::string_view texte) {
    TListeLue liste;
    TLecteur lecteur{texte};
    while (lecteur.pos < texte.size()) {
        TLigneCavite ligne;
        if (lecteur.LireLigne(ligne))
            liste.Lignes.push_back(std::move(ligne));
        else
            ++liste.LignesVides;
    }
    auto& l = liste.Lignes;
    // Blank lines are already gone, so titles may be separated from the data by some. A lone
    // unreadable row, or one with X or Y empty, stays in the list.
    if (l.size() >= 2 && !l[0].X.empty() && !l[0].Y.empty() && !EstReel(l[0].X) && !EstReel(l[0].Y) &&
        EstReel(l[1].X) && EstReel(l[1].Y) && EstAltitude(l[1].Z)) {
        l.erase(l.begin());
        liste.LigneTitres = true;
    }
    return liste;
}
