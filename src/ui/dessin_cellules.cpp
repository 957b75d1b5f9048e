#include "ui/dessin_cellules.h"

#include <QPainter>
#include <QWidget>

#include "liste/statut_erreur.h"

QColor CouleurTexte(int colonne, int ligne, const QString& texte) {
    // Only a whole number beyond 100 either way is red; anything else, a text that isn't a number included, black.
    if (colonne != 4 || ligne == 0 || StatutErreur(texte.toStdString()) != StatutCavite::Ecart) return Qt::black;
    return QColor(255, 0, 0);
}

void Liste_CaviteDrawCell(QPainter& peintre, const QRect& rectangle, int colonne, int ligne, const QString& texte,
                          const QBrush& faceBouton, bool grise) {
    peintre.save();
    peintre.setClipRect(rectangle);
    peintre.fillRect(rectangle, ligne == 0 ? faceBouton : QBrush(Qt::white));
    peintre.setPen(grise && ligne > 0 ? QColor::fromRgb(GrisDalleAbsente) : CouleurTexte(colonne, ligne, texte));
    peintre.drawText(rectangle.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texte);
    peintre.restore();
}

void TDessinCellules::paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette& palette = option.widget ? option.widget->palette() : option.palette;
    peintre->setFont(option.font);
    const bool grise = index.siblingAtColumn(4).data(RoleDalleAbsente).toBool();
    Liste_CaviteDrawCell(*peintre, option.rect, index.column(), index.row(), index.data(Qt::DisplayRole).toString(),
                         palette.button(), grise);
}
