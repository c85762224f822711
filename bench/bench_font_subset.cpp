// The font subset of a PDF report: our TrueType subsetter against HarfBuzz's hb-subset, which
// could replace it, side by side on Liberation Sans (the reports' Arial). Both keep the glyph
// ids (hb-subset with HB_SUBSET_FLAGS_RETAIN_GIDS) and the same tables (outlines, metrics and
// hinting programs). Glyph sets: the glyphs of a page report, and every glyph of Latin-1 text.
// hb-subset runs twice: on a face made once from the font file (its best case), and from the
// tables as the PDF writer gets them from Qt, which must first be put together into a font
// (HarfBuzz reads tables only out of a whole font file). Counters: the subset's size, and its
// size deflated as it goes into the PDF.
#include <benchmark/benchmark.h>
#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/truetype_subset.h"

namespace {

constexpr const char* kFontPath =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// The tables the PDF writer takes from a font and keeps in a subset.
constexpr std::array<const char*, 9> kTables = {"head", "hhea", "hmtx", "maxp", "loca",
                                                "glyf", "cvt ", "fpgm", "prep"};

// The characters a page report draws (its labels, a protocol's head and results, units).
constexpr std::u32string_view kPageReport =
    U"Protokoll Seite 1 von 300 Bauteil Charge Kennung Datum Uhrzeit Prüfplatz Gerät Programm "
    U"Benutzer Bemerkung Ergebnis i.O. n.i.O. Kurvenergebnisse Kraft Weg kN mm N Fenster "
    U"Eintritt Austritt Minimum Maximum Schaltpunkt Integral Fläche 0123456789,.-:/()%+ "
    U"Ostrak GmbH © 2024 ÄÖÜäöüß";

using Tables = std::map<std::string, std::string, std::less<>>;

template <typename T, void (*Destroy)(T*)>
struct Deleter {
    void operator()(T* p) const { Destroy(p); }
};
template <typename T, void (*Destroy)(T*)>
using HbPtr = std::unique_ptr<T, Deleter<T, Destroy>>;
using Blob = HbPtr<hb_blob_t, hb_blob_destroy>;
using Face = HbPtr<hb_face_t, hb_face_destroy>;
using Font = HbPtr<hb_font_t, hb_font_destroy>;
using SubsetInput = HbPtr<hb_subset_input_t, hb_subset_input_destroy>;

std::string Deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 6);
    out.resize(size);
    return out;
}

std::string BlobBytes(hb_blob_t* blob) {
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    return {data, length};
}

// The font file, its face and tables, read once.
struct Source {
    std::string file;
    Blob blob;
    Face face;
    Tables tables;
    std::vector<hb_tag_t> otherTags;  // the file's tables a subset leaves out
};

const Source* LoadSource() {
    static const std::unique_ptr<Source> source = [] {
        auto s = std::make_unique<Source>();
        std::ifstream in(kFontPath, std::ios::binary);
        s->file.assign(std::istreambuf_iterator<char>(in), {});
        if (s->file.empty()) {
            return std::unique_ptr<Source>();
        }
        s->blob.reset(hb_blob_create(s->file.data(), static_cast<unsigned>(s->file.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr));
        s->face.reset(hb_face_create(s->blob.get(), 0));
        for (const char* tag : kTables) {
            Blob table(hb_face_reference_table(s->face.get(), hb_tag_from_string(tag, 4)));
            if (hb_blob_get_length(table.get()) > 0) {
                s->tables.emplace(tag, BlobBytes(table.get()));
            }
        }
        std::array<hb_tag_t, 64> tags{};
        unsigned int count = tags.size();
        hb_face_get_table_tags(s->face.get(), 0, &count, tags.data());
        for (unsigned int i = 0; i < count; ++i) {
            char name[4];
            hb_tag_to_string(tags[i], name);
            if (s->tables.count(std::string_view(name, 4)) == 0) {
                s->otherTags.push_back(tags[i]);
            }
        }
        return s;
    }();
    return source.get();
}

// The glyphs of the text's characters, each once, in order.
std::vector<uint16_t> GlyphsOf(const Source& source, std::u32string_view text) {
    const Font font(hb_font_create(source.face.get()));
    std::set<uint16_t> ids;
    for (const char32_t c : text) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font.get(), c, &glyph)) {
            ids.insert(static_cast<uint16_t>(glyph));
        }
    }
    return {ids.begin(), ids.end()};
}

