/*
 * Keeps a tree of named keys with string values in memory and converts it to and from an INI-like
 * text. The constructor parses the file once; from then on look-ups and changes touch only the
 * tree, and nothing reaches the disk until save() writes it out. Parsing, creating and setting
 * build keys through made(), which checks a whole path first, while look-ups go through find() and
 * create nothing. Both match names without regard to case, so siblings that differ only in case do
 * not arise.
 */
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace platform::registry {

using namespace Qt::StringLiterals;

namespace {

const QChar separator = u'\\';

// Checks one part of a path after splitting. A key name goes into its section header unescaped, so
// a line break in it would split the header in two.
bool isValidKeyName(const QString &name)
{
    if (name.isEmpty())
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20 || c == separator; });
}

// Names equal but for case are as long as each other.
bool sameName(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Case is ignored first; names equal but for case fall back to the exact comparison, so that
// unequal names do not tie. "b" thus sorts between "A" and "C".
bool lessName(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

// Values are written in double quotes; a quote, a backslash and line breaks are escaped, so
// that no value can start a line of its own and be read back as a section or another value.
QString quote(const QString &text)
{
    QString out = u"\""_s;
    for (QChar c : text) {
        switch (c.unicode()) {
        // Without this a backslash followed by the letter n would be read back as a line break.
        // The two characters are written as \\n and return as the same two.
        case '\\': out += u"\\\\"_s; break;
        case '"': out += u"\\\""_s; break;
        case '\n': out += u"\\n"_s; break;
        case '\r': out += u"\\r"_s; break;
        default: out += c;
        }
    }
    return out + u'"';
}

// Reads a quoted text from `pos`; on success `pos` is just past the closing quote.
std::optional<QString> unquote(const QString &line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash at the very end of the line escapes nothing, and the text is unclosed.
        if (++pos == line.size())
            return std::nullopt;
        switch (line[pos].unicode()) {
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        // Covers the escaped quote and backslash; another escaped character stands for itself.
        default: out += line[pos];
        }
    }
    return std::nullopt;
}

}  // namespace

// One node of the tree. It owns its children through pointers, so a Key * from find() or made()
// stays good when siblings are added, but dangles once the key or one above it is removed.
struct Registry::Key {
    QString name;
    std::vector<std::pair<QString, QString>> values;  // an empty name is the default value
    std::vector<std::unique_ptr<Key>> children;

    Key *child(const QString &childName) const
    {
        for (const auto &c : children)
            if (sameName(c->name, childName))
                return c.get();
        return nullptr;
    }

    // A name that differs only in case finds the existing key, which keeps its first spelling.
    Key *addChild(const QString &childName)
    {
        if (Key *existing = child(childName))
            return existing;
        children.push_back(std::make_unique<Key>());
        children.back()->name = childName;
        return children.back().get();
    }

    // Gives values.end() when there is none. Adding or erasing a value invalidates the iterator.
    auto findValue(const QString &valueName)
    {
        return std::find_if(values.begin(), values.end(),
                            [&](const auto &v) { return sameName(v.first, valueName); });
    }

    void write(const QString &path, QString &out) const
    {
        // Written even for a key without values, so that an empty key survives saving and reading.
        out += u'[' + path + u"]\n"_s;
        std::vector<const std::pair<QString, QString> *> sorted;
        for (const auto &v : values)
            sorted.push_back(&v);
        // The sort works on pointers because the method is const. The order of the text does not
        // depend on the order in which values were added.
        std::sort(sorted.begin(), sorted.end(), [](auto *a, auto *b) { return lessName(a->first, b->first); });
        for (const auto *v : sorted)
            out += (v->first.isEmpty() ? u"@"_s : quote(v->first)) + u'=' + quote(v->second) + u'\n';
        out += u'\n';
        writeChildren(path, out);
    }

    void writeChildren(const QString &path, QString &out) const
    {
        std::vector<const Key *> sorted;
        for (const auto &c : children)
            sorted.push_back(c.get());
        std::sort(sorted.begin(), sorted.end(), [](auto *a, auto *b) { return lessName(a->name, b->name); });
        // The root has an empty path and no header of its own, so top-level keys are written as A
        // and the next level as A\B.
        for (const Key *c : sorted)
            c->write(path.isEmpty() ? c->name : path + separator + c->name, out);
    }
};

QString Registry::userFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/pcVeskar/registry.ini"_s;
}

Registry::Registry(QString filePath) : m_filePath(std::move(filePath)), m_root(std::make_unique<Key>())
{
    QFile file(m_filePath);
    if (file.open(QIODevice::ReadOnly))
        parse(QString::fromUtf8(file.readAll()));
}

// Defined here, where Key is complete: the unique_ptr cannot destroy it from the header's forward
// declaration.
Registry::~Registry() = default;

