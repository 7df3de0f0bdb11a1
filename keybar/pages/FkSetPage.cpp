/*
 * Handles the row that walks, inserts and removes sets, and leaves the work on a set to the
 * derived page. Arrow steps go to `navigate`, which commits the shown set, changes `m_current` and
 * loads the new one; the buttons call `insertSet` and `removeSet`. The derived page must keep
 * `m_count` current, since `navigate` takes its limit from it.
 */
#include "keybar/pages/FkSetPage.h"

#include "keybar/pages/FkPageField.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace keybar {

using namespace com;
using namespace Qt::StringLiterals;

FkSetPage::FkSetPage(IUnknown *outer, const QString &title) : FkPropertyPage(outer, title) {}

void FkSetPage::addSetRow(QWidget *window, QGridLayout *grid, const QString &removeCaption)
{
    m_indexField = new QLineEdit(window);
    m_indexField->setObjectName(u"Index"_s);
    m_indexField->setFixedWidth(90);
    // Only digits or nothing can be typed, so no sign reaches the index.
    m_indexField->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_indexField));
    m_setUpDown = new FkUpDown(m_indexField, window);
    m_setUpDown->setObjectName(u"IndexSpin"_s);
    m_keyField = new QLineEdit(window);
    m_keyField->setObjectName(u"Key"_s);
    m_insertButton = new QPushButton(u"挿入(&N)"_s, window);
    m_insertButton->setObjectName(u"Insert"_s);
    m_removeButton = new QPushButton(removeCaption, window);
    m_removeButton->setObjectName(u"Remove"_s);

    auto *indexLabel = new QLabel(u"&Index :"_s, window);
    indexLabel->setBuddy(m_indexField);
    auto *keyLabel = new QLabel(u"&Key :"_s, window);
    keyLabel->setBuddy(m_keyField);
    auto *indexRow = new QHBoxLayout;
    indexRow->addWidget(m_indexField);
    indexRow->addWidget(m_setUpDown);
    indexRow->addStretch();
    indexRow->addWidget(m_insertButton);
    indexRow->addWidget(m_removeButton);
    grid->addWidget(indexLabel, 0, 0);
    grid->addLayout(indexRow, 0, 1, 1, -1);
    grid->addWidget(keyLabel, 1, 0);
    grid->addWidget(m_keyField, 1, 1, 1, -1);

    // The window is the context of the connections, so they end when it is destroyed.
    QObject::connect(m_setUpDown, &FkUpDown::deltaPos, window, [this](int position, int delta) { navigate(position, delta); });
    QObject::connect(m_insertButton, &QPushButton::clicked, window, [this] { insertClicked(); });
    QObject::connect(m_removeButton, &QPushButton::clicked, window, [this] { removeClicked(); });
}

// Moving to another set writes the shown one first, renamed when its key was edited.
void FkSetPage::navigate(int position, int delta)
{
    // The step is judged before anything is written: with 3 sets, a step up from 3 aims at 4 and
    // returns without committing.
    const int target = position + delta;
    if (target < 1 || target > m_count)
        return;
    // The commit must come while `m_current` still names the shown set; afterwards the edits would
    // go to the target.
    commitSet(true);
    m_current = static_cast<std::int16_t>(target);
    loadSet();
}

void FkSetPage::insertClicked()
{
    const QString key = m_keyField->text();
    if (key.isEmpty()) {
        warn(u"ｷｰが指定されていません。ｷｰを指定せずにｵﾌﾞｼﾞｪｸﾄを追加／挿入することはできません。"_s);
        m_keyField->setFocus();
        return;
    }
    // An empty index field passes index 0.
    insertSet(signedNumber(*m_indexField), key);
    SetDirty(false);
}

// By the index first; when no set has it, by the key.
void FkSetPage::removeClicked()
{
    // An empty field gives 0, and the collection is asked for that index before the key is tried.
    const std::uint32_t index = m_indexField->text().toUInt();
    if (!removeSet(Variant::i4(static_cast<std::int32_t>(index)))) {
        const QString key = m_keyField->text();
        if (!key.isEmpty() && removeSet(Variant::string(key))) {
            m_keyField->setFocus();
            SetDirty(false);
            return;
        }
        warn(u"ｷｰまたはｲﾝﾃﾞｯｸｽが無効です。指定されたｷｰまたはｲﾝﾃﾞｯｸｽに対応するｵﾌﾞｼﾞｪｸﾄは存在しません。"_s);
    }
    m_keyField->setFocus();
    SetDirty(false);
}

std::int16_t FkSetPage::indexAfterRemoval(std::int16_t current, std::int32_t count)
{
    // Removing the first set shows the one that moved into its place, or 0 when none is left.
    // Otherwise the set before is shown: removing 3 leads to 2.
    if (current < 2)
        return count > 0 ? 1 : 0;
    return static_cast<std::int16_t>(current - 1);
}

}  // namespace keybar
