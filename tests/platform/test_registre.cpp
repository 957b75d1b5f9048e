#include "platform/registre.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dossier_temporaire.h"
#include "erreur_attendue.h"

namespace {

using Valeurs = std::vector<std::pair<std::string, std::string>>;

// Every test has its own configuration folder; the user's own is never read.
class Registre : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dossier_.Chemin().string()));
    }
    // Writes the configuration file of the converter's key by hand.
    void EcrireFichier(const std::string& contenu) { dossier_.Ecrire("KartozaApi/Kartoza.conf", contenu); }
    static std::optional<CleRegistre> OuvrirCle() {
        return CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur);
    }
    static bool EcrireCle(const Valeurs& valeurs) {
        return CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur, valeurs);
    }

    DossierTemporaire dossier_;
};

TEST_F(Registre, CleAbsente) {
    EXPECT_FALSE(OuvrirCle());  // no file at all, and opening doesn't create one
    EXPECT_FALSE(std::filesystem::exists(dossier_ / "KartozaApi/Kartoza.conf"));
    EcrireFichier("[Autre]\nx=1\n[Coordonnees]\ny=2\n");
    EXPECT_FALSE(OuvrirCle());  // other groups only, one without the accent
    EXPECT_FALSE(CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, "autre"));
    std::optional<CleRegistre> autre = CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, "Autre");
    ASSERT_TRUE(autre);
    EXPECT_EQ(autre->NomsValeurs(), std::vector<std::string>{"x"});
}

TEST_F(Registre, EcrireEtRelireExactement) {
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
    EXPECT_EQ(cle->NomsValeurs(), std::vector<std::string>{"c"});
    EXPECT_EQ(cle->LireTexte("c"), "3,4");
}

TEST_F(Registre, EcrireSignaleLEchec) {
    // A file where the organisation's folder should be: nothing can be written.
    dossier_.Ecrire("KartozaApi", "x");
    EXPECT_FALSE(EcrireCle({{"a", "1,0"}}));
}

TEST_F(Registre, ValeurQuiNEstPasUnTexte) {
    {
        QSettings reglages(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur,
                           ApplicationConvertisseur);
        reglages.beginGroup(QString::fromUtf8(GroupeConvertisseur));
        reglages.setValue("Entier", 5);
        reglages.setValue("Octets", QByteArray("abc"));
        reglages.setValue("Texte", "x,4");
    }
    std::optional<CleRegistre> cle = OuvrirCle();
    ASSERT_TRUE(cle);
    EXPECT_EQ(cle->LireTexte("Texte"), "x,4");
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Entier"); }), "Type de données incorrect pour 'Entier'");
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Octets"); }), "Type de données incorrect pour 'Octets'");
}

TEST_F(Registre, FichierEcritALaMain) {
    // The group's name as the configuration file spells it, the values in UTF-8, commas unquoted.
    EcrireFichier(
        "[Coordonn%E9es]\n"
        "LT2E=Lambert II \xC3\xA9tendu,4,EPSG:27572\n"
        "Double=Paris,,7\n"
        "Finale=Nord,\n"
        "Initiale=,4\n"
        "Simple=NTF\n"
        "Guillemets=\"a,b\"\n"
        "Octets=@ByteArray(abc)\n"
        "Point=@Point(1 2)\n");
    std::optional<CleRegistre> cle = OuvrirCle();
    ASSERT_TRUE(cle);
    const std::pair<std::string, std::string> cas[] = {
        {"LT2E", "Lambert II étendu,4,EPSG:27572"},
        {"Double", "Paris,,7"},
        {"Finale", "Nord,"},
        {"Initiale", ",4"},
        {"Simple", "NTF"},
        {"Guillemets", "a,b"},
    };
    for (const auto& [nom, donnees] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(cle->LireTexte(nom), donnees);
    }
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Octets"); }), "Type de données incorrect pour 'Octets'");
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Point"); }), "Type de données incorrect pour 'Point'");
}

}  // namespace
