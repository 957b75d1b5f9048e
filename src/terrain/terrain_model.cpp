#include "terrain_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/dossiers.h"
#include "platform/fichiers.h"
#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/texte.h"
#include "terrain/formatVista.h"

// ---- TCarre ----

template <class D>
void TCarre::Remplir(D&& Decoder) {
    try {
        Decoder(ValeursCarre(Valeurs.get(), CoteCarre * CoteCarre));
    } catch (...) {
        // A damaged or unreadable tile is kept as failed; its cells report the file.
        Valeurs.reset();
    }
}

TCarre::TCarre(const std::string& NomFichier) : Valeurs(new uint16_t[CoteCarre * CoteCarre]), NomFichier_(NomFichier) {
    Remplir([&](ValeursCarre valeurs) { LireDalle(NomFichier, valeurs); });
}

TCarre::TCarre(std::span<const uint8_t> Octets, const std::string& NomFichier)
    : Valeurs(new uint16_t[CoteCarre * CoteCarre]), NomFichier_(NomFichier) {
    Remplir([&](ValeursCarre valeurs) { DecoderDalle(Octets, valeurs); });
}

TCarre::TCarre(const std::string& NomFichier, std::shared_ptr<void> Bloc, uint16_t* Destination)
    : Valeurs(Destination, LibererValeurs{std::move(Bloc)}), NomFichier_(NomFichier) {
    Remplir([&](ValeursCarre valeurs) { LireDalle(NomFichier, valeurs); });
}

TCarre::~TCarre() = default;

void TCarre::EchecCellule(int64_t k) const {
    if (k < INT32_MIN || k > INT32_MAX) LeverDebordement();
    if (k < 0 || k >= CoteCarre * CoteCarre) LeverEtendue();
    throw Erreur("Fichier d'altitude illisible : " + NomFichier_);
}

// ---- TPays: the country file ----

namespace {
constexpr size_t TailleMaxFichierPays = size_t{1} << 20;

// The text after the first "=", or the whole line when it has none.
std::string Valeur(const std::string& ligne) {
    const size_t egal = ligne.find('=');
    return egal == std::string::npos ? ligne : ligne.substr(egal + 1);
}

// Reads lines up to and including the one that is exactly the section's; never past the end of the text.
void ChercherSection(LecteurLignes& lecteur, const std::string& section) {
    while (!lecteur.Fin())
        if (lecteur.Lire() == section) return;
    throw Erreur("Section " + section + " introuvable dans le fichier pays");
}
}  // namespace

// A country file holds a few dozen lines: a larger file is refused before it fills the memory.
TPays::TPays(const std::string& NomFichier) : TPays(LecteurLignes(NomFichier, TailleMaxFichierPays)) {}

TPays::TPays(std::span<const uint8_t> Octets) : TPays(LecteurLignes(std::vector<uint8_t>(Octets.begin(), Octets.end()))) {}

TPays::TPays(LecteurLignes&& lecteur) {
    auto entier = [&] { return TexteVersEntier(Valeur(lecteur.Lire())); };
    auto texte = [&] { return Valeur(lecteur.Lire()); };

    lecteur.Lire();  // title
    texte();         // country name, not used
    ChercherSection(lecteur, "[Calculations]");
    XMin = entier();
    YMin = entier();
    XMax = entier();
    YMax = entier();
    entier();
    entier();
    NomProjection = texte();
    Angle1 = texte();
    Angle2 = texte();
    Angle3 = texte();
    Angle4 = texte();
    Parametre1 = texte();
    Parametre2 = texte();
    DemiGrandAxe = texte();
    Excentricite = texte();
    texte();
    texte();
    ChercherSection(lecteur, "[Dem Files]");
    lecteur.Lire();
    PrefixeDalles = texte();
    Pas = entier();
    // A negative step would put the whole extent below the grid's origin, where no tile can be.
    if (Pas < 0) throw Erreur("Pas de grille négatif dans le fichier pays : " + std::to_string(Pas));
    NbColonnes = NbDallesSur(XMin, XMax, Pas);
}

TPays::~TPays() = default;

std::string TPays::Definition() const {
    const double a = TexteVersReel(DemiGrandAxe);
    const double e = TexteVersReel(Excentricite);
    const double reste = 1.0 - e * e;
    if (!(reste >= 0.0)) LeverOperationFlottante();
    const double DemiPetitAxe = a * std::sqrt(reste);
    return "!DEM=" + NomProjection + ",4,NTF,-1," + DemiGrandAxe + "," + ReelVersTexte2Decimales(DemiPetitAxe) +
           "," + Angle2 + "d," + Angle3 + "d," + Angle1 + "d," + Angle4 + "d," + Parametre1 + "," + Parametre2;
}

// ---- TPays: the tile catalogue ----

