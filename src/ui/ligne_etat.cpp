/*
 * Keeps the parts of the status line in an array and rebuilds the label's whole text from it at
 * each change; the other functions make the texts for those parts and hold no state. Nothing here
 * shows or hides the label: Vide lets its owner decide. The figures go through TexteNombre, so
 * that they are grouped alike.
 */
#include "ui/ligne_etat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <string>

#include "runtime/angles.h"
#include "terrain/nom_dalle.h"

TLigneEtat::TLigneEtat(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // Selectable, so that the converted point can be copied into a spreadsheet.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TLigneEtat::Definir(Partie partie, const QString& texte) {
    parties_[partie] = texte;
    QStringList lignes;
    // The array's order makes the order of the lines, whichever part was set last. A part may
    // itself hold a line break.
    for (const QString& p : parties_)
        if (!p.isEmpty()) lignes << p;
    setText(lignes.join(QLatin1Char('\n')));
}

bool TLigneEtat::Vide() const {
    for (const QString& p : parties_)
        if (!p.isEmpty()) return false;
    return true;
}

QString TexteNombre(double x, int decimales) {
    // Infinity holds no digit from 1 to 9, so the sign test at the end would take it for zero and
    // drop its minus.
    if (!std::isfinite(x)) return QString::number(x);
    QString texte = QString::number(std::fabs(x), 'f', decimales);
    // Zeros are dropped only behind a full stop: "100" without decimals must not become "1".
    if (texte.contains(QLatin1Char('.'))) {
        while (texte.endsWith(QLatin1Char('0'))) texte.chop(1);
        if (texte.endsWith(QLatin1Char('.'))) texte.chop(1);
    }
    const qsizetype point = texte.indexOf(QLatin1Char('.'));
    // From right to left, so that the places still to come don't shift: "2546688" takes a space at
    // 4, then at 1. Stopping at 0 keeps "546688" from starting with one.
    for (qsizetype i = (point < 0 ? texte.size() : point) - 3; i > 0; i -= 3) texte.insert(i, QChar(0x00A0));
    // A small negative that rounds to nothing loses its sign: -0.0004 with 3 decimals reads "0".
    const bool zero = !texte.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (std::signbit(x) && !zero ? QStringLiteral("-") : QString()) + texte;
}

QString TextePoint(double X, double Y, bool geographique, int32_t unite, int decimalesMetres) {
    if (geographique)
        return QString::fromStdString(AngleLisible(X, 1, unite) + " " + AngleLisible(Y, 2, unite));
    const bool km = unite == 6;
    // Three more decimals in kilometres keep the precision asked for in metres: 0 gives 926.412
    // km.
    const int decimales = km ? decimalesMetres + 3 : decimalesMetres;
    return QStringLiteral("X %1, Y %2%3")
        .arg(TexteNombre(X, decimales), TexteNombre(Y, decimales), km ? QStringLiteral(" km") : QString());
}

QString NomUnite(int32_t unite) {
    switch (unite) {
        case 0: return QStringLiteral("Degrés.minutes secondes");
        case 1: return QStringLiteral("Degrés.minutes");
        case 2: return QStringLiteral("Degrés décimaux");
        case 3: return QStringLiteral("Grades");
        case 4: return QStringLiteral("Radians");
        case 5: return QStringLiteral("Mètres");
        case 6: return QStringLiteral("Kilomètres");
        default: return QString();
    }
}

QString TextePressePapiersTropGros(qsizetype caracteres, int limite) {
    return QStringLiteral("Presse-papiers : %1 caractères, la liste en prend %2 au plus. Copiez moins de "
                          "colonnes (Nom, X, Y et Z suffisent) ou moins de lignes, et importez en plusieurs fois.")
        .arg(TexteNombre(static_cast<double>(caracteres), 0), TexteNombre(limite, 0));
}

QString TexteDallesTrouvees(int32_t trouvees, int32_t grille) {
    // A grid without tiles (0 of 0) also stays silent.
    if (trouvees >= grille) return QString();
    if (trouvees == 0)
        return QStringLiteral("Aucune dalle trouvée : tout point du pays a l'altitude 0.");
    return QStringLiteral("Dalles trouvées : %1 sur %2 (altitude 0 sur les autres).")
        .arg(trouvees)
        .arg(grille);
}

QString AvertissementSansDalles(const QString& dossier, const QString& prefixe, int32_t colonnes, int32_t lignes) {
    const std::string p = prefixe.toStdString();
    QString exemples;
    if (colonnes > 0 && lignes > 0 && NomDallePossible(colonnes - 1, lignes - 1))
        exemples = QStringLiteral(" : de %1 à %2")
                       .arg(QString::fromStdString(NomDalle(p, 0, 0)),
                            QString::fromStdString(NomDalle(p, colonnes - 1, lignes - 1)));
    // The three texts are put in at one go, so a folder name holding "%2" stays as it is.
    return QStringLiteral("Aucune dalle de ce pays dans le dossier « %1 » ni dans ses sous-dossiers : tout point "
                          "du pays aurait l'altitude 0.\n\n"
                          "Les fichiers de dalles de ce pays s'appellent %2, deux lettres (la colonne), deux "
                          "chiffres (la ligne) et .dem%3.\n\n"
                          "Choisissez le dossier qui contient ces fichiers par « Fichier » > « Pays ... ».")
        .arg(dossier, prefixe, exemples);
}
