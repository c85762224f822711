/*
 * Stores and reads the lower and upper limits the user typed, in QSettings, with one group per
 * component holding one subgroup per characteristic. Names are percent-encoded on the way in and
 * decoded on the way out, so a slash or other special character in a name cannot split or merge
 * groups. Saving first removes the key's old group and then writes only the sides that are set, so
 * a side the user cleared disappears instead of keeping its old value.
 */
#include "analytics/typed_limits.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace scopra {

namespace {

QString Encoded(const std::string& name) {
    return QString::fromLatin1(QByteArray::fromStdString(name).toPercentEncoding());
}

std::string Decoded(const QString& name) {
    return QByteArray::fromPercentEncoding(name.toLatin1()).toStdString();
}

// The group of one component's limits.
class LimitsStore : public QSettings {
  public:
    explicit LimitsStore(const std::string& component)
        : QSettings(QStringLiteral("Ostrak"), QStringLiteral("Tarvex")) {
        // A mark before the name: an empty component still has a group of its own.
        beginGroup(QStringLiteral("StatisticsLimits/_") + Encoded(component));
    }
};

std::optional<double> ReadLimit(const QSettings& store, const QString& key) {
    bool ok = false;
    const double value = store.value(key).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

std::map<std::string, Limits> LoadTypedLimits(const std::string& component) {
    LimitsStore store(component);
    std::map<std::string, Limits> limits;
    for (const QString& key : store.childGroups()) {
        store.beginGroup(key);
        Limits typed{ReadLimit(store, QStringLiteral("Lower")),
                     ReadLimit(store, QStringLiteral("Upper"))};
        store.endGroup();
        if (typed.lower || typed.upper)
            limits.emplace(Decoded(key), typed);
    }
    return limits;
}

void SaveTypedLimits(const std::string& component, const std::string& key, const Limits& limits) {
    LimitsStore store(component);
    store.remove(Encoded(key));
    if (!limits.lower && !limits.upper)
        return;
    store.beginGroup(Encoded(key));
    if (limits.lower)
        store.setValue(QStringLiteral("Lower"), *limits.lower);
    if (limits.upper)
        store.setValue(QStringLiteral("Upper"), *limits.upper);
    store.endGroup();
}

}  // namespace scopra
