// Pages drawn with QPainter on the suite's own PDF device, read back with poppler's tools:
// shapes, clips, images and text land where the painter put them, text stays text in
// embedded fonts, a long page is written as several content streams, and what the engine
// does not draw itself (gradients, the painter's opacity) still comes out right.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <cmath>
#include <functional>
#include <optional>

#include "pdf/pdf_document.h"
#include "pdf/pdf_page.h"
#include "pdf_tools.h"

namespace scopra::pdf {
namespace {

// Painter coordinates are in device units of 1/600 inch.
constexpr double kDpi = 600.0;

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "pdf-page-test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// Arguments are passed in the local file-name encoding, and the tool's output is read as UTF-8.
QString RunTool(const QString& program, const QStringList& args) {
    std::vector<std::string> arguments;
    for (const QString& arg : args) {
        arguments.push_back(QFile::encodeName(arg).toStdString());
    }
    return QString::fromUtf8(
        test::RunTool(QFile::encodeName(program).toStdString(), arguments).output);
}

// Millimetres in device units.
double Mm(double mm) {
    // For example, Mm(25.4) is 600 and Mm(10) is about 236.2.
    return mm * kDpi / 25.4;
}

class PdfPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("page.pdf"));
    }

    // Draws each of `pages` on its own page of an A4 document.
    void WriteDocument(const std::vector<std::function<void(QPainter&)>>& pages) {
        // A single PageDevice and painter serve every page. TakePage hands the finished page to
        // the document after each draw function.
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        Document document(file, QSizeF(595.276, 841.89), kDpi);
        document.SetInfo(QStringLiteral("Titel"), QStringLiteral("Test"));
        PageDevice device(document);
        QPainter painter(&device);
        for (const auto& draw : pages) {
            // save and restore keep one page's transform, clip, pen or opacity from leaking into
            // the next page.
            painter.save();
            draw(painter);
            painter.restore();
            ASSERT_TRUE(document.AddPage(device.TakePage()));
        }
        painter.end();
        ASSERT_TRUE(document.Finish());
        // The file is closed so that everything written is on disk before the external checks read
        // it.
        file.close();
        EXPECT_TRUE(test::PdfChecksClean(QFile::encodeName(path_).toStdString()));
    }

    // Page `page` rendered at 72 dpi: one pixel per point.
    QImage Render(int page = 1) const {
        const QString prefix = dir_.filePath(QStringLiteral("render"));
        // -r 72 gives one pixel per point. -f and -l limit the output to that page, and
        // -singlefile writes prefix.png with no page number added.
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                 QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-singlefile"), QStringLiteral("-png"), path_, prefix});
        // The image is null if the tool wrote nothing.
        return QImage(prefix + QStringLiteral(".png"));
    }
    // The colour at a place given in mm.
    static QRgb At(const QImage& image, double xMm, double yMm) {
        // Millimetres become whole pixels at 72 dpi by truncation; 25 mm becomes 70.87, which
        // gives 70.
        return image.pixel(static_cast<int>(xMm * 72 / 25.4), static_cast<int>(yMm * 72 / 25.4));
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(PdfPageTest, ShapesClipsImagesAndTextLandWhereThePainterPutThem) {
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The left 20 columns are opaque green, and the right half stays fully transparent.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 20; ++x) {
            picture.setPixel(x, y, qRgb(0, 160, 0));
        }
    }
    WriteDocument({[&](QPainter& p) {
                       p.fillRect(QRectF(Mm(10), Mm(10), Mm(30), Mm(30)), Qt::red);
                       p.save();
                       // The clip covers 50 to 65 mm while the fill reaches 80 mm. So 57 mm is
                       // blue, and 72 mm is white.
                       p.setClipRect(QRectF(Mm(50), Mm(10), Mm(15), Mm(30)));
                       p.fillRect(QRectF(Mm(50), Mm(10), Mm(30), Mm(30)), Qt::blue);
                       p.restore();
                       // Drawn after the clip ended: not clipped.
                       p.fillRect(QRectF(Mm(90), Mm(10), Mm(10), Mm(10)), Qt::blue);
                       p.drawImage(QRectF(Mm(10), Mm(50), Mm(30), Mm(30)), picture);
                       QFont font(QStringLiteral("Liberation Sans"));
                       font.setPointSizeF(12);
                       p.setFont(font);
                       p.setPen(Qt::black);
                       p.drawText(QPointF(Mm(10), Mm(100)), QStringLiteral("Müller Čermák Größe"));
                       p.translate(Mm(150), Mm(150));
                       // Rotated text is checked only through pdftotext, not by its pixels.
                       p.rotate(-90);
                       p.drawText(QPointF(0, 0), QStringLiteral("Achse"));
                   },
                   [](QPainter& p) {
                       p.setFont(QFont(QStringLiteral("Liberation Sans"), 20));
                       p.drawText(QPointF(Mm(20), Mm(40)), QStringLiteral("Zweite Seite"));
                   }});

    EXPECT_TRUE(
        RunTool(QStringLiteral("pdfinfo"), {path_}).contains(QRegularExpression("Pages:\\s+2\\n")));
    const QImage page = Render();
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(At(page, 25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(At(page, 57, 25), qRgb(0, 0, 255)) << "inside the clip";
    EXPECT_EQ(At(page, 72, 25), qRgb(255, 255, 255)) << "clipped away";
    EXPECT_EQ(At(page, 95, 15), qRgb(0, 0, 255)) << "after the clip";
    EXPECT_EQ(At(page, 15, 65), qRgb(0, 160, 0)) << "the image's opaque half";
    EXPECT_EQ(At(page, 35, 65), qRgb(255, 255, 255)) << "the image's transparent half";

    const QString text = RunTool(QStringLiteral("pdftotext"), {path_, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Müller Čermák Größe"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Achse")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zweite Seite")));
    // The first word's box: on its baseline at 10 mm from the left edge.
    const QString box =
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), path_, QStringLiteral("-")});
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>Müller<")).match(box);
    ASSERT_TRUE(word.hasMatch()) << box.toStdString();
    // pdftotext gives xMin in points; times 25.4/72 gives millimetres, which must be within 0.3 mm
    // of the 10 mm it was drawn at.
    EXPECT_NEAR(word.captured(1).toDouble() * 25.4 / 72, 10.0, 0.3);

    const QString fonts = RunTool(QStringLiteral("pdffonts"), {path_});
    // mid(2) skips pdffonts' heading line and the line of dashes below it.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << fonts.toStdString();
    for (const QString& line : lines) {
        // Every font must be an embedded CID TrueType subset with a text map.
        EXPECT_TRUE(line.contains(QStringLiteral("CID TrueType")) &&
                    line.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
            << "embedded subset with a text map: " << line.toStdString();
    }
}

