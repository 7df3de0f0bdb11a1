#include "slip/uMem.h"

#include "slip/StepRunner.h"

#include "data/ColumnValues.h"
#include "data/Connection.h"
#include "data/StoredRecords.h"
#include "data/zClt.h"
#include "data/zSvr.h"

#include "platform/db/SqlText.h"
#include "platform/win/InputMethod.h"
#include "platform/win/Twips.h"

#include "core/Convert.h"
#include "core/Messages.h"
#include "core/Sys.h"
#include "core/TooLong.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace slip {

namespace {

constexpr double kCaptionWidth = 240;  // twips

struct BoundColumn {
    QString column, table, condition;
};

// "select column from table where condition": one column, one table, a condition with exactly
// one "?" and no quote, comma, semicolon or comment, so that the text can only ever read that
// column of the keyed record. Written in lower case, as the update derived from it.
std::optional<BoundColumn> boundColumn(const QString &select)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*select\s+([\w.]+)\s+from\s+(\w+)\s+(where\s[^',;"\-\[\]]*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = form.match(select);
    if (!match.hasMatch() || match.captured(3).count(u'?') != 1)
        return std::nullopt;
    return BoundColumn{match.captured(1).toLower(), match.captured(2).toLower(), match.captured(3).trimmed().toLower()};
}

// A key that is wholly a whole number is bound as one, so that it meets a numeric key column
// as a number on every engine.
core::Variant keyValue(const QString &key)
{
    bool whole = false;
    const qlonglong number = key.toLongLong(&whole);
    if (whole && number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
        return core::Variant(std::int32_t(number));
    return core::Variant(key);
}

}  // namespace

uMem::uMem(QWidget *parent) : QWidget(parent), mMem(new QPlainTextEdit(this)), SSPanel1(new QLabel(this))
{
    mMem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mMem->installEventFilter(this);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SSPanel1->setWordWrap(true);
    SSPanel1->hide();
    connect(mMem, &QPlainTextEdit::textChanged, this, &uMem::onTextChanged);
    resize(platform::win::twipsToPixels(QSize(5475, 1530), this));
    mMem->setGeometry(rect());
}

void uMem::SetSQL(const QString &sQS)
{
    StepRunner step(m_reporter, QStringLiteral("SetSQL"));
    const std::optional<BoundColumn> bound = boundColumn(sQS);
    if (!bound) {
        Sys::syMsgBox(QStringLiteral("uMem SQLの指定が不正です"), nullptr, Sys::sAppTtl);
        return;
    }
    m_update = QStringLiteral("Update ") + bound->table + QStringLiteral(" Set ") + bound->column +
               QStringLiteral("=? ") + bound->condition;
    static const QRegularExpression keyed(QStringLiteral(R"(^where\s+([\w.]+)\s*=\s*\?$)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch keyField = keyed.match(bound->condition);
    m_record = {bound->table, {keyField.hasMatch() ? keyField.captured(1) : bound->condition}, {}, std::nullopt};
    m_select = sQS;
    step([&] {
        QString label, key, format;
        std::int16_t ime = 0;
        zClt::instance().K_FdALL(bound->table, bound->column, label, key, format, &ime);
        m_caption = label;
        m_imeMode = ime;
    });
    step([&] {
        QString field = column(), label, format;
        zClt::instance().K_FdLFI(field, label, &format);
        m_maxLength = format.isEmpty() ? 0 : zClt::instance().TnFmtLn(format);
    });
}

void uMem::cOff()
{
    m_select.clear();
    m_update.clear();
    m_record = {};
    m_caption.clear();
}

QString uMem::column() const
{
    return zClt::instance().TsBtwn(m_update, QStringLiteral("Set"), QStringLiteral("="), true).trimmed();
}

void uMem::mmSet(const QString &sJb, const QString &sKy)
{
    if (sJb != u"消去" && sKy.isEmpty())
        return;
    StepRunner step(m_reporter, QStringLiteral("mmSet"));
    m_loading = true;
    if (sJb == u"消去") {
        mMem->clear();
    } else if (sJb == u"抽出" && !m_select.isEmpty()) {
        step([&] {
            QString key = sKy;
            key.remove(u'|');
            QString text;
            const auto connection = zSvr::instance().connection();
            if (!connection)
                throw StepFailure(QStringLiteral("the main database is closed"));
            QString select = m_select.trimmed();
            std::unique_ptr<data::Cursor> rows = connection->open(select, {keyValue(key)});
            if (!rows)
                throw StepFailure(connection->lastError());
            platform::db::ResultSet first;
            if (!rows->fetch(first, 1))
                throw StepFailure(rows->error());
            if (first.rowCount() > 0 && !first.value(0, 0).isNull())
                text = core::CStr(first.value(0, 0));
            if (zClt::instance().ksPfx(column()) == u"st")
                text = platform::db::restoreLineBreaks(text);
            mMem->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        });
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_loading = false;
}

// The text is stored as typed, apostrophes and "?" included, through a bound value; only the
// blanks around it and its trailing line breaks go.
void uMem::mmUdt(bool &bEr, const QString &sKy)
{
    bEr = false;
    if (sKy.isEmpty() || m_update.isEmpty()) {
        bEr = true;
        return;
    }
    QString text = data::trimBlanks(mMem->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    while (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    text = data::trimBlanks(text);
    // A record another terminal deleted meanwhile stores nothing: the write says so.
    data::RecordKey stored = m_record;
    stored.values = {keyValue(sKy)};
    if (!data::StoredRecords::instance().write(m_update, {core::Variant(text), keyValue(sKy)}, stored)) {
        m_reporter.report(QStringLiteral("mmUdt"), QStringLiteral("the memo was not stored"), m_update);
        bEr = true;
    }
}

void uMem::GetText(QString &sTx) const
{
    sTx = mMem->toPlainText();
}

void uMem::StSize()
{
    StepRunner step(m_reporter, QStringLiteral("StSize"));
    step([&] {
        if (!m_caption.isEmpty()) {
            const int strip = platform::win::twipsToPixels(kCaptionWidth, this);
            SSPanel1->setText(m_caption);
            SSPanel1->setGeometry(0, 0, strip, height());
            SSPanel1->show();
            mMem->setGeometry(strip, 0, width() - strip, height());
        } else {
            SSPanel1->hide();
            mMem->setGeometry(rect());
        }
    });
    m_sizePending = false;
}

void uMem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Sys::bRun && !m_sizePending)
        StSize();
}

void uMem::onTextChanged()
{
    QString text = mMem->toPlainText();
    // A loaded text longer than the limit stays whole: it is never stored shortened unseen.
    if (m_maxLength > 0 && text.size() > m_maxLength && !m_loading) {
        // A text box with a length limit refuses what would pass it: of what was just typed or
        // pasted only the part that fits stays, the caret stays after it, and the user is told.
        const qsizetype shorter = std::min(text.size(), m_shown.size());
        qsizetype head = 0;
        while (head < shorter && text[head] == m_shown[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && text[text.size() - 1 - tail] == m_shown[m_shown.size() - 1 - tail])
            ++tail;
        const qsizetype insertedEnd = text.size() - tail;
        const qsizetype refused = std::min(text.size() - m_maxLength, insertedEnd - head);
        const QSignalBlocker quiet(mMem);
        QTextCursor cursor = mMem->textCursor();
        cursor.setPosition(int(insertedEnd - refused));
        cursor.setPosition(int(insertedEnd), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        mMem->setTextCursor(cursor);
        text = mMem->toPlainText();
        Sys::syTooLong(m_maxLength, false);
    }
    const bool changed = text != m_shown;
    m_shown = text;
    if (changed && !m_loading)
        emit eMmChng();
}

bool uMem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mMem && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool open = event->type() == QEvent::FocusIn && m_imeMode != 0 && m_imeMode != 2 && m_imeMode != 3;
        platform::win::setInputMethod(*mMem, open);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace slip