void Registry::parse(const QString &text)
{
    // The key that value lines go to until the next header; lines before the first header are
    // skipped.
    Key *current = nullptr;
    for (const QString &rawLine : text.split(u'\n')) {
        const QString line = rawLine.endsWith(u'\r') ? rawLine.chopped(1) : rawLine;
        if (line.startsWith(u'[')) {
            // The last bracket closes the header, so a key name may contain one: [A\b]c] names the
            // key A\b]c.
            const qsizetype end = line.lastIndexOf(u']');
            // After a header that names no valid key, its value lines are dropped instead of
            // landing in the key before it.
            current = nullptr;
            if (end > 0)
                current = made(line.mid(1, end - 1));
            continue;
        }
        if (!current)
            continue;
        qsizetype pos = 0;
        QString name;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (auto quoted = unquote(line, pos)) {
            name = *quoted;
            if (name.isEmpty())
                continue;
        } else {
            continue;  // comments, blank and malformed lines
        }
        if (pos >= line.size() || line[pos] != u'=')
            continue;
        ++pos;
        if (auto value = unquote(line, pos)) {
            auto existing = current->findValue(name);
            // The first of several values with the same name wins, also when a key's header
            // appears twice.
            if (existing == current->values.end())
                current->values.emplace_back(name, *value);
        }
    }
}

QString Registry::text() const
{
    QString out = u"; Per-user registry of the pcVeskar programs\n\n"_s;
    m_root->writeChildren({}, out);
    return out;
}

bool Registry::save(core::WriteFailure *failure) const
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    core::WriteFailure unsaid;
    return core::writeWholeFile(m_filePath, text().toUtf8(), failure ? *failure : unsaid);
}

Registry::Key *Registry::find(const QString &keyPath) const
{
    Key *key = m_root.get();
    // An empty path splits into one empty part, which matches no key because made() refuses empty
    // names; the root cannot be reached by a path.
    for (const QString &part : keyPath.split(separator)) {
        key = key->child(part);
        if (!key)
            return nullptr;
    }
    return key;
}

bool Registry::keyExists(const QString &keyPath) const
{
    return find(keyPath) != nullptr;
}

Registry::Key *Registry::made(const QString &keyPath)
{
    const QStringList parts = keyPath.split(separator);
    // Every part is checked before the first key is added, so a refused path leaves no half-made
    // branch behind.
    if (!std::all_of(parts.begin(), parts.end(), isValidKeyName))
        return nullptr;
    Key *key = m_root.get();
    for (const QString &part : parts)
        key = key->addChild(part);
    return key;
}

bool Registry::createKey(const QString &keyPath)
{
    return made(keyPath) != nullptr;
}

std::optional<QString> Registry::value(const QString &keyPath, const QString &name) const
{
    Key *key = find(keyPath);
    if (!key)
        return std::nullopt;
    auto it = key->findValue(name);
    if (it == key->values.end())
        return std::nullopt;
    return it->second;
}

bool Registry::setValue(const QString &keyPath, const QString &name, const QString &value)
{
    Key *key = made(keyPath);
    if (!key)
        return false;
    auto it = key->findValue(name);
    // Only the text changes; the name keeps the spelling it was first stored with.
    if (it != key->values.end())
        it->second = value;
    else
        key->values.emplace_back(name.isNull() ? u""_s : name, value);
    return true;
}

void Registry::removeValue(const QString &keyPath, const QString &name)
{
    if (Key *key = find(keyPath)) {
        auto it = key->findValue(name);
        if (it != key->values.end())
            key->values.erase(it);
    }
}

QStringList Registry::subkeys(const QString &keyPath) const
{
    QStringList names;
    // Names come in the order the keys were added. An unknown key gives an empty list, just like a
    // key without subkeys.
    if (Key *key = find(keyPath))
        for (const auto &c : key->children)
            names += c->name;
    return names;
}

QStringList Registry::valueNames(const QString &keyPath) const
{
    QStringList names;
    if (Key *key = find(keyPath))
        for (const auto &v : key->values)
            names += v.first;
    return names;
}

void Registry::removeTree(const QString &keyPath)
{
    // For A\B\C the cut is 3: the parent is A\B and the name C. Without a separator the cut is -1,
    // the parent is the root and the name is the whole path.
    const qsizetype cut = keyPath.lastIndexOf(separator);
    Key *parent = cut < 0 ? m_root.get() : find(keyPath.left(cut));
    if (!parent)
        return;
    const QString name = keyPath.mid(cut + 1);
    auto &children = parent->children;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const auto &c) { return sameName(c->name, name); }),
                   children.end());
}

bool Registry::removeKeyIfEmpty(const QString &keyPath)
{
    Key *key = find(keyPath);
    // A key that was not there counts as gone.
    if (!key)
        return true;
    if (!key->children.empty() || !key->values.empty())
        return false;
    removeTree(keyPath);
    return true;
}

}  // namespace platform::registry
