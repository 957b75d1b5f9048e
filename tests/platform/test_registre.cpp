/*
 * Checks that values written to the converter's key come back unchanged, in the right order and
 * only if they are text. The tests write with EcrireCle and read through OuvrirCle, both used from
 * the Registre fixture. A plain QSettings on the same organisation, application and group gives a
 * second view of the store, to compare with or to plant a value in.
 */
#include "platform/registre.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "erreur_attendue.h"
#include "registre_essai.h"

namespace {

TEST_F(Registre, EcrireEtRelireExactement) {
    // Picked to upset a parser or a sort: commas, outer spaces, quotes, escapes, an accented name,
    // an empty text, and B10 beside B9.
    const Valeurs valeurs = {
        {"LT2E", "Lambert II étendu,4,EPSG:27572"},
        {"WGS84", "WGS 84,0"},
        {"Système é", "Géographique Paris,0"},
        {"Espaces", "  x , y  "},
        {"Signes", "a=b;c#d \"q\" \\ @ByteArray(x) %E9"},
        {"Vide", ""},
        {"B10", "dix"},
        {"B9", "neuf"},
    };
    ASSERT_TRUE(EcrireCle(valeurs));
    std::optional<CleRegistre> cle = OuvrirCle();
    ASSERT_TRUE(cle);

    // The names in the order that QSettings itself gives.
    QSettings reglages(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur, ApplicationConvertisseur);
    reglages.beginGroup(QString::fromUtf8(GroupeConvertisseur));
    std::vector<std::string> ordre;
    for (const QString& nom : reglages.childKeys()) ordre.push_back(nom.toStdString());
    // Without this, two empty lists would pass as equal.
    ASSERT_EQ(ordre.size(), valeurs.size());
    EXPECT_EQ(cle->NomsValeurs(), ordre);

    for (const auto& [nom, donnees] : valeurs) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(cle->LireTexte(nom), donnees);
    }
}

TEST_F(Registre, EcrireRemplaceToutesLesValeurs) {
    ASSERT_TRUE(EcrireCle({{"a", "1,0"}, {"b", "2,0"}}));
    ASSERT_TRUE(EcrireCle({{"c", "3,4"}}));
    std::optional<CleRegistre> cle = OuvrirCle();
    ASSERT_TRUE(cle);
    // The second write shares no name with the first, so a merge would leave a and b here.
    EXPECT_EQ(cle->NomsValeurs(), std::vector<std::string>{"c"});
    EXPECT_EQ(cle->LireTexte("c"), "3,4");
}

TEST_F(Registre, ValeurQuiNEstPasUnTexte) {
    {
        // The inner block matters: destroying the QSettings writes its changes out before
        // OuvrirCle reads them.
        QSettings reglages(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur,
                           ApplicationConvertisseur);
        reglages.beginGroup(QString::fromUtf8(GroupeConvertisseur));
        reglages.setValue("Entier", 5);
        reglages.setValue("Texte", "x,4");
    }
    std::optional<CleRegistre> cle = OuvrirCle();
    ASSERT_TRUE(cle);
    EXPECT_EQ(cle->LireTexte("Texte"), "x,4");
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Entier"); }), "Type de données incorrect pour 'Entier'");
}

}  // namespace
