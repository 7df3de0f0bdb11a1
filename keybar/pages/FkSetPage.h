// What the StyleSet and KeySet pages share: the row that walks the control's sets (the index
// field with its up-down control, the key field, Insert and Remove), the shown set's 1-based
// index (0 while the control has none) and the number of sets when last counted.
#pragma once

#include "keybar/pages/FkPropertyPage.h"
#include "keybar/pages/FkUpDown.h"

#include <QLineEdit>
#include <QPushButton>

class QGridLayout;

namespace keybar {

class FkSetPage : public FkPropertyPage {
protected:
    FkSetPage(com::IUnknown *outer, const QString &title);

    // Adds the row to the top of a page's grid; the Remove button has the caption given.
    void addSetRow(QWidget *window, QGridLayout *grid, const QString &removeCaption);

    // Writes the shown set, first giving it the key typed when asked to rename.
    virtual void commitSet(bool rename) = 0;
    // Shows the set at the current index.
    virtual void loadSet() = 0;
    virtual void insertSet(std::int32_t index, const QString &key) = 0;
    // True when the collection removed the set with that index or key.
    virtual bool removeSet(const com::Variant &indexOrKey) = 0;

    // The shown index after a removal left `count` sets.
    static std::int16_t indexAfterRemoval(std::int16_t current, std::int32_t count);

    QPointer<QLineEdit> m_indexField;
    QPointer<FkUpDown> m_setUpDown;
    QPointer<QLineEdit> m_keyField;
    QPointer<QPushButton> m_insertButton;
    QPointer<QPushButton> m_removeButton;
    std::int16_t m_current = 0;
    std::int16_t m_count = 0;

private:
    void navigate(int position, int delta);
    void insertClicked();
    void removeClicked();
};

}  // namespace keybar
