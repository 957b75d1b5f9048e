#include "ecriture_dalle.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "runtime/erreurs.h"
#include "runtime/texte.h"

namespace {

// The delta code of one row: the first value, then one-byte differences (-127..127, taken modulo 65536)
// or the escape byte 0x80 followed by the value itself.
std::vector<uint8_t> CoderEcarts(std::span<const uint16_t, CoteFichierDalle> valeurs) {
    std::vector<uint8_t> octets;
    octets.reserve(3 * CoteFichierDalle);
    octets.push_back(static_cast<uint8_t>(valeurs[0] >> 8));
    octets.push_back(static_cast<uint8_t>(valeurs[0] & 0xFF));
    for (size_t i = 1; i < valeurs.size(); ++i) {
        auto ecart = static_cast<int16_t>(static_cast<uint16_t>(valeurs[i] - valeurs[i - 1]));
        if (ecart >= -127 && ecart <= 127) {
            octets.push_back(static_cast<uint8_t>(static_cast<int8_t>(ecart)));
        } else {
            octets.push_back(0x80);
            octets.push_back(static_cast<uint8_t>(valeurs[i] >> 8));
            octets.push_back(static_cast<uint8_t>(valeurs[i] & 0xFF));
        }
    }
    return octets;
}

// Run-length packets: runs of three or more equal bytes (up to 129) as repeat packets, the rest as
// literal packets of up to 128 bytes.
std::vector<uint8_t> CompresserLigne(const std::vector<uint8_t>& octets) {
    std::vector<uint8_t> paquets;
    size_t i = 0, n = octets.size();
    std::vector<uint8_t> litteraux;
    auto viderLitteraux = [&] {
        for (size_t k = 0; k < litteraux.size(); k += 128) {
            size_t longueur = std::min<size_t>(128, litteraux.size() - k);
            paquets.push_back(static_cast<uint8_t>(longueur - 1));
            paquets.insert(paquets.end(), litteraux.begin() + k, litteraux.begin() + k + longueur);
        }
        litteraux.clear();
    };
    while (i < n) {
        size_t serie = 1;
        while (i + serie < n && serie < 129 && octets[i + serie] == octets[i]) ++serie;
        if (serie >= 3) {
            viderLitteraux();
            paquets.push_back(static_cast<uint8_t>(257 - serie));
            paquets.push_back(octets[i]);
            i += serie;
        } else {
            litteraux.push_back(octets[i++]);
        }
    }
    viderLitteraux();
    return paquets;
}

struct FermerFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::vector<uint8_t> EncoderLigne(std::span<const uint16_t, CoteFichierDalle> valeurs) {
    std::vector<uint8_t> paquets = CompresserLigne(CoderEcarts(valeurs));
    std::vector<uint8_t> enregistrement;
    enregistrement.reserve(paquets.size() + 2);
    enregistrement.push_back(static_cast<uint8_t>(paquets.size() >> 8));
    enregistrement.push_back(static_cast<uint8_t>(paquets.size() & 0xFF));
    enregistrement.insert(enregistrement.end(), paquets.begin(), paquets.end());
    return enregistrement;
}

std::vector<uint8_t> EncoderDalle(GrilleDalle valeurs) {
    std::vector<uint8_t> octets(2048, 0);
    for (int j = 0; j < CoteFichierDalle; ++j) {
        std::vector<uint8_t> ligne = EncoderLigne(valeurs.subspan(j * CoteFichierDalle).first<CoteFichierDalle>());
        octets.insert(octets.end(), ligne.begin(), ligne.end());
    }
    return octets;
}

void EcrireFichier(const std::string& chemin, const std::vector<uint8_t>& octets) {
    std::unique_ptr<std::FILE, FermerFichier> f(std::fopen(chemin.c_str(), "wb"));
    if (!f || std::fwrite(octets.data(), 1, octets.size(), f.get()) != octets.size() || std::fflush(f.get()) != 0)
        throw Erreur("Écriture impossible : " + chemin);
}

std::string NomDalle(const std::string& prefixe, int colonne, int ligne) {
    char code[5] = {static_cast<char>('A' + colonne / 26), static_cast<char>('A' + colonne % 26),
                    static_cast<char>('0' + (ligne + 1) / 10), static_cast<char>('0' + (ligne + 1) % 10), 0};
    return prefixe + code + ".dem";
}

std::vector<uint8_t> EncoderFichierPays(const DescriptionPays& p) {
    const std::string lignes[] = {
        "Calculatrice d'altitude : fichier pays",
        "Pays=" + p.NomPays,
        "[Calculations]",
        "XMin=" + std::to_string(p.XMin),
        "YMin=" + std::to_string(p.YMin),
        "XMax=" + std::to_string(p.XMax),
        "YMax=" + std::to_string(p.YMax),
        "Reserve1=0",
        "Reserve2=0",
        "Projection=" + p.NomProjection,
        "Angle1=" + p.Angle1,
        "Angle2=" + p.Angle2,
        "Angle3=" + p.Angle3,
        "Angle4=" + p.Angle4,
        "Parametre1=" + p.Parametre1,
        "Parametre2=" + p.Parametre2,
        "DemiGrandAxe=" + p.DemiGrandAxe,
        "Excentricite=" + p.Excentricite,
        "Reserve3=",
        "Reserve4=",
        "[Dem Files]",
        "Fichiers",
        "Prefixe=" + p.PrefixeDalles,
        "Pas=" + std::to_string(p.Pas),
    };
    std::string texte;
    for (const std::string& ligne : lignes) texte += ligne + "\r\n";
    std::string octets = Utf8VersCp1252(texte);
    return {octets.begin(), octets.end()};
}
