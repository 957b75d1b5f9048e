// The summary line of the cave list in the status bar: at most two lines, so that the grid keeps its rows
// in a small window; a longer text ends with an ellipsis and shows whole in the tooltip.
#pragma once

#include <QLabel>

class TLigneResume : public QLabel {
    Q_OBJECT
public:
    explicit TLigneResume(QWidget* parent = nullptr);

    static constexpr int MaxLignes = 2;
    void DefinirTexte(const QString& texte);
    // The whole text, as given.
    const QString& Complet() const { return complet_; }

protected:
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void Ajuster();
    void Montrer(const QString& texte, bool coupure, const QString& bulle);
    QString complet_;
};
