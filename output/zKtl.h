// zKtl: starts the companion programs of the same maker (picture editor, graph tool, chart tool,
// transfer tool, label tool, document-base tool) and the FTP client FFFTP. It finds each program
// through the per-user registry, a search near the program folder or the user's choice, writes
// the exchange file the program expects into the work folder, and for the picture, graph and
// chart tools waits for the program and reads its answer back from that file.
#pragma once

#include "output/CompanionPaths.h"
#include "shell/CompanionTools.h"

#include <QString>
#include <QStringList>

#include <array>

class zKtl final : public shell::CompanionTools {
public:
    // The program-wide instance, created on first use; release() ends it (the end hook).
    static zKtl &instance();
    static void release();
    // Forwards to the instance, creating it on first use: what the application installs.
    static shell::CompanionTools &link();

    // Reads the stored paths; no search and no dialog.
    explicit zKtl(output::CompanionPaths::Environment environment = {});

    struct Tool {
        const char16_t *code;
        const char16_t *caption;
    };
    static const std::array<Tool, 6> kTools;

    void GetAppNm(int iNdx, QString &sExe) const;
    // The tool is available: stored, found by the search and confirmed, or chosen by the user.
    bool bChkApp(int iNdx);
    // Searches near the program folder for a folder sNm holding the program sExe.
    void GetExePh(QString &sPhP, const QString &sNm, const QString &sExe, QString &sAp) const;

    void ActPic(int iTy, QString &sPh, QString &sFL, float &gWd, float &gHi, bool &bGf, bool &bOk) override;
    void ActGrph(QString &sPh, QString &sFL, bool &bOk) override;
    void ActChrt(QString &sPh, QString &sFL, bool &bOk) override;
    // The operations below return false when nothing was started.
    bool ActFtp(const QString &sJb, const QStringList &Ary = {});
    bool ActSync(const QString &sSync);
    bool ActFFFTP(const QString &sSync);
    void ActAtena(QString &sCsv, QString &sPtn) override;
    bool ActKbs(const QString &sFL, const QString &sNo = QString());

    // One line of the label tool's file: the values joined by ",", a "," inside a value written
    // "，" and line breaks left out, so that no value shifts the columns; a value with a quote is
    // quoted (csvField).
    static QString AtenaLn(const QStringList &values);

    // The record files, for the tests: built as the operations write them.
    static QByteArray pictureRecord(int iTy, const QString &sPh, float gWd, float gHi, bool *lacked = nullptr);
    static QByteArray graphRecord(const QString &sPh, const QString &sFL, bool *lacked = nullptr);

private:
    bool writeRecord(const QString &path, const QByteArray &record, bool lacked) const;
    bool runGraphTool(int index, const QString &fileName, QString &sPh, QString &sFL, bool &bOk);

    output::CompanionPaths m_paths;
    std::array<QString, 6> sAppPh;
};
