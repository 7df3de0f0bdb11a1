// The slip print preview control: the printed pages of a slip grid on the printer's paper,
// inside margins in tenths of a millimetre, zoomed by a percentage or fitted to the page's
// width or the whole page, one page or several at once. It keeps its own printer, paper and
// orientation (the printer's 1 portrait, 2 landscape) and prints with or without the print
// dialog. With automatic fitting a slip wider than the page is scaled down to its width;
// without, it prints at its natural size and is cut at the margin.
#pragma once

#include "output/PageOrientation.h"

#include "platform/slipgrid/SlipGrid.h"
#include "platform/win/Printers.h"

#include <QPointer>
#include <QScrollArea>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;


namespace output {

class SlipPreview : public QScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { PageWidth = 1, WholePage = 2, Percent = 3 };

    explicit SlipPreview(QWidget *parent = nullptr);
    ~SlipPreview() override;

    void setGrid(platform::slipgrid::SlipGrid *grid);
    platform::slipgrid::SlipGrid *grid() const { return m_grid; }

    // A printer the list does not know leaves the current one.
    void selectPrinter(const QString &name);
    QString printerName() const { return m_printer; }
    // The printer set-up dialog of the platform: paper, orientation and margins. A paper the
    // preview does not list is refused with a message, and nothing changes.
    void printerSetup();
    // The dialog printerSetup shows; it answers whether the user accepted the printer's page.
    using PageSetupAsker = std::function<bool(QPrinter &printer, QWidget *owner)>;
    void setPageSetupAsker(PageSetupAsker asker) { m_askPageSetup = std::move(asker); }
    // One of the papers of the paper list; another text changes nothing.
    QString paper() const;
    void setPaper(const QString &text);
    int orientation() const { return printerOrientation(m_orientation); }
    void setOrientation(int value);
    bool autoFit() const { return m_autoFit; }
    void setAutoFit(bool on) { m_autoFit = on; }
    // Counts the pages again after the fitting changed.
    void refit();
    void setHeaderMode(int mode);
    void setFooterMode(int mode);

    // 0 left, 1 top, 2 bottom, 3 right; tenths of a millimetre, kept between 0 and a third of
    // the paper.
    std::int16_t margin(int side) const { return m_margins[size_t(side)]; }
    void setMargin(int side, std::int16_t tenths);

    int zoomMode() const { return m_zoomMode; }
    void setZoomMode(int mode);
    // The percentage shown; with the fitted modes the one the preview chose.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    bool multiPage() const { return m_multiPage; }
    void setMultiPage(bool on);
    void setPagesAcross(int count);
    void setPagesDown(int count);

    int currentPage() const { return m_page; }
    int pageCount() const;
    void nextPage();
    void previousPage();
    void setCurrentPage(int page);

    // Prints every page of the job; with the dialog the user may cancel, and a print to a PDF
    // asks for its file.
    platform::win::PrintTarget print(bool withDialog, const QString &jobName);
    // The pages on a device whose margins are already the preview's.
    platform::win::PrintTarget paintPages(QPagedPaintDevice &device) const;

signals:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Canvas;
    QSizeF paperPoints() const;
    QRectF contentPoints() const;
    void relayout();
    QRectF layoutArea(const QRectF &content, double dotsPerInch) const;
    void renderPage(QPainter &painter, const QRectF &content, double dotsPerInch, int page) const;
    // False when the preview's printer is no longer installed.
    bool preparePrinter(QPrinter &printer) const;

    PageSetupAsker m_askPageSetup;
    QPointer<platform::slipgrid::SlipGrid> m_grid;
    Canvas *m_canvas = nullptr;
    QString m_printer;
    int m_paper = 0;
    PageOrientation m_orientation = PageOrientation::Portrait;
    bool m_autoFit = true;
    int m_headerMode = 0;
    int m_footerMode = 0;
    std::array<std::int16_t, 4> m_margins{100, 100, 100, 100};
    int m_zoomMode = Percent;
    int m_zoom = 100;
    bool m_multiPage = false;
    int m_across = 1;
    int m_down = 1;
    int m_page = 1;
};

}  // namespace output
