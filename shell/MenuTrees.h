// The menu trees of the windows that host a function-key bar: which menu items (by menu code)
// lie below which, so that disabling a menu also disables the keys bound to the items under it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

// The tree of a window: a comma list of menu codes in which a code followed by a parenthesised
// list has those codes as its children. Empty for a window without one.
QString sFrmMnTr(const QString &windowName);

struct MenuParent {
    QString code;
    QStringList children;  // in tree order, repeats kept; a nested parent's codes included
};

// The parents of a tree in the order the parse finds them. A code whose parenthesis is never
// closed takes every code that follows it in the tree.
std::vector<MenuParent> menuParents(const QString &tree);

}  // namespace shell
