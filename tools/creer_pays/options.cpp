/*
 * Turns the argument list into an OptionsPays, or raises an Erreur worded for the user. Each
 * argument is split at its "=" if it has one, then compared with the known options, whose values
 * are checked as they are read; the rest are kept as positionals. These are shared out between
 * sources and destination only after the whole list is read, because --decrire may come last and
 * makes them all sources. Required options are checked at the end for the same reason.
 */
#include "options.h"

#include <optional>

#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/texte.h"

std::string TexteUsage() {
    // LAMB2E and 0.1 m are written out here, apart from the default in OptionsPays and from
    // EcartRapide: change them together.
    return "Usage : creer_pays SOURCE... DESTINATION --pas PAS --prefixe PREFIXE [options]\n"
           "Crée un pays (fichier .ctp et dalles .dem) dans le dossier DESTINATION à partir d'un modèle\n"
           "d'altitude lu par GDAL : un ou plusieurs rasters SOURCE, ou des dossiers dont chaque raster est\n"
           "pris, assemblés en une mosaïque (même système et même pas pour tous).\n"
           "  --pas PAS            pas de la grille en mètres (entier positif)\n"
           "  --prefixe PREFIXE    début du nom des dalles (lettres, chiffres, _ et -)\n"
           "  --systeme NOM        système cible : " +
           NomsSystemes() +
           " (LAMB2E par défaut) ;\n"
           "                       le fichier pays ne décrit que des projections coniques conformes de\n"
           "                       Lambert : UTM n'est pas possible\n"
           "  --systeme-source CODE\n"
           "                       système des sources qui n'en portent pas : code EPSG (2154 pour\n"
           "                       Lambert 93) ou nom de la liste de --systeme\n"
           "  --lambert LAT0,LAT1,LAT2,LON0,X0,Y0,A,E\n"
           "                       Lambert conique conforme explicite : latitude d'origine, parallèles,\n"
           "                       méridien central (degrés, est de Greenwich), fausses abscisse et\n"
           "                       ordonnée, demi-grand axe, excentricité\n"
           "  --nom NOM            nom du pays inscrit dans le fichier pays (le préfixe par défaut)\n"
           "  --reechantillonnage bilineaire|moyenne\n"
           "                       valeur d'un point de grille : la source en ce point, interpolée\n"
           "                       (bilineaire, par défaut), ou sa moyenne sur la maille du point (moyenne)\n"
           "  --precision exacte|rapide|ECART\n"
           "                       transformation de GDAL en chaque point (exacte, par défaut), ou approchée,\n"
           "                       bien plus rapide, la source étant lue à ECART mètres au plus de chaque point\n"
           "                       (rapide : 0.1 m)\n"
           "  --ecraser            accepte un dossier DESTINATION non vide et remplace le pays de même préfixe\n"
           "  --decrire            décrit les sources (et la grille si --pas est donné) sans rien créer\n"
           "  --suivi              écrit l'avancement en lignes pour un programme, sur la sortie standard\n"
           "  --aide               affiche ce texte\n"
           "Une option et sa valeur s'écrivent « --pas 50 » ou « --pas=50 ».\n";
}

namespace {

// The system of sources without one, as GDAL takes it: "EPSG:n" for a code, a named system's own code.
std::string CrsSource(const std::string& code) {
    // Must come before the digits test, which an empty text would pass, giving "EPSG:" without a
    // code.
    if (code.empty()) throw Erreur("L'option --systeme-source attend un code EPSG ou un nom de système");
    if (code.find_first_not_of("0123456789") == std::string::npos) return "EPSG:" + code;
    // The prefix is recognised in any letter case and the text returned as typed; whether the code
    // exists is found out only when the sources are opened.
    if (MajusculesAscii(code).starts_with("EPSG:")) return code;
    try {
        return SystemeNomme(code).Crs;
    } catch (const Erreur&) {
        // Replaces the named system's error, since a code is accepted here as well as a name.
        throw Erreur("Système des sources inconnu : « " + code + " » (un code EPSG comme 2154, ou l'un de " +
                     NomsSystemes() + ")");
    }
}

}  // namespace

