#include "coordinates/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& titre, const QStringList& items, QWidget* parent)
    : QGroupBox(titre, parent), groupe_(new QButtonGroup(this)) {
    // The items share the height below the title evenly, one under the other.
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(4, 0, 0, 0);
    disposition->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* bouton = new QRadioButton(items[i], this);
        groupe_->addButton(bouton, i);
        disposition->addWidget(bouton);
        boutons_.push_back(bouton);
    }
}

int TRadioGroup::ItemIndex() const { return groupe_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    if (boutons_.empty()) return;
    if (index >= NbItems()) index = NbItems() - 1;
    if (index < 0) {
        // An exclusive group never lets its last checked button go: lift the rule for the moment.
        groupe_->setExclusive(false);
        for (QRadioButton* bouton : boutons_) bouton->setChecked(false);
        groupe_->setExclusive(true);
        return;
    }
    boutons_[static_cast<size_t>(index)]->setChecked(true);
}
