/*
 * Reads a cave list from pasted or file text into a table, proposes which columns hold the name,
 * X, Y and Z, and builds the table to export with the results. Both readers split the text with
 * Decoupage, then let SeparerLigneTitres move a title line out of Lignes. From then on a row's
 * index in Lignes is its identity: LignesCavites keeps that order, and LignesExport pairs row i
 * with result i. TexteCsvFrancais writes the exported rows as text that LireTexteTableau can read
 * back.
 */
#include "liste/tableau_liste.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>

#include "runtime/nombres_francais.h"
#include "runtime/texte.h"

namespace {
// The reader itself is the test: what LireReelFrancais accepts counts as a number, and its
// exception means no.
bool EstReel(std::string_view texte) {
    try {
        LireReelFrancais(texte);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A title reduced to what names the column: lower-case ASCII, "é" as "e", without the unit after it
// ("X (m)", "Z /m").
std::string TitreReduit(std::string_view titre) {
    titre = SansBlancs(titre);
    // Each mark cuts what the one before it left. The p > 0 condition keeps a title that starts
    // with a mark, such as "(X)", from becoming empty.
    for (std::string_view fin : {" (", "(", " /", "/", " [", "["})
        if (const size_t p = titre.find(fin); p != std::string_view::npos && p > 0) titre = titre.substr(0, p);
    std::string reduit;
    for (size_t i = 0; i < titre.size(); ++i) {
        // The letter is two bytes in UTF-8, in either case, so the second byte is skipped:
        // "Cavité" becomes "cavite", which Champ knows.
        if (titre.compare(i, 2, "\xC3\xA9") == 0 || titre.compare(i, 2, "\xC3\x89") == 0) {
            reduit += 'e';
            ++i;
        } else {
            reduit += MinusculeAscii(titre[i]);
        }
    }
    return std::string(SansBlancs(reduit));
}

// Gives 0 to 3 for name, X, Y, Z, the numbering Membre uses, or -1. The whole reduced title must
// match: "x lambert" is not recognised.
int Champ(std::string_view reduit) {
    static const std::array<std::vector<std::string_view>, 4> noms{{
        {"nom", "name", "cavite", "nom de la cavite"},
        {"x", "est", "easting", "longitude", "lon", "long"},
        {"y", "nord", "northing", "latitude", "lat"},
        {"z", "alt", "altitude", "ele", "elevation", "alt."},
    }};
    for (size_t k = 0; k < noms.size(); ++k)
        if (std::find(noms[k].begin(), noms[k].end(), reduit) != noms[k].end()) return static_cast<int>(k);
    return -1;
}

int& Membre(TChoixColonnes& choix, int champ) {
    switch (champ) {
        case 0: return choix.Nom;
        case 1: return choix.X;
        case 2: return choix.Y;
        default: return choix.Z;
    }
}

// A negative column (a field without one) and a line too short for the column both read as empty.
// The static string keeps the returned reference valid.
const std::string& CelluleOuVide(const std::vector<std::string>& ligne, int colonne) {
    static const std::string vide;
    return colonne >= 0 && static_cast<size_t>(colonne) < ligne.size() ? ligne[static_cast<size_t>(colonne)] : vide;
}

// Splits the text into lines of fields at the separator; quotes honoured, blank lines left out.
std::vector<std::vector<std::string>> Decoupage(std::string_view t, char separateur) {
    std::vector<std::vector<std::string>> lignes;
    std::vector<std::string> ligne;
    std::string cellule;
    // debut is true at the start of a cell, the one place where a quote opens a quoted cell;
    // quelqueChose tells whether the line holds more than spaces, tabs and separators, and
    // finirLigne drops the line without it.
    bool debut = true, quelqueChose = false;
    auto finirLigne = [&] {
        ligne.push_back(std::move(cellule));
        cellule.clear();
        if (quelqueChose) lignes.push_back(std::move(ligne));
        ligne.clear();
        debut = true;
        quelqueChose = false;
    };
    size_t pos = 0;
    while (pos < t.size()) {
        const char c = t[pos];
        // Inside quotes, separators and line breaks belong to the cell, and a doubled quote stands
        // for one: "a""b" gives a"b. Text after the closing quote joins the same cell, and a quote
        // never closed runs to the end of the text. Even an empty pair of quotes makes the line
        // count as filled.
        if (debut && c == '"') {
            ++pos;
            quelqueChose = true;
            debut = false;
            while (pos < t.size()) {
                if (t[pos] == '"') {
                    if (pos + 1 < t.size() && t[pos + 1] == '"') {
                        cellule += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                if (t[pos] != '\0') cellule += t[pos];
                ++pos;
            }
            continue;
        }
        ++pos;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && pos < t.size() && t[pos] == '\n') ++pos;
            finirLigne();
            continue;
        }
        if (c == separateur) {
            ligne.push_back(std::move(cellule));
            cellule.clear();
            debut = true;
            continue;
        }
        debut = false;
        if (c == '\0') continue;
        if (c != ' ' && c != '\t') quelqueChose = true;
        cellule += c;
    }
    // The last line may have no line end, so it is closed here, and dropped if all its cells are
    // blank.
    if (quelqueChose || !ligne.empty()) {
        ligne.push_back(std::move(cellule));
        bool plein = quelqueChose;
        for (const std::string& s : ligne) plein = plein || !SansBlancs(s).empty();
        if (plein) lignes.push_back(std::move(ligne));
    }
    return lignes;
}

// The share of lines with the first line's number of fields, and that number.
std::pair<double, size_t> Regularite(const std::vector<std::vector<std::string>>& lignes) {
    // The first line sets the expected count: lines of 4, 4 and 3 fields give a share of 2/3 and
    // the number 4.
    if (lignes.empty()) return {0, 0};
    const size_t n = lignes[0].size();
    const auto pareilles = std::count_if(lignes.begin(), lignes.end(), [n](const auto& l) { return l.size() == n; });
    return {static_cast<double>(pareilles) / static_cast<double>(lignes.size()), n};
}

}  // namespace

void SeparerLigneTitres(TTableauListe& tableau) {
    auto& l = tableau.Lignes;
    if (l.size() < 2) return;
    // A title line has some text and no number, and the line below it must hold at least two
    // numbers. The second condition keeps the first row of a list made only of text from being
    // taken for titles.
    const bool titres = std::none_of(l[0].begin(), l[0].end(), [](const std::string& c) { return EstReel(c); }) &&
                        std::any_of(l[0].begin(), l[0].end(), [](const std::string& c) { return !SansBlancs(c).empty(); });
    const bool nombres = std::count_if(l[1].begin(), l[1].end(), [](const std::string& c) { return EstReel(c); }) >= 2;
    if (!titres || !nombres) return;
    tableau.Titres = std::move(l[0]);
    l.erase(l.begin());
}

// A single number anywhere in the rows is enough to pass. Titles are not looked at, so run on a
// table whose titles are already split off, this judges the data alone.
void VerifierContenu(const TTableauListe& tableau) {
    if (tableau.Lignes.empty()) throw std::runtime_error("la feuille est vide : aucune ligne à lire");
    for (const auto& ligne : tableau.Lignes)
        for (const std::string& c : ligne)
            if (EstReel(c)) return;
    throw std::runtime_error("la feuille ne contient que du texte : aucune cellule n'est un nombre");
}

size_t TTableauListe::Colonnes() const {
    size_t n = Titres.size();
    for (const auto& ligne : Lignes) n = std::max(n, ligne.size());
    return n;
}

std::string TTableauListe::Titre(size_t colonne) const {
    // A blank title falls back to the column's number counted from 1: index 2 gives "Colonne 3".
    if (colonne < Titres.size() && !SansBlancs(Titres[colonne]).empty()) return Titres[colonne];
    return "Colonne " + std::to_string(colonne + 1);
}

TChoixColonnes ProposerColonnes(const TTableauListe& tableau) {
    TChoixColonnes choix;
    bool nomme = false;
    for (size_t k = 0; k < tableau.Titres.size(); ++k) {
        const int champ = Champ(TitreReduit(tableau.Titres[k]));
        if (champ < 0) continue;
        int& membre = Membre(choix, champ);
        // The comma puts both assignments under the if. When two titles name the same field, such
        // as "X" and "Est", the leftmost keeps it.
        if (membre < 0) membre = static_cast<int>(k), nomme = true;
    }
    // One recognised title is enough to rule out guessing by position: fields that no title names
    // then stay without a column. Only when none is recognised do the first columns serve as name,
    // X, Y, Z in that order.
    if (nomme) return choix;
    const int colonnes = static_cast<int>(tableau.Colonnes());
    for (int champ = 0; champ < 4 && champ < colonnes; ++champ) Membre(choix, champ) = champ;
    return choix;
}

// More than four columns always need a question, and up to four without titles never do. With
// titles, a three-column list of name, X and Y passes without Z, but a fourth column not
// recognised as Z brings the question, as does any other order.
bool ChoixNecessaire(const TTableauListe& tableau) {
    if (tableau.Colonnes() > 4) return true;
    if (tableau.Titres.empty()) return false;
    const TChoixColonnes choix = ProposerColonnes(tableau);
    // Titles that name the four fields in their usual order need no question.
    return choix != TChoixColonnes{0, 1, 2, 3} &&
           !(choix.Nom == 0 && choix.X == 1 && choix.Y == 2 && (choix.Z == 3 || (choix.Z < 0 && tableau.Colonnes() <= 3)));
}

// Gives one row for each table row, even where the chosen cells are empty, so the indices stay
// those of Lignes.
std::vector<TLigneCavite> LignesCavites(const TTableauListe& tableau, const TChoixColonnes& choix) {
    std::vector<TLigneCavite> lignes;
    lignes.reserve(tableau.Lignes.size());
    for (const auto& l : tableau.Lignes)
        lignes.push_back({CelluleOuVide(l, choix.Nom), CelluleOuVide(l, choix.X), CelluleOuVide(l, choix.Y),
                          CelluleOuVide(l, choix.Z)});
    return lignes;
}

TTableauListe TableauCollage(std::string_view texte) {
    // The reader of pasted lists keeps four fields; a paste of more columns is split here whole.
    TTableauListe tableau;
    // Only TAB separates here, so commas and semicolons stay inside their cells.
    tableau.Lignes = Decoupage(texte, '\t');
    SeparerLigneTitres(tableau);
    return tableau;
}

TTableauListe LireTexteTableau(std::string_view octets) {
    std::string texte;
    if (octets.starts_with("\xEF\xBB\xBF")) {
        // Said to be UTF-8: a byte that isn't becomes U+FFFD.
        octets.remove_prefix(3);
        for (size_t i = 0; i < octets.size();) {
            const size_t debut = i;
            if (LireCaractereUtf8(octets, i))
                texte.append(octets.substr(debut, i - debut));
            else
                texte += "\xEF\xBF\xBD", ++i;
        }
    } else if (EstUtf8Valide(octets)) {
        texte = std::string(octets);
    } else {
        // Without the UTF-8 mark, one invalid byte makes the whole text read as Windows-1252,
        // where "é" is the single byte E9.
        texte = Cp1252VersUtf8(octets);
    }

    // The separator that splits the lines most regularly into several fields; TAB first, then ";", then
    // "," (which may be a decimal comma).
    TTableauListe meilleur;
    double regularite = -1;
    for (const char separateur : {'\t', ';', ','}) {
        auto lignes = Decoupage(texte, separateur);
        const auto [part, n] = Regularite(lignes);
        // A separator that leaves the first line in one piece is no candidate.
        if (n < 2) continue;
        // The margin makes a tie go to the earlier separator. With every line like
        // "Aven;650000,5;3200000,5;400", ";" gives 4 fields and "," gives 3, both with a share of
        // 1, so ";" stays.
        if (part > regularite + 1e-9) {
            regularite = part;
            meilleur.Lignes = std::move(lignes);
        }
    }
    if (regularite < 0) {
        // No separator splits the first line: TAB is used as the default.
        meilleur.Lignes = Decoupage(texte, '\t');
    } else if (regularite < 0.5 && meilleur.Lignes.size() > 2) {
        // Two lines alike out of five give 0.4 and raise this; exactly half still passes.
        throw std::runtime_error("les lignes n'ont pas le même séparateur de colonnes (tabulation, « ; » ou "
                                 "« , ») : enregistrez la liste avec un seul séparateur");
    }
    SeparerLigneTitres(meilleur);
    return meilleur;
}

// The first X or Y that holds a comma and reads as a number decides; a comma in a cell that isn't
// a number doesn't count.
char SeparateurDecimal(const std::vector<TLigneCavite>& lignes) {
    for (const TLigneCavite& l : lignes)
        for (const std::string* c : {&l.X, &l.Y})
            if (c->find(',') != std::string::npos && EstReel(*c)) return ',';
    return '.';
}

std::vector<std::vector<std::string>> LignesExport(const TTableauListe& tableau,
                                                   const std::vector<TResultatCavite>& resultats,
                                                   const TResumeListe* resume, const std::vector<size_t>& ordre) {
    const size_t colonnes = tableau.Colonnes();
    std::vector<std::vector<std::string>> lignes;
    std::vector<std::string> titres;
    for (size_t k = 0; k < colonnes; ++k) titres.push_back(tableau.Titre(k));
    for (const char* t : {"Alt. modèle", "Erreur /m", "Remarque"}) titres.emplace_back(t);
    lignes.push_back(std::move(titres));

    // An empty ordre means the table's own order; otherwise it picks and orders the rows, and
    // indices past the table are skipped.
    std::vector<size_t> suite = ordre;
    if (suite.empty())
        for (size_t i = 0; i < tableau.Lignes.size(); ++i) suite.push_back(i);
    for (const size_t i : suite) {
        if (i >= tableau.Lignes.size()) continue;
        std::vector<std::string> ligne = tableau.Lignes[i];
        // Pads short rows so that the three added cells fall under their titles. Nothing is cut,
        // since colonnes is the widest row's count.
        ligne.resize(colonnes);
        std::string altitude, erreur, remarque;
        if (i < resultats.size()) {
            const TResultatCavite& r = resultats[i];
            std::string explication = Explication(r, resume);
            if (r.Statut == StatutVerification::Valeur) {
                altitude = std::to_string(r.Altitude);
                erreur = r.TexteErreur();
                // The first line names the tile and the mode; what follows is the row's diagnosis.
                const size_t saut = explication.find('\n');
                explication = saut == std::string::npos ? std::string() : explication.substr(saut + 1);
            } else if (r.Statut == StatutVerification::DalleAbsente) {
                // The altitude and error cells stay empty for an absent tile. The explanation's
                // line about the tile gives way to the fixed remark below, and only the lines
                // after it are kept.
                explication.replace(0, explication.find("Dalle absente"), "");
                remarque = "dalle absente : altitude 0";
                const size_t saut = explication.find('\n');
                explication = saut == std::string::npos ? std::string() : explication.substr(saut + 1);
            }
            std::replace(explication.begin(), explication.end(), '\n', '\x1F');
            // Joins the non-empty lines into one: "a", an empty line and "b" give "a ; b". This
            // suite is text and hides the list of row indices of the same name.
            std::string suite;
            for (std::string_view morceau : Decouper(explication, '\x1F'))
                if (!morceau.empty()) suite += (suite.empty() ? "" : " ; ") + std::string(morceau);
            if (!suite.empty()) remarque += (remarque.empty() ? "" : " ; ") + suite;
        }
        ligne.push_back(std::move(altitude));
        ligne.push_back(std::move(erreur));
        ligne.push_back(std::move(remarque));
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

std::string TexteCsvFrancais(const std::vector<std::vector<std::string>>& lignes) {
    // The UTF-8 mark lets LireTexteTableau recognise the encoding when the text is read back.
    std::string texte = "\xEF\xBB\xBF";
    for (const auto& ligne : lignes) {
        for (size_t k = 0; k < ligne.size(); ++k) {
            if (k) texte += ';';
            const std::string& c = ligne[k];
            // Only a cell with a semicolon, a quote or a line break is quoted, its quotes doubled:
            // a;b"c becomes "a;b""c". A decimal comma needs no quotes.
            if (c.find_first_of(";\"\r\n") == std::string::npos) {
                texte += c;
                continue;
            }
            texte += '"';
            for (const char o : c) texte += o == '"' ? std::string("\"\"") : std::string(1, o);
            texte += '"';
        }
        texte += "\r\n";
    }
    return texte;
}
