// The cave grid: a string grid whose row 0 is a fixed header row, with owner-drawn cells and the copy of
// the selected cells back to the clipboard.
#pragma once

#include <QTableWidget>

class QTableView;

class TGrilleCavites : public QTableWidget {
    Q_OBJECT
public:
    TGrilleCavites(int colonnes, int lignes, QWidget* parent = nullptr);

    // The text of cell (colonne, ligne), row 0 being the header; empty for a cell never written.
    QString Cellule(int colonne, int ligne) const;
    void DefinirCellule(int colonne, int ligne, const QString& texte);

    // The selected cells as tab-separated lines, each ending with CR LF; empty without a selection.
    QString TexteSelection() const;
    // Puts TexteSelection on the clipboard (Ctrl+C).
    void CopierSelection();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void updateGeometries() override;

private:
    void PlacerEntete();

    // Row 0 stays in the grid's model (so the cells keep their indexes) but is shown by this view,
    // laid over the top margin, so that it never scrolls away and can't be selected.
    QTableView* entete_ = nullptr;
};
