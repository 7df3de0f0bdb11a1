// The two stored texts of a saved filter and the rules between them and the dialog's grids:
// the chosen condition rows ("caption,label,field/" each) and the chosen list fields in display
// order (joined by ",", apostrophes kept as "Ξ" so that old rows still read).
#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace search::savedfilter {

struct ConditionChoice {
    bool chosen = false;
    QString caption;
    QString label;
    QString field;
};

struct FieldChoice {
    bool chosen = false;
    std::optional<double> order;  // none: an emptied cell, which counts as 99
    QString field;
};

// The display order an emptied cell stands for.
constexpr double kEmptyOrder = 99;

// The chosen rows, top to bottom. A row without a caption takes the last caption seen when that
// has not been written yet, so a group keeps its caption when only later rows are chosen.
QString conditionText(const std::vector<ConditionChoice> &rows);

// The chosen fields sorted by their three-digit order key, then by their text. Empty with a
// message when the stored format cannot carry the choice: an expression holding "/" or ",", an
// order outside 0 to 99.9, more than 99 fields.
std::optional<QString> fieldText(const std::vector<FieldChoice> &rows, QString &refusal);

// The condition rows of a stored text keep their field after the second ","; a row is saved
// when its field is one of them as a whole, never when it only ends one.
bool conditionSaved(const QString &smJkn, const QString &field);

// The 1-based position of each field of a stored select list ("Ξ" read as "'").
QHash<QString, int> fieldPositions(const QString &smFds);

}  // namespace search::savedfilter
