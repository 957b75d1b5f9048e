#include "ecriture_dalle.h"

#include <array>
#include <deque>
#include <memory>

#include "runtime/erreurs.h"
#include "runtime/texte.h"

namespace {
constexpr int LiterauxMax = 128;  // control bytes 0x00..0x7F copy 1 to 128 bytes
constexpr int RepetitionMax = 129;  // control bytes 0x80..0xFF repeat a byte 129 down to 2 times

// The delta code of one row: the first value, then one-byte differences from -127 to +127 where they
// reach the next value, else the escape 0x80 and the value itself.
std::vector<uint8_t> CodeEcarts(std::span<const uint16_t, CoteGrilleFichier> valeurs) {
    std::vector<uint8_t> octets;
    octets.reserve(2 + 3 * (CoteGrilleFichier - 1));
    octets.push_back(static_cast<uint8_t>(valeurs[0] >> 8));
    octets.push_back(static_cast<uint8_t>(valeurs[0] & 0xFF));
    for (int i = 1; i < CoteGrilleFichier; ++i) {
        // The difference modulo 65536, read as a signed 16-bit number: additions wrap when decoded.
        const auto ecart = static_cast<int16_t>(static_cast<uint16_t>(valeurs[i] - valeurs[i - 1]));
        if (ecart >= -127 && ecart <= 127) {
            octets.push_back(static_cast<uint8_t>(ecart));
        } else {
            octets.push_back(0x80);
            octets.push_back(static_cast<uint8_t>(valeurs[i] >> 8));
            octets.push_back(static_cast<uint8_t>(valeurs[i] & 0xFF));
        }
    }
    return octets;
}

// The shortest run-length packing of the bytes: for every suffix, the cheapest first packet among a
// literal of 1 to 128 bytes and a repetition of 2 to 129 equal bytes. The cheapest end of each kind of
// packet is kept in a sliding-window minimum, so the work grows linearly with the row.
std::vector<uint8_t> Paquets(const std::vector<uint8_t>& octets) {
    const int n = static_cast<int>(octets.size());
    std::vector<int> cout(n + 1, 0), longueur(n + 1, 0);
    std::vector<bool> repetition(n + 1, false);
    // Candidate ends j of the packet that starts at i, smallest j at the back; the front holds the
    // cheapest one. Literals cost 1 + (j - i) + cout[j], repetitions 2 + cout[j].
    std::deque<int> litteraux, repetitions;
    auto coutLitteral = [&](int j) { return j + cout[j]; };
    for (int i = n - 1; i >= 0; --i) {
        const int j = i + 1;
        while (!litteraux.empty() && coutLitteral(litteraux.back()) >= coutLitteral(j)) litteraux.pop_back();
        litteraux.push_back(j);
        while (litteraux.front() > i + LiterauxMax) litteraux.pop_front();
        int meilleur = 1 - i + coutLitteral(litteraux.front());
        longueur[i] = litteraux.front() - i;
        repetition[i] = false;

        if (i + 1 < n && octets[i] == octets[i + 1]) {
            // A run of equal bytes, met from its end: a new run starts the window afresh.
            if (i + 2 >= n || octets[i + 2] != octets[i]) repetitions.clear();
            const int fin = i + 2;
            while (!repetitions.empty() && cout[repetitions.back()] >= cout[fin]) repetitions.pop_back();
            repetitions.push_back(fin);
            while (repetitions.front() > i + RepetitionMax) repetitions.pop_front();
            if (2 + cout[repetitions.front()] < meilleur) {
                meilleur = 2 + cout[repetitions.front()];
                longueur[i] = repetitions.front() - i;
                repetition[i] = true;
            }
        }
        cout[i] = meilleur;
    }
    std::vector<uint8_t> paquets;
    paquets.reserve(static_cast<size_t>(cout[0]));
    for (int i = 0; i < n; i += longueur[i]) {
        if (repetition[i]) {
            paquets.push_back(static_cast<uint8_t>(257 - longueur[i]));
            paquets.push_back(octets[i]);
        } else {
            paquets.push_back(static_cast<uint8_t>(longueur[i] - 1));
            paquets.insert(paquets.end(), octets.begin() + i, octets.begin() + i + longueur[i]);
        }
    }
    return paquets;
}
}  // namespace

std::vector<uint8_t> EncoderLigne(std::span<const uint16_t, CoteGrilleFichier> valeurs) {
    const std::vector<uint8_t> paquets = Paquets(CodeEcarts(valeurs));
    std::vector<uint8_t> ligne;
    ligne.reserve(2 + paquets.size());
    ligne.push_back(static_cast<uint8_t>(paquets.size() >> 8));
    ligne.push_back(static_cast<uint8_t>(paquets.size() & 0xFF));
    ligne.insert(ligne.end(), paquets.begin(), paquets.end());
    return ligne;
}

std::vector<uint8_t> EncoderDalle(GrilleDalle valeurs) {
    std::vector<uint8_t> fichier(TailleEnteteDalle, 0);
    for (int j = 0; j < CoteGrilleFichier; ++j) {
        const std::vector<uint8_t> ligne =
            EncoderLigne(std::span<const uint16_t, CoteGrilleFichier>(valeurs.data() + size_t(j) * CoteGrilleFichier,
                                                                    CoteGrilleFichier));
        fichier.insert(fichier.end(), ligne.begin(), ligne.end());
    }
    return fichier;
}

std::vector<uint8_t> EncoderFichierPays(const DescriptionPays& pays) {
    // Every line that the country file's reader takes, in its order; the names before "=" are free.
    const std::array<std::string, 24> lignes = {
        "[Country]",
        "Name=" + pays.NomPays,
        "[Calculations]",
        "XMin=" + std::to_string(pays.XMin),
        "YMin=" + std::to_string(pays.YMin),
        "XMax=" + std::to_string(pays.XMax),
        "YMax=" + std::to_string(pays.YMax),
        "Reserved1=0",
        "Reserved2=0",
        "Projection=" + pays.NomProjection,
        "Angle1=" + pays.Angle1,
        "Angle2=" + pays.Angle2,
        "Angle3=" + pays.Angle3,
        "Angle4=" + pays.Angle4,
        "Parameter1=" + pays.Parametre1,
        "Parameter2=" + pays.Parametre2,
        "SemiMajorAxis=" + pays.DemiGrandAxe,
        "Eccentricity=" + pays.Excentricite,
        "Reserved3=",
        "Reserved4=",
        "[Dem Files]",
        "Format=dem",
        "Prefix=" + pays.PrefixeDalles,
        "Step=" + std::to_string(pays.Pas),
    };
    std::string texte;
    for (const std::string& ligne : lignes) texte += ligne + "\r\n";
    const std::string octets = Utf8VersCp1252(texte);
    return std::vector<uint8_t>(octets.begin(), octets.end());
}
