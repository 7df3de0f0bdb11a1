// "接続の指定": the dialog that edits the data link file, in place of a data-link editor that
// this system lacks. It reads the file when there is one, offers the three kinds of connection
// and writes the file anew on OK, readable by its owner only and without a password.
#pragma once

#include "admin/ConnectionSettings.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace admin {

class ConnectionDialog : public QDialog {
    Q_OBJECT
public:
    // `path`: the data link file; a missing or unreadable one starts from an empty database file.
    explicit ConnectionDialog(const QString &path, QWidget *parent = nullptr);

    ConnectionSettings settings() const;
    void setSettings(const ConnectionSettings &settings);
    // Writes the file from the controls; false, with the reason shown, when it cannot.
    bool save();

    void accept() override;

private:
    void browse();

    QString m_path;
    QRadioButton *m_fileKind = nullptr;
    QRadioButton *m_sourceKind = nullptr;
    QRadioButton *m_serverKind = nullptr;
    QLineEdit *m_file = nullptr;
    QLineEdit *m_source = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_port = nullptr;
    QLineEdit *m_database = nullptr;
};

}  // namespace admin
