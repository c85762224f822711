/*
 * Answers the print dialog's questions about printers. Names, default printer and papers come from
 * QPrinterInfo, while the PDF entry is answered from PdfPapers and A4 instead of the system. Every
 * printer offers the single bin "Auto". SystemPrinterCatalog gives each caller a new catalogue.
 */
#include "printing/printer_list.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "printing/pdf_output.h"

namespace scopra {
namespace {

class SystemCatalog : public PrinterCatalog {
  public:
    QStringList PrinterNames() const override {
        QStringList names = QPrinterInfo::availablePrinterNames();
        // Removing before appending keeps the PDF entry exactly once and last, even if a system
        // printer carries the same name.
        names.removeAll(kPdfPrinterName);
        names.append(kPdfPrinterName);
        return names;
    }
    QString DefaultPrinter() const override {
        const QString name = QPrinterInfo::defaultPrinterName();
        // An empty name means the system has no default printer, so the PDF entry takes its place.
        return name.isEmpty() ? kPdfPrinterName : name;
    }
    QList<QPageSize> Papers(const QString& printer) const override {
        if (printer == kPdfPrinterName) {
            return PdfPapers();
        }
        return QPrinterInfo::printerInfo(printer).supportedPageSizes();
    }
    QStringList Bins(const QString& printer) const override {
        // Qt names no paper bins of a printer: its own default feed is used.
        (void)printer;
        return {QStringLiteral("Auto")};
    }
    QString CurrentPaper(const QString& printer) const override {
        if (printer == kPdfPrinterName) {
            return QPageSize(QPageSize::A4).name();
        }
        return QPrinterInfo::printerInfo(printer).defaultPageSize().name();
    }
    QString CurrentBin(const QString&) const override { return QStringLiteral("Auto"); }
};

}  // namespace

std::unique_ptr<PrinterCatalog> SystemPrinterCatalog() {
    return std::make_unique<SystemCatalog>();
}

}  // namespace scopra
