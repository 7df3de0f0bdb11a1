#include "tests/roster/EntryFields.h"

#include "services/FieldEntryRule.h"

#include "platform/richtext/TxControl.h"
#include "platform/slipgrid/SlipGrid.h"
#include "platform/spread/SpreadGrid.h"
#include "platform/win/EntryValidator.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <optional>

namespace roster_testing {
namespace {

using namespace Qt::StringLiterals;

// A field outside the grids, known by its place in its window: the classes and object names of
// the widgets from the window down to it ("Class#name"). A place listed names some of those
// widgets, in order, and ends with the field itself; one ending in "/" stands for every field
// inside the widgets it names.
struct ListedField {
    const char *place;
    // The column whose rule the field takes; null for a field that takes no column's value.
    const char *column;
    // What the field takes.
    const char *takes;
    // The rule is judged when the field's text is stored or the field is shown, not from the start.
    bool judgedLater = false;
};

const ListedField kListed[] = {
    // The message page (できごと): title and date key by key, the body when it is stored.
    {"documents::uMbx/QLineEdit#pCp", "sz表題", "the message's title"},
    {"documents::uMbx/QLineEdit#pDt", "dy更新", "the message's update date, read whole when stored"},
    {"documents::uMbx/platform::richtext::TxControl#pTx", "st文書", "the message's body", true},
    // The person's name typed with its reading: the slip's name cell's rule, taken as it shows.
    {"slip::uDnp#pDnp/slip::ComposingLineEdit#txName", "sz個人", "the person's name", true},
    // ﾃﾞ-ﾀ-ﾍﾞ-ｽ設定.
    {"QLineEdit#txSvr0", "sa端末", "this terminal's name"},
    {"QLineEdit#txSvr1", nullptr, "the time-out in seconds, read whole when saved (1 to 3600)"},
    // Searches: what is searched for, never stored.
    {"slip::uTbD#pTbD/slip::ComposingLineEdit", nullptr, "the number or name the ledger searches for"},
    {"slip::ComposingLineEdit#txFuri", nullptr, "the reading かな検索 searches for"},
    // The remark: a document, stored as the document's bytes, not as a column's text.
    {"documents::uTxm/platform::richtext::TxControl#mTxt", nullptr, "the remark document"},
    {"documents::uTxm/QLineEdit#txTitle", nullptr, "the document's title, kept in the document"},
    {"documents::uTxm/platform::richtext::TxFormatBar#vButton/QComboBox", nullptr, "a font name or size"},
    // The document editor's own settings, never stored in a column.
    {"documents::sbTxm#sbTxm/", nullptr, "the document editor's find text, page size, margins, link, zoom and formats"},
};

QString placeOf(const QWidget &field, const QWidget &window)
{
    QStringList parts;
    for (const QWidget *w = &field; w && w != &window; w = w->parentWidget()) {
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            part += u'#' + w->objectName();
        parts.prepend(part);
    }
    return parts.join(u'/');
}

bool insideGrid(const QWidget &field, const QWidget &window)
{
    for (const QWidget *w = field.parentWidget(); w && w != &window; w = w->parentWidget()) {
        if (qobject_cast<const platform::spread::SpreadGrid *>(w) || qobject_cast<const platform::slipgrid::SlipGrid *>(w))
            return true;
    }
    return false;
}

bool editable(const QWidget &w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(&w))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(&w))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const platform::richtext::TxControl *>(&w))
        return rich->editMode() != 1;
    if (const auto *combo = qobject_cast<const QComboBox *>(&w))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox *>(&w) != nullptr;
}

bool matches(const QString &listedPlace, const QString &place)
{
    const QStringList wanted = listedPlace.split(u'/', Qt::SkipEmptyParts);
    const QStringList parts = place.split(u'/');
    const bool subtree = listedPlace.endsWith(u'/');
    if (!subtree && parts.last() != wanted.last())
        return false;
    qsizetype at = 0;
    for (const QString &segment : wanted) {
        at = parts.indexOf(segment, at);
        if (at < 0 || (subtree && segment == wanted.last() && at == parts.size() - 1))
            return false;
        ++at;
    }
    return true;
}

const ListedField *listed(const QString &place)
{
    for (const ListedField &field : kListed) {
        if (matches(QString::fromUtf8(field.place), place))
            return &field;
    }
    return nullptr;
}

}  // namespace

QStringList expectEveryFieldUnderARule(QWidget &window)
{
    QStringList met;
    for (QWidget *field : window.findChildren<QWidget *>()) {
        if (qobject_cast<platform::spread::SpreadGrid *>(field) || qobject_cast<platform::slipgrid::SlipGrid *>(field)) {
            met << placeOf(*field, window);  // each cell under its column's rule
            continue;
        }
        // A text control's inner editor and a combo box's are the control's; a grid's editor takes
        // the cell's rule.
        QWidget *holder = field->parentWidget();
        if (qobject_cast<platform::richtext::TxControl *>(holder) || qobject_cast<QComboBox *>(holder) ||
            insideGrid(*field, window) || !editable(*field))
            continue;
        const QString place = placeOf(*field, window);
        met << place;
        const ListedField *known = listed(place);
        if (!known) {
            ADD_FAILURE() << "an editable field under no entry rule: " << place.toStdString();
            continue;
        }
        if (!known->column || known->judgedLater)
            continue;
        const auto *line = qobject_cast<const QLineEdit *>(field);
        const std::optional<core::EntryRule> rule = line ? platform::win::entryRuleOf(*line) : std::nullopt;
        if (!rule) {
            ADD_FAILURE() << place.toStdString() << " takes no rule key by key";
            continue;
        }
        const core::EntryRule columns = services::fieldEntryRule(QString::fromUtf8(known->column));
        EXPECT_EQ(int(rule->kind), int(columns.kind)) << place.toStdString();
        EXPECT_EQ(rule->limit, columns.limit) << place.toStdString();
        EXPECT_EQ(rule->multiLine, columns.multiLine) << place.toStdString();
    }
    return met;
}

}  // namespace roster_testing
