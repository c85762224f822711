/*
 * Turns the document information into the forms a PDF file carries. PdfDate and XmpDate both build
 * the UTC offset through Offset, with a different separator between hours and minutes. XmpPacket
 * assembles the PDF/A-2b metadata, passing each text field through XmlText (and Alternative for
 * language-tagged fields). NewFileId draws its identifier from the system random generator.
 */
#include "pdf/pdf_metadata.h"

#include <QRandomGenerator>

#include <array>

#include "pdf/pdf_document.h"

namespace scopra::pdf {

namespace {

// The offset from UTC as "+HH", "mm" with `separator` between; empty for UTC.
QString Offset(const QDateTime& moment, const QString& separator) {
    // The sign is taken apart from the magnitude, and whole minutes are kept, so leftover seconds
    // are dropped; -19800 s gives 330 minutes, that is "-05" and "30".
    const int seconds = moment.offsetFromUtc();
    const int minutes = (seconds < 0 ? -seconds : seconds) / 60;
    return QString(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1").arg(minutes / 60, 2, 10, QLatin1Char('0')) + separator +
           QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Text as XML character data: markup escaped, characters XML cannot hold left out.
QString XmlText(const QString& text) {
    // Markup characters become entities. Code units below 0x20 other than tab, newline and CR are
    // dropped, as are U+FFFE and U+FFFF. Surrogate pairs pass through unit by unit and so stay
    // together.
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&') {
            escaped += QStringLiteral("&amp;");
        } else if (u == u'<') {
            escaped += QStringLiteral("&lt;");
        } else if (u == u'>') {
            escaped += QStringLiteral("&gt;");
        } else if (u == u'"') {
            escaped += QStringLiteral("&quot;");
        } else if (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') {
            if (u != 0xFFFE && u != 0xFFFF) {
                escaped += c;
            }
        }
    }
    return escaped;
}

// Wraps a value in an rdf:Alt with one x-default entry, the form the title and description take.
QString Alternative(const QString& text) {
    return QStringLiteral("<rdf:Alt><rdf:li xml:lang=\"x-default\">") + XmlText(text) +
           QStringLiteral("</rdf:li></rdf:Alt>");
}

}  // namespace

std::string PdfDate(const QDateTime& moment) {
    // The fields come from the moment's own time, not UTC. An offset of +01:00 gives "+01'00" from
    // Offset and then a closing apostrophe, ending in "+01'00'".
    QString text = QStringLiteral("D:") + moment.toString(QStringLiteral("yyyyMMddHHmmss"));
    if (moment.offsetFromUtc() == 0) {
        text += QLatin1Char('Z');
    } else {
        text += Offset(moment, QStringLiteral("'")) + QLatin1Char('\'');
    }
    return text.toStdString();
}

QString XmpDate(const QDateTime& moment) {
    // The same moment as PdfDate, with ':' between the offset's hours and minutes, or "Z" when the
    // offset is zero.
    const QString offset =
        moment.offsetFromUtc() == 0 ? QStringLiteral("Z") : Offset(moment, QStringLiteral(":"));
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + offset;
}

std::string XmpPacket(const DocumentInfo& info, const QDateTime& created) {
    // One date serves as CreateDate, ModifyDate and MetadataDate, so all three agree with each
    // other.
    const QString date = XmpDate(created);
    // The packet begins with a byte order mark (written in UTF-8).
    QString xmp = QStringLiteral("<?xpacket begin=\"") + QChar(0xFEFF) +
                  QStringLiteral(
                      "\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                      "<rdf:Description rdf:about=\"\"\n"
                      " xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\"\n"
                      " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                      " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                      " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                      "<pdfaid:part>2</pdfaid:part>\n"
                      "<pdfaid:conformance>B</pdfaid:conformance>\n");
    xmp += QStringLiteral("<dc:format>application/pdf</dc:format>\n");
    // An empty field writes no element at all. The author goes into an rdf:Seq as a single entry,
    // however many names its text holds.
    if (!info.title.isEmpty()) {
        xmp += QStringLiteral("<dc:title>") + Alternative(info.title) +
               QStringLiteral("</dc:title>\n");
    }
    if (!info.author.isEmpty()) {
        xmp += QStringLiteral("<dc:creator><rdf:Seq><rdf:li>") + XmlText(info.author) +
               QStringLiteral("</rdf:li></rdf:Seq></dc:creator>\n");
    }
    if (!info.subject.isEmpty()) {
        xmp += QStringLiteral("<dc:description>") + Alternative(info.subject) +
               QStringLiteral("</dc:description>\n");
    }
    if (!info.keywords.isEmpty()) {
        xmp += QStringLiteral("<pdf:Keywords>") + XmlText(info.keywords) +
               QStringLiteral("</pdf:Keywords>\n");
    }
    if (!info.creator.isEmpty()) {
        xmp += QStringLiteral("<xmp:CreatorTool>") + XmlText(info.creator) +
               QStringLiteral("</xmp:CreatorTool>\n");
    }
    if (!info.producer.isEmpty()) {
        xmp += QStringLiteral("<pdf:Producer>") + XmlText(info.producer) +
               QStringLiteral("</pdf:Producer>\n");
    }
    xmp += QStringLiteral("<xmp:CreateDate>") + date + QStringLiteral("</xmp:CreateDate>\n") +
           QStringLiteral("<xmp:ModifyDate>") + date + QStringLiteral("</xmp:ModifyDate>\n") +
           QStringLiteral("<xmp:MetadataDate>") + date +
           QStringLiteral("</xmp:MetadataDate>\n</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n");
    // Room for an editor to change the packet in place.
    for (int line = 0; line < 20; ++line) {
        // Twenty lines of 99 spaces and a newline: 2000 bytes of padding, placed before the
        // closing processing instruction.
        xmp += QString(99, QLatin1Char(' ')) + QLatin1Char('\n');
    }
    xmp += QStringLiteral("<?xpacket end=\"w\"?>");
    // toStdString encodes UTF-8, so the U+FEFF after begin= becomes the three bytes EF BB BF.
    return xmp.toStdString();
}

std::string NewFileId() {
    // Four 32-bit words make 16 random bytes. Each word is written from its top nibble down as 8
    // uppercase hex digits, 32 digits in all.
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::string hex;
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    for (const quint32 word : words) {
        for (int shift = 28; shift >= 0; shift -= 4) {
            hex.push_back(kDigits[(word >> shift) & 0xF]);
        }
    }
    return hex;
}

}  // namespace scopra::pdf
