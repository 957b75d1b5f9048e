// The configuration file that stands for the registry on POSIX systems.
#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "erreur_attendue.h"
#include "registre_essai.h"

namespace {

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

TEST_F(Registre, EcrireSignaleLEchec) {
    // A file where the organisation's folder should be: nothing can be written.
    dossier_.Ecrire("KartozaApi", "x");
    EXPECT_FALSE(EcrireCle({{"a", "1,0"}}));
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

TEST_F(Registre, OctetsDeQSettings) {
    {
        QSettings reglages(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur,
                           ApplicationConvertisseur);
        reglages.beginGroup(QString::fromUtf8(GroupeConvertisseur));
        reglages.setValue("Octets", QByteArray("abc"));
    }
    std::optional<CleRegistre> cle = OuvrirCle();
    ASSERT_TRUE(cle);
    EXPECT_EQ(TexteErreur([&] { cle->LireTexte("Octets"); }), "Type de données incorrect pour 'Octets'");
}

}  // namespace
