// Text of any script on the suite's own PDF pages: right-to-left text in visual order, Arabic
// shaped, CJK and emoji from the system's fallback fonts, all of it embedded and searchable
// (poppler gives back the logical text); a font that may not or cannot be embedded is drawn
// as outlines, never named unembedded.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "pdf/pdf_document.h"
#include "pdf/pdf_page.h"
#include "pdf/plain_text.h"
#include "pdf_tools.h"
#include "printing/report_canvas.h"

namespace scopra::pdf {
namespace {

constexpr double kDpi = 600.0;

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "pdf-scripts-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

QString Tool(const QString& program, const QStringList& args) {
    std::vector<std::string> arguments;
    for (const QString& arg : args) {
        arguments.push_back(QFile::encodeName(arg).toStdString());
    }
    return QString::fromUtf8(
        test::RunTool(QFile::encodeName(program).toStdString(), arguments).output);
}

double Mm(double mm) {
    return mm * kDpi / 25.4;
}

class PdfScriptsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("scripts.pdf"));
    }

    void WritePage(const std::function<void(QPainter&)>& draw) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Document document(file, QSizeF(595.276, 841.89), kDpi);
        PageDevice device(document);
        QPainter painter(&device);
        draw(painter);
        ASSERT_TRUE(document.AddPage(device.TakePage()));
        painter.end();
        ASSERT_TRUE(document.Finish());
        file.close();
        EXPECT_TRUE(test::PdfChecksClean(QFile::encodeName(path_).toStdString()));
    }

    // The text poppler reads, without the direction marks it puts around right-to-left lines.
    QString Text() const {
        QString text = Tool(QStringLiteral("pdftotext"), {path_, QStringLiteral("-")});
        text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        return text;
    }

    // The lines of pdffonts below its head.
    QStringList Fonts() const {
        return Tool(QStringLiteral("pdffonts"), {path_})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .mid(2);
    }

    // The page's content streams, uncompressed.
    QString Content() const {
        const QString plain = dir_.filePath(QStringLiteral("plain.pdf"));
        Tool(QStringLiteral("qpdf"),
             {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path_, plain});
        QFile file(plain);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // Dark pixels at 72 dpi within a box given in mm.
    int DarkPixels(const QRectF& boxMm) const {
        const QString prefix = dir_.filePath(QStringLiteral("render"));
        Tool(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
              QStringLiteral("-png"), path_, prefix});
        const QImage page(prefix + QStringLiteral(".png"));
        const QRect box = QRectF(boxMm.topLeft() * 72 / 25.4, boxMm.size() * 72 / 25.4).toRect();
        int dark = 0;
        for (int y = box.top(); y <= box.bottom() && y < page.height(); ++y) {
            for (int x = box.left(); x <= box.right() && x < page.width(); ++x) {
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return dark;
    }

    QTemporaryDir dir_;
    QString path_;
};

struct Line {
    const char* script;
    const char* text;  // UTF-8, in logical order
};

const Line kLines[] = {
    {"Hebrew", "שלום עולם"},
    {"Arabic", "مرحبا بالعالم"},
    {"Arabic with the lam-alef ligature", "السلام عليكم"},
    {"Chinese", "中文报告"},
    {"Japanese", "日本語のテキスト"},
    {"emoji", "Charge 😀 ok"},
};

TEST_F(PdfScriptsTest, EveryScriptIsEmbeddedSearchableTextInVisualOrder) {
    WritePage([](QPainter& p) {
        // Through the report's labels (their own glyph runs where the text is plain), a
        // wrapping label (Qt's layout under a clip) and the painter directly.
        ReportCanvas canvas(p, kDpi, 10, 10);
        TextStyle style;
        style.points = 14;
        double top = 0;
        for (const Line& line : kLines) {
            canvas.Label(0, top, 120, 8, QString::fromUtf8(line.text), style);
            top += 10;
        }
        canvas.Label(0, top, 120, 8, QString::fromUtf8("Probe אבג 12"), style);
        style.wrap = true;
        canvas.Label(0, top + 10, 120, 8, QString::fromUtf8(kLines[1].text), style);
        p.setFont(ReportCanvas::ReportFont(14, false));
        p.drawText(QPointF(Mm(10), Mm(100)), QString::fromUtf8(kLines[0].text));
        // Bold in a fallback font without a bold face: Qt thickens it, so does the PDF.
        style.wrap = false;
        style.bold = true;
        canvas.Label(0, top + 30, 120, 8, QString::fromUtf8(kLines[3].text), style);
    });

    const QString text = Text();
    for (const Line& line : kLines) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line.text)))
            << line.script << " not found in:\n"
            << text.toStdString();
    }
    EXPECT_EQ(text.count(QString::fromUtf8(kLines[1].text)), 2) << text.toStdString();
    EXPECT_EQ(text.count(QString::fromUtf8(kLines[0].text)), 2) << text.toStdString();

    // Right to left: the first word stands right of the second, a number after Hebrew
    // letters in a left-to-right line left of them. Poppler names a word's letters as they
    // stand, from left to right.
    const QString boxes =
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path_, QStringLiteral("-")});
    const auto left = [&boxes](const char* word) {
        QString standing = QString::fromUtf8(word);
        if (!IsPlainText(standing)) {
            std::reverse(standing.begin(), standing.end());
        }
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>") + standing +
                               QLatin1Char('<'))
                .match(boxes);
        return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
    };
    EXPECT_GT(left("שלום"), left("עולם")) << boxes.toStdString();
    EXPECT_GT(left("مرحبا"), left("بالعالم")) << boxes.toStdString();
    EXPECT_GT(left("עולם"), 0.0);
    EXPECT_GT(left("אבג"), left("12"));
    EXPECT_GT(left("12"), left("Probe"));
    EXPECT_GT(left("Probe"), 0.0);

    const QStringList fonts = Fonts();
    EXPECT_GE(fonts.size(), 3) << "the report font and fallback fonts";
    for (const QString& font : fonts) {
        EXPECT_TRUE(font.contains(QStringLiteral("CID TrueType")) &&
                    font.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
            << "embedded subset with a text map: " << font.toStdString();
    }
    // Every line was drawn.
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(DarkPixels(QRectF(10, 10 + 10 * i, 120, 8)), 10) << kLines[i].script;
    }
    EXPECT_TRUE(Content().contains(QRegularExpression(QStringLiteral("Tf 2 Tr\\s"))))
        << "stroked as well as filled";
}

