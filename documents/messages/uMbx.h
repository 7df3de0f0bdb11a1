// The message and history box: short titled messages kept beside one document of the host (a
// kind letter and a number) in the main-database table msMbx. It lists them, shows one at a time
// in a title box, a date box and a rich-text body, adds, changes and deletes them, shows all of
// them as one text, appends update-history entries and, in its addressed modes, keeps a sender
// and a read flag per message.
#pragma once

#include "documents/messages/MbxStore.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace platform::richtext {
class TxControl;
}
namespace shell {
class PaneSplitter;
}

namespace documents {

class uMbx : public QWidget {
    Q_OBJECT
public:
    explicit uMbx(QWidget *parent = nullptr);

    // iTy -1 is mode 0 without the side panel, and becomes 0 in the caller's variable.
    void cOn(const QString &sKm, const QString &sCp, const QString &sUs, std::int16_t &iTy);
    void cOff();
    // The table and key field of the records whose messages the box shows: a message is added
    // only while its record is stored.
    void setOwner(const QString &table, const QString &keyField) { m_store.setOwner(table, keyField); }
    // An empty id becomes "99".
    void StFrmToID(const QString &sFrm, const QString &sTo);
    // True shows the list view, false the whole text.
    void setPrLvw(bool bVw);
    // "新規", "消去", "既読", "更新", "削除", "全削除", "抽出" (with the document's number).
    // "消去" leaves the box without a document: nothing can be written until "抽出" names one.
    // "全削除" with a number deletes that document's messages. False when the verb was refused
    // or its write failed.
    bool mbAct(const QString &sJb, const QString &sNo = QString());
    // As "抽出", for a record its host has just stored for the first time: a message is added
    // only while its record is stored, so the record has none of the box's kind and its empty
    // list is shown without a read (a box that lists every kind reads it all the same).
    void mbFirstStored(const QString &sNo);
    void txRireki(const QString &sTx, const QString &sNo);
    // Before the host leaves the document shown: a message being typed is saved under that
    // document or dropped, as the user answers the question asked before another message shows;
    // false when it stays (its save failed or it lacks a title or body), so that the host stays.
    bool mbLetGo();
    // A message typed or changed and not saved.
    bool holdsUnsavedMessage() const { return m_editState == 2; }
    // The list pane's width in twips as text; written, the text before the first "|".
    QString CoLsWd() const;
    void setCoLsWd(const QString &sWd);

    // What the host and the tests look at.
    int mode() const { return m_mode; }
    int editState() const { return m_editState; }
    QString currentMessage() const { return m_current; }
    std::int32_t documentNumber() const { return m_document; }
    bool isListView() const { return m_listView; }
    QListWidget *list() const { return m_list; }
    QLineEdit *titleBox() const { return m_title; }
    QLineEdit *dateBox() const { return m_date; }
    QPushButton *saveButton() const { return m_save; }
    platform::richtext::TxControl *body() const { return m_body; }
    platform::richtext::TxControl *wholeText() const { return m_dump; }
    shell::PaneSplitter *splitter() const { return m_splitter; }
    // The icon number an item shows.
    static int iconOf(const QListWidgetItem *item);

signals:
    void eMbxPop(bool bNew);
    void eMenu(const QString &sJb);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mbSetSt(int state);
    // Before another message or document is shown: false when the user asked for the changes
    // to be saved and they were not (it has been said why), so that the move stops.
    bool mbAskSv();
    // stored false: the record was never stored before (mbFirstStored).
    void mbRdLst(const QString &sNo, bool stored = true);
    // The list shows its rows now, even when the host goes on working: only the list is
    // painted, not the whole window around it.
    void paintList();
    void mbShow(QListWidgetItem *item);
    void mbSetPrm(int icon, const QString &sender);
    bool mbSave();
    // The update date typed into the date box, judged whole as the date column's rule takes it:
    // nullopt, said, for a date that does not read.
    static std::optional<double> typedDate(const QString &text);
    void mbRead();
    bool mbDel();
    bool mbDelAll(std::int32_t document);
    void mbClear(bool forNew);
    void clearBody();
    void clearList();
    // The title, date and body take typing exactly when open.
    void setEntryOpen(bool open);
    // False, with the reason on the status line, while the box has no document to write under.
    bool hasDocument();
    void mbDump();
    void changed();
    QListWidgetItem *addItem(std::int32_t number, const QString &title, int icon);
    QListWidgetItem *itemOf(const QString &number) const;
    void placeWholeText();
    void warn(const QString &text);
    // After a write refused: a message replaced or written by another terminal since it was read
    // is shown as it now stands, the document's list read again.
    void showAsStoredAfterRefusal(std::int32_t number);

    MbxStore m_store;
    QString m_kind;
    QString m_user;
    QString m_sender;
    QString m_recipient;
    int m_mode = 0;
    bool m_listView = true;
    int m_editState = 0;
    QString m_current;
    std::optional<std::int32_t> m_currentStamp;  // the shown message's, as read or last written
    std::int32_t m_document = 0;
    bool m_busy = false;
    bool m_dumpFilled = false;
    bool m_bodyClear = false;  // the body is as its last clear left it
    // What the shown message allows, as its display computed it; the verbs check it again.
    bool m_mayEdit = true;
    bool m_mayDelete = false;

    shell::PaneSplitter *m_splitter = nullptr;
    QLabel *m_panel = nullptr;
    QListWidget *m_list = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_date = nullptr;
    QPushButton *m_save = nullptr;
    platform::richtext::TxControl *m_body = nullptr;
    platform::richtext::TxControl *m_dump = nullptr;
};

}  // namespace documents
