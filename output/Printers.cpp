/*
 * Gives out the active printer list and the current printer, both held in variables of this file.
 * Until a printer is chosen, the current one is the default of whichever list is active.
 */
#include "output/Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace output {
namespace {

const PrinterList *g_installed = nullptr;
QString g_current;
// Kept apart from the name, so g_current counts only after setCurrentPrinter has run.
bool g_currentChosen = false;

}  // namespace

QStringList PrinterList::names() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterList::defaultName() const
{
    return QPrinterInfo::defaultPrinterName();
}

bool PrinterList::select(QPrinter &printer, const QString &name) const
{
    if (!names().contains(name))
        return false;
    printer.setPrinterName(name);
    return true;
}

const PrinterList &printerList()
{
    static const PrinterList platform;
    return g_installed ? *g_installed : platform;
}

void setPrinterList(const PrinterList *list)
{
    g_installed = list;
    // A name chosen from the former list may not exist in this one, so the choice is dropped.
    g_currentChosen = false;
}

QString currentPrinter()
{
    return g_currentChosen ? g_current : printerList().defaultName();
}

void setCurrentPrinter(const QString &name)
{
    g_current = name;
    g_currentChosen = true;
}

}  // namespace output
