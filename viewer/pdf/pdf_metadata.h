// The document information in the forms a PDF file carries it: dates in PDF date syntax,
// the XMP packet of an archive file (PDF/A-2b), whose entries say the same as the
// information dictionary, and the file identifier.
#pragma once

#include <QDateTime>
#include <string>
#include <string_view>

namespace scopra::pdf {

struct DocumentInfo;

// "D:20261218010612+01'00'": local time with its offset from UTC ("Z" for UTC).
std::string PdfDate(const QDateTime& moment);
// "2026-12-18T01:06:12+01:00".
QString XmpDate(const QDateTime& moment);
// The XMP packet (UTF-8) of a PDF/A-2b file with `info`, created and modified at `created`.
std::string XmpPacket(const DocumentInfo& info, const QDateTime& created);
// A fresh file identifier: 16 random bytes as 32 hex digits.
std::string NewFileId();

// The sRGB IEC 61966-2.1 profile (ICC version 2) an archive file's output intent names.
std::string_view SrgbProfile();

}  // namespace scopra::pdf
