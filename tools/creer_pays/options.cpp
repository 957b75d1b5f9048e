#include "options.h"

#include "runtime/erreurs.h"
#include "runtime/nombres.h"

std::string TexteUsage() {
    return "Usage : creer_pays SOURCE DESTINATION --pas PAS --prefixe PREFIXE [options]\n"
           "Crée un pays (fichier .ctp et dalles .dem) dans le dossier DESTINATION à partir d'un modèle\n"
           "d'altitude SOURCE lu par GDAL.\n"
           "  --pas PAS            pas de la grille en mètres (entier positif)\n"
           "  --prefixe PREFIXE    début du nom des dalles (lettres, chiffres, _ et -)\n"
           "  --systeme NOM        système cible : " +
           NomsSystemes() +
           " (LAMB2E par défaut)\n"
           "  --lambert LAT0,LAT1,LAT2,LON0,X0,Y0,A,E\n"
           "                       Lambert conique conforme explicite : latitude d'origine, parallèles,\n"
           "                       méridien central (degrés, est de Greenwich), fausses abscisse et\n"
           "                       ordonnée, demi-grand axe, excentricité\n"
           "  --nom NOM            nom du pays inscrit dans le fichier pays (le préfixe par défaut)\n"
           "  --ecraser            accepte un dossier DESTINATION non vide et remplace le pays de même préfixe\n"
           "  --aide               affiche ce texte\n";
}

OptionsPays AnalyserOptions(const std::vector<std::string>& arguments) {
    OptionsPays o;
    std::vector<std::string> positionnels;
    bool pasDonne = false, systemeDonne = false;
    for (size_t k = 0; k < arguments.size(); ++k) {
        const std::string& a = arguments[k];
        auto valeur = [&]() -> const std::string& {
            if (k + 1 >= arguments.size()) throw Erreur("L'option " + a + " attend une valeur");
            return arguments[++k];
        };
        if (a == "--aide" || a == "-h" || a == "--help") {
            o.Aide = true;
        } else if (a == "--pas") {
            const std::string& v = valeur();
            int32_t pas = 0;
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
            if (o.Prefixe.empty() ||
                o.Prefixe.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
                    std::string::npos)
                throw Erreur("Le préfixe des dalles « " + o.Prefixe +
                             " » ne peut contenir que des lettres sans accent, des chiffres, _ et -");
        } else if (a == "--systeme" || a == "--lambert") {
            if (systemeDonne) throw Erreur("Un seul système cible : --systeme ou --lambert, une fois");
            o.Systeme = a == "--systeme" ? SystemeNomme(valeur()) : SystemeLambert(valeur());
            systemeDonne = true;
        } else if (a == "--nom") {
            o.Nom = valeur();
            if (o.Nom.empty() || o.Nom.find_first_of("\r\n\x1a") != std::string::npos)
                throw Erreur("Le nom du pays doit tenir sur une ligne, sans être vide");
        } else if (a == "--ecraser") {
            o.Ecraser = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw Erreur("Option inconnue : « " + a + " » (--aide pour l'usage)");
        } else {
            positionnels.push_back(a);
        }
    }
    if (o.Aide) return o;
    if (positionnels.size() != 2)
        throw Erreur("Il faut une SOURCE et une DESTINATION, dans cet ordre (--aide pour l'usage)");
    o.Source = positionnels[0];
    o.Destination = positionnels[1];
    if (!pasDonne) throw Erreur("L'option --pas est obligatoire (par exemple --pas 50)");
    if (o.Prefixe.empty()) throw Erreur("L'option --prefixe est obligatoire (par exemple --prefixe LUX)");
    if (o.Nom.empty()) o.Nom = o.Prefixe;
    return o;
}
