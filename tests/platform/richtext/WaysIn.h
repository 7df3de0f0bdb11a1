// Content handed to a control as another program hands it over: put on the clipboard and pasted,
// or dragged in and dropped on the story.
#pragma once

#include "platform/richtext/TxControl.h"
#include "platform/richtext/TxTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>

#include <memory>

namespace richtext_test {

inline std::unique_ptr<QMimeData> mime(const QString &format, const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(format, text.toUtf8());
    return data;
}

inline bool pasted(platform::richtext::TxControl &control, std::unique_ptr<QMimeData> data)
{
    QApplication::clipboard()->setMimeData(data.release());
    return control.clipboard(3);
}

inline bool dropped(platform::richtext::TxControl &control, const QString &html)
{
    auto *edit = control.findChild<platform::richtext::TxTextEdit *>();
    QMimeData data;
    data.setHtml(html);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &drop);
    return drop.isAccepted();
}

}  // namespace richtext_test
