// The statistics table written to files: CSV in the settings' decimal character with quoted
// fields, and an .xlsx workbook read back with numbers as numeric cells.
#include "analytics/statistics_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

#include "../app/qt_test_environment.h"
#include "analytics/statistics_model.h"

namespace scopra {
namespace {

// Only the key and Cpk are set; every other field keeps its default, which shows up as 0 or an
// empty field in the export.
StatisticsRow RowWithCpk(const std::string& key, std::optional<double> cpk) {
    StatisticsRow row;
    row.key = key;
    row.capability.cpk = cpk;
    return row;
}

TEST(StatisticsExport, CsvFollowsTheDecimalCharacterAndQuotes) {
    StatisticsModel model;
    // The key holds both the CSV separator ';' and quotes, so it must be written in quotes with
    // each inner quote doubled.
    StatisticsRow row = RowWithCpk("plugin.a;\"b\"", 1.25);
    row.n = 2;
    row.mean = 12.5;
    model.SetRows({row});
    const QString folder = test::NewTempFolder("statistics_csv");
    struct Case {
        char decimalChar;
        QString expected;
    };
    const Case cases[] = {
        {',', "\"plugin.a;\"\"b\"\"\";;2;1,25;;12,5;;0;0;;;0;0"},
        {'.', "\"plugin.a;\"\"b\"\"\",,2,1.25,,12.5,,0,0,,,0,0"},
    };
    for (const Case& c : cases) {
        const QString path = folder + "/t.csv";
        // ExportStatistics returns something false on success and something true on failure, as
        // the missing-folder call below shows.
        ASSERT_FALSE(ExportStatistics(model, path, c.decimalChar));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The three bytes are the UTF-8 byte order mark, and the header's first column name
        // follows it at once.
        EXPECT_TRUE(
            bytes.startsWith("\xEF\xBB\xBF"
                             "Merkmal"))
            << "UTF-8 with its mark";
        const QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        // Every line, the last included, ends in CRLF.
        ASSERT_EQ(lines.size(), 3);  // header, row, nothing after the last line break
        EXPECT_EQ(lines[1], c.expected);
    }
    // A path into a folder that does not exist must report an error instead of succeeding.
    EXPECT_TRUE(ExportStatistics(model, folder + "/missing/t.csv", ','));
}

TEST(StatisticsExport, WorkbookHoldsNumbersAsNumericCells) {
    StatisticsModel model;
    StatisticsRow row = RowWithCpk("numeric.1", std::nullopt);
    row.n = 2;
    row.mean = 15;
    model.SetRows({row});
    const QString book = test::NewTempFolder("statistics_xlsx") + "/stats.xlsx";
    ASSERT_FALSE(ExportStatistics(model, book, ','));
    QProcess python;
    // Python's zipfile reads the first worksheet's XML from the .xlsx archive and prints it; the
    // test needs python3 on the path.
    python.start("python3", {"-c",
                             "import sys,zipfile;"
                             "print(zipfile.ZipFile(sys.argv[1]).read("
                             "'xl/worksheets/sheet1.xml').decode())",
                             book});
    // waitForFinished returns false if python3 fails to start or runs past the default timeout.
    ASSERT_TRUE(python.waitForFinished());
    const QString sheet = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_TRUE(sheet.contains("<pane")) << "the header is frozen";
    // The mean 15 must appear as a cell value, not as inline text.
    EXPECT_TRUE(sheet.contains("<v>15</v>")) << "the mean as a number";
    EXPECT_TRUE(sheet.contains("numeric.1"));
}

}  // namespace
}  // namespace scopra
