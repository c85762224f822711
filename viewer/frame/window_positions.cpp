#include "frame/window_positions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "frame/settings.h"

namespace scopra {
namespace {

const QString kHeader = QStringLiteral("Position");

QSettings PositionStore() {
    return QSettings(QStringLiteral("Ostrak"), QStringLiteral("Tarvex"));
}

std::optional<int> ReadInt(const QSettings& store, const QString& key) {
    QVariant value = store.value(key);
    bool ok = false;
    int number = value.toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(number) : std::nullopt;
}

QStringList KeysFor(PlacementParts parts) {
    if (parts == PlacementParts::LeftTop) {
        return {QStringLiteral("Left"), QStringLiteral("Top")};
    }
    return {QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Left"),
            QStringLiteral("Top"),   QStringLiteral("State"),  QStringLiteral("Page")};
}

QRect PrimaryScreenGeometry() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// A saved place is used only when a good part of the window's title area is on a screen, so
// a window can always be grabbed again.
bool IsReachable(const QRect& frame) {
    QRect titleArea(frame.left(), frame.top(), frame.width(), 32);
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect visible = screen->availableGeometry().intersected(titleArea);
        if (visible.width() >= 64 && visible.height() >= 8) {
            return true;
        }
    }
    return false;
}

// The room of the screen at `point` (the primary screen when none is there).
QSize AvailableScreenSize(QPoint point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
}

}  // namespace

QSize ScreenSize() {
    return PrimaryScreenGeometry().size();
}

bool ReadRestorePositions(QSize screen) {
    QSettings store = PositionStore();
    store.beginGroup(kHeader);
    std::optional<int> width = ReadInt(store, QStringLiteral("Width"));
    std::optional<int> height = ReadInt(store, QStringLiteral("Height"));
    std::optional<int> active = ReadInt(store, QStringLiteral("Active"));
    return width && height && active && *width == screen.width() && *height == screen.height() &&
           *active != 0;
}

void WritePositionHeader(bool active, QSize screen) {
    QSettings store = PositionStore();
    store.beginGroup(kHeader);
    store.setValue(QStringLiteral("Active"), active ? 1 : 0);
    store.setValue(QStringLiteral("Width"), screen.width());
    store.setValue(QStringLiteral("Height"), screen.height());
}

std::optional<SavedPlacement> ReadPlacement(const QString& window, PlacementParts parts) {
    QSettings store = PositionStore();
    store.beginGroup(kHeader + QLatin1Char('/') + window);
    SavedPlacement placement;
    int* fields[] = {&placement.width, &placement.height, &placement.left,
                     &placement.top,   &placement.state,  &placement.page};
    const QStringList keys = KeysFor(parts);
    int* const* target = parts == PlacementParts::LeftTop ? fields + 2 : fields;
    for (int i = 0; i < keys.size(); ++i) {
        std::optional<int> value = ReadInt(store, keys[i]);
        if (!value) {
            return std::nullopt;  // a key that lacks a value counts as not saved
        }
        *target[i] = *value;
    }
    return placement;
}

void WritePlacement(const QString& window, PlacementParts parts, const SavedPlacement& p) {
    QSettings store = PositionStore();
    store.beginGroup(kHeader + QLatin1Char('/') + window);
    if (parts == PlacementParts::Full) {
        store.setValue(QStringLiteral("Width"), p.width);
        store.setValue(QStringLiteral("Height"), p.height);
    }
    store.setValue(QStringLiteral("Left"), p.left);
    store.setValue(QStringLiteral("Top"), p.top);
    if (parts == PlacementParts::Full) {
        store.setValue(QStringLiteral("State"), p.state);
        store.setValue(QStringLiteral("Page"), p.page);
    }
}

void CentreOnScreen(QWidget* widget) {
    QRect screen = PrimaryScreenGeometry();
    // By the window's own size and place, without its frame: the frame is unknown before the
    // first showing (the desktop then puts the window's inside at the place asked for), and
    // a window centred again at a later showing must come back to the same place.
    QSize size = widget->size();
    widget->setGeometry(QRect(screen.left() + screen.width() / 2 - size.width() / 2,
                              screen.top() + screen.height() / 2 - size.height() / 2, size.width(),
                              size.height()));
}

int RestoreWindowPlacement(QWidget* widget, const QString& window, PlacementParts parts) {
    std::optional<SavedPlacement> saved;
    if (Settings().restorePositions) {
        saved = ReadPlacement(window, parts);
    }
    // A stored size larger than the screen (a screen changed, a window that grew by fault)
    // comes back at the screen's size; never below the window's minimum.
    QSize size = parts == PlacementParts::Full && saved
                     ? QSize(saved->width, saved->height)
                           .boundedTo(AvailableScreenSize(QPoint(saved->left, saved->top)))
                           .expandedTo(widget->minimumSize())
                     : widget->size();
    if (!saved || !IsReachable(QRect(QPoint(saved->left, saved->top), size))) {
        CentreOnScreen(widget);
        return saved ? saved->page : 0;
    }
    if (parts == PlacementParts::Full) {
        widget->resize(size);
    }
    widget->move(saved->left, saved->top);
    if (parts == PlacementParts::Full && saved->state == 2) {
        widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
    }
    return saved->page;
}

void SaveWindowPlacement(const QWidget* widget, const QString& window, PlacementParts parts,
                         int page) {
    if (!Settings().savePositions) {
        return;
    }
    // A maximised or minimised window keeps the place it will return to.
    QRect normal = widget->isMaximized() || widget->isMinimized() ? widget->normalGeometry()
                                                                  : widget->geometry();
    if (!normal.isValid()) {
        normal = widget->geometry();
    }
    QPoint framePos =
        widget->isMaximized() || widget->isMinimized() ? normal.topLeft() : widget->pos();
    SavedPlacement placement;
    placement.left = framePos.x();
    placement.top = framePos.y();
    placement.width = normal.width();
    placement.height = normal.height();
    placement.state = widget->isMinimized() ? 1 : widget->isMaximized() ? 2 : 0;
    placement.page = page;
    WritePlacement(window, parts, placement);
}

}  // namespace scopra
