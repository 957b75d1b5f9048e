/*
 * Checks the exact text carried by raised errors: assertions append the module and line to their
 * message, while the language-level raisers use a fixed sentence.
 */
#include "runtime/erreurs.h"

#include <gtest/gtest.h>

#include "erreur_attendue.h"

TEST(Erreurs, EchecAssertionDonneMessageModuleEtLigne) {
    EXPECT_EQ(TexteErreur([] { EchecAssertion("Ligne sans 258 colonnes", "formatVista", 111); }),
              "Ligne sans 258 colonnes (formatVista, ligne 111)");
    EXPECT_EQ(TexteErreur([] { Affirmer(false, "Source non définie", "projections", 92); }),
              "Source non définie (projections, ligne 92)");
    // TexteErreur gives this text when nothing is thrown, so a true condition must raise nothing.
    EXPECT_EQ(TexteErreur([] { Affirmer(true, "jamais", "projections", 1); }), "(aucune erreur)");
}

TEST(Erreurs, LesErreursDuLangageSontDesStdException) {
    // Each raiser throws an Erreur that a handler of std::exception catches, with the user's text.
    const std::pair<void (*)(), const char*> cas[] = {
        {LeverDebordement, "Débordement d'entier"},
        {LeverEtendue, "Erreur de vérification d'étendue"},
        {LeverDivisionParZero, "Division par zéro"},
        {LeverOperationFlottante, "Opération en virgule flottante incorrecte"},
    };
    for (const auto& [lever, texte] : cas) {
        EXPECT_EQ(TexteErreur(lever), texte);
        // TexteErreur has checked only the text; this second call checks the type as well.
        EXPECT_THROW(lever(), Erreur);
    }
}
