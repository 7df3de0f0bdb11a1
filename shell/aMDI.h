// The program's one top-level window: the job panel on the left of its client area and the
// current business window, or the start window, filling the rest; the other open windows are
// kept there hidden. Its menu bar shows the current window's menus.
#pragma once

#include <QMainWindow>

namespace shell {

class aJob;
class aStr;

class aMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit aMDI(QWidget *parent = nullptr);
    ~aMDI() override;

    // The main window while one exists.
    static aMDI *instance();

    QWidget *clientArea() const { return m_client; }
    aJob *jobPanel() const { return m_job; }
    aStr *startWindow() const { return m_start; }

    // Puts the window's menus in the menu bar (none for a window without a host interface).
    void showMenusOf(QObject *window);
    // Closes the business windows, by the program's hand: no question.
    void unloadWindows();
    // Closes the business windows and then this window, by the program's hand: no question.
    void unload();
    // The program ends without the end of work (the session ends, the program is asked to
    // quit): a close from now on asks nothing.
    void endWithoutQuestions() { m_unloading = true; }
    bool endsWithoutQuestions() const { return m_unloading; }
    // Says on the status line which terminal this is and which database is open.
    void showConnection(const QString &terminal, const QString &database);
    // Lays the children out for the present size once start-up has ended: the desktop frames
    // and fits the window while start-up still holds the busy state, and a resize then is
    // dropped.
    void layOutAfterStart() { MDIForm_Resize(); }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MDIForm_Load();
    void MDIForm_Resize();
    int windowStateCode() const;

    QWidget *m_client = nullptr;
    aJob *m_job = nullptr;
    aStr *m_start = nullptr;
    bool bInResize = false;
    int iLastWs = 0;  // the window state at the last resize that found it minimised, or the one after
    bool m_unloading = false;
};

}  // namespace shell
