// The least a Qt program does to show a main window like the program's first one: the start-up
// benchmark's baseline, started as a process of its own with the width and height of the
// program's main window. A QMainWindow of that size with the same kind of widgets and texts:
// a menu bar with one menu, a column of job buttons with their captions on the left, a caption
// on the right and a status line with one label. It prints the milliseconds from entering main
// to the first turn of the message loop after the window has painted, and quits.
#include "tests/benchmarks/WindowPainted.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

// The left column: a group's button, its jobs, and the other groups' buttons at the foot.
QWidget *jobColumn()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->addWidget(new QPushButton(QStringLiteral("名簿管理")));
    for (const QString &job : {QStringLiteral("個人台帳"), QStringLiteral("個人住所"), QStringLiteral("宛名印刷"),
                               QStringLiteral("宛名ﾁｪｯｸﾘｽﾄ"), QStringLiteral("届先確認"), QStringLiteral("年賀確認"),
                               QStringLiteral("賀状ﾌﾗｸﾞ"), QStringLiteral("年次更新")}) {
        auto *item = new QToolButton;
        item->setText(job);
        item->setCheckable(true);
        layout->addWidget(item);
    }
    layout->addStretch();
    for (const QString &group : {QStringLiteral("一覧ﾘｽﾄ"), QStringLiteral("ﾏｽﾀｰ"), QStringLiteral("運用")})
        layout->addWidget(new QPushButton(group));
    return column;
}

}  // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc != 3)
        return 2;
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("業務(&S)"))->addAction(QStringLiteral("個人台帳"));
    auto *centre = new QWidget;
    auto *row = new QHBoxLayout(centre);
    row->addWidget(jobColumn());
    auto *caption = new QLabel(QStringLiteral("Zelta 名簿管理 (Lesson)"));
    caption->setAlignment(Qt::AlignCenter);
    row->addWidget(caption, 1);
    window.setCentralWidget(centre);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("端末 PC-01　　ﾃﾞｰﾀｰﾍﾞｰｽ Lesson.mdb")), 1);
    bench::WindowPainted painted([&window] { return &window; });
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    painted.whenPainted([&] {
        std::printf("%lld %d %d\n", static_cast<long long>(sinceMain.elapsed()), window.width(), window.height());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
