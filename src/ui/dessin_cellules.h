// The drawing of the cave grid's cells: header row on the button face, errors over 100 m in red, the
// selection in the system's selection colours.
#pragma once

#include <QStyledItemDelegate>

class QPainter;

// Whether a cell is selected or current, and the system's selection colours.
struct TSelectionCellule {
    bool Choisie = false;   // selected: what Ctrl+C copies
    bool Courante = false;  // the current cell, framed
    QBrush Fond, Texte;
};

// Paints one cell of the cave grid (column, row, its rectangle and text), over the whole rectangle: white,
// or the selection's colour for a selected cell. faceBouton: the system's button-face colour for the header
// row. grise: the row's value came from a tile without a file; its text is drawn grey, never red.
void Liste_CaviteDrawCell(QPainter& peintre, const QRect& rectangle, int colonne, int ligne, const QString& texte,
                          const QBrush& faceBouton, bool grise = false, const TSelectionCellule& selection = {});

// The grey of the rows whose tile has no file.
inline constexpr QRgb GrisDalleAbsente = 0xFF909090;
// The data role of a row's error cell that marks a value from a tile without a file.
inline constexpr int RoleDalleAbsente = Qt::UserRole + 1;

// The colour of a cell's text: red for an error (column 4, not the header) whose magnitude is over 100,
// black otherwise, including a text that isn't a whole number.
QColor CouleurTexte(int colonne, int ligne, const QString& texte);

class TDessinCellules : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
