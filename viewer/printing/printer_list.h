// The printers the print dialog offers: the system's printers (through Qt, that is CUPS)
// and one entry "PDF" that prints to a PDF file, so a machine without any printer still
// prints. Tests put a catalogue of their own in its place.
#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace scopra {

// The name of the entry that writes a PDF file.
inline const QString kPdfPrinterName = QStringLiteral("PDF");

class PrinterCatalog {
  public:
    virtual ~PrinterCatalog() = default;
    // The printers in the system's order, "PDF" last.
    virtual QStringList PrinterNames() const = 0;
    // The system's default printer ("PDF" when there is none).
    virtual QString DefaultPrinter() const = 0;
    virtual QList<QPageSize> Papers(const QString& printer) const = 0;
    virtual QStringList Bins(const QString& printer) const = 0;
    // The printer's current paper and bin (what its setup starts with).
    virtual QString CurrentPaper(const QString& printer) const = 0;
    virtual QString CurrentBin(const QString& printer) const = 0;
};

std::unique_ptr<PrinterCatalog> SystemPrinterCatalog();

}  // namespace scopra
