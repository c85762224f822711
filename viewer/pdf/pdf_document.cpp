/*
 * Writes a PDF to a QIODevice as it goes: the header at construction, each page when it is added,
 * and the shared resources, page tree, catalog, info dictionary and cross-reference table in
 * Finish. FontFor, ImageFor and AlphaStateFor register resources under resourcesMutex_ and return
 * indices that page content names as /F<n>, /Im<n> and /GS<n>. All pages share one resources
 * object, number 3. Objects 1 to 4 have fixed numbers reserved in the constructor and are written
 * last, while every other object takes the next free number when it begins. AddPage labels each
 * unpacked stream FlateDecode without compressing it, so the streams packed by PackPage must
 * already be deflated. Finish is called once, after the last page.
 */
#include "pdf/pdf_document.h"

#include <QDateTime>
#include <QIODevice>
#include <QRawFont>
#include <algorithm>
#include <array>

#include "pdf/embeddable_font.h"
#include "pdf/pdf_metadata.h"
#include "pdf/pdf_syntax.h"

namespace scopra::pdf {

namespace {

// Objects whose numbers are known before the pages are written.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kResources = 3;
constexpr int kInfo = 4;
// The number BeginObject hands out to the first unreserved object; the constructor sizes offsets_
// to kFirstFree - 1 slots for objects 1 to 4.
constexpr int kFirstFree = 5;

// The tables a TrueType subset is made from.
constexpr std::array<const char*, 9> kTables = {"head", "hhea", "hmtx", "maxp", "loca",
                                                "glyf", "cvt ", "fpgm", "prep"};

// Big-endian signed 16-bit value at byte `at`. For example, bytes FF F6 give -10. A table too
// short for the read gives 0, so a missing head table yields zeros.
int16_t ReadInt16(const std::string& table, size_t at) {
    if (table.size() < at + 2) {
        return 0;
    }
    return static_cast<int16_t>((static_cast<unsigned char>(table[at]) << 8) |
                                static_cast<unsigned char>(table[at + 1]));
}

std::string Number(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

// "ABCDEF+" style prefix of a subset's name, different for every font of the file.
std::string SubsetTag(size_t index) {
    // Writes `index` in base 26 into the six letters, lowest digit last. For example, 1 gives
    // "AAAAAB+" and 27 gives "AAAABB+".
    std::string tag = "AAAAAA+";
    for (int i = 5; i >= 0 && index > 0; --i) {
        tag[static_cast<size_t>(i)] = static_cast<char>('A' + index % 26);
        index /= 26;
    }
    return tag;
}

// A PostScript name keeps printable ASCII without delimiters.
std::string NameToken(const QString& name) {
    std::string token;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Keeps codes 33 to 126 other than the listed delimiters, so spaces and non-ASCII letters
        // are dropped. A name left empty becomes "Font".
        if (u > 32 && u < 127 && QStringLiteral("()<>[]{}/%#").indexOf(c) < 0) {
            token.push_back(static_cast<char>(u));
        }
    }
    return token.empty() ? std::string("Font") : token;
}

}  // namespace

Document::Document(QIODevice& out, QSizeF pageSizePoints, double dpi, Conformance conformance)
    : out_(out), pageSize_(pageSizePoints), dpi_(dpi), conformance_(conformance) {
    // Slot n-1 holds the byte offset of object n; -1 means not yet written.
    offsets_.assign(kFirstFree - 1, -1);
    // The binary comment tells transfer programs that the file is not text. PDF/A-2 builds
    // on PDF 1.7.
    Write(Archival() ? "%PDF-1.7\n" : "%PDF-1.4\n");
    Write("%\xE2\xE3\xCF\xD3\n");
}

Document::~Document() = default;

// Producer is set equal to creator; author, subject, keywords and the creation time are left as
// they were.
void Document::SetInfo(const QString& title, const QString& creator) {
    info_.title = title;
    info_.creator = creator;
    info_.producer = creator;
}

// The key joins family, style name, weight and style, so different sizes of one face share a
// record. The result indexes fonts_, or is -1 for a font that cannot be embedded; the -1 is cached
// too, so that font's tables are not read again.
int Document::FontFor(const QRawFont& font) {
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName() +
                        QLatin1Char('\n') + QString::number(font.weight()) + QLatin1Char('\n') +
                        QString::number(static_cast<int>(font.style()));
    {
        const std::lock_guard lock(resourcesMutex_);
        const auto found = fontIndex_.find(key);
        if (found != fontIndex_.end()) {
            return found->second;
        }
    }
    // Read outside the lock: another thread may register the same font meanwhile; the
    // first one in wins.
    Font record;
    // Only the listed tables the font actually has are copied.
    for (const char* tag : kTables) {
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty()) {
            record.tables.emplace(tag, table.toStdString());
        }
    }
    int index = -1;
    const bool embeddable = CanEmbed(font);
    if (embeddable) {
        // unitsPerEm is read from byte 18 of head as unsigned and kept at 16 or more, so
        // WriteFont's division never meets zero. For example, 2048 stays 2048, and a missing head
        // table gives 16.
        record.unitsPerEm =
            std::max<int>(16, static_cast<uint16_t>(ReadInt16(record.tables["head"], 18)));
        // Metrics are scaled to thousandths of an em. For example, an 18-pixel ascent at pixel
        // size 20 gives 900. Descent is negated to the negative value the descriptor uses.
        const double perPixel = 1000.0 / font.pixelSize();
        record.ascent = font.ascent() * perPixel;
        record.descent = -font.descent() * perPixel;
        // For example, "Noto Sans" in style "Bold Italic" becomes "NotoSans-BoldItalic".
        QString name = font.familyName();
        name.remove(QLatin1Char(' '));
        if (!font.styleName().isEmpty() && font.styleName() != QLatin1String("Regular")) {
            name += QLatin1Char('-') + QString(font.styleName()).remove(QLatin1Char(' '));
        }
        record.postScriptName = name;
    }
    const std::lock_guard lock(resourcesMutex_);
    // Checked again under the lock. A thread that lost the race drops its own record and returns
    // the winner's index.
    const auto found = fontIndex_.find(key);
    if (found != fontIndex_.end()) {
        return found->second;
    }
    if (embeddable) {
        index = static_cast<int>(fonts_.size());
        fonts_.push_back(std::move(record));
    }
    fontIndex_.emplace(key, index);
    return index;
}

