/*
 * Builds one list row per protocol file from its BASIC section and orders rows for the list. The
 * date and device columns compare numbers, and the other columns compare their UTF-8 texts with
 * ToUpperAscii applied. Sorting works on indices into a vector of row pointers, so callers
 * rearrange their own storage from the returned order.
 */
#include "display/protocol_list.h"

#include <algorithm>
#include <numeric>

#include "protocol/load_protocol.h"
#include "protocol/protocol_ini.h"
#include "protocol/result_texts.h"
#include "util/codepage.h"
#include "util/numbers.h"
#include "util/text.h"

namespace scopra {

std::optional<ProtocolListRow> ReadListRow(const std::string& path) {
    ProtocolIni ini;
    ini.LoadFile(path);
    if (!ini.SectionExists("BASIC")) {
        return std::nullopt;
    }
    const ProtocolBasics basics = ReadProtocolBasics(ini);
    ProtocolListRow row;
    row.path = path;
    row.time = basics.time;
    // Any nonzero BASIC Result, including a negative one, counts as icon 1.
    row.icon = basics.result == 0 ? 0 : 1;
    row.texts[kColumnResult] = ResultText(row.icon);
    // The display texts go through Cp1252ToUtf8, while row.component below keeps the file's bytes,
    // so bundling compares them unconverted.
    row.texts[kColumnComponent] = Cp1252ToUtf8(basics.component);
    row.texts[kColumnBatch] = Cp1252ToUtf8(basics.batch);
    row.texts[kColumnIndex] = Cp1252ToUtf8(basics.index);
    row.texts[kColumnProgram] = Cp1252ToUtf8(basics.program);
    row.texts[kColumnDevice] = Cp1252ToUtf8(basics.device);
    row.texts[kColumnCaption] = Cp1252ToUtf8(basics.caption);
    row.texts[kColumnRemark] = Cp1252ToUtf8(basics.remark);
    row.component = basics.component;
    row.device = ParseInt(basics.device);
    return row;
}

int CompareListText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(ToUpperAscii(a[i]));
        const auto cb = static_cast<unsigned char>(ToUpperAscii(b[i]));
        if (ca != cb) {
            // Bytes compare as unsigned, so a byte above 127 sorts after every ASCII character,
            // including 'Z'.
            return ca < cb ? -1 : 1;
        }
    }
    // On a common prefix the shorter text comes first: "AB" sorts before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {
template <typename T>
int Sign(T a, T b) {
    // Only operator< is used, so values that are neither less nor greater give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int CompareListRows(const ProtocolListRow& a, const ProtocolListRow& b, int column) {
    switch (column) {
        case kColumnDate:
            return Sign(a.time, b.time);
        case kColumnDevice:
            return Sign(a.device, b.device);
        default:
            // An unknown column makes every pair equal, so the stable sort keeps the current
            // order.
            if (column < 0 || column >= kListColumnCount) {
                return 0;
            }
            return CompareListText(a.texts[static_cast<size_t>(column)],
                                   b.texts[static_cast<size_t>(column)]);
    }
}

std::vector<size_t> SortedOrder(const std::vector<const ProtocolListRow*>& rows, int column,
                                bool descending) {
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
        const int c = CompareListRows(*rows[i], *rows[j], column);
        // Descending uses c > 0 rather than negating c < 0, which keeps the ordering strict, so
        // equal rows keep their order under stable_sort.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

std::vector<size_t> BundledRows(const std::vector<const ProtocolListRow*>& rows, size_t selected,
                                bool anyComponent) {
    std::vector<size_t> result;
    // A selection outside the rows yields no bundled rows.
    if (selected >= rows.size()) {
        return result;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i != selected &&
            SameOrAny(rows[i]->component, rows[selected]->component, anyComponent)) {
            result.push_back(i);
        }
    }
    return result;
}

}  // namespace scopra