namespace {
// The four characters of the tile code as Windows-1252 codes, the way the letter and digit formulas
// read them; a character outside that code page counts as "?".
bool CodeDalle(std::string_view code, uint8_t (&codes)[4]) {
    size_t p = 0;
    for (uint8_t& c : codes) {
        if (p >= code.size()) return false;
        const size_t fin = ApresCaractereUtf8(code, p);
        const std::string octet = Utf8VersCp1252(code.substr(p, fin - p));
        c = octet.size() == 1 ? static_cast<uint8_t>(octet[0]) : uint8_t{'?'};
        p = fin;
    }
    return p == code.size();
}

// The name is the prefix, taken literally with ASCII letter case ignored, then four characters and ".dem".
bool NomDeDalle(const std::string& nom, const std::string& prefixe, std::string_view& code) {
    if (!CommenceParSansCasse(nom, prefixe)) return false;
    const std::string_view reste = std::string_view(nom).substr(prefixe.size());
    if (!CorrespondMotif(reste, "????.dem")) return false;
    code = reste.substr(0, reste.size() - 4);
    return true;
}
}  // namespace

void TPays::ChercherDalles() {
    ValeursDalle_.clear();
    const int32_t lignes = NbLignes();
    for (int32_t c = 0; c < NbColonnes; ++c)
        for (int32_t r = 0; r < lignes; ++r) {
            const int32_t k = Ajouter(Multiplier(r, NbColonnes), c);
            if (k < 0 || k >= MaxDalles) LeverEtendue();
            DallePresente[k] = false;
        }
    ParcourirDossier(DossierDalles, lignes);
}

int32_t TPays::DallesDeLaGrille() { return Multiplier(NbLignes(), std::max<int32_t>(NbColonnes, 0)); }

int32_t TPays::DallesTrouvees() {
    const int32_t grille = DallesDeLaGrille();
    return static_cast<int32_t>(std::count(DallePresente.begin(), DallePresente.begin() + std::min(grille, MaxDalles), true));
}

void TPays::ParcourirDossier(const std::string& D, int32_t NbLignes) {
    // One listing serves both passes: the tile files first, then the sub-directories.
    const std::vector<EntreeDossier> entrees = ListerDossier(D);
    for (const EntreeDossier& entree : entrees) {
        std::string_view code;
        uint8_t octets[4];
        if (!NomDeDalle(entree.Nom, PrefixeDalles, code) || !CodeDalle(code, octets)) continue;
        const int32_t c = (octets[0] - 'A') * 26 + (octets[1] - 'A');
        const int32_t r = (octets[2] - '0') * 10 + (octets[3] - '0') - 1;
        const int32_t k = Ajouter(Multiplier(r, NbColonnes), c);
        if (k < 0 || k >= MaxDalles) LeverEtendue();
        // A code outside the grid would stand for another tile of the country: not registered.
        if (c < 0 || c >= NbColonnes || r < 0 || r >= NbLignes) continue;
        DallePresente[k] = true;
        CheminDalle.Ecrire(k) = D + SeparateurChemin + entree.Nom;
    }
    for (const EntreeDossier& entree : entrees)
        if (entree.EstDossier && !entree.EstCache && !entree.EstSysteme)
            ParcourirDossier(D + SeparateurChemin + entree.Nom, NbLignes);
}

bool TPays::HorsPays(double X, double Y) const { return Emprise().HorsPays(X, Y); }

void TPays::VersGrille(double X, double Y, double& GX, double& GY) const { Emprise().VersGrille(X, Y, GX, GY); }

int32_t TPays::CalculerNbLignes() {
    CacheNbLignes_ = std::max<int32_t>(NbDallesSur(YMin, YMax, Pas), 0);
    CacheYMin_ = YMin, CacheYMax_ = YMax, CachePas_ = Pas;
    return CacheNbLignes_;
}

[[gnu::always_inline]] inline const TCarre* TPays::Carre(int32_t c, int32_t r) {
    const int32_t k = Ajouter(c, Multiplier(r, NbColonnes));
    if (k < 0 || k >= MaxDalles) LeverEtendue();
    if (!DallePresente[k]) return nullptr;
    if (!DalleChargee[k]) {
        Dalle.Ecrire(k) = std::make_unique<TCarre>(CheminDalle[k]);
        DalleChargee[k] = true;
    }
    const TCarre* carre = Dalle[k].get();
    if (carre && carre->Valeurs) {
        if (size_t(k) >= ValeursDalle_.size()) ValeursDalle_.resize(size_t(k) + 1);
        ValeursDalle_[k] = carre->Valeurs.get();
    }
    return carre;
}

[[gnu::always_inline]] inline int32_t TPays::AltitudePoint(int32_t i, int32_t j, int64_t LimiteI, int64_t LimiteJ) {
    // Beyond the east or north edge of the tile grid there is no tile: the altitude of an absent one.
    if (i >= LimiteI || j >= LimiteJ) return 0;
    const int32_t c = i / CoteCarre, r = j / CoteCarre;
    const TCarre* carre = Carre(c, r);
    return carre ? carre->Cellule(i - CoteCarre * c, j - CoteCarre * r) : 0;
}