// Only the first Glyph registered for an id is kept, so every returned text is that first glyph's
// text, which is also what the ToUnicode map will say. An index of -1 or one past the end gives an
// empty result.
std::vector<std::u16string> Document::UseGlyphs(int font, const std::vector<Glyph>& glyphs) {
    const std::lock_guard lock(resourcesMutex_);
    std::vector<std::u16string> kept;
    if (font < 0 || static_cast<size_t>(font) >= fonts_.size()) {
        return kept;
    }
    kept.reserve(glyphs.size());
    auto& used = fonts_[static_cast<size_t>(font)].used;
    for (const Glyph& glyph : glyphs) {
        kept.push_back(used.emplace(glyph.id, glyph).first->second.text);
    }
    return kept;
}

int Document::ImageFor(const QImage& image) {
    // QImage::cacheKey identifies the shared pixel data, so copies of one image reuse one entry.
    // The search is linear.
    const qint64 key = image.cacheKey();
    {
        const std::lock_guard lock(resourcesMutex_);
        for (size_t i = 0; i < images_.size(); ++i) {
            if (images_[i].key == key) {
                return static_cast<int>(i);
            }
        }
    }
    Image record{key, image.width(), image.height(), {}, {}};
    QImage rgb;
    // Premultiplied colour plus the missing coverage lays the pixel onto white. For example,
    // half-transparent red (128,0,0, alpha 128) becomes (255,127,127).
    if (Archival() && image.hasAlphaChannel()) {
        // Nothing transparent in an archive file: the image laid onto white.
        rgb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < rgb.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(rgb.scanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const int clear = 255 - qAlpha(line[x]);
                line[x] =
                    qRgb(qRed(line[x]) + clear, qGreen(line[x]) + clear, qBlue(line[x]) + clear);
            }
        }
        rgb = rgb.convertToFormat(QImage::Format_RGB888);
    } else {
        rgb = image.convertToFormat(QImage::Format_RGB888);
    }
    // Rows are copied at exactly width times 3 bytes, leaving out any padding QImage adds at the
    // end of each scan line.
    std::string raw;
    raw.reserve(static_cast<size_t>(rgb.width()) * 3 * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        raw.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                   static_cast<size_t>(rgb.width()) * 3);
    }
    record.rgb = Deflate(raw, 6);
    // Coverage is kept as a separate 8-bit grey plane, which WriteImage turns into an SMask. This
    // happens only outside archival mode.
    if (image.hasAlphaChannel() && !Archival()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        raw.clear();
        for (int y = 0; y < alpha.height(); ++y) {
            raw.append(reinterpret_cast<const char*>(alpha.constScanLine(y)),
                       static_cast<size_t>(alpha.width()));
        }
        record.alpha = Deflate(raw, 6);
    }
    // Checked again under the lock, because another thread may have added the same image while
    // this one was converting.
    const std::lock_guard lock(resourcesMutex_);
    for (size_t i = 0; i < images_.size(); ++i) {
        if (images_[i].key == key) {
            return static_cast<int>(i);
        }
    }
    images_.push_back(std::move(record));
    return static_cast<int>(images_.size()) - 1;
}

