// Stands in for the desktop: records the addresses the program asks it to open, for the
// schemes the program may open, while it lives.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace testing_support {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

}  // namespace testing_support
