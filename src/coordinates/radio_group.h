// A framed group of mutually exclusive radio buttons whose selection is an item index (-1 = none).
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& titre, const QStringList& items, QWidget* parent = nullptr);

    // The index of the checked item, -1 when none is checked.
    int ItemIndex() const;
    // Checks item `index`; -1 (or any index below it) unchecks every item, an index beyond the last
    // item checks the last one.
    void SetItemIndex(int index);

    int NbItems() const { return static_cast<int>(boutons_.size()); }
    QRadioButton* Bouton(int index) const { return boutons_.at(static_cast<size_t>(index)); }

private:
    QButtonGroup* groupe_;
    std::vector<QRadioButton*> boutons_;
};
