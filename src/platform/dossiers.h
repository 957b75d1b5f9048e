// Directory listing and wildcard matching.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/natif.h"

struct EntreeDossier {
    std::string Nom;
    bool EstDossier = false;  // a real directory; a symbolic link to one is not
    bool EstCache = false;    // the hidden attribute; on POSIX: the name begins with "."
    bool EstSysteme = false;  // the system attribute; none on POSIX
};

// The entries of a directory, "." and ".." left out, sorted by name (byte order).
// A directory that doesn't exist or can't be listed gives no entry.
std::vector<EntreeDossier> ListerDossier(const std::string& dossier);

// Wildcard match, ASCII letter case ignored: "?" stands for exactly one character, "*" for any run.
bool CorrespondMotif(std::string_view nom, std::string_view motif);
