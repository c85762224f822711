// Which pages a report outputs and in which order: the page limit cuts the report after its
// first pages; copies repeat the whole set in turn (collated) or each page in place.
// Qt-free.
#pragma once

#include <vector>

namespace scopra {

// How many fixed-height bands fit one under the other into `roomMm` (at least one).
int BandsPerPage(double roomMm, double bandMm);
// Pages needed for `records` bands at `perPage` per page (0 without records).
int PageCount(int records, int perPage);
// The pages printed (0-based) in output order.
std::vector<int> OutputPages(int pageCount, int pageLimit, int copies, bool collate);

}  // namespace scopra
