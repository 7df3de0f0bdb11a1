// A list window's filter menu as the saved filters see it: captions, check marks and shown
// items, recorded per item.
#pragma once

#include "services/FilterMenu.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace services_test {

// Keeps captions, checked and shown as parallel lists with one entry per menu index, public so
// that tests can read them directly.
class FakeListWindow final : public QObject, public services::FilterMenu {
public:
    void setFilterMenuVisible(bool visible) override { menuVisible = visible; }
    void setFilterItem(int index, const QString &caption) override
    {
        // The three lists grow together, which captionsWhere relies on. Setting item 2 of an empty
        // menu also creates items 0 and 1, with empty captions, unchecked and hidden.
        if (index >= captions.size()) {
            captions.resize(index + 1);
            checked.resize(index + 1);
            shown.resize(index + 1);
        }
        captions[index] = caption;
        // A new caption shows a hidden item again but leaves its check mark alone.
        shown[index] = true;
    }
    int filterItemCount() const override { return int(captions.size()); }
    // The index must lie below filterItemCount; only setFilterItem makes room for new items.
    QString filterItemCaption(int index) const override { return captions[index]; }
    void setFilterItemChecked(int index, bool on) override { checked[index] = on; }
    void setFilterItemVisible(int index, bool visible) override { shown[index] = visible; }

    QStringList checkedCaptions() const { return captionsWhere(checked); }
    QStringList shownCaptions() const { return captionsWhere(shown); }

    bool menuVisible = true;
    QStringList captions;
    QList<bool> checked;
    QList<bool> shown;

private:
    QStringList captionsWhere(const QList<bool> &flags) const
    {
        QStringList names;
        for (int i = 0; i < captions.size(); ++i) {
            if (flags[i])
                names << captions[i];
        }
        return names;
    }
};

}  // namespace services_test
