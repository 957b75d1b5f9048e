// The main window's status line: the point the last query used, the clipboard's limit, the tiles the scan
// found and the converted mode, one line each, and the texts that go into it.
#pragma once

#include <QLabel>
#include <QString>
#include <array>
#include <cstdint>

class TLigneEtat : public QLabel {
    Q_OBJECT
public:
    enum Partie { Point, PressePapiers, Dalles, Mode, NbParties };

    explicit TLigneEtat(QWidget* parent = nullptr);
    // Sets one part (empty: the part shows nothing); the parts show in their order, one line each.
    void Definir(Partie partie, const QString& texte);
    const QString& Texte(Partie partie) const { return parties_[partie]; }
    bool Vide() const;

private:
    std::array<QString, NbParties> parties_;
};

// A number with at most that many decimals (trailing zeros dropped), thousands grouped by no-break
// spaces, full stop as decimal separator: "2 546 688", "926.5".
QString TexteNombre(double x, int decimales);

// A point as the user reads it in its unit: "49°51'16" N 6°13'19" E" for a geographic system,
// "X 879 667, Y 2 546 688" (metres) or "X 926.412, Y 6 950.304 km" for a projected one.
QString TextePoint(double X, double Y, bool geographique, int32_t unite, int decimalesMetres);

// The dialog's item for a unit code ("Degrés décimaux", "Mètres", ...; "Radians" for code 4).
QString NomUnite(int32_t unite);

// After the clipboard warning: the text's size, the limit and the way out.
QString TextePressePapiersTropGros(qsizetype caracteres, int limite);

// Tiles of the grid that the scan found: empty when all of them.
QString TexteDallesTrouvees(int32_t trouvees, int32_t grille);

// The warning when the scan found no tile of the country in the folder: the folder, the file names it
// looked for (prefix, column letters, row digits, from the first tile's name to the last one's) and what
// to do.
QString AvertissementSansDalles(const QString& dossier, const QString& prefixe, int32_t colonnes, int32_t lignes);
