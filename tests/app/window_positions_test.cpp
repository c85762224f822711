#include "frame/window_positions.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "app/main_form.h"
#include "frame/settings.h"
#include "qt_test_environment.h"

namespace scopra {
namespace {

class PositionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ClearStoredPositions();
        MutableSettings() = AppSettings{};
    }
    static void SetMode(PositionMode mode, bool restore) {
        AppSettings& s = MutableSettings();
        s.values.position = static_cast<int>(mode);
        ApplySettings(s);
        s.restorePositions = restore;
    }
};

TEST_F(PositionsTest, PositionsAreRestoredOnlyAfterALoadingModeOnTheSameScreen) {
    QSize screen(1280, 1024);
    EXPECT_FALSE(ReadRestorePositions(screen));  // nothing saved yet
    WritePositionHeader(true, screen);
    EXPECT_TRUE(ReadRestorePositions(screen));
    EXPECT_FALSE(ReadRestorePositions(QSize(1920, 1080)));  // resolution changed
    WritePositionHeader(false, screen);                     // "Standard" at the last end
    EXPECT_FALSE(ReadRestorePositions(screen));

    QSettings store(QStringLiteral("Ostrak"), QStringLiteral("Tarvex"));
    EXPECT_EQ(store.value(QStringLiteral("Position/Width")).toInt(), 1280);
    EXPECT_EQ(store.value(QStringLiteral("Position/Active")).toInt(), 0);
}

TEST_F(PositionsTest, AKeyThatLacksAValueCountsAsNotSaved) {
    WritePlacement(QStringLiteral("Browser"), PlacementParts::Full, {10, 20, 300, 200, 2, 3});
    std::optional<SavedPlacement> full =
        ReadPlacement(QStringLiteral("Browser"), PlacementParts::Full);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->left, 10);
    EXPECT_EQ(full->height, 200);
    EXPECT_EQ(full->state, 2);
    EXPECT_EQ(full->page, 3);

    QSettings store(QStringLiteral("Ostrak"), QStringLiteral("Tarvex"));
    store.setValue(QStringLiteral("Position/Viewer/Left"), 5);
    store.sync();
    EXPECT_FALSE(ReadPlacement(QStringLiteral("Viewer"), PlacementParts::LeftTop).has_value());
    store.setValue(QStringLiteral("Position/Viewer/Top"), QStringLiteral("abc"));
    store.sync();
    EXPECT_FALSE(ReadPlacement(QStringLiteral("Viewer"), PlacementParts::LeftTop).has_value());
}

TEST_F(PositionsTest, MainWindowTakesAndKeepsItsPlaceByMode) {
    // Mode "Beim Start laden und beim Beenden sichern": moved window saved at the end ...
    SetMode(PositionMode::LoadAndSave, false);
    {
        TMainForm form;
        form.move(100, 120);
    }
    std::optional<SavedPlacement> saved =
        ReadPlacement(QStringLiteral("Viewer"), PlacementParts::LeftTop);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->left, 100);
    EXPECT_EQ(saved->top, 120);

    // ... and restored at the next start.
    SetMode(PositionMode::LoadAtStart, true);
    {
        TMainForm form;
        EXPECT_EQ(form.pos(), QPoint(100, 120));
        form.move(300, 300);  // "Beim Start laden": never overwritten
    }
    EXPECT_EQ(ReadPlacement(QStringLiteral("Viewer"), PlacementParts::LeftTop)->left, 100);

    // Restoring not in force: centred, whatever was saved.
    SetMode(PositionMode::Standard, false);
    TMainForm centred;
    EXPECT_EQ(centred.x(), ScreenSize().width() / 2 - centred.frameGeometry().width() / 2);
}

TEST_F(PositionsTest, APlaceOffEveryScreenIsNotUsed) {
    SetMode(PositionMode::LoadAtStart, true);
    WritePlacement(QStringLiteral("Viewer"), PlacementParts::LeftTop, {-5000, -5000, 0, 0, 0, 0});
    TMainForm form;
    EXPECT_EQ(form.x(), ScreenSize().width() / 2 - form.frameGeometry().width() / 2);
}

TEST_F(PositionsTest, FullPlacementWithSizeStateAndPage) {
    SetMode(PositionMode::LoadAndSave, true);
    WritePlacement(QStringLiteral("Browser"), PlacementParts::Full, {40, 50, 420, 310, 0, 2});
    QWidget window;
    window.setMinimumSize(200, 150);
    EXPECT_EQ(RestoreWindowPlacement(&window, QStringLiteral("Browser"), PlacementParts::Full), 2);
    EXPECT_EQ(window.pos(), QPoint(40, 50));
    EXPECT_EQ(window.size(), QSize(420, 310));

    window.resize(500, 400);
    SaveWindowPlacement(&window, QStringLiteral("Browser"), PlacementParts::Full, 1);
    std::optional<SavedPlacement> saved =
        ReadPlacement(QStringLiteral("Browser"), PlacementParts::Full);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, 500);
    EXPECT_EQ(saved->page, 1);
    EXPECT_EQ(saved->state, 0);
}

TEST_F(PositionsTest, AStoredSizeLargerThanTheScreenIsClamped) {
    SetMode(PositionMode::LoadAndSave, true);
    WritePlacement(QStringLiteral("Browser"), PlacementParts::Full, {10, 10, 900, 32767, 0, 0});
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QWidget window;
    window.setMinimumSize(200, 150);
    RestoreWindowPlacement(&window, QStringLiteral("Browser"), PlacementParts::Full);
    EXPECT_EQ(window.height(), screen.height());
    EXPECT_EQ(window.width(), std::min(900, screen.width()));

    // Never below the window's minimum.
    window.setMinimumSize(200, screen.height() + 50);
    RestoreWindowPlacement(&window, QStringLiteral("Browser"), PlacementParts::Full);
    EXPECT_EQ(window.height(), screen.height() + 50);
}

}  // namespace
}  // namespace scopra
