// The document information and the archive form (PDF/A-2b) of the suite's own PDF writer,
// read back with qpdf and poppler's pdfinfo: dates in local time with their offset, the file
// identifier, the XMP packet saying what the information dictionary says, the sRGB output
// intent, and pictures with transparency laid onto white.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "pdf/pdf_document.h"
#include "pdf/pdf_metadata.h"
#include "pdf/pdf_page.h"

namespace scopra::pdf {
namespace {

// Creates one QGuiApplication on the first call and keeps it for the rest of the process. argc and
// argv are static because Qt keeps referring to them for the application's lifetime.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "pdf-archive-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
};

ToolResult RunTool(const QString& program, const QStringList& args) {
    // Waits up to 60 seconds. Only standard output is kept; standard error is discarded.
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput()};
}

class PdfArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application must exist before fonts, images or painters are used. The PDF lies
        // inside the temporary folder, which goes away with the fixture.
        App();
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("doc.pdf"));
    }

    // One page with text and a half transparent red picture.
    void Write(Conformance conformance, const DocumentInfo& info) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // This is A4 in points (595.276 by 841.89), with painter coordinates in 600 dpi device
        // units.
        Document document(file, QSizeF(595.276, 841.89), 600, conformance);
        document.SetInfo(info);
        PageDevice device(document);
        QPainter painter(&device);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        // At 600 dpi, the point (600, 600) is one inch in from the left and the top.
        painter.drawText(QPointF(600, 600), QStringLiteral("Archiv"));
        // A 4 by 4 picture of red at alpha 128, stretched over 400 by 400 device units, which is
        // two thirds of an inch.
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(QColor(255, 0, 0, 128));
        painter.drawImage(QRectF(600, 1200, 400, 400), picture);
        painter.end();
        ASSERT_TRUE(document.AddPage(device.TakePage()));
        ASSERT_TRUE(document.Finish());
    }

    // Shows one object with qpdf. With `data` set, qpdf prints the stream's decoded content
    // instead of its dictionary.
    QString Object(const QString& object, bool data = false) const {
        QStringList args{QStringLiteral("--show-object=") + object};
        if (data) {
            args << QStringLiteral("--filtered-stream-data");
        }
        return QString::fromUtf8(RunTool(QStringLiteral("qpdf"), args << path_).out);
    }
    // Keeps the raw bytes, with no UTF-8 conversion, because ICC profiles and pixel data are
    // binary.
    QByteArray ObjectData(const QString& object) const {
        return RunTool(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + object,
                                                QStringLiteral("--filtered-stream-data"), path_})
            .out;
    }
    // The object number a reference "/Key N 0 R" in `text` points to.
    static QString Reference(const QString& text, const QString& key) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("/") + key + QStringLiteral(" (\\d+) 0 R"))
                .match(text);
        // Gives an empty string when the key is absent; the SMask checks rely on this.
        return match.hasMatch() ? match.captured(1) : QString();
    }
    // The picture's object (the page's only image).
    QString ImageObject() const {
        // Object 3 is read as the holder of the page's resources, where the picture appears under
        // the name /Im0.
        const QString resources = Object(QStringLiteral("3"));
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("/Im0 (\\d+) 0 R")).match(resources);
        return match.captured(1);
    }

    QTemporaryDir dir_;
    QString path_;
};

DocumentInfo SampleInfo() {
    DocumentInfo info;
    info.title = QStringLiteral("Tarvex Messprotokolle");
    info.subject = QStringLiteral("Tarvex Messprotokolle");
    info.author = QStringLiteral("Jürgen <Q&A>");
    info.keywords = QStringLiteral("Welle_42, Charge 7");
    info.creator = QStringLiteral("Scopra");
    // The author holds <, & and >, which the XMP packet has to escape. The creation time has 700
    // ms, which PDF dates cannot hold, so they show 14:05:09.
    info.producer = QStringLiteral("Scopra V1.0");
    info.created = QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9, 700), QTimeZone(3600));
    return info;
}

TEST(PdfDates, LocalTimeWithItsOffset) {
    struct Case {
        int offset;
        const char* pdf;
        const char* xmp;
    };
    const QDateTime at(QDate(2026, 12, 18), QTime(1, 6, 12));
    // Three cases: offset 0 gives Z, 3600 gives +01'00', and -(5·3600+1800) = -19800 seconds gives
    // -05'30'. The XMP forms use a colon instead.
    for (const Case& c :
         {Case{0, "D:20261218010612Z", "2026-12-18T01:06:12Z"},
          Case{3600, "D:20261218010612+01'00'", "2026-12-18T01:06:12+01:00"},
          Case{-(5 * 3600 + 1800), "D:20261218010612-05'30'", "2026-12-18T01:06:12-05:30"}}) {
        // The same wall-clock time is placed in each zone, so only the offset part of the text
        // changes.
        const QDateTime moment(at.date(), at.time(), QTimeZone(c.offset));
        EXPECT_EQ(PdfDate(moment), c.pdf);
        EXPECT_EQ(XmpDate(moment).toStdString(), c.xmp);
    }
}

