// What every coordinates test shares: a registry of its own, the dialog object and the test libraries.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coordinates/projections.h"
#include "interaction_test.h"
#include "platform/registre.h"
#include "runtime/erreurs.h"

// The folder that holds one test conversion library (a target of this folder's CMakeLists.txt).
inline std::string DossierConvertisseur(const std::string& cible) {
    return std::string(DOSSIER_CONVERTISSEURS) + "/" + cible;
}

// The definition string of a Lambert country: catalogue name "DEM", display name "Lambert II", digit 4.
inline const std::string DefinitionTest = "!DEM=Lambert II,4,NTF,-1,6378249.2,6356515.00,46.8d,45.9d,47.7d,2.3d,600000,2200000";

class TestCoordonnees : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registre_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registre_.path());
        // Where the native format is the system's registry, which no folder replaces: its key emptied.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur, ApplicationConvertisseur).clear();
    }

    // Replaces the converter's listing in this test's registry.
    static void EcrireListe(const std::vector<std::pair<std::string, std::string>>& valeurs) {
        ASSERT_TRUE(CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur,
                                        valeurs));
    }
    // The converter's key, for values that CleRegistre doesn't write.
    static std::unique_ptr<QSettings> Cle() {
        auto reglages = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                    OrganisationConvertisseur, ApplicationConvertisseur);
        reglages->beginGroup(QString::fromUtf8(GroupeConvertisseur));
        return reglages;
    }
    // A dialog object bound to the converter folder of that test library.
    std::unique_ptr<TChoix_projection> Dialogue(const std::string& dossier = "/nonexistent") {
        return std::make_unique<TChoix_projection>(ui, nullptr, dossier);
    }

    InteractionTest ui;

private:
    QTemporaryDir registre_;
};
