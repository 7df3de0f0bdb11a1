// The library's about box: the product and the control with the library's build, what the
// control is for, and the maker's notices. Its one link opens the maker's web page, from an
// address built into the library and nowhere else.
#pragma once

#include <QDialog>
#include <QUrl>

namespace keybar {

class FkAboutBox final : public QDialog {
    Q_OBJECT

public:
    static inline const QUrl makerPage{QStringLiteral("https://www.qel.example/")};

    explicit FkAboutBox(QWidget *owner);

    // Shows the box modally over the owner (none: over nothing).
    static void run(QWidget *owner);

    // Where a window of that size stands centred on a screen of that size.
    static QPoint centredOn(const QSize &screen, const QSize &window);
};

}  // namespace keybar
