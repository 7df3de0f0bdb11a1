/*
 * Lets the user edit the connection settings stored in one file: a database file, an ODBC data
 * source name, or a server with port and database. The constructor builds the widgets, then fills
 * them from the file; from there on the widgets alone hold the state. OK gathers them into a
 * settings value and writes it back, and the dialog closes only once that write succeeds.
 */
#include "admin/ConnectionDialog.h"

#include "shell/CommonDialogs.h"

#include "platform/odbc/DataLink.h"

#include "core/Messages.h"
#include "core/Sys.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace admin {

ConnectionDialog::ConnectionDialog(const QString &path, QWidget *parent) : QDialog(parent), m_path(path)
{
    setObjectName(QStringLiteral("ConnectionDialog"));
    setWindowTitle(QStringLiteral("接続の指定"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("接続先: ") + path));

    // The three radio buttons end up as children of the dialog through its layout, so Qt makes
    // them mutually exclusive without a button group.
    m_fileKind = new QRadioButton(QStringLiteral("ﾃﾞ-ﾀ-ﾍﾞ-ｽ ﾌｧｲﾙ"));
    m_file = new QLineEdit;
    auto *browseButton = new QPushButton(QStringLiteral("参照..."));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browseButton);
    layout->addWidget(m_fileKind);
    layout->addLayout(fileRow);

    m_sourceKind = new QRadioButton(QStringLiteral("ｻ-ﾊﾞ- (ODBC ﾃﾞ-ﾀ ｿ-ｽ名)"));
    m_source = new QLineEdit;
    layout->addWidget(m_sourceKind);
    layout->addWidget(m_source);

    m_serverKind = new QRadioButton(QStringLiteral("ｻ-ﾊﾞ- (ｻ-ﾊﾞ-名とﾃﾞ-ﾀ-ﾍﾞ-ｽ名, ｼｽﾃﾑの認証)"));
    m_server = new QLineEdit;
    m_port = new QLineEdit;
    m_database = new QLineEdit;
    auto *serverForm = new QFormLayout;
    serverForm->addRow(QStringLiteral("ｻ-ﾊﾞ-名"), m_server);
    serverForm->addRow(QStringLiteral("ﾎﾟｰﾄ"), m_port);
    serverForm->addRow(QStringLiteral("ﾃﾞ-ﾀ-ﾍﾞ-ｽ名"), m_database);
    layout->addWidget(m_serverKind);
    layout->addLayout(serverForm);

    auto *note = new QLabel(QStringLiteral("ﾛｸﾞｲﾝは ODBC のﾃﾞ-ﾀ ｿ-ｽ又はｼｽﾃﾑの認証で行います｡"
                                           "ﾊﾟｽﾜｰﾄﾞはこのﾌｧｲﾙに保存しません｡"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &ConnectionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ConnectionDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &ConnectionDialog::browse);

    // This comes after the widgets are built, because setSettings writes into them. A file that
    // yields no link starts from default settings.
    const std::optional<platform::odbc::DataLink> link = platform::odbc::DataLink::read(path);
    setSettings(link ? ConnectionSettings::fromLink(*link) : ConnectionSettings());
}

ConnectionSettings ConnectionDialog::settings() const
{
    ConnectionSettings settings;
    // The file kind is also the fallback when no button is checked. The fields of the kinds not
    // chosen are handed over too.
    settings.kind = m_sourceKind->isChecked()   ? ConnectionSettings::Kind::DataSourceName
                    : m_serverKind->isChecked() ? ConnectionSettings::Kind::Server
                                                : ConnectionSettings::Kind::DatabaseFile;
    settings.file = m_file->text();
    settings.dataSourceName = m_source->text();
    settings.server = m_server->text();
    settings.port = m_port->text();
    settings.database = m_database->text();
    return settings;
}

void ConnectionDialog::setSettings(const ConnectionSettings &settings)
{
    // The call that passes true does the switching: Qt ignores unchecking the checked button of an
    // exclusive set.
    m_fileKind->setChecked(settings.kind == ConnectionSettings::Kind::DatabaseFile);
    m_sourceKind->setChecked(settings.kind == ConnectionSettings::Kind::DataSourceName);
    m_serverKind->setChecked(settings.kind == ConnectionSettings::Kind::Server);
    m_file->setText(settings.file);
    m_source->setText(settings.dataSourceName);
    m_server->setText(settings.server);
    m_port->setText(settings.port);
    m_database->setText(settings.database);
}

bool ConnectionDialog::save()
{
    QString error;
    if (settings().write(m_path, &error))
        return true;
    Sys::syMsgBox(QStringLiteral("注意:") + error, nullptr, Sys::sAppTtl);
    return false;
}

void ConnectionDialog::accept()
{
    // When the write fails the dialog stays open with its entries, so an accepted result means the
    // file was written.
    if (save())
        QDialog::accept();
}

void ConnectionDialog::browse()
{
    // The file dialog opens where the current entry lies: "C:/data/a.mdb" gives "C:/data".
    const QString folder = QFileInfo(m_file->text()).absolutePath();
    const QString chosen = Sys::syFlDlg(QStringLiteral("ﾃﾞ-ﾀ-ﾍﾞ-ｽ ﾌｧｲﾙ"), QString(),
                                        QStringLiteral("ｱｸｾｽﾃﾞｰﾀｰﾍﾞｰｽ (*.mdb)|*.mdb"), folder, false);
    // Without a choice, both the entry and the selected kind stay as they were.
    if (chosen.isEmpty())
        return;
    m_file->setText(chosen);
    // Picking a file also selects its kind; otherwise settings() would still report the kind
    // checked before.
    m_fileKind->setChecked(true);
}

}  // namespace admin
