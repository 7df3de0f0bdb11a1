// The sizing window for metafile pictures: the picture shows stretched over a resizable window,
// the user drags the window to the wanted size, and OK writes the picture at that size as a
// bitmap file at 96 dots per inch for the editor view to insert.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QPushButton;
class QSvgRenderer;

namespace documents {

class sbWmf : public QDialog {
    Q_OBJECT
public:
    explicit sbWmf(QWidget *parent = nullptr);
    ~sbWmf() override;

    // The enhanced metafile on the clipboard: Linux clipboards hold none, so nothing is sized
    // and bOk is false.
    static void ActCp(const QString &sFp, std::int32_t nMaxWd, bool &bOk);
    // The metafile file sFw sized by the user and written to sFp; nMaxWd (twips, 0 or less for
    // none) limits the width. bOk: OK was pressed and the bitmap was written.
    static void Act(const QString &sFw, const QString &sFp, std::int32_t nMaxWd, bool &bOk);

    // Where the window goes, all in twips: a picture of `pixels` at `twipsPerPixel`, narrowed to
    // nMaxWd, centred on the pointer, kept inside `business` on the right and at the bottom.
    struct Placement {
        QSize picture;
        QRect window;
    };
    static Placement wmSetPic(QSize pixels, double twipsPerPixel, std::int32_t nMaxWd, QPoint pointer,
                              const QRect &business);

    // False, with the reason, when the file is no metafile that can be drawn or is not read.
    bool load(const QString &sFw, QString *reason = nullptr);
    // Sizes and places the loaded picture for nMaxWd; sFp is the bitmap to write.
    void place(const QString &sFp, std::int32_t nMaxWd);
    void cmRet_Click(int index);

    QWidget *image() const { return m_image; }
    QPushButton *cmRet(int index) const { return m_cmRet.at(std::size_t(index)); }
    bool result() const { return m_bRet; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void wmArrng(bool stretch);

    std::unique_ptr<QSvgRenderer> m_picture;
    QWidget *m_image = nullptr;
    std::array<QPushButton *, 2> m_cmRet{};
    QString m_sFp;
    bool m_bRet = false;
    bool m_bPlacing = false;
};

}  // namespace documents
