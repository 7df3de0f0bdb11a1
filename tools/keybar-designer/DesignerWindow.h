// The designer's window: the bar being designed across the top, its properties below, and a
// menu to keep the design in a file, open the property pages and show the about box. A design
// file holds the control's persisted stream, nothing else.
#pragma once

#include "PropertyList.h"
#include "keybar/IFkey.h"

#include <QMainWindow>

#include <optional>

class DesignSite;

class DesignerWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit DesignerWindow(QWidget *parent = nullptr);
    ~DesignerWindow() override;

    // A new bar; false, with the reason, when the control cannot be made.
    bool newDesign(QString *error);
    bool openFile(const QString &path, QString *error);
    bool saveFile(const QString &path, QString *error);

    // Opens the property pages over the bar, at the page for the property when one is given.
    void editProperties(std::optional<com::DispId> property = std::nullopt);
    // Saves a picture of each property page, named after the page, into the folder.
    bool savePagePictures(const QString &folder, QString *error);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    com::ComPtr<keybar::IFkey> createControl(QString *error) const;
    void showControl(com::ComPtr<keybar::IFkey> control);
    bool isModified() const;
    // False when the user keeps the unsaved design.
    bool maybeSave();
    void updateTitle();
    void openChosenFile();
    bool saveChosenFile(bool askName);
    void fail(const QString &text);

    com::ComPtr<DesignSite> m_site;
    com::ComPtr<keybar::IFkey> m_control;
    QWidget *m_barHost;
    PropertyList *m_properties;
    QString m_path;
    // Changed since it was made, opened or saved, beyond what the control itself marks.
    bool m_modified = false;
};