// A repeated option replaces its earlier value, except for the target system. Errors met in the
// loop win over --aide, which is acted on only after it.
OptionsPays AnalyserOptions(const std::vector<std::string>& arguments) {
    OptionsPays o;
    std::vector<std::string> positionnels;
    // Systeme has a default, so its value can't tell whether the user chose one; the flag can.
    bool pasDonne = false, systemeDonne = false;
    for (size_t k = 0; k < arguments.size(); ++k) {
        // "--option=valeur" is "--option valeur" written as one argument.
        std::string a = arguments[k];
        // Kept apart from an empty text: "--nom=" carries an empty value and must not take the
        // next argument instead.
        std::optional<std::string> jointe;
        // Only the first "=" splits, so "--nom=A=B" gives "A=B", and a path containing "=" stays
        // whole unless it starts with "--".
        if (const size_t egal = a.find('='); a.starts_with("--") && egal != std::string::npos) {
            jointe = a.substr(egal + 1);
            a.erase(egal);
        }
        // Taking the next argument moves k past it, so a branch must call this once at most. That
        // argument is taken even when it starts with "-". The reference may point into jointe,
        // which lasts only for this turn of the loop.
        auto valeur = [&]() -> const std::string& {
            if (jointe) return *jointe;
            if (k + 1 >= arguments.size()) throw Erreur("L'option " + a + " attend une valeur");
            return arguments[++k];
        };
        auto sansValeur = [&] {
            if (jointe) throw Erreur("L'option " + a + " n'attend pas de valeur");
        };
        if (a == "--aide" || a == "-h" || a == "--help") {
            sansValeur();
            o.Aide = true;
        } else if (a == "--pas") {
            const std::string& v = valeur();
            int32_t pas = 0;
            // A failed conversion leaves pas at 0, so the test below reports every bad value with
            // one message. Its digits test also refuses signs, decimals and spaces, whatever the
            // conversion accepts.
            try {
                pas = TexteVersEntier(v);
            } catch (const Erreur&) {
            }
            if (pas <= 0 || v.find_first_not_of("0123456789") != std::string::npos)
                throw Erreur("L'option --pas attend un nombre entier de mètres positif, pas « " + v + " »");
            o.Pas = pas;
            pasDonne = true;
        } else if (a == "--prefixe") {
            o.Prefixe = valeur();
            // The prefix starts the tiles' file names: with no separator or dot allowed, it can't
            // change their folder or extension.
            if (o.Prefixe.empty() ||
                o.Prefixe.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
                    std::string::npos)
                throw Erreur("Le préfixe des dalles « " + o.Prefixe +
                             " » ne peut contenir que des lettres sans accent, des chiffres, _ et -");
        } else if (a == "--systeme" || a == "--lambert") {
            // Both options fill the same field, so a second one is refused rather than silently
            // replacing the first.
            if (systemeDonne) throw Erreur("Un seul système cible : --systeme ou --lambert, une fois");
            o.Systeme = a == "--systeme" ? SystemeNomme(valeur()) : SystemeLambert(valeur());
            systemeDonne = true;
        } else if (a == "--systeme-source") {
            o.SystemeSource = CrsSource(valeur());
        } else if (a == "--decrire") {
            sansValeur();
            o.Decrire = true;
        } else if (a == "--suivi") {
            sansValeur();
            o.Suivi = true;
        } else if (a == "--nom") {
            o.Nom = valeur();
            // A line break would spread the name over several lines, and \x1a is the end-of-file
            // character of DOS text files.
            if (o.Nom.empty() || o.Nom.find_first_of("\r\n\x1a") != std::string::npos)
                throw Erreur("Le nom du pays doit tenir sur une ligne, sans être vide");
        } else if (a == "--reechantillonnage") {
            const std::string& v = valeur();
            if (v == "bilineaire") o.Echantillonnage = Reechantillonnage::Bilineaire;
            else if (v == "moyenne") o.Echantillonnage = Reechantillonnage::Moyenne;
            else throw Erreur("L'option --reechantillonnage attend bilineaire ou moyenne, pas « " + v + " »");
        } else if (a == "--precision") {
            const std::string& v = valeur();
            // For any other text the value starts at 0, which the range test below refuses if the
            // conversion fails.
            o.EcartPosition = v == "rapide" ? EcartRapide : 0;
            if (v != "exacte" && v != "rapide") {
                try {
                    o.EcartPosition = TexteVersReel(v);
                } catch (const Erreur&) {
                }
                // The negated form refuses NaN as well as zero, negative and huge values.
                if (!(o.EcartPosition > 0 && o.EcartPosition < 1e6))
                    throw Erreur("L'option --precision attend exacte, rapide ou un écart en mètres positif, pas « " + v +
                                 " »");
            }
        } else if (a == "--ecraser") {
            sansValeur();
            o.Ecraser = true;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" doesn't come here: it is kept as a positional.
            throw Erreur("Option inconnue : « " + a + " » (--aide pour l'usage)");
        } else {
            positionnels.push_back(a);
        }
    }
    // Returns before the required options are checked, so --aide works alone.
    if (o.Aide) return o;
    // Neither --pas nor --prefixe is required here; Pas may stay 0 and Nom empty.
    if (o.Decrire) {
        if (positionnels.empty()) throw Erreur("Il faut au moins une SOURCE à décrire (--aide pour l'usage)");
        o.Sources = positionnels;
        if (o.Nom.empty()) o.Nom = o.Prefixe;
        return o;
    }
    if (positionnels.size() < 2)
        throw Erreur("Il faut au moins une SOURCE et une DESTINATION, dans cet ordre (--aide pour l'usage)");
    // The last positional is the destination: "a.tif b.tif pays" gives two sources and the folder
    // "pays".
    o.Sources.assign(positionnels.begin(), positionnels.end() - 1);
    o.Destination = positionnels.back();
    if (!pasDonne) throw Erreur("L'option --pas est obligatoire (par exemple --pas 50)");
    if (o.Prefixe.empty()) throw Erreur("L'option --prefixe est obligatoire (par exemple --prefixe LUX)");
    // The prefix is known to be non-empty by now, so the country gets a name.
    if (o.Nom.empty()) o.Nom = o.Prefixe;
    return o;
}
