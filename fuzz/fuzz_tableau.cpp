// A register file's text (CSV or TXT) over arbitrary bytes: the reader either gives a table or the mixed
// separators' message, never a crash; every cell is UTF-8 whatever the bytes' encoding; the columns proposed
// lie inside the table; the rows for the check and the export's rows keep every row.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "liste/tableau_liste.h"
#include "runtime/texte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    TTableauListe tableau;
    try {
        tableau = LireTexteTableau(octets);
    } catch (const std::runtime_error&) {
        return 0;  // lines with mixed separators: the user is told
    }
    for (const auto& titre : tableau.Titres)
        if (!EstUtf8Valide(titre)) __builtin_trap();
    for (const auto& ligne : tableau.Lignes)
        for (const auto& cellule : ligne)
            if (!EstUtf8Valide(cellule)) __builtin_trap();
    const TChoixColonnes choix = ProposerColonnes(tableau);
    const int colonnes = static_cast<int>(tableau.Colonnes());
    for (const int c : {choix.Nom, choix.X, choix.Y, choix.Z})
        if (c < -1 || c >= colonnes) __builtin_trap();
    (void)ChoixNecessaire(tableau);
    if (LignesCavites(tableau, choix).size() != tableau.Lignes.size()) __builtin_trap();
    const auto lignes = LignesExport(tableau, {}, nullptr);
    if (lignes.size() != tableau.Lignes.size() + 1) __builtin_trap();
    (void)TexteCsvFrancais(lignes);
    return 0;
}
