// Where GDAL's PROJ finds its data on Windows, where no system folder holds it.
#pragma once

// Unless PROJ_DATA or PROJ_LIB names a folder, the first of the program's own folder "proj" and the
// conversion library's folder that holds proj.db; an Erreur when neither does. Nothing elsewhere than on
// Windows: PROJ finds the system's data.
void ChoisirDonneesProj();
