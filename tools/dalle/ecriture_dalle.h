// Writing country data: tile files (258 x 258 values, row-run and delta coded) and country files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "terrain/dimensions.h"

using GrilleDalle = std::span<const uint16_t, CoteGrilleFichier * CoteGrilleFichier>;

// The record of one row: its length L (16-bit big-endian), then the run-length packets of its delta code.
std::vector<uint8_t> EncoderLigne(std::span<const uint16_t, CoteGrilleFichier> valeurs);

// A whole tile file: 2048 header bytes (zero), then the 258 row records, file row 0 first
// (value i of file row j at position j * 258 + i).
std::vector<uint8_t> EncoderDalle(GrilleDalle valeurs);

// Writes bytes to a file, creating or replacing it (EcrireFichier), with the platform's file errors.
#include "platform/fichiers.h"

// The name of a tile file (NomDalle).
#include "terrain/nom_dalle.h"
// The NTF Lambert zones, Lambert II étendu among them.
#include "runtime/zones_ntf.h"

// What a country file holds. Texts are UTF-8; the file is written in Windows-1252 with CR LF line ends.
struct DescriptionPays {
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0, Pas = 50;
    std::string NomPays = "Pays";
    // Lambert II étendu by default.
    std::string NomProjection{ZoneLambert2Etendu.NomProjection};
    std::string Angle1{ZoneLambert2Etendu.Angle1}, Angle2{ZoneLambert2Etendu.Angle2},
        Angle3{ZoneLambert2Etendu.Angle3}, Angle4{MeridienParisNtf};
    std::string Parametre1{ZoneLambert2Etendu.Parametre1}, Parametre2{ZoneLambert2Etendu.Parametre2};
    std::string DemiGrandAxe{DemiGrandAxeClarke}, Excentricite{ExcentriciteClarke};
    std::string PrefixeDalles = "T";
};

// The bytes of the country file that describes the country.
std::vector<uint8_t> EncoderFichierPays(const DescriptionPays& pays);
