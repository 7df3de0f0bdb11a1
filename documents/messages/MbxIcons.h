// The seven message icons of the message box, drawn for this program, and the rules that pick
// one for a message and say what the user may do with it.
#pragma once

#include <QIcon>
#include <QString>

namespace documents::mbxicons {

// 1 own message or history entry, 2 somebody else's, 3 sent and unread, 4 sent and read,
// 5 received and unread, 6 received and read, 7 the recipient's to somebody else.
QIcon icon(int number);

// The icon of a message in the addressed modes 1 and 2: sender, recipient and user ids, the
// message's sender x and its read flag.
int mbGtIcn(int mode, const QString &sender, const QString &recipient, const QString &user, const QString &x,
            bool read);

// Whether a message with this icon may be edited and deleted (before the administrator rule).
bool mayEdit(int icon, int mode);
// "既読可" for icon 5, "未読可" for icon 6, "既読不可" otherwise.
QString readWord(int icon);

}  // namespace documents::mbxicons