TEST_F(PdfScriptsTest, GlyphsThatStandForDifferentTextsGiveEachTextBack) {
    // The same glyphs once with marks in their cluster, once alone, in either order: the
    // text map has one text per glyph, the other use carries its own.
    const char* const texts[] = {"שָׁלוֹם", "שׁלום", "שלום", "السلام", "ال", "Cafe\xCC\x81", "Café"};
    WritePage([&texts](QPainter& p) {
        p.setFont(ReportCanvas::ReportFont(14, false));
        double top = 20;
        for (const char* text : texts) {
            p.drawText(QPointF(Mm(10), Mm(top)), QString::fromUtf8(text));
            top += 10;
        }
    });
    // Composed where Unicode composes.
    const QStringList lines = Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* text : texts) {
        EXPECT_TRUE(
            lines.contains(QString::fromUtf8(text).normalized(QString::NormalizationForm_C)))
            << text << " not found in:\n"
            << lines.join('\n').toStdString();
    }
}

// A TrueType font whose licence forbids embedding: Liberation Sans under another name with
// its OS/2 embedding bits set to "restricted".
QString RestrictedFamily() {
    QFile file(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray font = file.readAll();
    const QByteArray from = QByteArrayLiteral("Liberation");
    const QByteArray to = QByteArrayLiteral("Restricted");
    font.replace(from, to);
    QByteArray wideFrom;
    QByteArray wideTo;
    for (qsizetype i = 0; i < from.size(); ++i) {
        wideFrom.append('\0').append(from[i]);
        wideTo.append('\0').append(to[i]);
    }
    font.replace(wideFrom, wideTo);
    const auto read16 = [&font](qsizetype at) {
        return static_cast<int>(static_cast<unsigned char>(font[at]) << 8 |
                                static_cast<unsigned char>(font[at + 1]));
    };
    const int tables = read16(4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * static_cast<qsizetype>(i);
        if (font.mid(record, 4) == "OS/2") {
            const qsizetype offset =
                static_cast<qsizetype>(read16(record + 8)) << 16 | read16(record + 10);
            font[offset + 8] = 0;
            font[offset + 9] = 2;
        }
    }
    const int id = QFontDatabase::addApplicationFontFromData(font);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

TEST_F(PdfScriptsTest, FontsThatCannotBeEmbeddedAreDrawnAsOutlines) {
    struct Case {
        const char* name;
        QString family;
    };
    const Case cases[] = {
        {"OpenType with CFF outlines", QStringLiteral("Nimbus Sans")},
        {"embedding restricted", RestrictedFamily()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.family.isEmpty());
        QFont font(c.family);
        font.setPointSizeF(24);
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_EQ(raw.familyName(), c.family) << "the font is installed";
        WritePage([&font](QPainter& p) {
            p.setFont(font);
            p.drawText(QPointF(Mm(10), Mm(30)), QStringLiteral("Outlines"));
            // Through a report label's own glyph run as well.
            const QRawFont labelFont = QRawFont::fromFont(QFont(font, p.device()));
            auto* page = dynamic_cast<PageDevice*>(p.device());
            ASSERT_NE(page, nullptr);
            if (!page->DrawUnclippedText(p.transform(), QPointF(Mm(10), Mm(60)), labelFont,
                                         QStringLiteral("Label"), Qt::black)) {
                p.drawText(QPointF(Mm(10), Mm(60)), QStringLiteral("Label"));
            }
        });
        EXPECT_TRUE(Fonts().isEmpty()) << Fonts().join(QLatin1Char('\n')).toStdString();
        const QString content = Content();
        EXPECT_FALSE(content.contains(QStringLiteral(" Tf"))) << "no text operators";
        EXPECT_TRUE(content.contains(QStringLiteral(" c\n"))) << "curves of the outlines";
        EXPECT_GT(DarkPixels(QRectF(10, 20, 60, 12)), 30);
        EXPECT_GT(DarkPixels(QRectF(10, 50, 60, 12)), 30);
    }
}

TEST_F(PdfScriptsTest, AFallbackThatCannotBeEmbeddedGivesWayToOneThatCan) {
    // Dingbats from URW's CFF font, which Qt takes first for what Liberation Sans lacks.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("D050000L")});
    font.setPointSizeF(24);
    WritePage([&font](QPainter& p) {
        p.setFont(font);
        p.drawText(QPointF(Mm(10), Mm(30)), QString::fromUtf8("Flug ✈ ❤"));
    });
    EXPECT_TRUE(Text().contains(QString::fromUtf8("Flug ✈ ❤"))) << Text().toStdString();
    const QStringList fonts = Fonts();
    EXPECT_EQ(fonts.size(), 2) << fonts.join('\n').toStdString();
    for (const QString& line : fonts) {
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
            << line.toStdString();
    }
    EXPECT_FALSE(Content().contains(QStringLiteral(" c\n"))) << "no outlines";
    EXPECT_GT(DarkPixels(QRectF(40, 20, 30, 12)), 30);
}

TEST(PlainText, NeedsNoLayoutOnlyWhereCharactersAreGlyphsLeftToRight) {
    const struct {
        const char* text;
        bool plain;
    } cases[] = {
        {"Kraft 12,5 kN ± 0,3 µm² – Größe Čermák Ωμέγα Сила", true},
        {"", true},
        {"e\xCC\x81", false},     // a combining mark
        {"\xD7\xA9", false},      // Hebrew
        {"\xD9\x85", false},      // Arabic
        {"\xE4\xB8\xAD", false},  // CJK
        {"\xF0\x9F\x98\x80", false},
        {"a\xE2\x80\x8F"
         "b",
         false},  // a direction mark
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainText(QString::fromUtf8(c.text)), c.plain) << c.text;
    }
}

}  // namespace
}  // namespace scopra::pdf
