// What the converter's tests share: the library's entry points, a registry of each test's own, and cs2cs.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "coordinates/kartoza_api.h"
#include "platform/registre.h"

namespace kartoza_test {

// Unit and meridian codes as the program passes them.
inline constexpr int32_t DMS = 0, DM = 1, DEG = 2, GRADES = 3, RAD = 4, M = 5, KM = 6;
inline constexpr int32_t AUCUNE = 0, GREENWICH = 1, PARIS = 2;

// The model's Lambert II étendu as the program writes it from its country file (Windows-1252 "é").
inline const std::string DefinitionLambert2Etendu =
    "!DEM=Lambert II \xE9tendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,2.337229167d,"
    "600000,2200000";

struct Resultat {
    int32_t Code;
    double X, Y;
};

inline Resultat Convertir(double x, double y, const std::string& source, int32_t uniteS, int32_t origineS,
                          const std::string& destination, int32_t uniteD, int32_t origineD) {
    double entree[2] = {x, y};
    double sortie[3] = {-1, -1, -1};
    int32_t code = Conversion(entree, source.c_str(), uniteS, origineS, sortie, destination.c_str(), uniteD,
                              origineD, 2);
    return {code, sortie[0], sortie[1]};
}

// The list of systems built next to the library.
inline std::string ListeConstruite() { return KARTOZA_LISTE; }

// Each test writes and reads the registry in a folder of its own.
class RegistrePropre : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dossier_.path());
        // Where the native format is the system's registry, which no folder replaces: its key emptied.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur, ApplicationConvertisseur).clear();
    }
    std::string Chemin(const std::string& nom) const { return dossier_.filePath(QString::fromStdString(nom)).toStdString(); }
    std::string EcrireListe(const std::string& contenu, const std::string& nom = "kartoza.txt") const;

    QTemporaryDir dossier_;
};

// The systems of the built list, loaded.
class SystemesCharges : public RegistrePropre {
protected:
    void SetUp() override {
        RegistrePropre::SetUp();
        ASSERT_EQ(InitRegistre("kartoza", ListeConstruite().c_str()), 0);
        ASSERT_EQ(ChargeRegistre("kartoza"), 0);
    }
};

// cs2cs's answer for one point ("x y" in the CRSs' own axis order), or none when cs2cs is not installed.
std::optional<std::pair<double, double>> Cs2cs(const std::string& source, const std::string& destination, double x,
                                               double y);
bool Cs2csPresent();

}  // namespace kartoza_test
