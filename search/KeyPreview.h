// The keyboard preview of a dialog: the keys typed into any of its widgets (the grid's cells,
// the calendar, a button) reach the dialog's handler first, which may take them.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace search {

class KeyPreview : public QObject {
public:
    // The handler answers true for a key it took; the widget then never sees it.
    KeyPreview(QWidget &window, std::function<bool(QKeyEvent &)> handler);

    // The dialogs' common keys: Enter answers with true, Escape with false; others are not taken.
    static bool answerKey(const QKeyEvent &key, const std::function<void(bool)> &answer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    std::function<bool(QKeyEvent &)> m_handler;
};

}  // namespace search
