// One print, from starting the painter to the printed file in place. Qt's PDF writer reports no
// failed write, so a PDF goes first to a file of its own beside the one the user named, is read
// back and checked whole (its header, its end, and each object where the cross-reference table
// puts it), has its text mended (PdfText), and only then takes the user's name. A print that
// fails at any step says why, naming the file, and leaves the user's earlier file as it was; no
// half-written file remains under any name. Every print of the program runs through it.
#pragma once

#include "platform/win/Printers.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTemporaryFile;

namespace platform::win {

class PrintRun {
public:
    explicit PrintRun(QPagedPaintDevice &device);
    ~PrintRun();
    PrintRun(const PrintRun &) = delete;
    PrintRun &operator=(const PrintRun &) = delete;

    // Starts the painter on the device; false when the print cannot start (outcome() says why).
    bool begin(QPainter &painter);
    // Ends the painter and puts a PDF in place: Ready (with the PDF's file) or Failed with why.
    PrintTarget end(QPainter &painter);
    const PrintTarget &outcome() const { return m_outcome; }

private:
    PrintTarget failed(const QString &why);
    QString printerName() const;
    PrintTarget finishPdf();
    // The printer names the user's file again.
    void restoreFile();

    QPagedPaintDevice &m_device;
    QPrinter *m_pdf = nullptr;  // the device, when it writes a PDF file
    QString m_file;             // the file the user named
    std::unique_ptr<QTemporaryFile> m_aside;
    PrintTarget m_outcome;
};

// A PDF as Qt's writer ends it: "%PDF-" first, "%%EOF" last, the cross-reference table where
// "startxref" says, and every object it lists at its offset.
bool isWholePdf(const QByteArray &pdf);

}  // namespace platform::win
