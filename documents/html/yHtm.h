// The HTML export of an editor view: the engine writes its own page (format 4), and this class
// rewrites it into a stand-alone HTML 4.01 Transitional page in UTF-8 with its formatting moved
// into a style sheet of numbered classes and its pictures in "<stem>_files" beside it. The body
// is cut into one record per tag and text run, the records go through the clean-up passes
// (yHtmPasses.cpp), and the page is rebuilt from them.
#pragma once

#include "documents/html/HtmlText.h"

#include "platform/richtext/TxHtmlWriter.h"

#include <QHash>
#include <QString>

#include <vector>

namespace platform::richtext {
class TxControl;
}

namespace documents {

// One tag or text run of the cut body.
struct hsLine {
    QString sLnTag;     // tag name as written, "/" in front for a closing tag, "val" for text
    int iLnKnd = 0;     // 1 opening tag, 0 "br", "img" and text, -1 closing tag
    bool bLnDel = false;
    QString sLnAtr;     // attributes of an opening tag, without its style
    QString sLnSty;     // the style's declarations
    QString sLnCls;     // class name, empty when none
    QString sLnRaw;     // the line as cut
    int iLnLvl = -1;    // indent level, -1 for none of its own
};

class yHtm {
public:
    // Saves the control's document as HTML to sFL and rewrites it. sTp: one entry per tooltip
    // field, its text, TAB, its tooltip and CR. sTL: the page title. False when the page could
    // not be written.
    bool cSaveHtm(platform::richtext::TxControl &xTx, bool bPng, const QString &sFL, const QString &sTp,
                  const QString &sTL);
    // Rewrites the page the engine wrote to sFL (every step after the engine's save); false
    // when the file cannot be read or written.
    bool hsRewrite(const QString &sFL, const QString &sTp, const QString &sTL);

    // A page name from a number text: 7 gives 007.htm, 1234 1234.htm, page.html stays.
    static QString HsFName(QString &sNoC);

    // The file the last export could not write, and why; empty when it wrote every file or
    // failed before writing any.
    const platform::richtext::TxFileSet::Failure &failure() const { return m_failure; }

private:
    bool hsTxOut(platform::richtext::TxControl &xTx, bool bPng, const QString &sFL,
                 platform::richtext::TxHtmlWriter::Export &out, QString &page);
    bool hsRewritePage(const QString &page, const QString &sFL, const QString &sTp, const QString &sTL,
                       platform::richtext::TxHtmlWriter::Export &out);
    void hsLnkCss();
    bool hsMayUseFolder(const QString &folder) const;
    void hsImgFld(const QString &sFL);
    static bool hsMovePictures(const QString &images, const QString &files);
    void hsLnCut();
    void hsBgPara(QString &body) const;
    void hsClassify(hsLine &line, int &depth);
    hsLine hsOpeningTag(const QString &raw) const;
    void hsBodyDeclarations(const QString &bodyStyle);
    void hsInherit(hsLine &line);
    QString hsLink(const QString &sAtr, bool &dropLink) const;
    QString hsRelPath(QString sLk) const;
    void hsClsLst();
    void hsLevel();
    QString hsBuild() const;
    QString hsCssSht() const;
    QString hsPage(const QString &sheet, const QString &title) const;

    // The clean-up passes, in the order they run.
    void hsPasses();
    void hsTable();
    void hsTipLnk();
    void hsAtrCss();
    void hsDelEmp();
    void hsListItm();
    void hsNbsp();
    void hsDivSpan();
    void hsCellFlat();
    void hsTblJoin();
    void hsHead();
    void hsUlDup();
    void hsTdDup();

    // The next record after `from` (-1: from the start) that is kept and has the tag, or any
    // kept record for an empty tag; -1 when none.
    long hsNext(long from, const QString &tag = QString()) const;
    bool isTag(long at, const QString &tag) const;
    void drop(long at) { m_lines[std::size_t(at)].bLnDel = true; }
    hsLine &line(long at) { return m_lines[std::size_t(at)]; }

    platform::richtext::TxFileSet::Failure m_failure;
    QString m_picturesFolder;  // where the engine wrote the pictures; empty: "<stem>_images" of its own
    int m_pictureCount = 0;
    QString m_base;
    std::vector<std::pair<QString, QString>> m_bodyDeclarations;  // name in lower case, declaration
    htmltext::Memo<QString, QString> m_inherited;  // styles with the body's declarations they lack
    int m_droppedLinks = 0;  // links dropped for their target whose end is still to come
    QString m_spacingDeclaration;  // the body's line spacing as the engine writes it
    QString m_body;
    QString m_linkStyle;
    QString m_tipStyle;
    QString m_tips;
    std::vector<hsLine> m_lines;
    QHash<QString, hsLine> m_openingTags;  // read opening tags by their text, for this page
    QHash<QString, QString> m_closingTags;  // closing tags' names by their text, for this page
    struct ClassEntry {
        int number = 0;
        QString key;
        QString style;
    };
    std::vector<ClassEntry> m_classes;
};

}  // namespace documents
