/*
 * Reads an image file of at most 16 MiB through ReadFileBytes and decodes it with Qt, giving the
 * reason for a null result.
 */
#include "printing/report_logo.h"

#include <QByteArray>

#include "util/file_io.h"

namespace scopra {

QImage LoadReportLogo(const std::string& path, std::string* error) {
    constexpr size_t kMaxLogoBytes = size_t{16} << 20;
    std::string reason;
    const std::optional<std::string> bytes = ReadFileBytes(path, &reason, kMaxLogoBytes);
    QImage image;
    if (bytes) {
        // fromRawData wraps the bytes without copying, so they must live until loadFromData
        // returns.
        image.loadFromData(
            QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
        if (image.isNull())
            reason = "cannot read " + path + ": no picture";
    }
    // When reading failed, the reason comes from ReadFileBytes.
    if (image.isNull() && error != nullptr)
        *error = reason;
    return image;
}

}  // namespace scopra
