// A temporary tree of programs for the launcher tests: the program folder bin under P, its
// parent G, fake companion programs placed anywhere in it, a registry file and a work folder
// whose path holds blanks, quotes and Japanese.
#pragma once

#include "output/CompanionPaths.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace output_test {

class FakeTools {
public:
    FakeTools();
    ~FakeTools();
    FakeTools(const FakeTools &) = delete;
    FakeTools &operator=(const FakeTools &) = delete;

    // G/apps, P = G/apps/prog, the program folder P/bin.
    QString grandparent() const { return root() + QStringLiteral("apps"); }
    QString parent() const { return grandparent() + QStringLiteral("/prog"); }
    QString root() const { return m_dir.path() + u'/'; }
    QString workFolder() const;

    // Installs the fake program at `relative` (below root), answering as `mode` says; its folder
    // holds its settings and log.
    QString install(const QString &relative, const QString &mode = QString(), int permissions = 0755);
    static void set(const QString &program, const QString &name, const QByteArray &content);
    // The calls the program logged, waiting for `count` of them up to the tests' ceiling.
    static std::vector<QJsonObject> calls(const QString &program, int count = 1);
    static bool done(const QString &program);
    // While held, a started program waits before answering.
    static void hold(const QString &program);
    static void release(const QString &program);

    // Dialog answers and what was asked.
    QStringList fileAnswers;   // taken from the front; "" when none is left
    QStringList fileQuestions; // title | file | filter | folder
    bool confirmAnswer = true;
    QStringList confirmations; // caption | path
    QStringList told;

    output::CompanionPaths::Environment environment();
    QString registryFile() const { return root() + QStringLiteral("registry.ini"); }

private:
    QTemporaryDir m_dir;
    QString m_savedWork;
};

// The bytes iconv makes of the text in CP932.
QByteArray cp932(const QString &text);

}  // namespace output_test
