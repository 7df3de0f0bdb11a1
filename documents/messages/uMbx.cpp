#include "documents/messages/uMbx.h"

#include "documents/html/HtmlText.h"
#include "documents/messages/MbxIcons.h"

#include "shell/PaneSplitter.h"

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxPageSetup.h"

#include "services/FieldEntryRule.h"

#include "platform/win/EntryValidator.h"

#include "data/AppHooks.h"
#include "data/zClt.h"

#include "core/Convert.h"
#include "core/DateTime.h"
#include "core/EntryRule.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/Sys.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace documents {

using namespace Qt::StringLiterals;

namespace {

constexpr int kIconRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole;
const QString kDumpFont = u"ＭＳ Ｐゴシック"_s;

// The numeric value of a number text, as a whole 32-bit number: "1001 Or 1=1" reads 1001, a text
// that does not begin with a number or is out of range 0.
std::int32_t numberOf(const QString &text)
{
    const double value = core::Val(text);
    if (!std::isfinite(value) || std::abs(value) > double(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return std::int32_t(std::lround(value));
}

QString shortDate(const core::Variant &value)
{
    return value.isNull() || value.isEmpty() ? QString() : core::Format(value, u"yy/mm/dd"_s);
}

// A body as it is stored: without blanks around it and without trailing line breaks. Its
// apostrophes stay: the values are bound, so they are text like any other.
QString storedBody(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u'\n', u"\r\n"_s);
    text = htmltext::trimBlanks(text);
    while (text.endsWith(u"\r\n"_s))
        text = htmltext::trimBlanks(text.chopped(2));
    return text;
}

// A text is stored only as its column's entry rule takes it whole; what it refuses is said.
bool taken(const core::EntryRule &rule, const QString &text)
{
    return core::admitEntry(rule, text, [](const QString &kept) { return core::Variant(kept); }).has_value();
}

// Holds the box's busy flag for a scope and gives it back as it was.
class BusyScope {
public:
    explicit BusyScope(bool &busy) : m_busy(busy), m_was(busy) { m_busy = true; }
    ~BusyScope() { m_busy = m_was; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_busy;
    bool m_was;
};

}  // namespace

uMbx::uMbx(QWidget *parent) : QWidget(parent)
{
    m_splitter = new shell::PaneSplitter(Qt::Horizontal, this);
    m_panel = new QLabel(m_splitter);
    m_panel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_list = new QListWidget(m_splitter);
    m_list->setIconSize(QSize(16, 16));
    m_title = new QLineEdit(m_splitter);
    m_date = new QLineEdit(m_splitter);
    m_date->setAlignment(Qt::AlignCenter);
    m_save = new QPushButton(u"更新"_s, m_splitter);
    m_save->setEnabled(false);
    m_body = new platform::richtext::TxControl(m_splitter);
    m_dump = new platform::richtext::TxControl(this);
    m_dump->setEditMode(1);
    m_dump->hide();

    m_splitter->addPane(u"pPnl"_s, m_panel);
    m_splitter->addPane(u"pLst"_s, m_list);
    QSplitter *right = m_splitter->addSplitter(Qt::Vertical);
    QSplitter *top = m_splitter->addSplitter(Qt::Horizontal, right);
    m_splitter->addPane(u"pCp"_s, m_title, top);
    m_splitter->addPane(u"pDt"_s, m_date, top);
    m_splitter->addPane(u"pRet"_s, m_save, top);
    m_splitter->addPane(u"pTx"_s, m_body, right);
    right->setStretchFactor(1, 1);
    top->setStretchFactor(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        BusyScope busy(m_busy);
        mbShow(item);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { emit eMbxPop(m_current.isEmpty()); });
    connect(m_title, &QLineEdit::textEdited, this, &uMbx::changed);
    connect(m_date, &QLineEdit::textEdited, this, &uMbx::changed);
    connect(m_body, &platform::richtext::TxControl::changed, this, [this] {
        m_bodyClear = false;
        changed();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { mbAct(u"更新"_s); });
    connect(m_dump, &platform::richtext::TxControl::mouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            emit eMbxPop(m_current.isEmpty());
    });
    m_list->viewport()->installEventFilter(this);
    m_title->installEventFilter(this);
    m_body->installEventFilter(this);
    for (QWidget *inner : m_body->findChildren<QWidget *>())
        inner->installEventFilter(this);
}

void uMbx::cOn(const QString &sKm, const QString &sCp, const QString &sUs, std::int16_t &iTy)
{
    m_panel->setText(sCp);
    m_listView = true;
    m_kind = sKm;
    m_user = sUs;
    if (iTy == -1) {
        m_panel->hide();  // a hidden pane takes no room in its splitter
        iTy = 0;
    }
    m_mode = iTy;
    m_store.setMode(m_mode);
    // The title and the date take what their columns hold: a key or a paste the title's rule
    // refuses is refused whole, and said; the date and the body are judged whole when stored.
    if (!m_title->validator()) {
        new platform::win::EntryValidator(services::fieldEntryRule(u"sz表題"_s), *m_title);
        new platform::win::EntryValidator(services::fieldEntryRule(u"dy更新"_s), *m_date);
    }
    setEntryOpen(m_document != 0);
}

void uMbx::cOff()
{
    m_kind.clear();
    m_current.clear();
    m_currentStamp.reset();
    m_user.clear();
    m_sender.clear();
    m_recipient.clear();
}

void uMbx::StFrmToID(const QString &sFrm, const QString &sTo)
{
    m_sender = sFrm.isEmpty() ? u"99"_s : sFrm;
    m_recipient = sTo.isEmpty() ? u"99"_s : sTo;
}

bool uMbx::mbAct(const QString &sJb, const QString &sNo)
{
    BusyScope busy(m_busy);
    bool done = true;
    if (sJb == u"新規") {
        // A new message never drops unsaved changes unasked, nor those whose save failed.
        done = hasDocument() && mbAskSv();
        if (done)
            mbClear(true);
    } else if (sJb == u"消去") {
        // The record shown is gone from the host: a message typed now has no record to go with.
        m_document = 0;
        mbClear(false);
        clearList();
    } else if (sJb == u"既読") {
        mbRead();
    } else if (sJb == u"更新") {
        done = mbSave();
    } else if (sJb == u"削除") {
        done = mbDel();
    } else if (sJb == u"全削除") {
        done = mbDelAll(sNo.isEmpty() ? m_document : numberOf(sNo));
    } else if (sJb == u"抽出") {
        mbRdLst(sNo);
    }
    paintList();
    return done;
}

void uMbx::mbFirstStored(const QString &sNo)
{
    BusyScope busy(m_busy);
    mbRdLst(sNo, false);
    paintList();
}

void uMbx::paintList()
{
    if (m_list->isVisible())
        m_list->repaint();
}

bool uMbx::hasDocument()
{
    if (m_document != 0)
        return true;
    warn(u"できごとは登録を更新してから入力して下さい"_s);
    return false;
}

void uMbx::mbSetSt(int state)
{
    m_editState = state;
    m_save->setEnabled(state == 2);
    m_save->setText(state != 2 ? u"更新"_s : m_current.isEmpty() ? u"追加"_s : u"修正"_s);
    emit eMenu(state == 2 ? u"更新可"_s : u"更新不可"_s);
}

void uMbx::changed()
{
    if (!m_busy && m_document != 0)
        mbSetSt(2);
}

bool uMbx::mbLetGo()
{
    BusyScope busy(m_busy);
    if (!mbAskSv())
        return false;
    if (m_editState == 2)
        mbClear(false);
    return true;
}

bool uMbx::mbAskSv()
{
    if (m_editState != 2)
        return true;
    bool refused = false;
    Sys::syMsgBox(u"現在の文書を"_s + (m_current.isEmpty() ? u"追加"_s : u"修正"_s) + u"しますか"_s, &refused,
                  u"文書の更新"_s);
    if (refused)
        return true;
    if (htmltext::trimBlanks(m_title->text()).isEmpty() || storedBody(m_body->text()).isEmpty()) {
        warn(u"表題と本文のない文書は保存できません"_s);
        return false;
    }
    return mbSave();
}

void uMbx::showAsStoredAfterRefusal(std::int32_t number)
{
    if (!m_store.changedSinceRead(number, m_currentStamp))
        return;
    const std::int32_t document = m_document;
    mbSetSt(1);
    mbRdLst(QString::number(document));
    if (QListWidgetItem *item = itemOf(QString::number(number))) {
        m_list->setCurrentItem(item);
        mbShow(item);
    }
}

void uMbx::mbRdLst(const QString &sNo, bool stored)
{
    const std::int32_t number = numberOf(sNo);
    if (number == 0 || !mbAskSv())
        return;
    m_document = number;
    const std::optional<std::vector<MbxStore::Item>> items =
        stored || m_mode == 2 ? m_store.list(m_kind, number) : std::vector<MbxStore::Item>();
    mbClear(false);
    clearList();
    if (!items || items->empty())
        return;
    for (const MbxStore::Item &item : *items) {
        const int icon = m_mode == 0 ? 1 : mbxicons::mbGtIcn(m_mode, m_sender, m_recipient, m_user, item.sender, item.read);
        addItem(item.number, item.title, icon);
    }
    if (m_listView) {
        // The current item is scrolled into view now, or when a hidden list is next shown:
        // laying out a list that is not shown would be wasted.
        QListWidgetItem *last = m_list->item(m_list->count() - 1);
        m_list->setCurrentItem(last);
        mbShow(last);
    } else {
        mbDump();
    }
}

void uMbx::mbShow(QListWidgetItem *item)
{
    if (!item)
        return;
    BusyScope busy(m_busy);
    if (!mbAskSv()) {
        // The message being typed stays, and so does its place in the list.
        if (QListWidgetItem *shown = itemOf(m_current))
            m_list->setCurrentItem(shown);
        else
            m_list->setCurrentItem(nullptr);
        return;
    }
    m_current = item->data(kKeyRole).toString().mid(1);
    const std::optional<MbxStore::Message> message = m_store.read(numberOf(m_current));
    const MbxStore::Message shown = message.value_or(MbxStore::Message{});
    m_currentStamp = shown.stamp;
    m_title->setText(shown.title);
    clearBody();
    m_body->setParagraphAttribute(48, 130);
    m_body->setSelText(shown.body);
    if (m_mode == 0) {
        m_date->setText(shortDate(shown.updated));
    } else if (m_mode == 1) {
        m_date->setText(u" 発信 "_s + shown.sender + u" 作成 "_s + shortDate(shown.created) + u" 更新 "_s
                        + shortDate(shown.updated));
    } else {
        // The application may name the sender in the two texts.
        Usr::HookArguments names{shown.sender, QString(), QString()};
        Usr::usHook(u"KbMsUsr"_s, names);
        m_date->setText(u" ● "_s + core::CStr(names[2]) + u" "_s + core::CStr(names[1]) + u" 更新 "_s
                        + shortDate(shown.updated));
    }
    mbSetPrm(iconOf(item), m_mode == 0 ? QString() : shown.sender);
    mbSetSt(1);
}

void uMbx::mbSetPrm(int icon, const QString &sender)
{
    bool may = mbxicons::mayEdit(icon, m_mode);
    if (Sys::sUsrLvl == u"管理")
        may = true;
    m_mayDelete = !m_current.isEmpty() && may;
    emit eMenu(mbxicons::readWord(icon));
    emit eMenu(m_mayDelete ? u"削除可"_s : u"削除不可"_s);
    // A history entry is never edited, though an administrator may delete it.
    if (sender == u"**")
        may = false;
    m_mayEdit = may;
    m_title->setReadOnly(!may);
    m_body->setEditMode(may ? 0 : 1);
}

bool uMbx::mbSave()
{
    const bool isNew = m_current.isEmpty();
    if (isNew && !hasDocument())
        return false;
    if (!isNew && !m_mayEdit) {
        warn(u"この文書は修正できません"_s);
        return false;
    }
    const QString title = htmltext::trimBlanks(m_title->text());
    const QString body = storedBody(m_body->text());
    if (title.isEmpty() || body.isEmpty())
        return false;
    if (!taken(services::fieldEntryRule(u"sz表題"_s), title) || !taken(services::fieldEntryRule(u"st文書"_s), body))
        return false;
    std::optional<double> updated;
    // A date that does not read is refused, and the stored one stays: it never becomes today.
    if (m_mode == 0 && !m_date->text().trimmed().isEmpty()) {
        updated = typedDate(m_date->text());
        if (!updated)
            return false;
    }

    std::int32_t number = 0;
    bool written = false;
    if (isNew) {
        const std::optional<std::int32_t> next = m_store.nextNumber();
        if (!next) {
            warn(u"文書の番号が取れません"_s);
            return false;
        }
        number = *next;
        MbxStore::NewMessage message;
        message.number = number;
        if (m_mode != 2)
            message.kind = m_kind;
        if (m_mode != 0) {
            message.sender = m_user;
            message.read = m_mode == 2 && m_recipient == m_user ? 1 : 0;
        }
        message.document = m_document;
        message.updated = updated;
        message.title = title;
        message.body = body;
        written = m_store.insert(message);
        if (written)
            m_currentStamp = message.stamp;
    } else {
        number = numberOf(m_current);
        if (number == 0)
            return false;
        written = m_store.update(number, m_currentStamp, title, body, updated);
        if (written && m_currentStamp)
            ++*m_currentStamp;
    }
    // A write that failed keeps the changes on screen to be saved again, unless the message is
    // no longer as it was read.
    if (!written) {
        warn(u"文書を保存できませんでした"_s);
        if (!isNew)
            showAsStoredAfterRefusal(number);
        return false;
    }
    if (isNew) {
        QListWidgetItem *item = addItem(number, title, m_mode == 1 ? 3 : 1);
        m_list->setCurrentItem(item);
        m_current = QString::number(number);
        m_mayDelete = true;
    } else if (QListWidgetItem *item = itemOf(m_current)) {
        item->setText(title);
    }
    mbSetSt(1);
    return true;
}

std::optional<double> uMbx::typedDate(const QString &text)
{
    const std::optional<core::Variant> date = core::admitEntry(core::dateRule(), text, [](const QString &kept) {
        double day = 0;
        return zClt::instance().TbChkDy(kept, &day) ? std::optional<core::Variant>(core::Variant::date(day))
                                                    : std::nullopt;
    });
    return date ? core::toDate(*date) : std::nullopt;
}

void uMbx::mbRead()
{
    if (m_mode == 0)
        return;
    QListWidgetItem *item = m_list->currentItem();
    const int icon = item ? iconOf(item) : 0;
    // Only a received message can be marked, as the display said.
    if (icon != 5 && icon != 6)
        return;
    const bool makeRead = icon == 5;
    const std::int32_t number = numberOf(m_current);
    if (number == 0)
        return;
    if (!m_store.setRead(number, makeRead)) {
        warn(u"既読を記録できませんでした"_s);
        return;
    }
    // The mark is a write of the message: its stamp steps on, and the next save names the new one.
    if (m_currentStamp)
        ++*m_currentStamp;
    const int shown = makeRead ? 6 : 5;
    item->setData(kIconRole, shown);
    item->setIcon(mbxicons::icon(shown));
    emit eMenu(makeRead ? u"未読可"_s : u"既読可"_s);
}

bool uMbx::mbDel()
{
    const std::int32_t number = numberOf(m_current);
    if (number == 0 || !m_mayDelete)
        return false;
    if (!m_store.remove(number, m_currentStamp)) {
        warn(u"文書を削除できませんでした"_s);
        showAsStoredAfterRefusal(number);
        return false;
    }
    delete itemOf(m_current);
    mbClear(false);
    return true;
}

// Deletes with the record: the box keeps no document afterwards.
bool uMbx::mbDelAll(std::int32_t document)
{
    if (document == 0)
        return true;
    if (!m_store.removeAll(m_kind, document)) {
        warn(u"文書を削除できませんでした"_s);
        return false;
    }
    m_document = 0;
    clearList();
    mbClear(false);
    return true;
}

void uMbx::mbClear(bool forNew)
{
    BusyScope busy(m_busy);
    if (m_editState > 0) {
        m_list->clearSelection();
        m_list->setCurrentItem(nullptr);
    }
    m_title->clear();
    m_date->clear();
    clearBody();
    m_current.clear();
    m_currentStamp.reset();
    m_mayEdit = true;
    m_mayDelete = false;
    setEntryOpen(m_document != 0);
    if (forNew) {
        m_title->setFocus();
    } else if (m_dumpFilled) {
        // The whole text is filled anew before it is next shown.
        m_dump->clear();
        m_dumpFilled = false;
    }
    emit eMenu(u"既読不可"_s);
    emit eMenu(u"更新不可"_s);
    mbSetSt(0);
}

// Emptying a story lays the editor out anew: a body left empty by the last clear is not
// emptied again (every save of a new record shows its message page empty).
void uMbx::clearBody()
{
    if (m_bodyClear)
        return;
    m_body->clear();
    m_bodyClear = true;
}

// Clearing resets the list's model and lays the view out again, even with no rows: an empty
// list is left as it is (every save of a new record gives its page an empty list).
void uMbx::clearList()
{
    if (m_list->count() > 0)
        m_list->clear();
}

void uMbx::setEntryOpen(bool open)
{
    m_title->setReadOnly(!open);
    m_date->setReadOnly(!open || m_mode != 0);
    m_body->setEditMode(open ? 0 : 1);
}

void uMbx::txRireki(const QString &sTx, const QString &sNo)
{
    if (m_mode == 2)
        return;
    BusyScope busy(m_busy);
    const QString title = u"更新履歴 "_s + QDate::currentDate().toString(u"MM/dd"_s);
    const std::optional<std::int32_t> number = m_store.nextNumber();
    if (!number) {
        warn(u"文書の番号が取れません"_s);
        return;
    }
    if (m_document == 0)
        m_document = numberOf(sNo);
    MbxStore::NewMessage entry;
    entry.number = *number;
    entry.kind = m_kind;
    entry.document = m_document;
    entry.title = title;
    entry.body = sTx;
    if (m_mode == 1) {
        entry.sender = u"**"_s;
        entry.read = 0;
    }
    if (!m_store.insert(entry)) {
        warn(u"履歴を記録できませんでした"_s);
        return;
    }
    m_list->setCurrentItem(addItem(*number, title, 1));
    m_current = QString::number(*number);
    m_currentStamp = entry.stamp;
    mbSetSt(1);
}

void uMbx::setPrLvw(bool bVw)
{
    if (bVw == m_listView)
        return;
    m_listView = bVw;
    if (m_listView) {
        m_dump->hide();
        m_splitter->show();
        if (m_list->count() > 0) {
            QListWidgetItem *last = m_list->item(m_list->count() - 1);
            m_list->setCurrentItem(last);
            m_list->scrollToItem(last);
            BusyScope busy(m_busy);
            mbShow(last);
        }
        return;
    }
    m_splitter->hide();
    placeWholeText();
    m_dump->show();
    if (!m_dumpFilled)
        mbDump();
}

// Every listed message as four lines: its title, its dates, its body and an empty line. They
// are written into the view's story as one edit, in the formats the control's own calls give.
void uMbx::mbDump()
{
    BusyScope busy(m_busy);
    // Emptied inside the edit and filled without undo steps, the story changes as a whole, as a
    // loaded document does: the view lays out what it shows first and the rest when idle.
    QTextDocument *story = m_dump->currentStory();
    const bool undo = story->isUndoRedoEnabled();
    story->setUndoRedoEnabled(false);
    QTextCursor cursor(story);
    cursor.beginEditBlock();
    m_dump->clear();
    QTextCharFormat format;
    const auto line = [&](const QString &text, int indent) {
        QTextBlockFormat block = cursor.blockFormat();
        block.setLeftMargin(platform::richtext::twipsToLayout(indent));
        cursor.setBlockFormat(block);
        cursor.insertText(text, format);
        cursor.insertBlock();
    };
    const auto characters = [&format](bool bold, QColor colour, double points) {
        format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        format.setForeground(colour);
        format.setFontFamilies({kDumpFont});
        format.setFontPointSize(points);
    };
    // The document's messages in one query; one the list holds and the query did not find (a
    // history entry of another kind) is read by its number.
    const QHash<std::int32_t, MbxStore::Message> all =
        m_store.readAll(m_kind, m_document).value_or(QHash<std::int32_t, MbxStore::Message>{});
    for (int row = 0; row < m_list->count(); ++row) {
        const std::int32_t number = numberOf(m_list->item(row)->data(kKeyRole).toString().mid(1));
        const auto found = all.constFind(number);
        const std::optional<MbxStore::Message> message =
            found != all.constEnd() ? std::optional<MbxStore::Message>(*found) : m_store.read(number);
        if (!message)
            continue;
        const QString sender = m_mode == 0 ? u"  ("_s : u"  ( 発信 "_s + message->sender;
        characters(true, QColor(0, 0, 128), 10);
        line(message->title, 0);
        // The reader starts at the first message. The view's cursor is put there while the story
        // is one line long and stays as the rest is added after it: moved from the end, it would
        // have every message laid out at once instead of what is shown.
        if (m_dump->selStart() != 0 || m_dump->selLength() != 0)
            m_dump->setSelStart(0);
        characters(false, QColor(128, 128, 128), 8);
        line(QString(10, QChar(0xFF65)) + sender + u"  作成日 "_s + shortDate(message->created) + u"  更新日 "_s
                 + shortDate(message->updated) + u") "_s,
             300);
        characters(false, Qt::black, 9);
        line(QString(message->body).replace(u"\r\n"_s, QChar(QChar::ParagraphSeparator)), 300);
        line(QString(), 0);
    }
    cursor.endEditBlock();
    story->setUndoRedoEnabled(undo);
    // Already at the start when a message was written.
    if (m_dump->selStart() != 0 || m_dump->selLength() != 0)
        m_dump->setSelStart(0);
    m_dumpFilled = true;
}

QString uMbx::CoLsWd() const
{
    const std::optional<double> width = m_splitter->paneSize(u"pLst"_s, Qt::Horizontal);
    return QString::number(std::lround(width.value_or(0)));
}

void uMbx::setCoLsWd(const QString &sWd)
{
    m_splitter->setPaneSize(u"pLst"_s, Qt::Horizontal, core::Val(sWd.section(u'|', 0, 0)));
}

int uMbx::iconOf(const QListWidgetItem *item)
{
    return item ? item->data(kIconRole).toInt() : 0;
}

QListWidgetItem *uMbx::addItem(std::int32_t number, const QString &title, int icon)
{
    auto *item = new QListWidgetItem(mbxicons::icon(icon), title, m_list);
    item->setData(kKeyRole, m_kind.left(1) + QString::number(number));
    item->setData(kIconRole, icon);
    return item;
}

QListWidgetItem *uMbx::itemOf(const QString &number) const
{
    const QString key = m_kind.left(1) + number;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(kKeyRole).toString() == key)
            return m_list->item(row);
    return nullptr;
}

void uMbx::placeWholeText()
{
    m_dump->setGeometry(0, 0, width(), height());
}

void uMbx::warn(const QString &text)
{
    Sys::syPanelTx(text, Sys::PanelWarning);
}

void uMbx::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_listView)
        placeWholeText();
    if (m_mode != 0)
        return;
    // The date pane keeps 800 twips, or what a date needs in the box's font when that is more;
    // the title pane takes the rest.
    const std::optional<double> title = m_splitter->paneSize(u"pCp"_s, Qt::Horizontal);
    const std::optional<double> date = m_splitter->paneSize(u"pDt"_s, Qt::Horizontal);
    if (!title || !date)
        return;
    const double needed = std::max(800.0, 15.0 * (m_date->fontMetrics().horizontalAdvance(u"00/00/00"_s) + 16));
    m_splitter->setPaneLocked(u"pDt"_s, Qt::Horizontal, false);
    m_splitter->setPaneSize(u"pCp"_s, Qt::Horizontal, *title + *date - needed);
    m_splitter->setPaneSize(u"pDt"_s, Qt::Horizontal, needed);
    m_splitter->setPaneLocked(u"pDt"_s, Qt::Horizontal, true);
}

bool uMbx::eventFilter(QObject *watched, QEvent *event)
{
    const bool entry = watched == m_title || watched == m_body || m_body->isAncestorOf(qobject_cast<QWidget *>(watched));
    if (entry && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        zClt::instance().A_IME(event->type() == QEvent::FocusIn ? 1 : 0);
    if (watched == m_title && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_body->setFocus();
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        emit eMbxPop(m_current.isEmpty());
    return QWidget::eventFilter(watched, event);
}

}  // namespace documents
