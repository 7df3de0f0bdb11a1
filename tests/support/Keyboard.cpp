/*
 * Sends key clicks through QTest to the widget that QApplication reports as focused.
 */
#include "tests/support/Keyboard.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

bool pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus) {
        ADD_FAILURE() << "no widget has the focus";
        return false;
    }
    QTest::keyClick(focus, key, modifiers);
    return true;
}

bool typeKeys(const QString &text)
{
    for (const QChar c : text) {
        // Looked up for each character, since a key may move the focus. When it is lost midway,
        // the characters before have already been sent.
        QWidget *focus = QApplication::focusWidget();
        if (!focus) {
            ADD_FAILURE() << "no widget has the focus";
            return false;
        }
        QTest::keyClick(focus, char(c.unicode()));
    }
    return true;
}

}  // namespace testing_support