int32_t TPays::Altitude(int32_t ModeAltitude, double GX, double GY) {
    // The common case first, without a call: a point of the grid's first quadrant whose grid points all lie
    // in one tile already decoded, or in one without a file. It gives what the general path gives, through
    // the same steps.
    if (GX >= 0 && GY >= 0 && GX < 2147483647.0 && GY < 2147483647.0) {
        // Whole and non-negative: the tile and the cell are a shift and a mask.
        const int32_t lignes = NbLignesConnues();
        if (ModeAltitude == 2) {
            const int32_t i0 = static_cast<int32_t>(GX), j0 = static_cast<int32_t>(GY);
            const uint32_t c = uint32_t(i0) / CoteCarre, r = uint32_t(j0) / CoteCarre;
            const uint32_t I = uint32_t(i0) % CoteCarre, J = uint32_t(j0) % CoteCarre;
            if (I < CoteCarre - 1 && J < CoteCarre - 1 && int64_t{c} < NbColonnes && int64_t{r} < lignes)
                if (const uint16_t* p = CelluleConnue(uint64_t{r} * uint64_t(NbColonnes) + c, J * CoteCarre + I)) {
                    const int32_t A00 = p[0], A01 = p[CoteCarre], A10 = p[1], A11 = p[CoteCarre + 1];
                    const long double fx = GX - i0, fy = GY - j0;
                    const long double s =
                        A00 * (1 - fx) * (1 - fy) + A01 * (1 - fx) * fy + A10 * fx * (1 - fy) + A11 * fx * fy;
                    return ArrondiRapide32(s);
                }
        } else if (ModeAltitude == 1) {
            const uint32_t i = uint32_t(ArrondiRapide32(GX)), j = uint32_t(ArrondiRapide32(GY));
            const uint32_t c = i / CoteCarre, r = j / CoteCarre;
            if (int64_t{c} < NbColonnes && int64_t{r} < lignes)
                if (const uint16_t* p =
                        CelluleConnue(uint64_t{r} * uint64_t(NbColonnes) + c, (j % CoteCarre) * CoteCarre + i % CoteCarre))
                    return *p;
        }
    }
    return AltitudeGenerale(ModeAltitude, GX, GY);
}

int32_t TPays::AltitudeGenerale(int32_t ModeAltitude, double GX, double GY) {
    if (ModeAltitude != 1 && ModeAltitude != 2) return 0;
    const int64_t LimiteI = int64_t{CoteCarre} * NbColonnes, LimiteJ = int64_t{CoteCarre} * NbLignes();
    if (ModeAltitude == 1) return AltitudePoint(ArrondiRapide32(GX), ArrondiRapide32(GY), LimiteI, LimiteJ);
    int32_t i0 = TronqueRapide32(GX), j0 = TronqueRapide32(GY);
    // Below 0, truncation gives the grid point above and weights that extrapolate beyond the four altitudes:
    // the corner is the grid point below, so that fx and fy lie in [0, 1).
    if (GX < 0 || GY < 0) [[unlikely]] {
        auto plancher = [](double g, int32_t n) {
            if (!(g < n)) return n;
            if (n == INT32_MIN) LeverEtendue();
            return n - 1;
        };
        i0 = plancher(GX, i0);
        j0 = plancher(GY, j0);
    }
    // The neighbours at +1 are whole grid coordinates too; past the 32-bit range they are the range error.
    if (i0 == INT32_MAX || j0 == INT32_MAX) LeverEtendue();
    const long double fx = GX - i0, fy = GY - j0;
    int32_t A00, A01, A10, A11;
    const int32_t I = i0 % CoteCarre, J = j0 % CoteCarre;
    if (i0 >= 0 && j0 >= 0 && I < CoteCarre - 1 && J < CoteCarre - 1 && i0 + 1 < LimiteI && j0 + 1 < LimiteJ) {
        // The four neighbours lie in one tile: find it once, as the first of the four lookups would.
        const TCarre* carre = Carre(i0 / CoteCarre, j0 / CoteCarre);
        if (!carre) return 0;
        A00 = carre->Cellule(I, J);
        A01 = carre->Cellule(I, J + 1);
        A10 = carre->Cellule(I + 1, J);
        A11 = carre->Cellule(I + 1, J + 1);
    } else {
        A00 = AltitudePoint(i0, j0, LimiteI, LimiteJ);
        A01 = AltitudePoint(i0, j0 + 1, LimiteI, LimiteJ);
        A10 = AltitudePoint(i0 + 1, j0, LimiteI, LimiteJ);
        A11 = AltitudePoint(i0 + 1, j0 + 1, LimiteI, LimiteJ);
    }
    const long double s = A00 * (1 - fx) * (1 - fy) + A01 * (1 - fx) * fy + A10 * fx * (1 - fy) + A11 * fx * fy;
    // Rounded halves to even on the extended sum itself.
    return ArrondiRapide32(s);
}
