/*
 * Formats a protocol time, given in seconds, as the system locale's short date, followed by its
 * long time only when the time is not exactly midnight. The time format is read from the locale
 * once per process and kept with its time-zone token stripped.
 */
#include "selection/measure_date_text.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "util/dates.h"

namespace scopra {
namespace {

// The long time format without a time zone: protocol times are wall-clock times.
QString LongTimeFormat() {
    static const QString format = [] {
        QString text = QLocale::system().timeFormat(QLocale::LongFormat);
        // A run of "t" at the end or at the start is removed together with its spaces. For example
        // "HH:mm:ss t" becomes "HH:mm:ss".
        text.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
        text.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
        return text.trimmed();
    }();
    return format;
}

}  // namespace

QString MeasureDateText(int32_t time) {
    const DateRecord record = SecondsToDateRecord(time);
    const QLocale locale = QLocale::system();
    QString text =
        locale.toString(QDate(record.year, record.month, record.day), QLocale::ShortFormat);
    if (record.hour != 0 || record.minute != 0 || record.second != 0) {
        text += QLatin1Char(' ');
        text += locale.toString(QTime(record.hour, record.minute, record.second), LongTimeFormat());
    }
    return text;
}

}  // namespace scopra
