// zAte: the addressee data of labels and mail merge. It makes the header line of the label file,
// lays one addressee (postcode, address, workplace, title, name) into the fixed lines of a label
// with the honorific appended to the name, and keeps the list of honorifics that must not be
// doubled (stored in the installation table ka管理, edited with the dialog sbNSm).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class zAte {
public:
    // The program-wide instance, created on first use; release() ends it (the end hook).
    static zAte &instance();
    static void release();

    // Reads the label width and line count settings and returns the header line, CR LF ended.
    void GetCsvHd(QString &sHead);
    // Reads the stored list and option, adding their columns (and defaults) when missing.
    void GetNoSama(QString *sTx = nullptr, QString *sChk = nullptr);
    // Cleans and stores the list and option; the cleaned values come back.
    void SetNoSama(QString &sTx, QString &sChk);
    // The list as it is stored: one line an honorific typed, the lines joined by commas without
    // blanks or empty items.
    static QString storedList(const QString &typed);
    // Turns "postcode TAB part|part|..." into the label record: postcode field and nLblR lines,
    // a field with a quote quoted (csvField).
    // An empty sSama means "様" and becomes it when a name receives it.
    void ReplaceAdd(QString &sAdd, QString &sSama);

    std::int32_t lineWidth() const { return nLblC; }
    std::int32_t lineCount() const { return nLblR; }
    const QStringList &honorifics() const { return vNoSama; }

private:
    struct Layout {
        QStringList lines;  // step-5 lines, "^" marks kept
    };
    void buildList(const QString &sTx, const QString &sChk);
    Layout layOut(const QString &input, QString &sSama, std::int32_t width) const;
    QString fnSamaN(const QString &part, QString &sSama) const;
    QString fnSama1(const QString &name, QString &sSama) const;

    QStringList vNoSama;
    std::int32_t nLblC = 18;
    std::int32_t nLblR = 4;
};