TEST_F(PdfPageTest, LongPageIsWrittenAsSeveralStreamsAndDrawsToTheEnd) {
    WriteDocument({[](QPainter& p) {
        // A pen width of 0 is a cosmetic one-pixel pen in Qt.
        p.setPen(QPen(Qt::black, 0));
        // About 3 MB of line operators.
        for (int i = 0; i < 150000; ++i) {
            // x repeats over 3000 device units (five inches), so the 150000 short diagonals
            // overlap in one band between 20 and 30 mm.
            const double x = Mm(20) + (i % 3000);
            p.drawLine(QPointF(x, Mm(20)), QPointF(x + 1, Mm(30)));
        }
        p.fillRect(QRectF(Mm(100), Mm(100), Mm(20), Mm(20)), Qt::red);
    }});
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The page file is read as Latin-1 text. More than one R inside the /Contents array means more
    // than one content stream.
    const QRegularExpressionMatch contents =
        QRegularExpression(QStringLiteral("/Contents \\[([0-9 R]+)\\]"))
            .match(QString::fromLatin1(file.readAll()));
    ASSERT_TRUE(contents.hasMatch());
    EXPECT_GT(contents.captured(1).count(QLatin1Char('R')), 1);
    const QImage page = Render();
    // The red square comes after all the lines, so it is only there if the later streams are drawn
    // as well.
    EXPECT_EQ(At(page, 110, 110), qRgb(255, 0, 0)) << "what came after the first part";
    // 21 mm across and 25 mm down lies inside the band of lines.
    EXPECT_NE(At(page, 21, 25), qRgb(255, 255, 255));
}

