// One main for every test executable: widgets, clipboard and sounds need an application object.
#include "tests/support/Waits.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing_support::installTestScope();
    return RUN_ALL_TESTS();
}
