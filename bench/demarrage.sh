#!/usr/bin/env bash
# Start-up cost of the libraries the program links: a bare Qt window that shows and quits, built three
# times: alone, linked as the program is (Qt and PROJ), and linked with GDAL as well (what linking the
# register files' OGR half into the program would cost; it is loaded at its first use instead).
# Prints the mean of RUNS starts of each (default 20), offscreen. Usage: bench/demarrage.sh [RUNS]
set -euo pipefail
runs=${1:-20}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cat > "$travail/fenetre.cpp" <<'FIN'
#include <QApplication>
#include <QTimer>
#include <QWidget>
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
FIN
qt=$(pkg-config --cflags --libs Qt6Widgets)
g++ -std=c++20 -O2 -fPIC "$travail/fenetre.cpp" -o "$travail/qt" $qt
g++ -std=c++20 -O2 -fPIC "$travail/fenetre.cpp" -o "$travail/programme" $qt -Wl,--no-as-needed $(pkg-config --libs proj)
g++ -std=c++20 -O2 -fPIC "$travail/fenetre.cpp" -o "$travail/gdal" $qt -Wl,--no-as-needed $(pkg-config --libs proj gdal)
export QT_QPA_PLATFORM=offscreen
for essai in qt programme gdal; do
    "$travail/$essai"  # warm the page cache
    debut=$(date +%s%N)
    for _ in $(seq "$runs"); do "$travail/$essai"; done
    fin=$(date +%s%N)
    awk -v e="$essai" -v d="$debut" -v f="$fin" -v n="$runs" -v b="$(ldd "$travail/$essai" | wc -l)" \
        'BEGIN { printf "%-10s %6.1f ms a start, %d libraries\n", e, (f - d) / n / 1e6, b }'
done
