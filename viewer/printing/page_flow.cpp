#include "printing/page_flow.h"

#include <algorithm>
#include <cmath>

namespace scopra {

int BandsPerPage(double roomMm, double bandMm) {
    if (bandMm <= 0.0) {
        return 1;
    }
    // A band that reaches a thousandth of a millimetre beyond the room still fits: the
    // layout's heights are rounded to three decimals.
    return std::max(1, static_cast<int>(std::floor(roomMm / bandMm + 1e-6)));
}

int PageCount(int records, int perPage) {
    if (records <= 0) {
        return 0;
    }
    perPage = std::max(1, perPage);
    return (records + perPage - 1) / perPage;
}

std::vector<int> OutputPages(int pageCount, int pageLimit, int copies, bool collate) {
    const int pages = pageLimit > 0 ? std::min(pageCount, pageLimit) : pageCount;
    copies = std::max(1, copies);
    std::vector<int> order;
    if (pages <= 0) {
        return order;
    }
    order.reserve(static_cast<size_t>(pages) * static_cast<size_t>(copies));
    if (collate) {
        for (int c = 0; c < copies; ++c) {
            for (int p = 0; p < pages; ++p) {
                order.push_back(p);
            }
        }
    } else {
        for (int p = 0; p < pages; ++p) {
            for (int c = 0; c < copies; ++c) {
                order.push_back(p);
            }
        }
    }
    return order;
}

}  // namespace scopra