TEST_F(PdfPageTest, CharactersTheFontLacksAreStillDrawn) {
    WriteDocument({[](QPainter& p) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(40);
        p.setFont(font);
        // Per the test's name, these characters are ones the font lacks; the check only requires
        // ink where they were drawn.
        p.drawText(QPointF(Mm(20), Mm(40)), QString::fromUtf8("\xE2\x9C\x93\xE2\x9C\x93"));
    }});
    const QImage page = Render();
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    // The area is 20 to 60 mm across and 20 to 42 mm down, which is pixels 56 to 169 and 56 to
    // 118. More than 20 dark pixels count as drawn.
    for (int y = static_cast<int>(20 * 72 / 25.4); y < static_cast<int>(42 * 72 / 25.4); ++y) {
        for (int x = static_cast<int>(20 * 72 / 25.4); x < static_cast<int>(60 * 72 / 25.4); ++x) {
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
}

// Each case draws into its own 30 mm box; the rendered box is looked at where the case says.
struct PaintCase {
    // The name is printed when a check fails.
    const char* name;
    std::function<void(QPainter&, const QRectF&)> draw;
    std::optional<QPointF> at;  // in fractions of the box; none: the box's darkest pixel
    // Each channel must come within 20 of this colour.
    QRgb expected;
};

TEST_F(PdfPageTest, TransparencyGradientsOpacityAndStateAfterClipsComeOutAsDrawn) {
    // A large bold H centred in the box gives thick strokes, so the box's darkest pixel falls on
    // the ink.
    const auto text = [](QPainter& p, const QRectF& box) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(60);
        font.setBold(true);
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("H"));
    };
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(qRgb(0, 160, 0));
    QLinearGradient redToBlue(0, 0, 1, 0);
    // In object bounding mode, 0 to 1 spans whatever rectangle is filled. At a quarter of the
    // width, red and blue mix 3:1 into about (191, 0, 64).
    redToBlue.setCoordinateMode(QGradient::ObjectBoundingMode);
    redToBlue.setColorAt(0, Qt::red);
    redToBlue.setColorAt(1, Qt::blue);
    // Page 1: what the engine draws as vectors with a constant alpha.
    const std::vector<PaintCase> drawn = {
        {"half-transparent fill",
         [](QPainter& p, const QRectF& box) { p.fillRect(box, QColor(255, 0, 0, 128)); },
         QPointF(0.5, 0.5), qRgb(255, 127, 127)},
        {"half-transparent fill over blue",
         [](QPainter& p, const QRectF& box) {
             p.fillRect(box, Qt::blue);
             p.fillRect(box, QColor(255, 0, 0, 128));
         },
         QPointF(0.5, 0.5), qRgb(128, 0, 127)},
        {"half-transparent pen",
         [](QPainter& p, const QRectF& box) {
             p.setPen(QPen(QColor(0, 0, 0, 128), Mm(20)));
             p.drawLine(QPointF(box.left(), box.center().y()),
                        QPointF(box.right(), box.center().y()));
         },
         QPointF(0.5, 0.5), qRgb(127, 127, 127)},
        {"half-transparent text",
         [&](QPainter& p, const QRectF& box) {
             p.setPen(QColor(0, 0, 0, 128));
             text(p, box);
         },
         std::nullopt, qRgb(127, 127, 127)},
        // The state a clip block brings back when it ends is the one from before it.
        {"opaque fill after a clip that ended",
         [](QPainter& p, const QRectF& box) {
             const double third = box.height() / 3;
             // The top third is half-transparent black, the clipped middle third is opaque black,
             // and the bottom third is red. If the alpha from the first fill lasted past the
             // clip's end, the red at 0.85 of the height would come out pink.
             p.fillRect(QRectF(box.left(), box.top(), box.width(), third), QColor(0, 0, 0, 128));
             p.setClipRect(QRectF(box.left(), box.top() + third, box.width(), third));
             p.fillRect(box, Qt::black);
             p.setClipping(false);
             p.fillRect(QRectF(box.left(), box.top() + 2 * third, box.width(), third), Qt::red);
         },
         QPointF(0.5, 0.85), qRgb(255, 0, 0)},
        {"solid line after a clip that ended",
         [](QPainter& p, const QRectF& box) {
             QPen dotted(Qt::black, Mm(1), Qt::SolidLine, Qt::FlatCap);
             dotted.setDashPattern({1, 20});
             p.setPen(dotted);
             p.drawLine(QPointF(box.left(), box.top() + Mm(5)),
                        QPointF(box.right(), box.top() + Mm(5)));
             p.setClipRect(QRectF(box.left(), box.top() + Mm(10), box.width(), Mm(5)));
             p.fillRect(box, Qt::blue);
             p.setClipping(false);
             p.setPen(QPen(Qt::black, Mm(3), Qt::SolidLine, Qt::FlatCap));
             p.drawLine(QPointF(box.left(), box.bottom() - Mm(5)),
                        QPointF(box.right(), box.bottom() - Mm(5)));
         },
         QPointF(0.5, 25.0 / 30), qRgb(0, 0, 0)},
    };
    // Page 2: what QPainter paints into an image for the engine.
    const std::vector<PaintCase> painted = {
        {"gradient fill, red end",
         [&](QPainter& p, const QRectF& box) { p.fillRect(box, redToBlue); }, QPointF(0.25, 0.5),
         qRgb(191, 0, 64)},
        {"gradient fill, blue end",
         [&](QPainter& p, const QRectF& box) { p.fillRect(box, redToBlue); }, QPointF(0.75, 0.5),
         qRgb(64, 0, 191)},
        {"gradient pen on text",
         [&](QPainter& p, const QRectF& box) {
             QLinearGradient blue(box.topLeft(), box.topRight());
             blue.setColorAt(0, Qt::blue);
             blue.setColorAt(1, Qt::blue);
             p.setPen(QPen(QBrush(blue), 1));
             text(p, box);
         },
         std::nullopt, qRgb(0, 0, 255)},
        {"opacity on a fill",
         [](QPainter& p, const QRectF& box) {
             p.setOpacity(0.5);
             p.fillRect(box, Qt::black);
         },
         QPointF(0.5, 0.5), qRgb(127, 127, 127)},
        {"opacity on an image",
         [&](QPainter& p, const QRectF& box) {
             p.setOpacity(0.5);
             p.drawImage(box, green);
         },
         QPointF(0.5, 0.5), qRgb(127, 207, 127)},
        {"opacity on text",
         [&](QPainter& p, const QRectF& box) {
             p.setOpacity(0.5);
             p.setPen(Qt::black);
             text(p, box);
         },
         std::nullopt, qRgb(127, 127, 127)},
    };
    const auto boxOf = [](size_t i) {
        // Five boxes per row, on a 38 mm pitch (a 30 mm box plus 8 mm of space), starting at 10
        // mm. For example, case 6 is the second box of the second row, at 48 by 48 mm.
        return QRectF(Mm(10 + static_cast<double>(i % 5) * 38),
                      Mm(10 + static_cast<double>(i / 5) * 38), Mm(30), Mm(30));
    };
    const auto drawAll = [&](const std::vector<PaintCase>& cases) {
        // The page function holds references to the case lists. This is sound here because both
        // lists outlive WriteDocument.
        return [&cases, &boxOf](QPainter& p) {
            for (size_t i = 0; i < cases.size(); ++i) {
                p.save();
                cases[i].draw(p, boxOf(i));
                p.restore();
            }
        };
    };
    WriteDocument({drawAll(drawn), drawAll(painted)});

    int page = 0;
    for (const auto* cases : {&drawn, &painted}) {
        // Pages are counted from 1, in the order the two lists were passed to WriteDocument.
        const QImage image = Render(++page);
        ASSERT_FALSE(image.isNull());
        for (size_t i = 0; i < cases->size(); ++i) {
            const PaintCase& c = (*cases)[i];
            // The box at the render's 72 dpi.
            const QRect box =
                QTransform::fromScale(72 / kDpi, 72 / kDpi).mapRect(boxOf(i)).toRect();
            // Starting from white, the darkest-pixel search keeps any pixel that is darker.
            QRgb seen = qRgb(255, 255, 255);
            if (c.at) {
                seen = image.pixel(box.left() + static_cast<int>(c.at->x() * box.width()),
                                   box.top() + static_cast<int>(c.at->y() * box.height()));
            } else {
                for (int y = box.top(); y <= box.bottom(); ++y) {
                    for (int x = box.left(); x <= box.right(); ++x) {
                        if (qGray(image.pixel(x, y)) < qGray(seen)) {
                            seen = image.pixel(x, y);
                        }
                    }
                }
            }
            const auto near = [](int a, int b) { return std::abs(a - b) <= 20; };
            EXPECT_TRUE(near(qRed(seen), qRed(c.expected)) &&
                        near(qGreen(seen), qGreen(c.expected)) &&
                        near(qBlue(seen), qBlue(c.expected)))
                << c.name << ": " << qRed(seen) << ',' << qGreen(seen) << ',' << qBlue(seen);
        }
    }
    // The first page holds vectors only: the alphas are the content's own, not pictures.
    const QString images =
        RunTool(QStringLiteral("pdfimages"),
                {QStringLiteral("-list"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), path_});
    // pdfimages -list prints two heading lines, so exactly two lines means the first page holds no
    // image.
    EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2)
        << images.toStdString();
}

}  // namespace
}  // namespace scopra::pdf
