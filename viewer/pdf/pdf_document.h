// A PDF file written page by page: each page's content arrives finished (drawn and
// compressed, possibly on another thread) and goes to the file at once; fonts (subsets of
// the glyphs the pages used) and images are written at the end, with the page tree. The
// font and image registers may be used from several threads at a time.
//
// An archive file (PDF/A-2b) also carries its information as XMP metadata, the sRGB output
// intent its colours are meant in, and nothing transparent: images with alpha are laid onto
// white.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/truetype_subset.h"

class QIODevice;
class QRawFont;

namespace scopra::pdf {

// The document information (and an archive file's XMP metadata).
struct DocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;    // the program that made the content
    QString producer;   // the program that wrote the PDF
    QDateTime created;  // with its offset from UTC; invalid: the moment the file is finished
};

enum class Conformance { Plain, ArchiveA2b };

class Document {
  public:
    // `pageSizePoints`: every page's size in PDF points; `dpi`: the device units the pages
    // draw in.
    Document(QIODevice& out, QSizeF pageSizePoints, double dpi,
             Conformance conformance = Conformance::Plain);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void SetInfo(const QString& title, const QString& creator);
    void SetInfo(DocumentInfo info) { info_ = std::move(info); }
    // An archive file: nothing may be transparent (drawn opaque instead).
    bool Archival() const { return conformance_ != Conformance::Plain; }
    QSizeF PageSizePoints() const { return pageSize_; }
    double Dpi() const { return dpi_; }

    // The font resource for a font, or -1 when it cannot be embedded (no TrueType outlines,
    // as in CFF or bitmap-only fonts, or a licence that forbids embedding a subset): then its
    // text is drawn as outlines. Thread-safe.
    int FontFor(const QRawFont& font);
    struct Glyph {
        uint16_t id;
        int width;            // advance in thousandths of the em
        std::u16string text;  // the characters it stands for (more than one for a ligature;
                              // empty for the second glyph of a character or when unknown)
    };
    // Records glyphs a page used. A glyph keeps the first text it came with (the text map
    // has one text for it): returns the text kept for each. Thread-safe.
    std::vector<std::u16string> UseGlyphs(int font, const std::vector<Glyph>& glyphs);
    // The image resource for an image (the same image is stored once). Thread-safe.
    int ImageFor(const QImage& image);
    // The graphics state resource that sets these constant alphas (0..255) for stroking and
    // for filling (which covers text and images too). Thread-safe.
    int AlphaStateFor(int strokeAlpha, int fillAlpha);

    // A page of one or more content streams (Flate-compressed, cut between operators), packed
    // into one string to be handed on.
    static std::string PackPage(const std::vector<std::string>& streams);
    // Writes the next page, packed by PackPage. Call in page order.
    bool AddPage(const std::string& page);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // Writes fonts, images, page tree and cross-reference table. False when writing failed.
    bool Finish();

  private:
    struct Font {
        std::map<std::string, std::string> tables;
        QString postScriptName;
        int unitsPerEm = 1000;
        double ascent = 0.0;  // in thousandths of the em
        double descent = 0.0;
        std::map<uint16_t, Glyph> used;
    };
    struct Image {
        qint64 key;
        int width;
        int height;
        std::string rgb;    // compressed
        std::string alpha;  // compressed; empty when opaque
    };

    int BeginObject(int number = 0);
    void EndObject();
    void WriteStream(const std::string& dictionaryEntries, std::string_view data);
    void Write(std::string_view text);
    void WriteFont(size_t index, Font& font, std::string& resources);
    void WriteImage(size_t index, const Image& image, std::string& resources);
    // The archive file's metadata stream and output intent; the entries for the catalog.
    std::string WriteArchiveObjects(const QDateTime& created);

    QIODevice& out_;
    QSizeF pageSize_;
    double dpi_;
    Conformance conformance_;
    DocumentInfo info_;
    std::vector<qint64> offsets_;  // by object number - 1; -1 until written
    std::vector<int> pages_;
    qint64 written_ = 0;
    bool failed_ = false;

    std::mutex resourcesMutex_;
    std::map<QString, int> fontIndex_;
    std::vector<Font> fonts_;
    std::vector<Image> images_;
    std::vector<std::pair<int, int>> alphaStates_;  // stroke and fill alpha, 0..255
};

}  // namespace scopra::pdf
