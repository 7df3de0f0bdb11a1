// The first page of a paged result, shown before the result is fixed. The rest is copied once
// the page is painted, a slice at a time, so that the window answers between slices; when a
// save moved the first page before the copy began, the page is handed to the grid again.
// Shared by the tables that page through the data services' cursor.
#pragma once

#include "data/FieldRowArray.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>

namespace grids {

class FirstPageRead : public QObject {
public:
    using ShowAgain = std::function<void(const data::FieldRowArray &rows, std::int16_t iNxt)>;

    // showAgain is called only when the page changed.
    explicit FirstPageRead(ShowAgain showAgain);

    // Reads the first page of sql from the local database or the server; the rest is copied
    // once shownIn has painted the page (at once when it is hidden). sql is left as the cursor
    // keeps it, the text later pages are asked for with.
    void read(bool local, QString &sql, data::FieldRowArray &rows, std::int32_t &count, std::int16_t &iNxt,
              QWidget *shownIn);
    // The result of the last read is still being fixed.
    bool settling() const { return m_stage != Stage::Idle; }

    // The time one slice of the copy may take: well within a frame.
    static constexpr std::chrono::milliseconds kSlice{8};
    // How long a shown page may wait for its paint (a covered window never paints), and how
    // long while its window is exposed, whose paint only comes late on a busy machine.
    static constexpr std::chrono::milliseconds kPaintWait{200};
    static constexpr std::chrono::milliseconds kExposedPaintWait{2000};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After a read: looking whether the page will be painted, waiting for its paint, copying.
    enum class Stage { Idle, Begin, Painting, Copying };

    void next();
    // The window showing the page is on the screen, so its paint will come.
    bool exposed() const;
    void beginCopy();
    void copySlice();

    ShowAgain m_showAgain;
    QString m_sql;
    bool m_local = false;
    Stage m_stage = Stage::Idle;
    QTimer m_timer;               // runs the stage's next step
    QPointer<QWidget> m_shownIn;  // watched for its paint until the copy begins
    int m_paintTurns = 0;         // turns of the timer spent waiting for the paint
};

}  // namespace grids
