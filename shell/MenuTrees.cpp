#include "shell/MenuTrees.h"

#include <array>

namespace shell {
namespace {

struct WindowTree {
    const char16_t *window;
    const char16_t *tree;
};

// The parenthesis after "11" in Fd10, Fs10, Rt10 and sbDvw is never closed; the parse gives
// "11" the rest of the row.
constexpr std::array<WindowTree, 14> kTrees{{
    {u"Bt01", u"00,10(20,21,22,23),12(70,71,72),80"},
    {u"Fb00", u"00,10(20,21,22),81,82"},
    {u"Fb10", u"00,10(20,21,23,24),13(50,51),14(60),80(74,75),81,82"},
    {u"Fd10", u"00,10(20,22,23,24),11(50,53,54,55(00),12(30,31(40),32,33),13(60),81(78,79,7A,7B),82,83"},
    {u"Fe00", u"00,10(20,21,22,23,24,25),80(74),81,82"},
    {u"Fe05", u"00,10(22,23,24,26,27,28,29),11(50,51,52,53,54,55,56),12(31,32,33,34,35,36,37,38,39,3A,3B,3C,3D,3E,3F),"
              u"14(60),80(76,77,78),81,82"},
    {u"Fe10", u"00,10(22,23,24,26,27,28,29,2A,2B),11(50,51,52,53,54,55,56),"
              u"12(31,32,33,34,35,36,37,38,39,3A,3B,3C,3D,3E,3F),14(60),81(76,77,78,79,7A,7C,7D,7E,7F),82(01),83,84"},
    {u"Fs10", u"00,10(20,21,22,23,24,25,26),11(50,51,52,53,54,55(00),56(90,91,92),12(60),"
              u"81(70(00,00,01),71,76,77,78,79,7A,7B),82,83"},
    {u"Rt10", u"00,10(20,21,22,23,24,25,26),11(50,51,52,53,54(00),12(60),81(74),82,83"},
    {u"sbDpm", u"10(26),11(50,51,52,53,54,55,56),12(30,31,32,33,34,35,36),80(70,71,72,73),83"},
    {u"sbDvw", u"10(20,21,22,23,25),11(00,01,02,03(D0,D1,D2,D3,D4),12(A0,A1,A2,A3),13"},
    {u"sbExp", u"10(20,21,23,24,25,26,27,28,2B),11(00,01),12"},
    {u"sbKhE", u"10(22,23,24,25,26),11(50,51,52,53,54,55,56),12(30,31,32,33,34,35,36,37,38,39,3A,3B,3C,3D,3E,3F),"
               u"80(74,75,76,77),83"},
    {u"sbSvw", u"10(20,21,22,23),11(70,71,72,73,74),12(A0,A1,A2,A3),14"},
}};

// The position of the character that closes a list whose "(" has just been passed, or the
// length of the text when it is never closed.
qsizetype closingParenthesis(const QString &text)
{
    int depth = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')')
            --depth;
        if (depth == 0)
            return i;
    }
    return text.size();
}

}  // namespace

QString sFrmMnTr(const QString &windowName)
{
    for (const WindowTree &row : kTrees) {
        if (windowName == QStringView(row.window))
            return QString::fromUtf16(row.tree);
    }
    return {};
}

std::vector<MenuParent> menuParents(const QString &tree)
{
    std::vector<MenuParent> parents;
    QString rest = tree;
    for (qsizetype open = rest.indexOf(u'('); open >= 0; open = rest.indexOf(u'(')) {
        MenuParent parent;
        parent.code = rest.mid(open - 2, 2);
        rest = rest.mid(open + 1);
        const qsizetype close = closingParenthesis(rest);
        QString children = rest.left(close);
        // A nested parent is parsed next, with its own children; its codes also count as
        // children of every parent around it.
        if (const qsizetype nested = children.indexOf(u'('); nested >= 0) {
            rest = rest.mid(nested - 2);
            children.replace(u'(', u',');
        } else {
            rest = rest.mid(close + 1);
        }
        children.remove(u')');
        parent.children = children.split(u',', Qt::SkipEmptyParts);
        parents.push_back(std::move(parent));
    }
    return parents;
}

}  // namespace shell