std::vector<uint16_t> GlyphSet(const Source& source, int64_t which) {
    if (which == 0) {
        return GlyphsOf(source, kPageReport);
    }
    std::u32string latin1;
    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        if (c < 0x7F || c >= 0xA0) {
            latin1 += c;
        }
    }
    return GlyphsOf(source, latin1);
}

std::optional<std::string> HbSubset(hb_face_t* face, const std::vector<uint16_t>& ids,
                                    const std::vector<hb_tag_t>& drop) {
    const SubsetInput input(hb_subset_input_create_or_fail());
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
    for (const uint16_t id : ids) {
        hb_set_add(glyphs, id);
    }
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : drop) {
        hb_set_add(dropped, tag);
    }
    // Glyph 0 keeps its outline as in our subsets (hb-subset empties it by default).
    hb_subset_input_set_flags(input.get(),
                              HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    const Face subset(hb_subset_or_fail(face, input.get()));
    if (!subset) {
        return std::nullopt;
    }
    const Blob blob(hb_face_reference_blob(subset.get()));
    return BlobBytes(blob.get());
}

// A font file made of the tables, as HarfBuzz needs one.
Face FaceOfTables(const Tables& tables) {
    Face builder(hb_face_builder_create());
    for (const auto& [tag, data] : tables) {
        const Blob table(hb_blob_create(data.data(), static_cast<unsigned>(data.size()),
                                        HB_MEMORY_MODE_READONLY, nullptr, nullptr));
        hb_face_builder_add_table(builder.get(), hb_tag_from_string(tag.data(), 4), table.get());
    }
    const Blob file(hb_face_reference_blob(builder.get()));
    return Face(hb_face_create(file.get(), 0));
}

void Report(benchmark::State& state, const std::optional<std::string>& subset, size_t glyphs) {
    if (!subset) {
        state.SkipWithError("no subset");
        return;
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["bytes"] = static_cast<double>(subset->size());
    state.counters["deflated"] = static_cast<double>(Deflate(*subset).size());
}

void Ours(benchmark::State& state) {
    const Source* source = LoadSource();
    if (source == nullptr) {
        state.SkipWithError("Liberation Sans not installed");
        return;
    }
    const std::vector<uint16_t> ids = GlyphSet(*source, state.range(0));
    const auto reader = [source](std::string_view tag) {
        const auto found = source->tables.find(tag);
        return found == source->tables.end() ? std::string() : found->second;
    };
    std::optional<std::string> subset;
    for (auto _ : state) {
        subset = scopra::SubsetTrueType(reader, ids);
        benchmark::DoNotOptimize(subset);
    }
    Report(state, subset, ids.size());
}

void HbFromFile(benchmark::State& state) {
    const Source* source = LoadSource();
    if (source == nullptr) {
        state.SkipWithError("Liberation Sans not installed");
        return;
    }
    const std::vector<uint16_t> ids = GlyphSet(*source, state.range(0));
    std::optional<std::string> subset;
    for (auto _ : state) {
        subset = HbSubset(source->face.get(), ids, source->otherTags);
        benchmark::DoNotOptimize(subset);
    }
    Report(state, subset, ids.size());
}

void HbFromTables(benchmark::State& state) {
    const Source* source = LoadSource();
    if (source == nullptr) {
        state.SkipWithError("Liberation Sans not installed");
        return;
    }
    const std::vector<uint16_t> ids = GlyphSet(*source, state.range(0));
    std::optional<std::string> subset;
    for (auto _ : state) {
        const Face face = FaceOfTables(source->tables);
        subset = HbSubset(face.get(), ids, {});
        benchmark::DoNotOptimize(subset);
    }
    Report(state, subset, ids.size());
}

// Argument 0: the page report's glyphs; 1: all of Latin-1.
BENCHMARK(Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(HbFromFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(HbFromTables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
