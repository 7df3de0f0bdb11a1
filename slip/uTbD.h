// uTbD, the slip toolbar: a one-line strip above a slip that shows the slip's edit state and
// chosen header values, and finds a slip by its number or by another key. A number goes to the
// host (eSlctNo); a search with several matches goes to the current business window's candidate
// list (SlipWindow::fnDnSnsho). For the name key it also searches while the user composes,
// by the reading the input method shows before it converts.
#pragma once

#include "core/ErrorReport.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;

namespace data {
class FieldRowArray;
}

namespace slip {

class ComposingLineEdit;

class uTbD : public QWidget {
    Q_OBJECT

public:
    explicit uTbD(QWidget *parent = nullptr);

    // sTx the search keys, sQ the slip SQL ("CL:" searches the local database), sTL the header
    // cells whose values show after a slip was read.
    void cOn(const QString &sTx, const QString &sQ, const QString &sTL, bool bNoNew = false);
    void cOff();
    std::int16_t tbIndx() const;
    void setTbIndx(std::int16_t index);
    // "表頭" focuses the number box, "番号" puts sDt into it.
    void tbAct(const QString &sJb, const QString &sDt = QString());
    void tbEdt(QString sKn, const QString &sNo);
    void StSize();

    // What the host and the tests read.
    QComboBox &keyChooser() const { return *cbLBL; }
    ComposingLineEdit &numberBox() const { return *txNo; }
    QLabel &editCaption() const { return *lbEdt; }
    QLabel &messageLabel() const { return *lbMsg; }
    QLabel &findLabel() const { return *lbFnd; }
    QLabel &lockPicture() const { return *mgLck; }
    QLabel &editPicture() const { return *mgEdt; }
    bool searchesLocal() const { return m_local; }
    const QString &searchSql() const { return m_searchSql; }
    bool typingSearch() const { return m_typing; }
    // The input method the number box asks for: 0 closed; the field metadata's mode otherwise.
    int imeMode() const { return m_imeMode; }

signals:
    void eSlctNo(QString &sNo);
    void eFndEnt();

protected:
    // A click on the number box while a slip holds it refuses the number (refuseNumber).
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A number typed while the bar holds the focus after a refusal goes nowhere, and is refused
    // again.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void selectKey(int index);
    void onKeyDown(int keyCode, bool &consumed);
    void onKeyUp(int keyCode);
    void onComposed(const QString &preedit, const QString &commit);
    void enterSearch();
    void typingStep(int keyCode);
    void runTypingSearch(const QString &field, const QString &typed);
    bool runSearch(QString sql, data::FieldRowArray &rows, std::int32_t &count);
    void handToWindow(const data::FieldRowArray &rows);
    bool numericKey() const;
    // The number box is closed while a slip is shown (its number is the slip's): the refusal is
    // said at the box, where the user looks, and on the status line, and the bar takes the focus,
    // so that the keys typed next do not edit the slip shown.
    void refuseNumber();

    core::ErrorReporter m_reporter{QStringLiteral("uTbD")};
    QComboBox *cbLBL;
    ComposingLineEdit *txNo;
    QLabel *mgLck;
    QLabel *mgEdt;
    QLabel *lbFnd;
    QLabel *lbMsg;
    QLabel *lbEdt;

    bool m_newMark = true;
    bool m_local = false;
    QString m_slipSql;
    QString m_searchSql;
    QStringList m_conditions;
    QString m_imeModes;
    QStringList m_labelFields;
    QString m_typingCaption;
    QString m_compositionField;
    QString m_readingField;
    bool m_typing = false;
    QString m_lastReading;
    int m_imeMode = 0;
};

}  // namespace slip
