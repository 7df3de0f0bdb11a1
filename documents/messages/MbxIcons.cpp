/*
 * Paints the message box's 16 by 16 icons in code and holds the rules that choose among them. The
 * number from mbGtIcn goes to icon for the picture and to mayEdit and readWord for what the user
 * may do with the message. That number is all they share, so a change of its meaning has to be
 * made in each of them.
 */
#include "documents/messages/MbxIcons.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace documents::mbxicons {

using namespace Qt::StringLiterals;

namespace {

// An envelope (or a note for own messages) in the icon's colour; read messages are open.
QPixmap drawn(int number)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[] = {Qt::gray,           QColor(40, 110, 200), QColor(130, 130, 130), QColor(220, 120, 0),
                                     QColor(220, 120, 0), QColor(200, 30, 30), QColor(200, 30, 30),  QColor(120, 60, 160)};
    // Slot 0, grey, serves numbers outside 1 to 7, so the index stays inside the array.
    const QColor colour = colours[number >= 1 && number <= 7 ? number : 0];
    painter.setPen(QPen(colour.darker(140), 1));
    painter.setBrush(colour.lighter(number == 4 || number == 6 ? 170 : 120));
    if (number == 1 || number == 2) {
        // A sheet with a folded corner and lines of text.
        const QPointF sheet[] = {{3, 1.5}, {10, 1.5}, {13, 4.5}, {13, 14.5}, {3, 14.5}};
        painter.drawPolygon(sheet, 5);
        painter.setPen(QPen(colour.darker(160), 1));
        for (int y = 6; y <= 12; y += 3)
            painter.drawLine(QPointF(5, y), QPointF(11, y));
        return pixmap;
    }
    // Half coordinates put the one-pixel pen on pixel centres, which keeps the edges sharp under
    // antialiasing.
    painter.drawRect(QRectF(1.5, 4.5, 13, 9));
    if (number == 4 || number == 6) {
        const QPointF flap[] = {{1.5, 4.5}, {8, 0.5}, {14.5, 4.5}};
        painter.drawPolyline(flap, 3);
    }
    const QPointF fold[] = {{1.5, 4.5}, {8, 9.5}, {14.5, 4.5}};
    painter.drawPolyline(fold, 3);
    if (number == 3 || number == 4 || number == 7) {
        // An arrow out of the envelope: sent.
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawLine(QPointF(9, 12), QPointF(15, 12));
        painter.drawLine(QPointF(13, 10), QPointF(15, 12));
    }
    return pixmap;
}

}  // namespace

QIcon icon(int number)
{
    // Drawn once each: a list of a thousand messages shares seven pictures.
    static const std::array<QIcon, 8> icons = [] {
        // Filled on the first call, not at program start, because a QPixmap needs a running
        // QGuiApplication.
        std::array<QIcon, 8> all;
        for (int n = 0; n < 8; ++n)
            all[std::size_t(n)] = QIcon(drawn(n));
        return all;
    }();
    return icons[std::size_t(number >= 1 && number <= 7 ? number : 0)];
}

int mbGtIcn(int mode, const QString &sender, const QString &recipient, const QString &user, const QString &x,
            bool read)
{
    if (mode == 1) {
        // With sender and user "01" and recipient "02", an unread message from "02" gives 5, from
        // "01" 3, from "**" 1 and from "03" 2.
        if (x == recipient && sender == user)
            return read ? 6 : 5;
        if (x == sender && sender == user)
            return read ? 4 : 3;
        if ((x == u"**" && sender == user) || x == user)
            return 1;
        return 2;
    }
    if (recipient == user && x != user)
        return read ? 6 : 5;
    if (recipient != user && x == user)
        return read ? 4 : 3;
    if (recipient == user && x == user)
        return 1;
    // Only messages where neither the recipient nor x is the user get this far.
    if (x == recipient)
        return 7;
    return 2;
}

bool mayEdit(int icon, int mode)
{
    // Being read closes a sent message to editing in mode 1, but not in mode 2.
    return icon == 1 || icon == 3 || (icon == 4 && mode == 2);
}

QString readWord(int icon)
{
    return icon == 5 ? u"既読可"_s : icon == 6 ? u"未読可"_s : u"既読不可"_s;
}

}  // namespace documents::mbxicons
