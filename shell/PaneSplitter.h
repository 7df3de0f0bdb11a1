// The splitter of a business window: named panes laid out in nested QSplitters. A pane's width
// is the room it takes in the nearest splitter that lays out side by side, its height the room
// in the nearest one that stacks; either can be read, set and locked (kept when the window or
// a neighbour is resized) in twips. The pane "pFky" holds the function-key bar. Pane keys match
// without regard to case: one window's design writes "pLtJ" where another writes "pLtj".
#pragma once

#include <QFrame>
#include <QHash>

#include <optional>

class QSplitter;

namespace shell {

class PaneSplitter : public QFrame {
    Q_OBJECT
public:
    explicit PaneSplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Building, by the window that owns the splitter: a pane or a nested splitter at the end of
    // `in` (the top level when null).
    void addPane(const QString &key, QWidget *content, QSplitter *in = nullptr);
    QSplitter *addSplitter(Qt::Orientation orientation, QSplitter *in = nullptr);
    // Takes the pane out of the splitter; its content stays with the window, hidden.
    void removePane(const QString &key);
    bool hasPane(const QString &key) const;

    // Horizontal is the width, vertical the height. A key that names no pane, or a direction
    // in which no splitter gives the pane room, answers nullopt or false.
    std::optional<double> paneSize(const QString &key, Qt::Orientation direction) const;
    bool setPaneSize(const QString &key, Qt::Orientation direction, double twips);
    bool setPaneLocked(const QString &key, Qt::Orientation direction, bool locked);
    bool isPaneLocked(const QString &key, Qt::Orientation direction) const;

    // 0 no border, 1 a single line.
    void setBorderStyle(int style);
    // The width of the bars between panes, in pixels.
    void setSplitterBarWidth(int pixels);

private:
    // The widget that takes the pane's room in that direction, and the splitter it lies in.
    struct Room {
        QWidget *item = nullptr;
        QSplitter *splitter = nullptr;
    };
    std::optional<Room> roomOf(const QString &key, Qt::Orientation direction) const;

    QSplitter *m_root = nullptr;
    QHash<QString, QWidget *> m_panes;
};

}  // namespace shell
