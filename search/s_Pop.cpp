/*
 * Holds the fixed popup menus and reports which item was picked. The constructor builds one menu
 * per group, and popUp shows a group at the pointer until it closes, while a click leaves the
 * item's index in m_iAns. popUp does not clear that index, so a caller resets it to -1 beforehand
 * and can then tell a dismissed menu from a choice. Callers reach the menus through menus(), which
 * prefers an installed replacement.
 */
#include "search/s_Pop.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

namespace search {

namespace {

// Becomes a separator in addGroup but still uses up an index.
const QString kSeparator = QStringLiteral("-");

QStringList texts(std::initializer_list<const char16_t *> items)
{
    QStringList list;
    for (const char16_t *item : items)
        list << QString::fromUtf16(item);
    return list;
}

// The row-edit items that only edit mode 2 allows.
constexpr int kRowInsert = 7, kRowDelete = 9, kRowRestore = 10, kPaste = 1;

}  // namespace

s_Pop &s_Pop::instance()
{
    // The pointer clears itself when the widget is destroyed, so a later call makes a new one.
    static QPointer<s_Pop> holder;
    if (!holder)
        holder = new s_Pop;
    return *holder;
}

services::PopupMenus &s_Pop::menus()
{
    services::PopupMenus *installed = services::popupMenus();
    return installed ? *installed : static_cast<services::PopupMenus &>(instance());
}

s_Pop::s_Pop() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("s_Pop"));
    // The order is fixed by the callers: vJkn_RightClick takes 0 as save and 1 as restore.
    const QStringList widths = texts({u"巾設定を保存", u"巾設定を戻す"});
    addGroup(ConditionWidths, QStringLiteral("条件"), widths);
    addGroup(ListWidths, QStringLiteral("参照"), widths);
    addGroup(TableOutput, QStringLiteral("表出力"), texts({u"表を印刷(&P)", u"表のｴｸｽﾎﾟ-ﾄ(&E)", u"ｸﾘｯﾌﾟﾎﾞ-ﾄﾞ(&C)"}));
    addGroup(FlagsSent, QStringLiteral("フラグ(出)"),
             texts({u"予定分を全て、発送済みに", u"発送済み分を、全て予定に戻す", u"-",
                    u"全て、前年の履歴を参照してセットしなおす", u"-", u"全てﾁｪｯｸｵﾌ (出さない予定)",
                    u"全てﾁｪｯｸｵﾝ (出す予定)", u"全てﾁｪｯｸｵﾝ2 (出した)"}));
    addGroup(FlagsReceived, QStringLiteral("フラグ(受け)"),
             texts({u"予定分を全て、受取済みに", u"受取済みを、全て予定に戻す", u"-",
                    u"全て、前年の履歴を参照してセットしなおす", u"-", u"全てﾁｪｯｸｵﾌ (こない予定)",
                    u"全てﾁｪｯｸｵﾝ (来る予定)", u"全てﾁｪｯｸｵﾝ2 (来た)"}));
    // Separators count, so paste is 1, insert 7, delete 9 and restore 10, as the constants above
    // say. Moving an item means changing them too.
    addGroup(RowEdit, QStringLiteral("行編集"),
             texts({u"ｺﾋﾟｰ(&C)", u"貼り付け(&P)", u"下に複写", u"-", u"指定行 編集取消", u"指定範囲の消去", u"-",
                    u"指定行挿入", u"-", u"指定行削除", u"指定行復活"}));
}

// Each item keeps its index as data; a click stores it in iAns and does nothing else.
void s_Pop::addGroup(int group, const QString &title, const QStringList &items)
{
    auto *menu = new QMenu(title, this);
    menu->setObjectName(title);
    for (int index = 0; index < items.size(); ++index) {
        QAction *action = items.at(index) == kSeparator ? menu->addSeparator() : menu->addAction(items.at(index));
        action->setData(index);
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, index] { m_iAns = std::int16_t(index); });
    }
    m_menus[group] = menu;
}

QMenu *s_Pop::menu(int group) const
{
    const auto found = m_menus.find(group);
    return found == m_menus.end() ? nullptr : found->second;
}

QAction *s_Pop::item(int group, int index) const
{
    const QMenu *found = menu(group);
    if (!found)
        return nullptr;
    // Searches by the stored index; an unknown group or index gives null.
    for (QAction *action : found->actions()) {
        if (action->data().toInt() == index)
            return action;
    }
    return nullptr;
}

// Prepares the row-edit menu and clears the last answer, so it belongs before popUp(RowEdit).
// Paste needs text on the clipboard.
void s_Pop::prRange(std::int16_t iEdt)
{
    m_iAns = -1;
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    item(RowEdit, kPaste)->setEnabled(clip && clip->hasText());
    for (int index : {kRowInsert, kRowDelete, kRowRestore})
        item(RowEdit, index)->setEnabled(iEdt == 2);
}

void s_Pop::popUp(int group)
{
    if (QMenu *shown = menu(group))
        shown->exec(QCursor::pos());
}

}  // namespace search
