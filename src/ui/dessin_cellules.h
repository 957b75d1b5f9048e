// The drawing of the cave grid's cells: header row on the button face, errors over 100 m in red.
#pragma once

#include <QStyledItemDelegate>

class QPainter;

// Paints one cell of the cave grid (column, row, its rectangle and text), over the whole rectangle, so that
// a selected cell shows no highlight. faceBouton: the system's button-face colour for the header row.
void Liste_CaviteDrawCell(QPainter& peintre, const QRect& rectangle, int colonne, int ligne, const QString& texte,
                          const QBrush& faceBouton);

// The colour of a cell's text: red for an error (column 4, not the header) whose magnitude is over 100,
// black otherwise, including a text that isn't a whole number.
QColor CouleurTexte(int colonne, int ligne, const QString& texte);

class TDessinCellules : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
