// The watch over real modal boxes: a script that leaves its box open, or an operation that opens none,
// fails the test in bounded time instead of blocking the suite.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>

#include "boite_modale.h"

TEST(BoiteModale, UneBoiteResteeOuverteEstFermeeEtSignalee) {
    QElapsedTimer temps;
    temps.start();
    int resultat = -1;
    EXPECT_NONFATAL_FAILURE(RepondreBoite([&] {
        QMessageBox boite(QMessageBox::NoIcon, "Essai", "reste ouverte", QMessageBox::Ok);
        resultat = boite.exec();
    }, [](QWidget&) {}, 200), "est restée ouverte");
    EXPECT_NE(resultat, -1);  // exec returned
    EXPECT_LT(temps.elapsed(), 3000);

    EXPECT_NONFATAL_FAILURE(RepondreBoite([] {}, [](QWidget&) {}, 200), "aucune boîte");
}
