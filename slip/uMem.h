// uMem, the memo box: edits one long text column of one record of the main database. Bound
// once to the column by a plain one-column SELECT, it loads and stores the text for a record
// key on command, limits the text to the column's display width, shows the column's caption
// in a strip on its left and tells its host when the user changed the text.
#pragma once

#include "data/StoredRecords.h"

#include "core/ErrorReport.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace slip {

class uMem : public QWidget {
    Q_OBJECT

public:
    explicit uMem(QWidget *parent = nullptr);

    // Accepts only "Select column From table Where condition" with one "?" for the key and
    // nothing that could make it another statement; anything else leaves the box unbound.
    void SetSQL(const QString &sQS);
    void cOff();
    // "消去" empties the text; "抽出" loads record sKy's text. Without a key only "消去" acts.
    void mmSet(const QString &sJb, const QString &sKy = QString());
    // Stores the text for record sKy; bEr when there is no key or the statement failed.
    void mmUdt(bool &bEr, const QString &sKy);
    void GetText(QString &sTx) const;
    void StSize();

    // What the host and the tests read.
    const QString &selectText() const { return m_select; }
    const QString &updateText() const { return m_update; }
    const QString &caption() const { return m_caption; }
    int imeMode() const { return m_imeMode; }
    int maxLength() const { return m_maxLength; }
    QPlainTextEdit &editor() const { return *mMem; }
    QLabel &captionPanel() const { return *SSPanel1; }

signals:
    void eMmChng();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged();
    QString column() const;

    core::ErrorReporter m_reporter{QStringLiteral("uMem")};
    QPlainTextEdit *mMem;
    QLabel *SSPanel1;
    QString m_select;
    QString m_update;
    data::RecordKey m_record;  // the table and key field the update writes by
    QString m_caption;
    int m_imeMode = 0;
    int m_maxLength = 0;  // 0: no limit
    QString m_shown;      // the text as it stood after the last change
    bool m_loading = false;
    bool m_sizePending = true;
};

}  // namespace slip
