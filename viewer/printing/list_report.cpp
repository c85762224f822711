// The list report "Übersicht": one row per protocol, every second row shaded.
#include "frame/ui_language.h"
#include "printing/paper_rule.h"
#include "printing/report_bands.h"
#include "printing/report_canvas.h"
#include "protocol/load_protocol.h"
#include "protocol/result_texts.h"
#include "util/codepage.h"
#include "util/translate.h"

namespace scopra {

// The count replaces "%d" after translation, so each language places the number where its text
// needs it.
void DrawListHead(ReportCanvas& c, int fileCount) {
    c.Label(
        2.117, 12.965, 118.004, 3.175,
        TranslateQ("%d Messprotokolle").replace(QStringLiteral("%d"), QString::number(fileCount)),
        {8});
    const TextStyle bold9{9, true};
    struct Heading {
        double left;
        double width;
        const char* text;
    };
    // Each heading's left edge and width line up with the value columns that DrawListRow places
    // beneath it.
    const Heading headings[] = {
        {2.0, 14.5, GermanText("Ergebnis")},   {17.0, 35.5, GermanText("Datum")},
        {53.0, 40.5, GermanText("Bauteil")},   {94.0, 22.0, GermanText("Charge")},
        {116.5, 29.0, GermanText("Teile-SN")}, {146.0, 20.6, GermanText("Presmon")},
        {167.217, 12.7, GermanText("Progr.")},
    };
    for (const Heading& h : headings) {
        c.Label(h.left, 21.167, h.width, 3.969, TranslateQ(h.text), bold9);
    }
}

// Each row loads only the protocol basics. `row` counts from 0, so rows 1, 3, 5 and so on get the
// band.
void DrawListRow(ReportCanvas& c, const std::string& file, int row) {
    const ProtocolBasics b = LoadProtocolBasics(file);
    // Every second row is shaded, starting with the second.
    if (row % 2 == 1) {
        c.Shape(0, 0, kFrameWidthMm, kListDetailBandMm, QColor(240, 240, 240), false);
    }
    const TextStyle text9{9};
    // Text fields in the files are CP1252 and are converted to UTF-8 before reaching Qt.
    const auto q = [](const std::string& cp1252) {
        return QString::fromStdString(Cp1252ToUtf8(cp1252));
    };
    // Prints the verdict text for the raw result; the date column uses the same formatter as the
    // other reports.
    c.Label(2.117, 0.529, 14.288, 3.704, QString::fromStdString(ResultText(b.result)), text9);
    c.Label(16.933, 0.529, 35.454, 3.704, DateTimeText(b.time), text9);
    c.Label(52.917, 0.529, 40.481, 3.704, q(b.component), text9);
    c.Label(93.927, 0.529, 21.960, 3.704, q(b.batch), text9);
    c.Label(116.417, 0.529, 29.104, 3.704, q(b.index), text9);
    c.Label(146.050, 0.529, 20.638, 3.704, q(b.device), text9);
    c.Label(167.217, 0.529, 11.906, 3.704, q(b.program), text9);
}

}  // namespace scopra
