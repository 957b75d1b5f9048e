#include "ui/dessin_cellules.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

#include "liste/statut_erreur.h"

QColor CouleurTexte(int colonne, int ligne, const QString& texte) {
    // Only a whole number beyond 100 either way is red; anything else, a text that isn't a number included, black.
    if (colonne != 4 || ligne == 0 || StatutErreur(texte.toStdString()) != StatutCavite::Ecart) return Qt::black;
    return QColor(255, 0, 0);
}

void Liste_CaviteDrawCell(QPainter& peintre, const QRect& rectangle, int colonne, int ligne, const QString& texte,
                          const QBrush& faceBouton, bool grise, const TSelectionCellule& selection) {
    peintre.save();
    peintre.setClipRect(rectangle);
    const bool choisie = selection.Choisie && ligne > 0;
    peintre.fillRect(rectangle, ligne == 0 ? faceBouton : choisie ? selection.Fond : QBrush(Qt::white));
    QColor couleur = grise && ligne > 0 ? QColor::fromRgb(GrisDalleAbsente) : CouleurTexte(colonne, ligne, texte);
    // On the selection's colour, the system's text colour for it; an error over 100 m stays red there.
    if (choisie && couleur == QColor(Qt::black)) couleur = selection.Texte.color();
    peintre.setPen(couleur);
    peintre.drawText(rectangle.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texte);
    if (selection.Courante && ligne > 0) {
        // The current cell: a frame of the selection's colour inside the cell, on the selection a dotted one.
        QPen cadre(choisie ? selection.Texte.color() : selection.Fond.color(), 1, choisie ? Qt::DotLine : Qt::SolidLine);
        peintre.setPen(cadre);
        peintre.setBrush(Qt::NoBrush);
        peintre.drawRect(rectangle.adjusted(0, 0, -1, -1));
    }
    peintre.restore();
}

void TDessinCellules::paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette& palette = option.widget ? option.widget->palette() : option.palette;
    peintre->setFont(option.font);
    const bool grise = index.siblingAtColumn(4).data(RoleDalleAbsente).toBool();
    TSelectionCellule selection;
    selection.Choisie = option.state & QStyle::State_Selected;
    selection.Courante = option.state & QStyle::State_HasFocus;
    const QPalette::ColorGroup groupe = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    selection.Fond = palette.brush(groupe, QPalette::Highlight);
    selection.Texte = palette.brush(groupe, QPalette::HighlightedText);
    Liste_CaviteDrawCell(*peintre, option.rect, index.column(), index.row(), index.data(Qt::DisplayRole).toString(),
                         palette.button(), grise, selection);
}
