// Every text the program can show in a box is shown whole: the label is as large as the text needs at
// the width it has, the caption fits the box, and the box fits the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

#include "boite_modale.h"
#include "interaction/interaction.h"

namespace {

enum class Genre { Message, Avertissement, Rapport };

struct Cas {
    Genre genre;
    const char* texte;
};

// What the shown box tells about its text, read while it is open.
struct Lecture {
    bool ouverte = false;
    QString texte, titre;
    QSize taille, besoin;  // the label's contents, and what its text needs at that width
    int largeurBoite = 0, largeurTitre = 0, largeurEcran = 0;
    int hauteurLigne = 0;  // a line of the label's own font (some systems give message boxes a font of their own)
};

Lecture Montrer(const Cas& cas) {
    Lecture lue;
    InteractionQt interaction;
    const QString texte = QString::fromUtf8(cas.texte);
    RepondreBoite(
        [&] {
            switch (cas.genre) {
                case Genre::Message: interaction.Message(texte); break;
                case Genre::Avertissement: interaction.Avertissement(texte); break;
                case Genre::Rapport: interaction.RapportErreur(texte); break;
            }
        },
        [&lue](QWidget& widget) {
            auto* boite = qobject_cast<QMessageBox*>(&widget);
            if (!boite) return;
            // Once the box has handled what its showing posted (the toolkit sizes it again on a layout request).
            QTest::qWait(20);
            auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (etiquette) {
                const QRect zone = etiquette->contentsRect();
                const int drapeaux =
                    static_cast<int>(etiquette->alignment()) | (etiquette->wordWrap() ? Qt::TextWordWrap : 0);
                lue.ouverte = true;
                lue.texte = etiquette->text();
                lue.titre = boite->windowTitle();
                lue.taille = zone.size();
                lue.besoin = QFontMetrics(etiquette->font())
                                 .boundingRect(QRect(0, 0, zone.width(), 100000), drapeaux, etiquette->text())
                                 .size();
                lue.hauteurLigne = QFontMetrics(etiquette->font()).height();
                lue.largeurBoite = boite->width();
                lue.largeurTitre = QFontMetrics(boite->font()).horizontalAdvance(boite->windowTitle());
                lue.largeurEcran = boite->screen()->availableGeometry().width();
            }
            boite->buttons().value(0)->click();
        });
    return lue;
}

}  // namespace

TEST(Boites, ChaqueTexteEntier) {
    const Cas cas[] = {
        // Results and the plain messages of the window and of the converter binding.
        {Genre::Message, "289 m, (x=12500;y=6350)"},
        {Genre::Message, "-12 m, (x=0;y=12750)"},
        {Genre::Message, "Vous êtes en dehors du pays choisi"},
        {Genre::Message, "Aucun pays chargé : choisissez d'abord un pays."},
        {Genre::Message, "Pas de Kartoza"},
        {Genre::Message, "Tout faux"},
        {Genre::Message, "Raté InitRegistre"},
        {Genre::Message, "Raté ChargeRegistre"},
        {Genre::Message, "Raté Conversion"},
        {Genre::Message, "Plantage à l'initialisation de Kartoza"},
        {Genre::Message, "Plantage au chargement de Kartoza"},
        {Genre::Message,
         "Fichier KartozaApi.dll introuvable. Vous devez installer le logiciel Kartoza (version >=2.4) d'un "
         "convertisseur compatible (voir le guide de l'utilisateur) pour que cette option fonctionne."},
        // The two warnings of the import.
        {Genre::Avertissement, "Il n'y a pas de texte dans le Presse-Papier."},
        {Genre::Avertissement, "Le Presse-Papier est trop gros."},
        // Error reports, as the report shows them.
        {Genre::Rapport, "'12,5' n'est pas une valeur en virgule flottante correcte."},
        {Genre::Rapport, "'874 500' n'est pas une valeur entière correcte."},
        {Genre::Rapport, "Aucun pays chargé."},
        {Genre::Rapport, "Fichier introuvable."},
        {Genre::Rapport, "Accès refusé."},
        {Genre::Rapport, "Erreur d'entrée/sortie 5."},
        {Genre::Rapport, "Débordement d'entier."},
        {Genre::Rapport, "Erreur de vérification d'étendue."},
        {Genre::Rapport, "Division par zéro."},
        {Genre::Rapport, "Opération en virgule flottante incorrecte."},
        {Genre::Rapport, "Section [Calculations] introuvable dans le fichier pays."},
        {Genre::Rapport, "Type de données incorrect pour 'WGS84'"},
        {Genre::Rapport, "Conversion de coordonnées impossible."},
        {Genre::Rapport, "Procédure de conversion non-initialisée (projections, ligne 91)"},
        {Genre::Rapport, "Coordonnée hors intervalle (projections, ligne 364)"},
        {Genre::Rapport, "Ligne sans 258 colonnes (formatVista, ligne 111)"},
        {Genre::Rapport, "Erreur inconnue."},
        {Genre::Rapport,
         "Fichier d'altitude illisible : /home/speleo/Documents/Registres des cavités/Modèles numériques de "
         "terrain/Luxembourg 50 m/dalles/LUXAB03.dem."},
        // A path with no space to wrap at, longer than the screen is wide.
        {Genre::Rapport,
         "Fichier d'altitude illisible : /srv/donnees/speleologie/registres_des_cavites/modeles_numeriques_"
         "de_terrain/luxembourg_lambert_2_etendu_pas_de_50_metres/dalles_de_la_grande_region/LUXAB03.dem."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const Lecture lue = Montrer(c);
        ASSERT_TRUE(lue.ouverte);
        // The whole text, whatever the label does to let a long path break.
        EXPECT_EQ(QString(lue.texte).remove(QChar(0x200B)), QString::fromUtf8(c.texte));
        EXPECT_LE(lue.besoin.width(), lue.taille.width()) << lue.besoin.width() << " > " << lue.taille.width();
        EXPECT_LE(lue.besoin.height(), lue.taille.height()) << lue.besoin.height() << " > " << lue.taille.height();
        EXPECT_GE(lue.largeurBoite, lue.largeurTitre + 50);
        EXPECT_LE(lue.largeurBoite, lue.largeurEcran);
    }
}

TEST(Boites, CourtSurUneLigneLongACommeSoixanteCaracteres) {
    // A short text keeps to one line; a long one wraps near sixty characters, not at the screen's width.
    const Lecture courte = Montrer({Genre::Message, "Vous êtes en dehors du pays choisi"});
    ASSERT_TRUE(courte.ouverte);
    const QFontMetrics mesure(QApplication::font());
    // One line, with whatever leading the system's font engine puts under it.
    EXPECT_LT(courte.besoin.height(), 2 * courte.hauteurLigne);

    const Lecture longue = Montrer(
        {Genre::Message,
         "Fichier KartozaApi.dll introuvable. Vous devez installer le logiciel Kartoza (version >=2.4) d'un "
         "convertisseur compatible (voir le guide de l'utilisateur) pour que cette option fonctionne."});
    ASSERT_TRUE(longue.ouverte);
    EXPECT_GE(longue.besoin.height(), 3 * longue.hauteurLigne);
    EXPECT_LE(longue.taille.width(), mesure.averageCharWidth() * 75);
}
