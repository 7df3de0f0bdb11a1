// zMap: hands a person's address to one of two companion map programs, which show the place on
// a web map and may answer with a new map link, or a list to a third program. The exchange goes
// through one text file in the work folder that the program reads and rewrites.
#pragma once

#include "output/CompanionPaths.h"

#include <QString>

#include <array>

class zMap {
public:
    // Finds the programs: the stored paths, else the folders named after their codes under the
    // program's parent or grandparent folder (stored once the user confirms them).
    explicit zMap(output::CompanionPaths::Environment environment = {});

    struct Tool {
        const char16_t *code;
        const char16_t *caption;
        const char16_t *file;
    };
    static const std::array<Tool, 3> kTools;

    // Sends sDat to the first map program (bYahoo) or the second, waits for it and returns the
    // file's text in sDat; sDat stays as it was when the program is not available.
    void ActMap(QString &sDat, bool bYahoo);
    // The same exchange with the list program.
    void ActAtMpL(QString &sCsv);

    // The new map link an answer carries: six TAB-separated fields with a status other than "0",
    // the fifth an http or https address without control characters; "" otherwise (a refused
    // link is logged).
    static QString answeredLink(const QString &answer);
    // An http or https address with a host and without control characters.
    static bool isWebLink(const QString &link);

private:
    bool available(int index);
    void exchange(int index, QString &sDat);

    output::CompanionPaths m_paths;
    std::array<QString, 3> sMapPh;
};
