// The largest cave list the import takes (31998 characters, over a thousand rows) over a few hundred
// tiles: every row gets its value and exactly the tiles it falls in are decoded. (The memory it holds is
// a counter of bench/bench_liste.cpp.)
#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "fenetre_essai.h"

namespace {
constexpr int Colonnes = 20, Lignes = 20, PasCharge = 10, DallesVisees = 300;
constexpr int32_t XMinCharge = 100000, YMinCharge = 300000;

}  // namespace

class TestCharge : public TestFenetre {};

TEST_F(TestCharge, LaPlusGrandeListeSurDesCentainesDeDalles) {
    const DescriptionPays pays = DescriptionDalles(XMinCharge, YMinCharge, Colonnes, Lignes, PasCharge);
    Charger(CreerPays("grand", pays));
    ASSERT_TRUE(form->Pays);

    // Row i lies in tile i mod 300, at a cell whose bilinear neighbours stay in the same tile; its
    // recorded altitude is the model's minus (i mod 250), which is then its expected error.
    std::string texte;
    std::vector<int> attendus;
    for (int i = 0;; ++i) {
        const int dalle = i % DallesVisees, c = dalle % Colonnes, r = dalle / Colonnes;
        const int gi = c * 256 + (i * 37) % 255, gj = r * 256 + (i * 53) % 255;
        const std::string ligne = "C" + std::to_string(i) + "\t" + std::to_string(XMinCharge + gi * PasCharge) + "\t" +
                                  std::to_string(YMinCharge + gj * PasCharge) + "\t" +
                                  std::to_string(AltitudeEssai(gi, gj) - i % 250) + "\r\n";
        if (texte.size() + ligne.size() > 31998) break;
        texte += ligne;
        attendus.push_back(i % 250);
    }
    texte.insert(1, std::string(31998 - texte.size(), 'x'));  // the first cave's name fills the buffer
    ASSERT_EQ(texte.size(), 31998u);
    ASSERT_GT(attendus.size(), 1000u);
    QGuiApplication::clipboard()->setText(QString::fromStdString(texte));

    const auto echanges = ui.Journal.size();
    form->Button3->click();

    EXPECT_EQ(ui.Journal.size(), echanges) << ui.Journal.back().texte.toStdString();  // no warning
    ASSERT_GE(form->Liste_Cavite->rowCount(), static_cast<int>(attendus.size()) + 1);
    for (size_t i = 0; i < attendus.size(); ++i)
        ASSERT_EQ(Cellule(4, static_cast<int>(i) + 1), QString::number(attendus[i])) << "row " << i + 1;

    size_t decodees = 0;
    for (bool chargee : form->Pays->DalleChargee) decodees += chargee;
    EXPECT_EQ(decodees, static_cast<size_t>(DallesVisees));
}