TEST_F(PdfArchiveTest, PlainFileCarriesInformationDatesAndIdentifier) {
    Write(Conformance::Plain, SampleInfo());
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path_}).exitCode, 0);
    // Object 4 is taken as the information dictionary. Only `created` is set, and ModDate repeats
    // it.
    const QString info = Object(QStringLiteral("4"));
    EXPECT_TRUE(info.contains(QStringLiteral("/CreationDate (D:20260301140509+01'00')")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("/ModDate (D:20260301140509+01'00')")));
    const QString text = QString::fromUtf8(
        RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), path_}).out);
    // A plain file stays at PDF 1.4 and has no metadata stream; pdfinfo pads each label to the
    // value column.
    for (const char* line :
         {"Author:          Jürgen <Q&A>", "Subject:         Tarvex Messprotokolle",
          "Keywords:        Welle_42, Charge 7", "Producer:        Scopra V1.0",
          "PDF version:     1.4", "Metadata Stream: no"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << '\n' << text.toStdString();
    }
    // Two equal halves of 16 bytes.
    const QString trailer = Object(QStringLiteral("trailer"));
    // Each half of the identifier is 32 hex digits, which is 16 bytes.
    const QRegularExpressionMatch id =
        QRegularExpression(QStringLiteral("/ID \\[ <([0-9a-f]{32})> <([0-9a-f]{32})> \\]"))
            .match(trailer);
    ASSERT_TRUE(id.hasMatch()) << trailer.toStdString();
    EXPECT_EQ(id.captured(1), id.captured(2));
    // A plain file keeps the picture's transparency.
    EXPECT_FALSE(Reference(Object(ImageObject()), QStringLiteral("SMask")).isEmpty());
    // Another file gets another identifier.
    Write(Conformance::Plain, SampleInfo());
    EXPECT_NE(Object(QStringLiteral("trailer")), trailer);
}

TEST_F(PdfArchiveTest, ArchiveFileIsPdfA2bWithMatchingMetadataAndOutputIntent) {
    Write(Conformance::ArchiveA2b, SampleInfo());
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path_}).exitCode, 0);
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The archive form raises the header to 1.7, as the first nine bytes of the file show.
    EXPECT_TRUE(file.read(9) == "%PDF-1.7\n");

    const QString catalog = Object(QStringLiteral("1"));
    // GTS_PDFA1 is the output intent subtype that PDF/A uses, with sRGB named as the condition.
    EXPECT_TRUE(catalog.contains(QStringLiteral("/S /GTS_PDFA1"))) << catalog.toStdString();
    EXPECT_TRUE(catalog.contains(QStringLiteral("/OutputConditionIdentifier (sRGB IEC61966-2.1)")));
    const QString profile = Reference(catalog, QStringLiteral("DestOutputProfile"));
    ASSERT_FALSE(profile.isEmpty());
    // /N 3 declares three colour components, matching RGB.
    EXPECT_TRUE(Object(profile).contains(QStringLiteral("/N 3")));
    const QByteArray icc = ObjectData(profile);
    // The embedded profile must be SrgbProfile() in full, and the two header fields below are read
    // at their fixed ICC offsets.
    ASSERT_EQ(icc.size(), static_cast<qsizetype>(SrgbProfile().size()));
    EXPECT_EQ(icc.mid(16, 4), QByteArray("RGB "));  // colour space
    EXPECT_EQ(icc.mid(36, 4), QByteArray("acsp"));  // the signature of every ICC profile

    // The packet as pdfinfo reads it: the PDF/A identification and the same information as
    // the dictionary, markup escaped.
    const QString xmp =
        QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path_}).out);
    // The packet's begin attribute carries the UTF-8 byte order mark, and end="w" marks a writable
    // packet.
    for (const char* part :
         {"<?xpacket begin=\"\xEF\xBB\xBF\"", "<pdfaid:part>2</pdfaid:part>",
          "<pdfaid:conformance>B</pdfaid:conformance>",
          "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Tarvex Messprotokolle</rdf:li>",
          "<dc:creator><rdf:Seq><rdf:li>Jürgen &lt;Q&amp;A&gt;</rdf:li></rdf:Seq></dc:creator>",
          "<pdf:Keywords>Welle_42, Charge 7</pdf:Keywords>",
          "<xmp:CreatorTool>Scopra</xmp:CreatorTool>", "<pdf:Producer>Scopra V1.0</pdf:Producer>",
          "<xmp:CreateDate>2026-03-01T14:05:09+01:00</xmp:CreateDate>",
          "<xmp:ModifyDate>2026-03-01T14:05:09+01:00</xmp:ModifyDate>", "<?xpacket end=\"w\"?>"}) {
        EXPECT_TRUE(xmp.contains(QString::fromUtf8(part))) << part << '\n' << xmp.toStdString();
    }
    const QString metadata = Object(Reference(catalog, QStringLiteral("Metadata")));
    EXPECT_TRUE(metadata.contains(QStringLiteral("/Subtype /XML")));
    // The test requires the metadata stream to be stored without a filter.
    EXPECT_FALSE(metadata.contains(QStringLiteral("/Filter")));

    // Fonts embedded.
    const QString fonts = QString::fromUtf8(RunTool(QStringLiteral("pdffonts"), {path_}).out);
    // The three yes columns are embedded, subset and ToUnicode map.
    EXPECT_TRUE(fonts.contains(QStringLiteral("CID TrueType      Identity-H       yes yes yes")))
        << fonts.toStdString();

    // The half transparent red picture: no soft mask, laid onto white.
    const QString image = ImageObject();
    // Without a soft mask, the red at alpha 128 is blended onto white into the pixels themselves.
    // Red stays 255, and green and blue become 255·(1 − 128/255) = 127, give or take one for
    // rounding.
    EXPECT_TRUE(Reference(Object(image), QStringLiteral("SMask")).isEmpty());
    const QByteArray pixels = ObjectData(image);
    // At least the first pixel's three RGB bytes are needed.
    ASSERT_GE(pixels.size(), 3);
    EXPECT_EQ(static_cast<unsigned char>(pixels[0]), 255);
    EXPECT_NEAR(static_cast<unsigned char>(pixels[1]), 127, 1);
    EXPECT_NEAR(static_cast<unsigned char>(pixels[2]), 127, 1);
}

}  // namespace
}  // namespace scopra::pdf