int Document::AlphaStateFor(int strokeAlpha, int fillAlpha) {
    // An archival file holds no transparency: what is half transparent is drawn opaque.
    if (Archival()) {
        strokeAlpha = 255;
        fillAlpha = 255;
    }
    // Each distinct clamped pair gets one index, its position in alphaStates_. In archival mode
    // every call returns the index of (255,255).
    const std::pair<int, int> alphas{std::clamp(strokeAlpha, 0, 255),
                                     std::clamp(fillAlpha, 0, 255)};
    const std::lock_guard lock(resourcesMutex_);
    const auto found = std::find(alphaStates_.begin(), alphaStates_.end(), alphas);
    if (found != alphaStates_.end()) {
        return static_cast<int>(found - alphaStates_.begin());
    }
    alphaStates_.push_back(alphas);
    return static_cast<int>(alphaStates_.size()) - 1;
}

// After one short write, failed_ stays set and all later output is dropped. written_ counts only
// bytes that went out, which makes it the offset of the next byte.
void Document::Write(std::string_view text) {
    if (failed_) {
        return;
    }
    const qint64 wrote = out_.write(text.data(), static_cast<qint64>(text.size()));
    if (wrote != static_cast<qint64>(text.size())) {
        failed_ = true;
        return;
    }
    written_ += wrote;
}

// Number 0 asks for the next new number; a reserved number (1 to 4) fills its slot instead. The
// generation is always 0.
int Document::BeginObject(int number) {
    if (number == 0) {
        offsets_.push_back(-1);
        number = static_cast<int>(offsets_.size());
    }
    offsets_[static_cast<size_t>(number - 1)] = written_;
    Write(std::to_string(number) + " 0 obj\n");
    return number;
}

void Document::EndObject() {
    Write("endobj\n");
}

void Document::WriteStream(const std::string& dictionaryEntries, std::string_view data) {
    Write("<<" + dictionaryEntries + " /Length " + std::to_string(data.size()) + ">>\nstream\n");
    Write(data);
    Write("\nendstream\n");
}

