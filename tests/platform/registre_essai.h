// The registry tests' fixture: the user's own registry is never read. On POSIX every test has its own
// configuration folder; on Windows the converter's key of the current user is emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dossier_temporaire.h"
#include "platform/registre.h"

void IsolerRegistre(const DossierTemporaire& dossier);
void LibererRegistre();

using Valeurs = std::vector<std::pair<std::string, std::string>>;

class Registre : public ::testing::Test {
protected:
    void SetUp() override { IsolerRegistre(dossier_); }
    void TearDown() override { LibererRegistre(); }
    // Writes the configuration file of the converter's key by hand (POSIX).
    void EcrireFichier(const std::string& contenu) { dossier_.Ecrire("KartozaApi/Kartoza.conf", contenu); }
    static std::optional<CleRegistre> OuvrirCle() {
        return CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur);
    }
    static bool EcrireCle(const Valeurs& valeurs) {
        return CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur, valeurs);
    }

    DossierTemporaire dossier_;
};
