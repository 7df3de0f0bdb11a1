// The grid print preview control: the pages of a GridPrinter painted on screen, one page at
// its normal size, the whole page, fitted to the width or the height, or several pages at once.
// Page Up and Page Down in it move the page and report the new page number.
#pragma once

#include "platform/spread/GridPrinter.h"

#include <QScrollArea>

#include <memory>

namespace output {

class GridPreview : public QScrollArea {
    Q_OBJECT
public:
    enum View { WholePage = 0, NormalSize = 1, PageWidth = 3, PageHeight = 4, MultiplePages = 5 };

    explicit GridPreview(QWidget *parent = nullptr);
    ~GridPreview() override;

    // The pages to show; the preview keeps the page when it is still there.
    void setPages(std::unique_ptr<platform::spread::GridPrinter> pages, const QSizeF &paperPoints);
    const platform::spread::GridPrinter *pages() const { return m_pages.get(); }
    int pageCount() const { return m_pages ? m_pages->pageCount() : 0; }

    int page() const { return m_page; }
    void setPage(int page);
    int view() const { return m_view; }
    void setView(int view);
    void setPagesAcross(int count);
    void setPagesDown(int count);

signals:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Canvas;
    void relayout();
    double scale() const;

    std::unique_ptr<platform::spread::GridPrinter> m_pages;
    QSizeF m_paper;
    Canvas *m_canvas = nullptr;
    int m_page = 1;
    int m_view = WholePage;
    int m_across = 2;
    int m_down = 2;
};

}  // namespace output