// Each length is stored little-endian. For example, a 300-byte stream is preceded by 2C 01 00 00
// 00 00 00 00.
std::string Document::PackPage(const std::vector<std::string>& streams) {
    // Each stream behind its length in eight bytes.
    std::string packed;
    for (const std::string& stream : streams) {
        uint64_t size = stream.size();
        for (int i = 0; i < 8; ++i) {
            packed.push_back(static_cast<char>(size & 0xFF));
            size >>= 8;
        }
        packed += stream;
    }
    return packed;
}

// Fewer than eight bytes left at the end are ignored. A length that runs past the end returns
// false before anything is written. An empty string gives a page with no contents.
bool Document::AddPage(const std::string& page) {
    std::vector<std::string_view> streams;
    for (size_t at = 0; at + 8 <= page.size();) {
        uint64_t size = 0;
        for (int i = 7; i >= 0; --i) {
            size = (size << 8) | static_cast<unsigned char>(page[at + static_cast<size_t>(i)]);
        }
        at += 8;
        if (size > page.size() - at) {
            return false;
        }
        streams.push_back(std::string_view(page).substr(at, size));
        at += size;
    }
    const int object = BeginObject();
    std::string contents;
    for (size_t i = 0; i < streams.size(); ++i) {
        // The stream objects are begun right after the page object in this method, so they receive
        // exactly the numbers object+1, object+2 and so on.
        contents += std::to_string(object + 1 + static_cast<int>(i)) + " 0 R ";
    }
    Write("<</Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(pageSize_.width()) + ' ' +
          Number(pageSize_.height()) + "] /Resources 3 0 R /Contents [" + contents + "]>>\n");
    EndObject();
    for (const std::string_view stream : streams) {
        BeginObject();
        WriteStream("/Filter /FlateDecode", stream);
        EndObject();
    }
    pages_.push_back(object);
    // True unless any write so far, on this page or earlier, came up short.
    return !failed_;
}

void Document::WriteFont(size_t index, Font& font, std::string& resources) {
    std::vector<uint16_t> ids;
    ids.reserve(font.used.size());
    for (const auto& [id, glyph] : font.used) {
        ids.push_back(id);
    }
    const auto table = [&font](std::string_view tag) {
        const auto found = font.tables.find(std::string(tag));
        return found == font.tables.end() ? std::string() : found->second;
    };
    // A subset is built from the stored tables for the used glyph ids. When none comes back, the
    // descriptor is written without FontFile2 and the font is not embedded.
    const std::optional<std::string> subset = SubsetTrueType(table, ids);
    const std::string name = SubsetTag(index + 1) + NameToken(font.postScriptName);

    int file = 0;
    if (subset) {
        file = BeginObject();
        // Length1 gives the subset's size before compression.
        WriteStream(" /Filter /FlateDecode /Length1 " + std::to_string(subset->size()),
                    Deflate(*subset, 6));
        EndObject();
    }
    const std::string& head = font.tables["head"];
    // Scales font units to 1000 per em. For example, with 2048 units an xMin of -1000 becomes
    // about -488.28.
    const double em = 1000.0 / font.unitsPerEm;
    const int descriptor = BeginObject();
    // Head bytes 36 to 42 hold xMin, yMin, xMax and yMax. The ascent also stands in for the cap
    // height.
    std::string text = "<</Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
                       Number(ReadInt16(head, 36) * em) + ' ' + Number(ReadInt16(head, 38) * em) +
                       ' ' + Number(ReadInt16(head, 40) * em) + ' ' +
                       Number(ReadInt16(head, 42) * em) + "] /ItalicAngle 0 /Ascent " +
                       Number(font.ascent) + " /Descent " + Number(font.descent) + " /CapHeight " +
                       Number(font.ascent) + " /StemV 80";
    if (file != 0) {
        text += " /FontFile2 " + std::to_string(file) + " 0 R";
    }
    Write(text + ">>\n");
    EndObject();

    // Widths as runs of consecutive glyph ids.
    std::string widths = "[";
    // Glyph ids that follow one another in iteration order share one array. For example, ids 3, 4,
    // 5 and 9 give "[3 [w w w] 9 [w]]". The trailing space of each run is overwritten by its ']'.
    for (auto it = font.used.begin(); it != font.used.end();) {
        uint16_t next = it->first;
        widths += std::to_string(next) + " [";
        while (it != font.used.end() && it->first == next) {
            widths += std::to_string(it->second.width) + ' ';
            ++it;
            ++next;
        }
        widths.back() = ']';
        widths += ' ';
    }
    widths += ']';
    const int cidFont = BeginObject();
    // Identity CIDToGIDMap makes the character id equal the glyph id, and DW 0 gives unlisted
    // glyphs zero width.
    Write("<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
          " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> "
          "/FontDescriptor " +
          std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + ">>\n");
    EndObject();

    // Glyph to text, so that the text can be searched and copied.
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Glyphs with no text get no entry, so they cannot be copied as text.
    std::vector<const Glyph*> mapped;
    for (const auto& [id, glyph] : font.used) {
        if (!glyph.text.empty()) {
            mapped.push_back(&glyph);
        }
    }
    // Entries go in blocks of at most 100, the limit the CMap format sets for one beginbfchar
    // block.
    for (size_t start = 0; start < mapped.size(); start += 100) {
        const size_t end = std::min(mapped.size(), start + 100);
        cmap += std::to_string(end - start) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i) {
            cmap += '<';
            AppendHex16(cmap, mapped[i]->id);
            cmap += "> <";
            // UTF-16BE, as many units as the glyph stands for (a ligature, a character
            // outside the basic plane).
            for (const char16_t unit : mapped[i]->text) {
                AppendHex16(cmap, unit);
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int toUnicode = BeginObject();
    WriteStream(" /Filter /FlateDecode", Deflate(cmap, 6));
    EndObject();

    // Identity-H means page content shows text as two-byte glyph ids.
    const int type0 = BeginObject();
    Write("<</Type /Font /Subtype /Type0 /BaseFont /" + name +
          " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFont) +
          " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R>>\n");
    EndObject();
    // The resource name /F<index> matches the index FontFor returned.
    resources += " /F" + std::to_string(index) + ' ' + std::to_string(type0) + " 0 R";
}

void Document::WriteImage(size_t index, const Image& image, std::string& resources) {
    const std::string size =
        " /Width " + std::to_string(image.width) + " /Height " + std::to_string(image.height);
    int mask = 0;
    if (!image.alpha.empty()) {
        // The mask object is written first so the image dictionary can name it as its SMask.
        mask = BeginObject();
        WriteStream(" /Type /XObject /Subtype /Image" + size +
                        " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                    image.alpha);
        EndObject();
    }
    const int object = BeginObject();
    WriteStream(" /Type /XObject /Subtype /Image" + size +
                    " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode" +
                    (mask != 0 ? " /SMask " + std::to_string(mask) + " 0 R" : std::string()),
                image.rgb);
    EndObject();
    resources += " /Im" + std::to_string(index) + ' ' + std::to_string(object) + " 0 R";
}

// Writes the XMP metadata stream and a deflated sRGB profile with three components. It returns the
// catalog entries that point to them.
std::string Document::WriteArchiveObjects(const QDateTime& created) {
    // Unfiltered, so that tools that do not know PDF can still find the packet.
    const int metadata = BeginObject();
    WriteStream(" /Type /Metadata /Subtype /XML", XmpPacket(info_, created));
    EndObject();
    const int profile = BeginObject();
    WriteStream(" /N 3 /Filter /FlateDecode", Deflate(SrgbProfile(), 9));
    EndObject();
    return " /Metadata " + std::to_string(metadata) +
           " 0 R /OutputIntents [<</Type /OutputIntent /S /GTS_PDFA1 "
           "/OutputConditionIdentifier (sRGB IEC61966-2.1) /Info (sRGB IEC61966-2.1) "
           "/RegistryName (http://www.color.org) /DestOutputProfile " +
           std::to_string(profile) + " 0 R>>]";
}

// The lock is held for the whole finish. Fonts with no used glyphs are left out of the resources,
// while every registered image and alpha state is written.
bool Document::Finish() {
    const std::lock_guard lock(resourcesMutex_);
    std::string fonts;
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (!fonts_[i].used.empty()) {
            WriteFont(i, fonts_[i], fonts);
        }
    }
    std::string images;
    for (size_t i = 0; i < images_.size(); ++i) {
        WriteImage(i, images_[i], images);
    }
    std::string states;
    for (size_t i = 0; i < alphaStates_.size(); ++i) {
        // CA is the stroking alpha and ca the filling alpha, scaled from 0..255 to 0..1.
        states += " /GS" + std::to_string(i) + " <</Type /ExtGState /CA ";
        AppendComponent(states, alphaStates_[i].first / 255.0);
        states += " /ca ";
        AppendComponent(states, alphaStates_[i].second / 255.0);
        states += ">>";
    }
    // Written now, at its reserved number, once every resource is known; the pages already point
    // to it as 3 0 R.
    BeginObject(kResources);
    Write("<</ProcSet [/PDF /Text /ImageB /ImageC] /Font <<" + fonts + ">> /XObject <<" + images +
          ">>" + (states.empty() ? std::string() : " /ExtGState <<" + states + ">>") + ">>\n");
    EndObject();

    BeginObject(kPageTree);
    std::string kids;
    for (const int page : pages_) {
        kids += std::to_string(page) + " 0 R ";
    }
    // Kids are listed in the order AddPage wrote the pages.
    Write("<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + ">>\n");
    EndObject();
    // Both the creation and the modification date: local time with its offset, whole seconds
    // as the file says them.
    QDateTime created = info_.created.isValid() ? info_.created : QDateTime::currentDateTime();
    // The time is fixed to its own UTC offset and its milliseconds dropped, so the info dictionary
    // and the XMP packet state the same second.
    created = created.toOffsetFromUtc(created.offsetFromUtc()).addMSecs(-created.time().msec());
    // The archive objects are written before the catalog begins, because one object cannot be
    // written inside another.
    const std::string catalogEntries = Archival() ? WriteArchiveObjects(created) : std::string();
    BeginObject(kCatalog);
    Write("<</Type /Catalog /Pages 2 0 R" + catalogEntries + ">>\n");
    EndObject();
    BeginObject(kInfo);
    std::string info = "<<";
    const std::pair<const char*, const QString*> texts[] = {
        {"Title", &info_.title},       {"Author", &info_.author},   {"Subject", &info_.subject},
        {"Keywords", &info_.keywords}, {"Creator", &info_.creator}, {"Producer", &info_.producer}};
    for (const auto& [key, text] : texts) {
        if (!text->isEmpty()) {
            info += std::string("/") + key + ' ';
            AppendTextString(info, *text);
            info += ' ';
        }
    }
    const std::string date = PdfDate(created);
    info += "/CreationDate (" + date + ") /ModDate (" + date + ")>>\n";
    Write(info);
    EndObject();

    // The cross-reference table starts here, and startxref gives this offset.
    const qint64 xref = written_;
    std::string table =
        "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    for (const qint64 offset : offsets_) {
        // Ten digits, generation and type: every entry exactly 20 bytes.
        std::string digits = std::to_string(std::max<qint64>(offset, 0));
        table +=
            std::string(10 - std::min<size_t>(10, digits.size()), '0') + digits + " 00000 n \n";
    }
    Write(table);
    // The identifier: written fresh, so both halves are the same.
    const std::string id = NewFileId();
    Write("trailer\n<</Size " + std::to_string(offsets_.size() + 1) +
          " /Root 1 0 R /Info 4 0 R /ID [<" + id + "> <" + id + ">]>>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
    // True only when every byte of the file, pages included, was written.
    return !failed_;
}

}  // namespace scopra::pdf
